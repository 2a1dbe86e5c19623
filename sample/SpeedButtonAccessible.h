#pragma once

#include "PressableAccessible.h"

class QAbstractButton;

// What a screen reader sees of a speed button: a toggle button, pressed while
// it is down, with a press action that clicks it as the mouse would (and, as
// the mouse, leaves the keyboard focus where it is). The toolkit has no
// toggle-button role and passes no change of the pressed state on to AT-SPI,
// so the state is also the description ("pressed", "not pressed"), which a
// reader speaks after the button's name.
class SpeedButtonAccessible : public a11y::PressableAccessible {
public:
    static constexpr const char* kWidgetClass = "TSpeedButton";

    explicit SpeedButtonAccessible(QWidget* widget);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

protected:
    void press() override;

private:
    QAbstractButton* button() const;
};
