#pragma once

// Text from outside (arguments, paths from the environment) as it may be put
// on a terminal: control characters, stray bytes and backslashes are shown
// as escapes, so echoing input can never move the cursor or recolour a line;
// so are the invisible characters that reorder or hide the text around them.

#include <string>
#include <string_view>

namespace orvsim {

std::string printable(std::string_view text);

} // namespace orvsim
