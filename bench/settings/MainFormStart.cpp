/*
 * Sets up the application and shows the form, then offers a condition to poll while events are
 * processed, since showing alone does not mean that painting is done.
 */
#include "MainFormStart.h"

#include "Fonts.h"
#include "template.h"

#include <QApplication>
#include <QScreen>

namespace bench {

void prepareApplication() {
    QApplication::setApplicationName(QStringLiteral("Settings"));
    tk::installDesignFonts();
    QApplication::setFont(tk::designFont(QStringLiteral("MS Sans Serif"), 11));
}

void showMainForm(TMainForm& form) {
    form.FormCreate();
    form.setGeometry(form.screen()->availableGeometry());
    form.showMaximized();
}

bool boardPaintedWithRings(const TMainForm& form) {
    const QList<TBoardHighlight*> highlights = form.BoardImage1->findChildren<TBoardHighlight*>();
    // Any other number of highlights counts as not painted yet; without this an empty list would
    // pass the loop below.
    if (highlights.size() != 3)
        return false;
    for (const TBoardHighlight* highlight : highlights)
        if (!highlight->Built())
            return false;
    return true;
}

} // namespace bench
