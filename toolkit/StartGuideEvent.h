#pragma once

#include <QEvent>

namespace tk {

// The program's own message that opens the guided tour: the help window's
// Start button sends it, at once, to the board image. Its number keeps the
// window message's distance from the first user message (162).
class StartGuideEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 162);

    StartGuideEvent(int wParam = 0, int lParam = 0)
        : QEvent(kType), m_wParam(wParam), m_lParam(lParam) {}

    int wParam() const { return m_wParam; }
    int lParam() const { return m_lParam; }

private:
    int m_wParam;
    int m_lParam;
};

} // namespace tk
