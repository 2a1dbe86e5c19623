#pragma once

#include <QByteArray>
#include <QImage>

// Encodes the photograph the way the settings program stores it: progressive
// JFIF 1.01, YCbCr without chroma subsampling, 72 dpi, with an ICC profile.
class JpegFileWriter {
public:
    JpegFileWriter(int quality, QByteArray iccProfile);

    QByteArray encode(const QImage& image) const;

private:
    int m_quality;
    QByteArray m_iccProfile;
};
