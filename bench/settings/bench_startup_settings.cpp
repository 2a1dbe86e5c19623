// Start-up of the settings program until its main window has painted the board
// with its three rings; prints "painted NS RSS_KB" and ends there.
// Run by bench/settings/run.sh against bench_startup_bare and bench_startup_fair.
#include "MainFormStart.h"
#include "StartupApplication.h"
#include "template.h"

int main(int argc, char* argv[]) {
    bench::StartupApplication application(argc, argv);
    bench::prepareApplication();
    TMainForm mainForm;
    bench::showMainForm(mainForm);

    application.reportWhenPainted([&] { return bench::boardPaintedWithRings(mainForm); });
    return QApplication::exec();
}
