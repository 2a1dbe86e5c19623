#pragma once

// The tool's clock for a pattern: stops at SIGINT, SIGTERM or SIGHUP (Ctrl+C,
// kill, a closed terminal), taken while it waits, so a step is never cut off
// half-written and the tool ends with status 0.

#include "PatternClock.h"

#include <signal.h>

namespace orvsim {

class SignalClock : public PatternClock {
public:
    SignalClock();
    ~SignalClock() override;
    SignalClock(const SignalClock&) = delete;
    SignalClock& operator=(const SignalClock&) = delete;

    // Holds the stop signals back from here on, so that only waitUntil takes them.
    void start() override;
    bool waitUntil(TimePoint deadline) override;

private:
    sigset_t m_stops;
    sigset_t m_previous;
    bool m_started = false;
};

} // namespace orvsim
