/*
 * Calls one idle handler whenever the event loop is about to wait, and shows the errors that reach
 * the standard report. The object is made on first use as a child of the QCoreApplication and
 * found again by name.
 */
#include "Application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace tk {

namespace {
constexpr const char* kObjectName = "tkApplication";
}

Application::Application(QObject* parent) : QObject(parent) {
    setObjectName(QLatin1String(kObjectName));
}

Application& Application::instance() {
    QCoreApplication* app = QCoreApplication::instance();
    Q_ASSERT(app);
    if (auto* existing =
            app->findChild<Application*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new Application(app);
}

void Application::setOnIdle(IdleHandler handler) {
    m_onIdle = std::move(handler);
    // The connection is made once and stays when the handler is cleared; a second one would run
    // the handler twice per wait.
    if (m_onIdle && !m_dispatcherHooked) {
        if (auto* dispatcher = QAbstractEventDispatcher::instance(thread())) {
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                    &Application::onAboutToBlock);
            m_dispatcherHooked = true;
        }
    }
}

void Application::onAboutToBlock() {
    // A message box opened by the handler runs its own loop; it must not
    // re-enter the handler.
    if (!m_onIdle || m_inIdle)
        return;
    m_inIdle = true;
    bool done = true;
    IdleHandler handler = m_onIdle; // the handler may replace or clear the slot
    // What the handler throws is caught inside, so control returns to clear m_inIdle; left set, it
    // would block all later idle calls.
    runGuarded([&] { handler(QCoreApplication::instance(), done); });
    m_inIdle = false;
    // The wake-up keeps the loop from sleeping, so it soon comes round to the handler again.
    if (!done)
        if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
            dispatcher->wakeUp();
}

void Application::reportError(const QString& message) {
    if (m_reporter) {
        m_reporter(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                          message);
}

} // namespace tk
