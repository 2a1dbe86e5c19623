#pragma once

// Ends the application's event loop on SIGTERM, SIGINT or SIGHUP (a logout,
// a service stop, Ctrl+C, a closed terminal), so that the program ends as it
// does when its window closes: the driver library's end then lands or names
// the writes still waiting, and then the process ends by that signal, as a
// shell expects. A second signal before the program has ended ends it at
// once. A signal ignored when the program started (nohup, a background job)
// stays ignored.

#include <QObject>

#include <array>
#include <csignal>

class QCoreApplication;
class QSocketNotifier;

namespace tk {

class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    // One per process (a signal handler has nowhere to find an object),
    // made before the first call of the driver library.
    explicit QuitOnSignal(QCoreApplication* application);
    ~QuitOnSignal() override;
    QuitOnSignal(const QuitOnSignal&) = delete;
    QuitOnSignal& operator=(const QuitOnSignal&) = delete;

    // Runs the event loop unless a signal came before it; the loop's status,
    // or 128 + the signal's number when one ended it (the process then ends
    // by the signal itself once everything else has ended).
    int exec();
    // The signal that asked the program to end, 0 while none did.
    int caught() const { return m_caught; }

private:
    void takeSignal();

    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};
    std::array<int, 2> m_pipe{-1, -1};
    std::array<struct sigaction, kSignals.size()> m_previous{};
    std::array<bool, kSignals.size()> m_installed{};
    QSocketNotifier* m_notifier = nullptr;
    int m_caught = 0;
};

} // namespace tk
