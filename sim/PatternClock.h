#pragma once

// How `orvane-sim play` waits for its next step and learns that it is to stop.

#include <chrono>

namespace orvsim {

class PatternClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~PatternClock() = default;
    // Called once, before the first step.
    virtual void start() {}
    // Waits until deadline; false when the pattern is to stop instead.
    virtual bool waitUntil(TimePoint deadline) = 0;
};

} // namespace orvsim
