// Builds only to check the C header against the entry-point list: every
// operation the simulated card answers is declared there, with the type the
// list gives it. A declaration missing from orvane.h fails here, not in a
// developer's program.

#include "OrvaneEntryPoints.h"
#include "orvane.h"

#include <type_traits>

#define ORVANE_C_DECLARED(name, Result, Parameters, kind)                                          \
    ORVANE_BY_KIND(kind, static_assert(std::is_same_v<decltype(&::name), Result(*) Parameters>,    \
                                       #name " differs in orvane.h");                              \
                   , )
ORVANE_ENTRY_POINTS(ORVANE_C_DECLARED)
#undef ORVANE_C_DECLARED

// After the checks above, so that they see orvane.h's declarations alone: the
// optional entry point has the type the programs look it up by.
#include "ORVANE.h"
static_assert(std::is_same_v<decltype(&::GetNoCardReason), TGetNoCardReason>);
