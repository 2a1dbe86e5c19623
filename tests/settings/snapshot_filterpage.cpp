// Renders the filter page, with a few filters set, to the PNG named on the
// command line (default filterpage.png), scaled up 3× for a closer look.
#include "template.h"

#include "CheckBox.h"
#include "Fonts.h"

#include <QApplication>
#include <QImage>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tk::installDesignFonts();
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("filterpage.png");

    TMainForm form;
    form.FormCreate();
    form.FilterChecks[3]->click();
    form.FilterChecks[10]->click();
    form.FilterPanel->show();
    const QImage page = form.FilterPanel->grab().toImage();
    const QImage large =
        page.scaled(page.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return large.save(path) ? 0 : 1;
}
