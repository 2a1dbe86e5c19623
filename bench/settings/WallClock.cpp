#include "WallClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace bench {

long long wallClockNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

void reportWhenPainted(std::function<bool()> painted) {
    // A zero timer runs once per pass of the event loop, after the paint that
    // pass delivered. Parented to the application, it lives as long as the loop.
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [painted = std::move(painted)] {
        if (!painted())
            return;
        std::printf("painted %lld\n", wallClockNanoseconds());
        std::fflush(stdout);
        std::_Exit(0);
    });
    poll->start(0);
}

} // namespace bench
