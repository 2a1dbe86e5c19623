// The pointer entering the left filter hot spot of the settings program until
// its popup is shown: the first time, which takes over and shows the popup
// built after the first frame, and again after it closed, which only shows it
// (HoverTiming). One first entry per process: run.sh runs the program
// several times.
#include "HoverTiming.h"
#include "MainFormStart.h"
#include "template.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    bench::HoverApplication application(argc, argv);
    bench::prepareApplication();
    bench::parkPointer();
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
    if (!hotSpot || hotSpot->Popup()) {
        std::fprintf(stderr,
                     "no filter hot spot, or its popup was opened before the pointer came\n");
        return 1;
    }
    bench::HoverSubject subject;
    subject.hotSpot = hotSpot;
    subject.inside = QPoint(20, 72);
    subject.away = mainForm.mapToGlobal(QPoint(mainForm.width() - 2, mainForm.height() - 2));
    subject.opened = [hotSpot]() -> QWidget* { return hotSpot->Popup(); };
    subject.close = [hotSpot] {
        if (hotSpot->Popup())
            hotSpot->Popup()->close();
    };
    return application.reportHover(subject);
}
