#include "DesktopIdentity.h"
#include "Fonts.h"
#include "FrameExtents.h"
#include "PlatformChoice.h"
#include "QuitOnSignal.h"
#include "Unit1.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    if (!tk::PlatformChoice::choose(argc, argv))
        return 1; // no display to open a window on, and said so
    QApplication app(argc, argv);
    // The message boxes' title, also when started through a link of another name.
    QApplication::setApplicationName(QStringLiteral("Tarvik_16"));
    tk::setDesktopIdentity(QStringLiteral("com.velmora.tarvik16_sample"));
    tk::installDesignFonts();
    // A logout or Ctrl+C ends the program as its close box does, so the
    // writes still waiting for the card land or are named.
    tk::QuitOnSignal quitOnSignal(&app);

    TForm1 Form1; // its creation handler may show a message first
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        tk::FrameExtents::centreIn(&Form1, screen->availableGeometry());
    Form1.show();
    return quitOnSignal.exec();
}
