// Mouse entry on the left filter hot spot of the settings program until its
// popup is shown: the first time, which builds the popup, and again after it
// closed, which only shows it (HoverTiming). One first entry per process:
// run.sh runs the program several times.
#include "HoverTiming.h"
#include "MainFormStart.h"
#include "template.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    bench::prepareApplication();
    TMainForm mainForm;
    bench::showMainForm(mainForm);
    if (!bench::processUntil([&] { return bench::boardPaintedWithRings(mainForm); }, 10000)) {
        std::fprintf(stderr, "the board was not painted\n");
        return 1;
    }
    // Let the start-up finish (header, the help window's delayed showing)
    // so that it does not fall into the measurements.
    bench::processUntil([] { return false; }, 400);

    auto* hotSpot = mainForm.findChild<TBoardHighlight*>(QStringLiteral("FilterHighlight1"));
    // The pointer parked away from every hot spot, so that closing the popup
    // does not bring a real enter; each popup is pinned once shown, so that
    // it is not closed for the pointer being elsewhere before it has painted.
    QCursor::setPos(mainForm.mapToGlobal(QPoint(mainForm.width() - 2, mainForm.height() - 2)));
    return bench::reportHover(
        [hotSpot]() -> QWidget* {
            QEnterEvent event(QPointF(20, 72), QPointF(20, 72), QPointF(20, 72));
            QCoreApplication::sendEvent(hotSpot, &event);
            hotSpot->PinGroup();
            return hotSpot->Popup();
        },
        [hotSpot] { hotSpot->Popup()->close(); });
}
