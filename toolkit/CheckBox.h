#pragma once

#include <QCheckBox>
#include <QPointer>

#include <functional>

namespace a11y {
class Announcer;
}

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

    // Assistive technology hears `other` as this box's description: what it
    // reads as that control's name, current at each reading (on the filter
    // page, the jumper the box sets). After a change made while the box has
    // the keyboard focus, `announcer` speaks it. Without one, the description
    // is the widget's own.
    void setDescribedBy(QWidget* other, a11y::Announcer* announcer);
    QString accessibleDetail() const;

    std::function<void(QObject* sender)> OnClick;

protected:
    // The whole rectangle takes a click, not only the box and its caption.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    void notifyIfChanged();
    void announceState();

    Qt::CheckState m_notified = Qt::Unchecked;
    QPointer<QWidget> m_describedBy;
    QPointer<a11y::Announcer> m_announcer;
};

} // namespace tk
