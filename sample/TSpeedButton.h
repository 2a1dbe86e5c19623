#pragma once

#include <QToolButton>

// A speed button: pressed, it stays down until another button of its group
// goes down. It takes no keyboard focus; assistive technology operates it
// through its press action and hears it as a button that is pressed or not.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent);
};
