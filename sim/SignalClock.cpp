#include "SignalClock.h"

#include <cerrno>
#include <ctime>

namespace orvsim {

SignalClock::SignalClock() {
    sigemptyset(&m_stops);
    sigaddset(&m_stops, SIGINT);
    sigaddset(&m_stops, SIGTERM);
    sigaddset(&m_stops, SIGHUP);
    sigemptyset(&m_previous);
}

SignalClock::~SignalClock() {
    if (m_started)
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

void SignalClock::start() {
    if (!m_started && pthread_sigmask(SIG_BLOCK, &m_stops, &m_previous) == 0)
        m_started = true;
}

bool SignalClock::waitUntil(TimePoint deadline) {
    for (;;) {
        const auto left = deadline - std::chrono::steady_clock::now();
        const auto wait = left > TimePoint::duration::zero() ? left : TimePoint::duration::zero();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
        const timespec timeout{
            std::time_t(seconds.count()),
            long(std::chrono::duration_cast<std::chrono::nanoseconds>(wait - seconds).count())};
        if (sigtimedwait(&m_stops, nullptr, &timeout) >= 0)
            return false;
        if (errno == EAGAIN)
            return true;
        // EINTR: another signal's handler ran; wait out the rest.
    }
}

} // namespace orvsim
