#pragma once

#include <QCheckBox>

#include <functional>

namespace tk {

// A check box whose OnClick runs for every change of state, whether the user
// or the program made it, and never for a setting that leaves the state as it
// was. A handler that changes the state again is notified again at once,
// before the setting returns.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);

    Qt::CheckState state() const { return checkState(); }
    void setState(Qt::CheckState state) { setCheckState(state); }

    std::function<void(QObject* sender)> OnClick;

protected:
    // The whole rectangle takes a click, not only the box and its caption.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    void notifyIfChanged();

    Qt::CheckState m_notified = Qt::Unchecked;
};

} // namespace tk
