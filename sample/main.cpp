#include "Fonts.h"
#include "FrameExtents.h"
#include "PlatformChoice.h"
#include "Unit1.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    tk::PlatformChoice::preferX11(argc, argv);
    QApplication app(argc, argv);
    tk::installDesignFonts();

    TForm1 Form1; // its creation handler may show a message first
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        tk::FrameExtents::centreIn(&Form1, screen->availableGeometry());
    Form1.show();
    return app.exec();
}
