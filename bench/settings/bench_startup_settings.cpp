// Start-up of the settings program until its main window has painted the board
// with its three rings; prints "painted NS" (wall clock) and ends there.
// Run by bench/settings/run.sh against bench_startup_bare.
#include "MainFormStart.h"
#include "WallClock.h"
#include "template.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    bench::prepareApplication();
    TMainForm mainForm;
    bench::showMainForm(mainForm);

    bench::reportWhenPainted([&] { return bench::boardPaintedWithRings(mainForm); });
    return QApplication::exec();
}
