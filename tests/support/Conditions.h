#pragma once

#include <functional>

class QWidget;

// Named conditions over time, in place of a fixed wait and one look at the
// end: the event loop runs all along, and the condition is checked at each
// turn, so a state that comes and goes in between is seen.
namespace support {

// Whether `condition` holds throughout the next `milliseconds`.
bool holdsFor(const std::function<bool()>& condition, int milliseconds);
// Whether `widget` stays shown throughout the next `milliseconds`.
bool staysShownFor(const QWidget* widget, int milliseconds);

} // namespace support
