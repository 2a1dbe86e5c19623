#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// Draws the card's parts seen from above. The layout is replayed once per
// pass: first the bare solder pads, then the footprints into the two shadow
// layers (contact and cast), then the parts themselves on top.
class PartPainter {
public:
    enum class Pass { Pads, Shadows, Bodies };

    PartPainter(Pass pass, QPainter* surface, QPainter* contactShadow, QPainter* castShadow);

    void resistor(QPointF centre, bool vertical, const QString& code, bool large = false);
    void capacitor(QPointF centre, bool vertical, bool small = false);
    void resistorArray(QPointF centre, bool vertical);
    void smallOutline(QPointF centre, int pinsPerSide, double bodyLength, double bodyWidth,
                      const QStringList& marking, bool leadsLeftRight = false);
    void optocoupler(QPointF centre, const QStringList& marking);
    void quadFlat(QPointF centre, double body, int pinsPerSide, const QStringList& marking);
    void regulator(QPointF centre);
    void crystal(QPointF centre);
    void electrolytic(QPointF centre, double radius, const QString& value);
    void led(QPointF centre, bool vertical);
    void powerModule(const QRectF& body, const QStringList& marking);
    void pinHeader(const QRectF& body, int rows, double firstRowY, double pitch, double pinX1,
                   double pinX2);
    void shunt(QPointF centre);
    void dsub37(QPointF centre);
    void mountingHole(QPointF centre, double radius);
    void testPoint(QPointF centre);
    void label(const QRectF& area, const QStringList& lines);

    // Gold-plated contact of the bus edge connector.
    void goldFinger(const QRectF& r);
    // Tin-plated pad in the solder-mask opening.
    void pad(const QRectF& r, bool round = false);

private:
    void shadow(const QPainterPath& footprint, double heightMm);
    void softShadow(const QPainterPath& shape, QPointF offset, double softness, double alpha);
    void epoxyBody(const QRectF& body, double corner);
    void marking(const QRectF& body, const QStringList& lines, double pixelSize, double angle = 0);
    void gullLead(const QRectF& lead, Qt::Edge outward);
    void hexNut(QPointF centre, double radius);
    void pin(QPointF centre, double radius);

    Pass m_pass;
    QPainter* m_surface;
    QPainter* m_contact;
    QPainter* m_cast;
};
