#include "template.h"

#include "DesktopIdentity.h"
#include "Fonts.h"
#include "PlatformChoice.h"
#include "QuitOnSignal.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    if (!tk::PlatformChoice::choose(argc, argv))
        return 1; // no display to open a window on, and said so
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Settings"));
    tk::QuitOnSignal quitOnSignal(&application); // ends as the close box does
    tk::setDesktopIdentity(QStringLiteral("com.velmora.tarvik_settings"));
    tk::installDesignFonts();
    // The toolkit's default for every window that names no font of its own.
    QApplication::setFont(tk::designFont(QStringLiteral("MS Sans Serif"), 11));

    TMainForm mainForm;
    mainForm.FormCreate();
    // Fill the work area even where no window manager maximises the window.
    mainForm.setGeometry(mainForm.screen()->availableGeometry());
    mainForm.showMaximized();
    return quitOnSignal.exec();
}
