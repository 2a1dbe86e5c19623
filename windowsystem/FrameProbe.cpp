#include "FrameProbe.h"

#include "FrameExtents.h"
#include "X11.h"

#include <QTimerEvent>
#include <QWindow>

namespace ws {

FrameProbe::FrameProbe(QObject* owner, Qt::WindowFlags flags) : QObject(owner), m_flags(flags) {
    if (!X11::connection())
        return; // no window manager to ask ahead
    // The platform window carries the kind (type, decorations) that the
    // manager's answer depends on; it is made, never mapped.
    m_window = std::make_unique<QWindow>();
    m_window->setFlags(flags);
    m_window->create();
    if (!FrameExtents::requestFrame(m_window.get()))
        return; // nobody to ask: windows fall back to asking themselves
    // Read before a window needs it, so that building one costs no round trip.
    m_asked.start();
    m_look.start(kLookMilliseconds, this);
}

FrameProbe::~FrameProbe() = default;

FrameProbe* FrameProbe::ask(QObject* owner, Qt::WindowFlags flags) {
    if (FrameProbe* probe = find(owner, flags))
        return probe;
    return new FrameProbe(owner, flags);
}

FrameProbe* FrameProbe::find(const QObject* owner, Qt::WindowFlags flags) {
    for (FrameProbe* probe : owner->findChildren<FrameProbe*>(Qt::FindDirectChildrenOnly))
        if (probe->m_flags == flags)
            return probe;
    return nullptr;
}

std::optional<QMargins> FrameProbe::frame() {
    if (!m_frame && m_asked.isValid()) {
        m_frame = FrameExtents::told(m_window.get());
        if (m_frame && m_look.isActive()) {
            m_look.stop();
            emit settledNow();
        }
    }
    return m_frame;
}

void FrameProbe::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_look.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // A manager that has not answered within its bound is looked at again
    // only when a window needs the frame.
    if (!frame() && m_asked.elapsed() >= FrameExtents::answerMilliseconds()) {
        m_look.stop();
        emit settledNow();
    }
}

} // namespace ws
