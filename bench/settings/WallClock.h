#pragma once

namespace bench {

// Wall-clock time in nanoseconds since the epoch, comparable with `date +%s%N`
// taken by the script that started the process.
long long wallClockNanoseconds();

} // namespace bench
