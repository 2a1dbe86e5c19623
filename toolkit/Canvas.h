#pragma once

#include "Color.h"

#include <QRect>

class QPainter;

namespace tk {

// Drawing with the box conventions of the window contents: boxes are
// (left, top, right, bottom) with right and bottom exclusive, a one-pixel
// outline lies inside its box, and shapes are filled with the brush colour.
// No antialiasing, so pixels can be checked exactly. On a surface of more
// than one device pixel per pixel an outline is as thick as a pixel, so
// shapes look as they do at 96 dpi, only sharper.
class Canvas {
public:
    explicit Canvas(QPainter& painter);

    void setPen(TColor color) { m_pen = color; }
    void setPenNone() { m_pen = clNone; }
    void setBrush(TColor color) { m_brush = color; }
    TColor pen() const { return m_pen; }
    TColor brush() const { return m_brush; }

    void rectangle(int left, int top, int right, int bottom);
    void roundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void ellipse(int left, int top, int right, int bottom);

private:
    void applyPenAndBrush();

    QPainter& m_painter;
    TColor m_pen = clBlack;
    TColor m_brush = clWhite;
    bool m_highDensity = false;
};

} // namespace tk
