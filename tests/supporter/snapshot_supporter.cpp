// Not a test: renders the supporter's header line and its three windows to
// PNG files in the given folder so a person can look at them.

#include "Application.h"
#include "Fonts.h"
#include "THelpForm.h"
#include "TPCIForm.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tk::installDesignFonts();
    // Without an argument the pictures go to the current directory.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

    QMainWindow window;
    auto* client = new QWidget(&window);
    client->setAutoFillBackground(true);
    client->setPalette(QPalette(Qt::white));
    window.setCentralWidget(client);
    // The supporter looks for a menu with this caption to add its card list entry.
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Exit"));
    window.resize(640, 120);
    window.show();

    auto* setSup = new TSetupSupporter(&window);
    setSup->setCompanyName(QStringLiteral("Velmora"));
    setSup->setCardNameA(QStringLiteral("Tarvik-16"));
    setSup->setCardNameB(QStringLiteral("Tarvik-16"));
    setSup->setCallHow(QStringLiteral("weekdays from 8 a.m. to 5 p.m. at (555) 010-2741"));
    setSup->setbSeries(false);
    // Set before the completion below, which asks for the card strings.
    setSup->OnGetCardString = [](QObject*, qint32 index) {
        return QStringLiteral("Tarvik-16 card %1").arg(index);
    };
    bool done = true;
    // Called directly, because this program never enters the event loop that would call it when
    // idle. The names and the callback have to be set by now, and the forms are used only after
    // it.
    setSup->AppIdle(&app, done);

    // The completion leaves the help window pending, so it is shown here by hand.
    setSup->HelpForm->show();
    setSup->TechForm->show();
    // grab() paints the widget into a pixmap itself, so no event loop has to run first.
    window.grab().save(folder.filePath(QStringLiteral("supporter-main.png")));
    setSup->HelpForm->grab().save(folder.filePath(QStringLiteral("supporter-help.png")));
    setSup->TechForm->grab().save(folder.filePath(QStringLiteral("supporter-tech.png")));
    setSup->PCIForm->grab().save(folder.filePath(QStringLiteral("supporter-cards.png")));
    // Scaled only after the first help picture is saved, so the two files show the form before and
    // after.
    setSup->HelpForm->scaleToScreen(QSize(1280, 1024));
    setSup->HelpForm->grab().save(folder.filePath(QStringLiteral("supporter-help-1280.png")));
    return 0;
}
