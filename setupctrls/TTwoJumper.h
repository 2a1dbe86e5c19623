#pragma once

#include "Color.h"
#include "Control.h"
#include "JumperControl.h"

#include <QImage>

#include <array>

enum TOrientationType : unsigned char { otUp = 0, otDown = 1, otLeft = 2, otRight = 3 };
enum TBorderStyle : unsigned char { bsNone = 0, bsSingle = 1 };

// One two-pin header jumper as it looks on the card: a grey base with two
// yellow pins when open, a maroon shunt over the pins when closed. Drawn
// off-screen in the horizontal layout, turned pixel by pixel into its
// orientation and copied to the screen in one step, so it never flickers;
// jumpers of one parent that look alike share one drawing.
class TTwoJumper : public tk::Control, public JumperControl {
    Q_OBJECT
public:
    explicit TTwoJumper(QWidget* parent = nullptr);

    bool Closed() const override { return m_closed; }
    void setClosed(bool closed) override;
    TColor BaseColor() const { return m_baseColor; }
    void setBaseColor(TColor color);
    TColor JumperColor() const { return m_jumperColor; }
    void setJumperColor(TColor color);
    TColor PinColor() const { return m_pinColor; }
    void setPinColor(TColor color);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle style);
    TOrientationType Orientation() const { return m_orientation; }
    void setOrientation(TOrientationType orientation);

    // The user's click: toggles, applies the panel's radio rule, then OnClick.
    void Click() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* jumperWidget() override { return this; }
    static bool isVertical(TOrientationType orientation) {
        return orientation == otLeft || orientation == otRight;
    }
    template <typename T> void assign(T& field, T value);
    TColor backgroundColor() const;
    void announceClosed();

    // What the drawing in m_output shows.
    struct DrawnLook {
        bool closed;
        TOrientationType orientation;
        TBorderStyle borderStyle;
        QSize size;
        qreal ratio;
        std::array<QRgb, 4> colors; // background, base, jumper, pins
        bool operator==(const DrawnLook&) const = default;
    };
    // The drawings of one parent's jumpers by look, each drawn once: the
    // sixteen jumpers of a filter page show two looks between them.
    class Drawings;
    // The look drawn at device pixels in the horizontal layout, then turned
    // into its orientation.
    struct LookColors {
        TColor background, base, jumper, pins;
    };
    static QImage draw(const DrawnLook& look, const LookColors& colors);
    static QImage turned(const QImage& drawing, TOrientationType orientation);

    TOrientationType m_orientation = otUp;
    DrawnLook m_drawnLook{};
    bool m_closed = false;
    QImage m_output;
    bool m_exchangePending = false;
    bool m_paintedOnce = false;
    TColor m_baseColor = clGray;
    TColor m_jumperColor = clMaroon;
    TColor m_pinColor = clYellow;
    TBorderStyle m_borderStyle = bsSingle;
};
