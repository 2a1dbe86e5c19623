// A stand-in driver library with the four operations the sample program
// links; built once per missing name by defining that name to another one,
// so the library lacks exactly that entry point. With REASON_AS_DATA it
// finds no card and exports GetNoCardReason as a variable, not a function.
#include "ORVANE.h"

extern "C" {

#ifdef REASON_AS_DATA
__attribute__((visibility("default"))) char GetNoCardReason[64] = "not a function";
__attribute__((visibility("default"))) std::uint32_t GetNumCards() {
    return 0;
}
#else
__attribute__((visibility("default"))) std::uint32_t GetNumCards() {
    return 1;
}
#endif
__attribute__((visibility("default"))) std::uint16_t RelInPort(std::uint32_t, std::uint32_t) {
    return 0;
}
__attribute__((visibility("default"))) std::uint8_t RelInPortB(std::uint32_t, std::uint32_t) {
    return 0;
}
__attribute__((visibility("default"))) std::uint32_t RelOutPortB(std::uint32_t, std::uint32_t,
                                                                 std::uint8_t) {
    return 0;
}

} // extern "C"
