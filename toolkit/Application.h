#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>

namespace tk {

// The application object's services that the controls rely on: the idle
// event with its single handler slot and the standard error report. It lives
// as a child of the QCoreApplication, so it ends with it.
class Application : public QObject {
    Q_OBJECT
public:
    // Sender is the application object; done starts true and a handler that
    // clears it asks to be called again without waiting for an event.
    using IdleHandler = std::function<void(QObject* sender, bool& done)>;
    using ErrorReporter = std::function<void(const QString& message)>;

    static Application& instance();

    void setOnIdle(IdleHandler handler);
    bool hasOnIdle() const { return static_cast<bool>(m_onIdle); }

    // Shows the message of an error that a handler let escape; the program goes on.
    void reportError(const QString& message);
    void setErrorReporter(ErrorReporter reporter) { m_reporter = std::move(reporter); }

    // Runs a handler the way the message loop does: an error it raises goes to
    // the standard error report instead of ending the program.
    template <typename F> void runGuarded(F&& handler) {
        try {
            std::forward<F>(handler)();
        } catch (const std::exception& error) {
            reportError(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            reportError(QStringLiteral("Unknown error"));
        }
    }

private:
    explicit Application(QObject* parent);
    void onAboutToBlock();

    IdleHandler m_onIdle;
    ErrorReporter m_reporter;
    bool m_inIdle = false;
    bool m_dispatcherHooked = false;
};

} // namespace tk
