// Start-up of the settings program until its main window has painted the board
// with its three rings; prints "painted NS" (wall clock) and ends there.
// Run by bench/settings/run.sh against bench_startup_bare.
#include "MainFormStart.h"
#include "WallClock.h"
#include "template.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    bench::prepareApplication();
    TMainForm mainForm;
    bench::showMainForm(mainForm);

    // A zero timer runs once per pass of the event loop, after the paint
    // that pass delivered.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!bench::boardPaintedWithRings(mainForm))
            return;
        std::printf("painted %lld\n", bench::wallClockNanoseconds());
        std::fflush(stdout);
        // Tear-down is no part of start-up: leave at once.
        std::_Exit(0);
    });
    poll.start(0);
    return QApplication::exec();
}
