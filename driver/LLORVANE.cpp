#include "LLORVANE.h"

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
    return dlopen("libORVANE.so", RTLD_NOW | RTLD_LOCAL);
}

void* entryPoint(void* library, const char* name) {
    return dlsym(library, name);
}

// Stores the address of one entry point, empty or not, in its reference.
template <typename Reference> bool resolve(void* library, const char* name, Reference& reference) {
    reference = reinterpret_cast<Reference>(entryPoint(library, name));
    return reference != nullptr;
}

} // namespace

void LoadORVANE() {
    if (ORVANELoaded)
        return;
    void* const library = loadLibrary();
    if (!library)
        return;

    // Table order; a missing name does not stop the ones after it.
    bool complete = true;
#define LLORVANE_RESOLVE(name, Result, Parameters, kind) complete &= resolve(library, #name, name);
    ORVANE_ENTRY_POINTS(LLORVANE_RESOLVE)
#undef LLORVANE_RESOLVE
    ORVANELoaded = complete;
}

} // namespace LLORVANE
