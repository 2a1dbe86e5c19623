#pragma once

#include "Color.h"

#include <QImage>

// A hot spot's three looks over one patch of the photograph, at the patch's
// device pixel ratio: the ring of one colour blended in at rest, lit
// (hovered, or its popup active) and with the focus (lit and active, a white
// core). The rest look is made at once; the lit and focus looks on first
// need, from the same patch, which is released once they exist.
class RingLooks {
public:
    RingLooks() = default;
    RingLooks(const QImage& patch, TColor color, float rest, float lit, float focus);

    bool isNull() const { return m_rest.isNull(); }
    qreal devicePixelRatio() const { return m_rest.devicePixelRatio(); }
    const QImage& rest() const { return m_rest; }
    const QImage& lit() const {
        makeAll();
        return m_lit;
    }
    const QImage& focus() const {
        makeAll();
        return m_focus;
    }
    // Makes the lit and focus looks now, if they are still to be made.
    void makeAll() const;
    bool hasAll() const { return !m_lit.isNull(); }

    // Blends the elliptical ring into the image in place; the image is
    // Format_RGB32. With `whiteCore` the ring's middle turns white.
    static void render(QImage& image, TColor color, float intensity, bool whiteCore);

private:
    QImage m_rest;
    mutable QImage m_lit;
    mutable QImage m_focus;
    mutable QImage m_patch;
    TColor m_color = clNone;
    float m_litIntensity = 0;
    float m_focusIntensity = 0;
};
