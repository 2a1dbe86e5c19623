#pragma once

#include <QApplication>

#include <functional>

namespace bench {

// Wall-clock time in nanoseconds since the epoch, comparable with `date +%s%N`
// taken by the script that started the process.
long long wallClockNanoseconds();

// The application object of the start-up benchmarks. Once `painted` holds
// after an event has been handled in full (a paint and the flush that follows
// it), prints "painted NS RSS_KB" (wall clock, peak resident size) and ends the
// process at once: tear-down is no part of start-up, and no later event (a
// timer that happens to be due) counts either.
class StartupApplication : public QApplication {
public:
    StartupApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    void reportWhenPainted(std::function<bool()> painted) { m_painted = std::move(painted); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::function<bool()> m_painted;
    int m_depth = 0;
};

} // namespace bench
