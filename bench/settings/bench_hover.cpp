// Mouse entry on the left filter hot spot of the settings program until its
// popup is shown: the first time, which builds the popup, and again after it
// closed, which only shows it. Prints microseconds: the first entry once, the
// re-showing as the median of repeated runs; each both until the popup is
// visible and until it has painted. One first entry per process: run.sh runs
// the program several times.
#include "MainFormStart.h"
#include "template.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kReshowRuns = 51;

// Processes events until `done` holds, for at most `milliseconds`.
template <typename Condition> bool processUntil(Condition done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Notes the first paint a widget receives after being reset.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

struct Timing {
    double shownMicroseconds;
    double paintedMicroseconds;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    bench::prepareApplication();
    TMainForm mainForm;
    bench::showMainForm(mainForm);
    if (!processUntil([&] { return bench::boardPaintedWithRings(mainForm); }, 10000)) {
        std::fprintf(stderr, "the board was not painted\n");
        return 1;
    }
    // Let the start-up finish (header, the help window's delayed showing)
    // so that it does not fall into the measurements.
    processUntil([] { return false; }, 400);

    auto* hotSpot = mainForm.findChild<TBoardHighlight*>(QStringLiteral("FilterHighlight1"));
    // The pointer parked away from every hot spot, so that closing the popup
    // does not bring a real enter; each popup is pinned once shown, so that
    // it is not closed for the pointer being elsewhere before it has painted.
    QCursor::setPos(mainForm.mapToGlobal(QPoint(mainForm.width() - 2, mainForm.height() - 2)));
    PaintWatch watch;
    const auto enter = [&]() -> Timing {
        QEnterEvent event(QPointF(20, 72), QPointF(20, 72), QPointF(20, 72));
        QElapsedTimer clock;
        clock.start();
        QCoreApplication::sendEvent(hotSpot, &event);
        const double shown = clock.nsecsElapsed() / 1000.0;
        hotSpot->PinGroup();
        if (hotSpot->Popup() == nullptr || !hotSpot->Popup()->isVisible()) {
            std::fprintf(stderr, "the popup did not show\n");
            std::exit(1);
        }
        hotSpot->Popup()->installEventFilter(&watch);
        processUntil([&] { return watch.painted; }, 2000);
        return {shown, clock.nsecsElapsed() / 1000.0};
    };

    const Timing first = enter();
    std::vector<double> shown;
    std::vector<double> painted;
    for (int run = 0; run < kReshowRuns; ++run) {
        hotSpot->Popup()->close();
        processUntil([] { return false; }, 5);
        watch.painted = false;
        const Timing again = enter();
        shown.push_back(again.shownMicroseconds);
        painted.push_back(again.paintedMicroseconds);
    }
    std::printf("first_shown_us %.1f\nfirst_painted_us %.1f\n", first.shownMicroseconds,
                first.paintedMicroseconds);
    std::printf("reshow_shown_us %.1f\nreshow_painted_us %.1f\n", median(shown), median(painted));
    return 0;
}
