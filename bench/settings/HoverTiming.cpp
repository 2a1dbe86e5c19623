/*
 * Times how long a window takes to be shown and to be painted after an entry. Each measurement
 * calls enter, then runs the event loop until an event filter has seen a paint. The first entry is
 * kept apart from the repeated ones, and one failed showing stops the run before any figures are
 * printed.
 */
#include "HoverTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

// An odd number, so the median is one actual measurement, the 26th in order.
constexpr int kReshowRuns = 51;

// Notes the first paint a widget receives after being reset.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        // Lets the event through, so the widget still paints itself.
        return false;
    }
};

struct Timing {
    double shownMicroseconds = 0;
    double paintedMicroseconds = 0;
};

// Sorts its own copy. The list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

bool processUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of 0. A condition that stays false makes this a plain wait that keeps handling events.
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

int reportHover(const std::function<QWidget*()>& enter, const std::function<void()>& close) {
    PaintWatch watch;
    bool failed = false;
    const auto timeEntry = [&]() -> Timing {
        watch.painted = false;
        QElapsedTimer clock;
        clock.start();
        QWidget* shown = enter();
        // Taken before the checks below, so they do not count.
        const double shownMicroseconds = clock.nsecsElapsed() / 1000.0;
        if (!shown || !shown->isVisible()) {
            failed = true;
            return {};
        }
        // Installing the same filter on the same window again does not make it run twice.
        shown->installEventFilter(&watch);
        // The flag is set just before the widget paints, but it is read after processEvents
        // returns, so the painting is part of the time.
        processUntil([&] { return watch.painted; }, 2000);
        return {shownMicroseconds, clock.nsecsElapsed() / 1000.0};
    };

    const Timing first = timeEntry();
    std::vector<double> shown;
    std::vector<double> painted;
    for (int run = 0; run < kReshowRuns && !failed; ++run) {
        close();
        // Lets the events of closing run out, so that they do not fall into the next measurement.
        processUntil([] { return false; }, 5);
        const Timing again = timeEntry();
        shown.push_back(again.shownMicroseconds);
        painted.push_back(again.paintedMicroseconds);
    }
    if (failed) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }
    std::printf("first_shown_us %.1f\nfirst_painted_us %.1f\n", first.shownMicroseconds,
                first.paintedMicroseconds);
    // The two medians are taken separately and may come from different runs.
    std::printf("reshow_shown_us %.1f\nreshow_painted_us %.1f\n", median(shown), median(painted));
    return 0;
}

} // namespace bench
