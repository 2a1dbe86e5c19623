#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QMargins>
#include <QObject>

#include <memory>
#include <optional>

class QWindow;

namespace ws {

// The frame that the window manager gives top-level windows of one kind,
// asked ahead of need on a throwaway platform window of that kind that is
// never shown: a window built later learns its frame without waiting on the
// manager. One probe serves every window of its kind.
class FrameProbe : public QObject {
    Q_OBJECT
public:
    // Asks at once and returns without waiting for the answer, which is
    // then looked for now and then while the manager has time to give it.
    FrameProbe(QObject* owner, Qt::WindowFlags flags);
    ~FrameProbe() override;

    // The probe of `owner` for windows with `flags`, made when missing.
    static FrameProbe* ask(QObject* owner, Qt::WindowFlags flags);
    // The probe of `owner` for windows with `flags`, if one was made.
    static FrameProbe* find(const QObject* owner, Qt::WindowFlags flags);

    // The frame, once the manager has answered; none before, or without one.
    std::optional<QMargins> frame();
    // Whether the manager has answered or is waited for no more: building a
    // window of this kind now waits for nothing.
    bool settled() const { return !m_look.isActive(); }

signals:
    // Told once, when it becomes settled after asking.
    void settledNow();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    static constexpr int kLookMilliseconds = 10;

    const Qt::WindowFlags m_flags;
    // Kept as long as the probe: a window that vanishes just after the
    // program starts trips tools that walk the window tree meanwhile.
    std::unique_ptr<QWindow> m_window;
    std::optional<QMargins> m_frame;
    QBasicTimer m_look;
    QElapsedTimer m_asked;
};

} // namespace ws
