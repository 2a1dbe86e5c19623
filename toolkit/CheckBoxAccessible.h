#pragma once

#include <QAccessibleWidget>

namespace tk {

class CheckBox;

// What a screen reader sees of a check box: its caption, its state as the box
// shows it (a grayed three-state box is mixed, not checked, as the toolkit's
// own interface would have it), the description the box gives (on the filter
// page, the jumper it sets), and a toggle action that clicks it as the mouse
// would.
class CheckBoxAccessible : public QAccessibleWidget {
public:
    static constexpr const char* kWidgetClass = "tk::CheckBox";

    explicit CheckBoxAccessible(QWidget* widget);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    CheckBox* box() const;
};

} // namespace tk
