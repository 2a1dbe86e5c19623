/*
 * Binds a driver library at run time: LoadORVANE opens it, looks up each entry point by name and
 * stores the address in the matching global pointer. Callers then call through those pointers as
 * if they were functions. ORVANELoaded sums up the result, so it is the one test that covers the
 * whole table. Nothing here takes a lock, so a LoadORVANE call has to finish before other threads
 * use the pointers.
 */
#include "LLORVANE.h"

#include <dlfcn.h>

namespace LLORVANE {

TGetNumCards GetNumCards = nullptr;
TQueryCardInfo QueryCardInfo = nullptr;
TQueryBARBase QueryBARBase = nullptr;
TWaitForIRQ WaitForIRQ = nullptr;
TCOSWaitForIRQ COSWaitForIRQ = nullptr;
TWDGHandleIRQ WDGHandleIRQ = nullptr;
TAbortRequest AbortRequest = nullptr;
TCloseCard CloseCard = nullptr;
TWDGInit WDGInit = nullptr;
TWDGSetTimeout WDGSetTimeout = nullptr;
TWDGSetResetDuration WDGSetResetDuration = nullptr;
TWDGPet WDGPet = nullptr;
TWDGReadTemp WDGReadTemp = nullptr;
TWDGReadStatus WDGReadStatus = nullptr;
TWDGStart WDGStart = nullptr;
TWDGStop WDGStop = nullptr;
TEmergencyReboot EmergencyReboot = nullptr;
TInPortB InPortB = nullptr;
TOutPortB OutPortB = nullptr;
TInPort InPort = nullptr;
TOutPort OutPort = nullptr;
TInPortL InPortL = nullptr;
TOutPortL OutPortL = nullptr;
TInPortDWord InPortDWord = nullptr;
TOutPortDWord OutPortDWord = nullptr;
TRelInPortB RelInPortB = nullptr;
TRelOutPortB RelOutPortB = nullptr;
TRelInPort RelInPort = nullptr;
TRelOutPort RelOutPort = nullptr;
TRelInPortL RelInPortL = nullptr;
TRelOutPortL RelOutPortL = nullptr;
TRelInPortDWord RelInPortDWord = nullptr;
TRelOutPortDWord RelOutPortDWord = nullptr;

// Stays false after a partial binding, although the pointers that were found are already set and
// callable.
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

void* entryPoint(void* library, const char* name) {
    return dlsym(library, name);
}

// Stores the address of one entry point, empty or not, in its reference.
template <typename Reference> bool resolve(void* library, const char* name, Reference& reference) {
    // The cast checks nothing: the pointer type in the header must match the library's real
    // signature, and the name must be paired with the right variable by hand.
    reference = reinterpret_cast<Reference>(entryPoint(library, name));
    return reference != nullptr;
}

} // namespace

void LoadORVANE() {
    // Repeat calls after success cost only this test and leave the pointers untouched.
    if (ORVANELoaded)
        return;
    void* const library = loadLibrary();
    // With no library, the pointers and the flag keep their values, so a later call can try again.
    if (!library)
        return;

    // Table order; a missing name does not stop the ones after it.
    bool complete = true;
    // &= evaluates its right side even when complete is already false, which && would not. If only
    // WDGPet is missing, complete turns false there and stays so, yet WDGReadTemp and the rest are
    // still resolved.
    complete &= resolve(library, "GetNumCards", GetNumCards);
    complete &= resolve(library, "QueryCardInfo", QueryCardInfo);
    complete &= resolve(library, "QueryBARBase", QueryBARBase);
    complete &= resolve(library, "WaitForIRQ", WaitForIRQ);
    complete &= resolve(library, "COSWaitForIRQ", COSWaitForIRQ);
    complete &= resolve(library, "WDGHandleIRQ", WDGHandleIRQ);
    complete &= resolve(library, "AbortRequest", AbortRequest);
    complete &= resolve(library, "CloseCard", CloseCard);
    complete &= resolve(library, "WDGInit", WDGInit);
    complete &= resolve(library, "WDGSetTimeout", WDGSetTimeout);
    complete &= resolve(library, "WDGSetResetDuration", WDGSetResetDuration);
    complete &= resolve(library, "WDGPet", WDGPet);
    complete &= resolve(library, "WDGReadTemp", WDGReadTemp);
    complete &= resolve(library, "WDGReadStatus", WDGReadStatus);
    complete &= resolve(library, "WDGStart", WDGStart);
    complete &= resolve(library, "WDGStop", WDGStop);
    complete &= resolve(library, "EmergencyReboot", EmergencyReboot);
    complete &= resolve(library, "InPortB", InPortB);
    complete &= resolve(library, "OutPortB", OutPortB);
    complete &= resolve(library, "InPort", InPort);
    complete &= resolve(library, "OutPort", OutPort);
    complete &= resolve(library, "InPortL", InPortL);
    complete &= resolve(library, "OutPortL", OutPortL);
    complete &= resolve(library, "InPortDWord", InPortDWord);
    complete &= resolve(library, "OutPortDWord", OutPortDWord);
    complete &= resolve(library, "RelInPortB", RelInPortB);
    complete &= resolve(library, "RelOutPortB", RelOutPortB);
    complete &= resolve(library, "RelInPort", RelInPort);
    complete &= resolve(library, "RelOutPort", RelOutPort);
    complete &= resolve(library, "RelInPortL", RelInPortL);
    complete &= resolve(library, "RelOutPortL", RelOutPortL);
    complete &= resolve(library, "RelInPortDWord", RelInPortDWord);
    complete &= resolve(library, "RelOutPortDWord", RelOutPortDWord);
    // The handle is dropped without dlclose, since unloading would leave the pointers dangling.
    ORVANELoaded = complete;
}

} // namespace LLORVANE
