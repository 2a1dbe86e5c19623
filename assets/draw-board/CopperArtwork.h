#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPolygonF>

class QPainter;

// Copper under the solder mask: pours, traces and tented vias, seen as a
// lighter green through the mask, each cut free from the pour by a gap.
class CopperArtwork {
public:
    explicit CopperArtwork(QPainter* painter) : m_painter(painter) {}

    static QColor laminate() { return QColor(16, 66, 40); }
    static QColor copper() { return QColor(30, 94, 52); }

    void pour(const QPainterPath& area);
    // A path of straight runs; corners are given, so 45-degree routing
    // is the caller's choice.
    void trace(const QPolygonF& path, double width = 1.3);
    void via(QPointF centre, double ring = 1.4);
    // A route from a to b that runs straight, then turns 45 degrees once.
    static QPolygonF route45(QPointF a, QPointF b, bool verticalFirst);

private:
    void raised(const QPainterPath& shape, const QPen* pen);

    QPainter* m_painter; // null while the layout is replayed for other layers
};
