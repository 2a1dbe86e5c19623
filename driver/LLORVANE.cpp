#include "LLORVANE.h"

#include "EntryPoint.h"

#include <dlfcn.h>

namespace LLORVANE {

#define LLORVANE_DEFINE(name, Result, Parameters, kind) T##name name = nullptr;
ORVANE_ENTRY_POINTS(LLORVANE_DEFINE)
#undef LLORVANE_DEFINE

bool ORVANELoaded = false;

namespace {

// The only platform calls of the binding. A Windows build would use
// LoadLibraryA("ORVANE.dll") and GetProcAddress here. The bare file name
// keeps the loader's usual search (RUNPATH, LD_LIBRARY_PATH, system
// folders) and never the current directory.
void* loadLibrary() {
    // RTLD_NOW makes a library with unresolvable functions fail here rather than at a first call;
    // RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded later.
    return dlopen("libORVANE.so", RTLD_NOW | RTLD_LOCAL);
}

// Why the last attempt did not bind every entry point; empty after one that did.
std::string g_problem;

void* entryPoint(void* library, const char* name) {
    return dlsym(library, name);
}

// Stores the address of one entry point in its reference: empty when the
// name is missing or names no function (data would be called as code).
template <typename Reference> bool resolve(void* library, const char* name, Reference& reference) {
    void* const address = entryPoint(library, name);
    const bool function = orvane::isFunctionAddress(address);
    reference = function ? reinterpret_cast<Reference>(address) : nullptr;
    if (!function && g_problem.empty())
        g_problem = std::string(name) + (address ? " is not a function" : " is missing");
    return function;
}

} // namespace

std::string bindingProblem() {
    return g_problem;
}

void LoadORVANE() {
    if (ORVANELoaded)
        return;
    g_problem.clear();
    void* const library = loadLibrary();
    if (!library) {
        const char* error = dlerror();
        g_problem = error ? error : "libORVANE.so cannot be loaded";
        return;
    }

    // Table order; a missing name does not stop the ones after it.
    bool complete = true;
#define LLORVANE_RESOLVE(name, Result, Parameters, kind) complete &= resolve(library, #name, name);
    ORVANE_ENTRY_POINTS(LLORVANE_RESOLVE)
#undef LLORVANE_RESOLVE
    ORVANELoaded = complete;
}

} // namespace LLORVANE
