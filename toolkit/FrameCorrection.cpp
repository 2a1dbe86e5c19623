#include "FrameCorrection.h"

#include "FrameExtents.h"
#include "X11.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace tk {

namespace {

// Mapped on the X server (false elsewhere).
bool mappedNow(QWidget* window) {
    xcb_connection_t* c = X11::connection();
    if (!c)
        return false;
    const X11::Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, xcb_window_t(window->winId())), nullptr));
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

} // namespace

FrameCorrection::FrameCorrection(QWidget* window)
    : QObject(window), m_window(window), m_extentsAtom(X11::atom("_NET_FRAME_EXTENTS")),
      m_mapSeen(mappedNow(window)) {
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

void FrameCorrection::place(QWidget* window, const QMargins& frame, Placement placement) {
    auto* correction = window->findChild<FrameCorrection*>(QString(), Qt::FindDirectChildrenOnly);
    if (!correction)
        correction = new FrameCorrection(window);
    correction->m_frame = frame;
    correction->m_placement = std::move(placement);
    correction->m_placed = correction->m_placement(frame);
    window->setGeometry(QRect(correction->m_placed, window->size()));
    // The answer may have come between asking and placing.
    correction->check();
}

bool FrameCorrection::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (m_finished || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto window = xcb_window_t(m_window->winId());
    bool concerned = false;
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        concerned = change->window == window && change->atom == m_extentsAtom;
        break;
    }
    case XCB_MAP_NOTIFY:
        // In the event stream's order, after the toolkit's notices of earlier moves.
        concerned = m_mapSeen =
            m_mapSeen || static_cast<const xcb_map_notify_event_t*>(message)->window == window;
        break;
    default:
        break;
    }
    if (concerned) // after the toolkit has seen the event too
        QMetaObject::invokeMethod(this, &FrameCorrection::check, Qt::QueuedConnection);
    return false;
}

bool FrameCorrection::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && !m_finished) {
        if (event->type() == QEvent::Hide)
            finish();
        else if (event->type() == QEvent::Show || event->type() == QEvent::Move)
            check();
    }
    return QObject::eventFilter(watched, event);
}

void FrameCorrection::check() {
    if (m_finished)
        return;
    const std::optional<QMargins> real = FrameExtents::reported(m_window);
    if (!real)
        return;
    // Before mapping, a frame can be stale (one left from an earlier
    // showing) or a manager's estimate, and only the program places the
    // window (where the toolkit thinks it stands may be a notice of the
    // program's own earlier move). Once mapped the frame is the one drawn,
    // and a window that stands elsewhere was moved by someone else.
    const bool mapped = X11::connection() ? m_mapSeen : m_window->isVisible();
    if (mapped && m_window->geometry().topLeft() != m_placed) {
        finish();
        return;
    }
    if (*real != m_frame) {
        // Set first: moving sends events that come back here.
        m_frame = *real;
        m_placed = m_placement(*real);
        m_window->setGeometry(QRect(m_placed, m_window->size()));
    }
    if (mapped)
        finish();
}

void FrameCorrection::finish() {
    m_finished = true;
    m_window->removeEventFilter(this);
    QCoreApplication::instance()->removeNativeEventFilter(this);
    // No longer the window's: a later placement starts afresh.
    setParent(nullptr);
    deleteLater();
}

} // namespace tk
