#pragma once

#include "PressableAccessible.h"

class JumperControl;

// What a screen reader sees of a jumper drawing: a button named with the
// jumper's label on the card (the widget's accessible name, e.g. "Jumper
// FLT3") and its state ("Jumper FLT3: closed"), checked while closed, with a
// press action that clicks it as the mouse would.
class JumperAccessible : public a11y::PressableAccessible {
public:
    static constexpr const char* kWidgetClass = "TTwoJumper";

    explicit JumperAccessible(QWidget* widget);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

protected:
    void press() override;

private:
    JumperControl* jumper() const;
};
