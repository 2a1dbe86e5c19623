// A stand-in driver library for the binding tests: every entry point, or all
// but EmergencyReboot when built with WITHOUT_EMERGENCY_REBOOT, or with
// EmergencyReboot a variable (a data symbol) with EMERGENCY_REBOOT_AS_DATA.
#include <cstdint>

// Defines a function that takes nothing and returns 0. C linkage keeps the plain name in the
// library's symbol table, where a lookup by name can find it.
#define FAKE_ENTRY(name)                                                                           \
    extern "C" std::uint32_t name() {                                                              \
        return 0;                                                                                  \
    }

extern "C" std::uint32_t GetNumCards() {
    return 7;
}
FAKE_ENTRY(QueryCardInfo)
FAKE_ENTRY(QueryBARBase)
FAKE_ENTRY(WaitForIRQ)
FAKE_ENTRY(COSWaitForIRQ)
FAKE_ENTRY(WDGHandleIRQ)
FAKE_ENTRY(AbortRequest)
FAKE_ENTRY(CloseCard)
FAKE_ENTRY(WDGInit)
FAKE_ENTRY(WDGSetTimeout)
FAKE_ENTRY(WDGSetResetDuration)
FAKE_ENTRY(WDGPet)
FAKE_ENTRY(WDGReadTemp)
FAKE_ENTRY(WDGReadStatus)
FAKE_ENTRY(WDGStart)
FAKE_ENTRY(WDGStop)
#if defined(EMERGENCY_REBOOT_AS_DATA)
extern "C" {
std::uint32_t EmergencyReboot = 0;
}
#elif !defined(WITHOUT_EMERGENCY_REBOOT)
FAKE_ENTRY(EmergencyReboot)
#endif
FAKE_ENTRY(InPortB)
FAKE_ENTRY(OutPortB)
FAKE_ENTRY(InPort)
FAKE_ENTRY(OutPort)
FAKE_ENTRY(InPortL)
FAKE_ENTRY(OutPortL)
FAKE_ENTRY(InPortDWord)
FAKE_ENTRY(OutPortDWord)
FAKE_ENTRY(RelInPortB)
FAKE_ENTRY(RelOutPortB)
FAKE_ENTRY(RelInPort)
FAKE_ENTRY(RelOutPort)
FAKE_ENTRY(RelInPortL)
FAKE_ENTRY(RelOutPortL)
FAKE_ENTRY(RelInPortDWord)
FAKE_ENTRY(RelOutPortDWord)
