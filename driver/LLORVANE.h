#pragma once

// Binds the ORVANE driver library by name at run time. The binding exists
// once per process: 33 entry-point references named after their entry points,
// empty until resolved, and ORVANELoaded, true only when one attempt resolved
// all 33. The library, once loaded, is never unloaded.
//
// The references live in namespace LLORVANE so that they never collide with
// the library's own exported functions of the same names.

#include "OrvaneEntryPoints.h"

#include <string>

namespace LLORVANE {

// TGetNumCards, TQueryCardInfo, …: one pointer type per entry point.
#define LLORVANE_TYPE(name, Result, Parameters, kind) using T##name = Result(*) Parameters;
ORVANE_ENTRY_POINTS(LLORVANE_TYPE)
#undef LLORVANE_TYPE

// The references, empty until resolved.
#define LLORVANE_REFERENCE(name, Result, Parameters, kind) extern T##name name;
ORVANE_ENTRY_POINTS(LLORVANE_REFERENCE)
#undef LLORVANE_REFERENCE

extern bool ORVANELoaded;

// Loads the library and resolves every entry point; does nothing once a
// binding was complete, and starts over after an incomplete one. A name that
// the library exports as anything but a function leaves its reference empty
// and the binding incomplete.
void LoadORVANE();

// Why the last LoadORVANE left the binding incomplete, naming the library or
// the first entry point that is missing or not a function; empty otherwise.
std::string bindingProblem();

} // namespace LLORVANE
