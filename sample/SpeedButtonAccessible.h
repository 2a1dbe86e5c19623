#pragma once

#include "PressableAccessible.h"

class QAbstractButton;

// What a screen reader sees of a speed button: a button that is pressed while
// it is down, with a press action that clicks it as the mouse would (and, as
// the mouse, leaves the keyboard focus where it is).
class SpeedButtonAccessible : public tk::PressableAccessible {
public:
    static constexpr const char* kWidgetClass = "TSpeedButton";

    explicit SpeedButtonAccessible(QWidget* widget);

    QAccessible::State state() const override;

protected:
    void press() override;

private:
    QAbstractButton* button() const;
};
