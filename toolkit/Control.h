#pragma once

#include <QWidget>

#include <functional>

namespace tk {

// A control with the platform's click: the left button pressed over it and
// released over it again. The second press of a double click is not a click.
class Control : public QWidget {
    Q_OBJECT
public:
    explicit Control(QWidget* parent = nullptr) : QWidget(parent) {}

    std::function<void(QObject* sender)> OnClick;

    // Fires OnClick; controls that do more on a click override it.
    virtual void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace tk
