#pragma once

// The four ORVANE operations that the sample program links when it is
// loaded. Results narrower than 32 bits carry only their low-order bits;
// RelOutPortB's status is returned but never relied on.

#include "OrvaneEntryPoints.h"

#include <cstdint>

// GetNumCards, RelInPort, RelInPortB and RelOutPortB: the entry points of kind Card.
extern "C" {
#define ORVANE_DECLARE(name, Result, Parameters, kind)                                             \
    ORVANE_BY_KIND(kind, Result name Parameters;, )
ORVANE_ENTRY_POINTS(ORVANE_DECLARE)
#undef ORVANE_DECLARE
} // extern "C"

// Optional, looked up by name when the program runs (a driver may lack it):
// copies why the driver found no card, one line of UTF-8, into text (cut to
// size - 1 bytes and NUL-terminated) and returns the line's full length in
// bytes; 0 when it knows of no reason.
using TGetNoCardReason = std::uint32_t (*)(char* text, std::uint32_t size);
inline constexpr const char* kGetNoCardReasonName = "GetNoCardReason";
