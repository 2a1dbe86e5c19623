#pragma once

#include <functional>

namespace bench {

// Wall-clock time in nanoseconds since the epoch, comparable with `date +%s%N`
// taken by the script that started the process.
long long wallClockNanoseconds();

// Checks `painted` once per pass of the event loop; once it holds, prints
// "painted NS" (wall clock) and ends the process at once: tear-down is no
// part of start-up.
void reportWhenPainted(std::function<bool()> painted);

} // namespace bench
