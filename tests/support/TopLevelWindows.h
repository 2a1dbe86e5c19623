#pragma once

// The windows a test function left on the screen.
namespace support {

// Hides every top-level window, so that the next test function starts with
// none shown (popups and the supporter's windows hide rather than close).
void hideTopLevelWindows();

} // namespace support
