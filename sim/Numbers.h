#pragma once

// The numbers the orvane-sim command line and its pattern files take.

#include <string>

namespace orvsim {

// Decimal or 0x-hexadecimal, nothing else: no sign, no blanks, no suffix;
// false when the text is not such a number or exceeds maximum.
bool parseNumber(const std::string& text, unsigned maximum, unsigned& value);

} // namespace orvsim
