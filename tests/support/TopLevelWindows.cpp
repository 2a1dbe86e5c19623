/*
 * Hides every top-level widget the application has, shown or not.
 */
#include "TopLevelWindows.h"

#include <QApplication>
#include <QWidget>

namespace support {

void hideTopLevelWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
}

} // namespace support
