#pragma once

#include <QByteArray>

// A small ICC v2 display profile for sRGB (IEC 61966-2-1): D50-adapted
// primaries and the piecewise sRGB transfer curve sampled at 1024 points.
// Built in code so that regenerating the photograph needs no profile file.
class SrgbIccProfile {
public:
    static QByteArray bytes();
};
