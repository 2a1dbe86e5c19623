/*
 * Polls a condition while the event loop runs and ends at the first false answer; the widget check
 * is the same poll over isVisible().
 */
#include "Conditions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>

namespace support {

bool holdsFor(const std::function<bool()>& condition, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    do {
        if (!condition())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qSleep(2);
    } while (!deadline.hasExpired());
    // The last turn ran events after its check, so a state lost there is caught here.
    return condition();
}

bool staysShownFor(const QWidget* widget, int milliseconds) {
    return holdsFor([widget] { return widget->isVisible(); }, milliseconds);
}

} // namespace support
