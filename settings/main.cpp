#include "template.h"

#include "Fonts.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Setup"));
    tk::installDesignFonts();

    TMainForm mainForm;
    mainForm.FormCreate();
    // Fill the work area even where no window manager maximises the window.
    mainForm.setGeometry(mainForm.screen()->availableGeometry());
    mainForm.showMaximized();
    return QApplication::exec();
}
