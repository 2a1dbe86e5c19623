#include "FrameCorrection.h"

#include "FrameExtents.h"
#include "X11.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace ws {

FrameCorrection::FrameCorrection(QWidget* window)
    : QObject(window), m_window(window), m_extentsAtom(X11::atom("_NET_FRAME_EXTENTS")),
      m_mapSeen(X11::connection() && X11::mapped(xcb_window_t(window->winId()))) {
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
    correction->m_ours = {correction->m_placed};
    correction->m_told = false;
    window->setGeometry(QRect(correction->m_placed, window->size()));
    // Elsewhere the toolkit's frame may already be known.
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
        m_told = m_told || concerned;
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
    const bool x11 = X11::connection() != nullptr;
    if (x11 && !m_told && !m_mapSeen)
        return;
    const std::optional<QMargins> real = FrameExtents::reported(m_window);
    if (!real)
        return;
    // Before mapping, a frame can be a manager's estimate, and only the
    // program places the window. Once mapped the frame is the one drawn, and
    // a window that stands at none of the program's places was moved by
    // someone else.
    const bool mapped = x11 ? m_mapSeen : m_window->isVisible();
    if (mapped && !standsAtOneOfOurPlaces()) {
        finish();
        return;
    }
    if (*real == m_frame) {
        if (mapped)
            finish();
        return;
    }
    if (x11 && m_window->isVisible() && !mapped)
        return; // until the manager has taken the window on
    // Set first: moving sends events that come back here.
    m_frame = *real;
    m_placed = m_placement(*real);
    m_ours.append(m_placed);
    m_window->setGeometry(QRect(m_placed, m_window->size()));
    if (mapped)
        finish();
}

bool FrameCorrection::standsAtOneOfOurPlaces() const {
    // On X11 the server is asked: the toolkit's notices of where the window
    // stands lag behind, some telling of an earlier showing.
    QPoint at = m_window->geometry().topLeft();
    if (X11::connection()) {
        const std::optional<QPoint> onServer = FrameExtents::clientOnServer(m_window);
        if (!onServer)
            return false;
        at = *onServer;
    }
    // Within a pixel where device pixels are not the toolkit's.
    const int slack = qFuzzyCompare(m_window->devicePixelRatioF(), 1.0) ? 0 : 1;
    return std::any_of(m_ours.cbegin(), m_ours.cend(), [at, slack](const QPoint& ours) {
        return (ours - at).manhattanLength() <= slack;
    });
}

void FrameCorrection::finish() {
    m_finished = true;
    m_window->removeEventFilter(this);
    QCoreApplication::instance()->removeNativeEventFilter(this);
    // No longer the window's: a later placement starts afresh.
    setParent(nullptr);
    deleteLater();
}

} // namespace ws
