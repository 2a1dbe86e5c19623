#include "Control.h"

#include <QMouseEvent>

namespace tk {

void Control::Click() {
    if (OnClick)
        OnClick(this);
}

void Control::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QWidget::mousePressEvent(event);
}

void Control::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        Click();
}

void Control::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt's default turns it into a press; here it must not start a click.
    event->accept();
}

} // namespace tk
