#pragma once

// Looking up a driver's entry point by name, for the binding and for the
// sample's optional reason: a name that the library exports as data (or as
// anything else that is not code) is no entry point, and calling it would
// crash the program.

namespace orvane {

// The address of the function `name` in `library` (a dlopen handle, or
// RTLD_DEFAULT), or null when there is none or the name is not a function.
void* functionEntryPoint(void* library, const char* name);

// Whether an address that the dynamic linker gave for a name is a function:
// the symbol there is of type function (or indirect function), or, where no
// exported symbol starts there (an indirect function's chosen code), it lies
// in an executable segment.
bool isFunctionAddress(const void* address);

} // namespace orvane
