/*
 * Times hovering by watching events pass through notify while the platform pointer is moved onto
 * the hot spot. For each entry, timeEntry takes the pointer away, closes the window, arms the
 * watch and moves the pointer back in. notify then starts the clock and sets the flags that
 * timeEntry polls through processUntil, which keeps events flowing meanwhile. reportHover keeps
 * the first entry apart and prints medians for the repeats.
 */
#include "HoverTiming.h"

#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

constexpr int kReshowRuns = 51;
constexpr int kPointerWaitMs = 2000;

// Sorts its own copy. The list must not be empty; with 51 values, index 25 has 25 on either side.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

// The condition is tested before the clock, so one that already holds succeeds at once; one that
// never holds makes this a timed wait.
bool processUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void parkPointer() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        QCursor::setPos(screen->availableGeometry().bottomRight() - QPoint(2, 2));
}

bool HoverApplication::notify(QObject* receiver, QEvent* event) {
    if (!m_armed)
        return QApplication::notify(receiver, event);
    // Only the first Enter of an armed run starts the clock; a repeated one must not restart it.
    if (!m_entered && event->type() == QEvent::Enter && receiver == m_subject->hotSpot) {
        m_entered = true;
        m_clock.start();
        const bool handled = QApplication::notify(receiver, event);
        // Catches a window shown inside the enter handler itself; otherwise the time stays -1.
        const QWidget* window = m_subject->opened();
        if (window && window->isVisible())
            m_shownMicroseconds = m_clock.nsecsElapsed() / 1000.0;
        return handled;
    }
    // The flag is set before the paint is delivered, but timeEntry sees it only after
    // processEvents returns, so the painting is timed too. Child widgets count through their
    // window().
    if (m_entered && event->type() == QEvent::Paint && receiver->isWidgetType()) {
        const QWidget* window = m_subject->opened();
        if (window && static_cast<QWidget*>(receiver)->window() == window)
            m_painted = true;
    }
    return QApplication::notify(receiver, event);
}

bool HoverApplication::movePointer(QPoint global, const std::function<bool()>& arrived,
                                   const char* where) {
    QCursor::setPos(global);
    // The cursor position can change before the widget has received its event, so both are
    // awaited.
    if (processUntil([&] { return QCursor::pos() == global && arrived(); }, kPointerWaitMs))
        return true;
    std::fprintf(stderr, "the pointer did not get %s (it is at %d,%d)\n", where, QCursor::pos().x(),
                 QCursor::pos().y());
    return false;
}

bool HoverApplication::timeEntry(Timing& timing) {
    const HoverSubject& subject = *m_subject;
    QWidget* hotSpot = subject.hotSpot;
    if (!movePointer(
            subject.away, [hotSpot] { return !hotSpot->underMouse(); }, "off the hot spot"))
        return false;
    subject.close();
    processUntil(
        [&] {
            const QWidget* window = subject.opened();
            return !window || !window->isVisible();
        },
        kPointerWaitMs);
    // Lets events left over from closing run out before the watch is armed.
    processUntil([] { return false; }, 5);

    m_entered = false;
    m_painted = false;
    m_shownMicroseconds = -1;
    m_armed = true;
    const bool entered = movePointer(
        hotSpot->mapToGlobal(subject.inside), [this] { return m_entered; }, "onto the hot spot");
    if (entered && !processUntil([this] { return m_painted; }, kPointerWaitMs))
        std::fprintf(stderr, "the window did not show\n");
    m_armed = false;
    if (!entered || !m_painted)
        return false;
    timing.paintedMicroseconds = m_clock.nsecsElapsed() / 1000.0;
    // A window shown later than the entering's own handling counts as shown
    // when painted.
    timing.shownMicroseconds =
        m_shownMicroseconds >= 0 ? m_shownMicroseconds : timing.paintedMicroseconds;
    return true;
}

int HoverApplication::reportHover(const HoverSubject& subject) {
    m_subject = &subject;
    Timing first;
    bool ok = timeEntry(first);
    std::vector<double> shown;
    std::vector<double> painted;
    for (int run = 0; run < kReshowRuns && ok; ++run) {
        Timing again;
        ok = timeEntry(again);
        shown.push_back(again.shownMicroseconds);
        painted.push_back(again.paintedMicroseconds);
    }
    // Off the hot spot at the end, so that the next run does not start on it.
    QCursor::setPos(subject.away);
    subject.close();
    QCoreApplication::processEvents();
    m_subject = nullptr;
    // Checked after the clean-up, so a failed run also leaves the pointer away and never reaches
    // the medians.
    if (!ok)
        return 1;
    std::printf("first_shown_us %.1f\nfirst_painted_us %.1f\n", first.shownMicroseconds,
                first.paintedMicroseconds);
    std::printf("reshow_shown_us %.1f\nreshow_painted_us %.1f\n", median(shown), median(painted));
    return 0;
}

} // namespace bench
