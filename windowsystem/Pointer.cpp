#include "Pointer.h"

#include "DevicePixels.h"
#include "X11.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace ws {

PointerReport Pointer::now() {
    PointerReport report;
    xcb_connection_t* c = X11::connection();
    const X11::Reply<xcb_query_pointer_reply_t> reply(
        c ? xcb_query_pointer_reply(c, xcb_query_pointer(c, X11::root()), nullptr) : nullptr);
    if (!reply) {
        report.position = QCursor::pos();
        report.buttonHeld = QGuiApplication::mouseButtons() != Qt::NoButton;
        return report;
    }
    constexpr uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    report.position = DevicePixels::toLogical(QPoint(reply->root_x, reply->root_y));
    report.buttonHeld = (reply->mask & buttons) != 0;
    // With no X window under it (the bare desktop; under XWayland, a native
    // Wayland window) the X server goes on reporting the last position it saw.
    report.m_under = reply->same_screen ? reply->child : xcb_window_t(XCB_WINDOW_NONE);
    report.positionKnown = report.m_under != XCB_WINDOW_NONE;
    return report;
}

bool Pointer::isOver(const PointerReport& report, const QWidget* window) {
    if (!report.positionKnown)
        return false;
    if (!report.seenOverAWindow())
        return QApplication::topLevelAt(report.position) == window;
    // Asked once, not per report: the frame stays while the window does.
    if (m_window != window || !m_frame) {
        m_window = window;
        m_frame = X11::connection() && window ? X11::topLevelOf(xcb_window_t(window->winId()))
                                              : xcb_window_t(XCB_WINDOW_NONE);
    }
    return report.m_under != 0 && report.m_under == *m_frame;
}

void Pointer::forget() {
    m_window = nullptr;
    m_frame.reset();
}

} // namespace ws
