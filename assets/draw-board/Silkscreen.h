#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
class Random;

// White component legend: outlines, designators and labels. Each print is
// nudged a little, as real silkscreen never sits exactly on its mark.
class Silkscreen {
public:
    Silkscreen(QPainter* painter, Random& random) : m_painter(painter), m_random(random) {}

    static QColor ink() { return QColor(236, 238, 226); }

    // Text centred at (or, with align, anchored at) the point.
    void text(QPointF at, const QString& text, double pixelSize,
              Qt::Alignment align = Qt::AlignCenter, double angle = 0.0, bool bold = false);
    void box(const QRectF& r, double width = 0.9);
    void line(QPointF a, QPointF b, double width = 0.9);
    void dot(QPointF at, double radius);

private:
    double jitter(double amount);

    QPainter* m_painter; // null while the layout is replayed for other layers
    Random& m_random;
};
