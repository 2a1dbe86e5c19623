#pragma once

#include <functional>

class QWidget;

// Mouse entry on a hot spot until the window it opens has painted: the first
// time, then again after it closed, as the median of repeated runs. Shared by
// the settings program's hover benchmark and its fair baseline, so that both
// are timed the same way.
namespace bench {

// Processes events until `done` holds, for at most `milliseconds`.
bool processUntil(const std::function<bool()>& done, int milliseconds);

// `enter` sends the entry and returns the window it showed (null when none
// showed); `close` hides that window again. Prints, in microseconds, the
// first entry and the median of the re-showings, each until the window was
// visible and until it had painted. Returns the process's exit status.
int reportHover(const std::function<QWidget*()>& enter, const std::function<void()>& close);

} // namespace bench
