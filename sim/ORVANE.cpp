// The simulated card's driver library: the 33 entry points of ORVANE with
// C linkage. GetNumCards and the relative byte/word register operations work
// on the simulated registers in the state file; the other entry points exist
// so that a binding by name finds them, and do nothing but return 0. One
// entry point of its own, GetNoCardReason, tells a program why there is no card.
//
// Each operation goes to the state file by way of the process's session, so
// programs and the command-line tool can use the card at once; a missing
// file reads as the default card and is made at the first write. When the state file cannot
// be used the library behaves as if no card is installed and says why on
// stderr, once; it never aborts.

#include "ORVANE.h"
#include "DriverSession.h"
#include "LLORVANE.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#define ORVANE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using orvsim::DriverSession;

template <typename Result, typename Operation>
Result guarded(Result fallback, Operation operation) noexcept {
    try {
        return operation(DriverSession::instance());
    } catch (...) {
        return fallback;
    }
}

} // namespace

ORVANE_EXPORT std::uint32_t GetNumCards() {
    return guarded<std::uint32_t>(0, [](DriverSession& session) { return session.cardCount(); });
}

ORVANE_EXPORT std::uint16_t RelInPort(std::uint32_t card, std::uint32_t offset) {
    return guarded<std::uint16_t>(
        0, [=](DriverSession& session) { return session.readWord(card, offset); });
}

ORVANE_EXPORT std::uint8_t RelInPortB(std::uint32_t card, std::uint32_t offset) {
    return guarded<std::uint8_t>(
        0, [=](DriverSession& session) { return session.readByte(card, offset); });
}

ORVANE_EXPORT std::uint32_t RelOutPortB(std::uint32_t card, std::uint32_t offset,
                                        std::uint8_t value) {
    return guarded<std::uint32_t>(0, [=](DriverSession& session) {
        session.writeByte(card, offset, value);
        return std::uint32_t(0);
    });
}

// Beyond the driver's entry points: why GetNumCards found no card.
ORVANE_EXPORT std::uint32_t GetNoCardReason(char* text, std::uint32_t size) {
    return guarded<std::uint32_t>(0, [=](DriverSession& session) {
        const std::string reason = session.noCardReason();
        if (text && size > 0) {
            const std::size_t copied = std::min<std::size_t>(reason.size(), size - 1);
            std::memcpy(text, reason.data(), copied);
            text[copied] = '\0';
        }
        return std::uint32_t(reason.size());
    });
}
static_assert(std::is_same_v<decltype(&::GetNoCardReason), TGetNoCardReason>);

// Card information, interrupts, the watchdog, absolute port access and the
// wider relative accesses: no simulated hardware behind them.
ORVANE_EXPORT std::uint32_t QueryCardInfo(std::uint32_t, void*) {
    return 0;
}
ORVANE_EXPORT std::uint32_t QueryBARBase(std::uint32_t, std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t WaitForIRQ(std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t COSWaitForIRQ(std::uint32_t, std::uint32_t, void*) {
    return 0;
}
ORVANE_EXPORT std::uint32_t WDGHandleIRQ(std::uint32_t, std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t AbortRequest(std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t CloseCard(std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t WDGInit(std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t WDGSetTimeout(std::uint32_t, std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t WDGSetResetDuration(std::uint32_t, std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t WDGPet(std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t WDGReadTemp(std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t WDGReadStatus(std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t WDGStart(std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t WDGStop(std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t EmergencyReboot() {
    return 0;
}
ORVANE_EXPORT std::uint8_t InPortB(std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t OutPortB(std::uint32_t, std::uint8_t) {
    return 0;
}
ORVANE_EXPORT std::uint16_t InPort(std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t OutPort(std::uint32_t, std::uint16_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t InPortL(std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t OutPortL(std::uint32_t, std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t InPortDWord(std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t OutPortDWord(std::uint32_t, std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t RelOutPort(std::uint32_t, std::uint32_t, std::uint16_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t RelInPortL(std::uint32_t, std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t RelOutPortL(std::uint32_t, std::uint32_t, std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t RelInPortDWord(std::uint32_t, std::uint32_t) {
    return 0;
}
ORVANE_EXPORT std::uint32_t RelOutPortDWord(std::uint32_t, std::uint32_t, std::uint32_t) {
    return 0;
}

// Every export has the signature that the run-time binding expects of it.
#define ORVANE_SAME_SIGNATURE(name)                                                                \
    static_assert(std::is_same_v<decltype(&::name), LLORVANE::T##name>, #name)
ORVANE_SAME_SIGNATURE(GetNumCards);
ORVANE_SAME_SIGNATURE(QueryCardInfo);
ORVANE_SAME_SIGNATURE(QueryBARBase);
ORVANE_SAME_SIGNATURE(WaitForIRQ);
ORVANE_SAME_SIGNATURE(COSWaitForIRQ);
ORVANE_SAME_SIGNATURE(WDGHandleIRQ);
ORVANE_SAME_SIGNATURE(AbortRequest);
ORVANE_SAME_SIGNATURE(CloseCard);
ORVANE_SAME_SIGNATURE(WDGInit);
ORVANE_SAME_SIGNATURE(WDGSetTimeout);
ORVANE_SAME_SIGNATURE(WDGSetResetDuration);
ORVANE_SAME_SIGNATURE(WDGPet);
ORVANE_SAME_SIGNATURE(WDGReadTemp);
ORVANE_SAME_SIGNATURE(WDGReadStatus);
ORVANE_SAME_SIGNATURE(WDGStart);
ORVANE_SAME_SIGNATURE(WDGStop);
ORVANE_SAME_SIGNATURE(EmergencyReboot);
ORVANE_SAME_SIGNATURE(InPortB);
ORVANE_SAME_SIGNATURE(OutPortB);
ORVANE_SAME_SIGNATURE(InPort);
ORVANE_SAME_SIGNATURE(OutPort);
ORVANE_SAME_SIGNATURE(InPortL);
ORVANE_SAME_SIGNATURE(OutPortL);
ORVANE_SAME_SIGNATURE(InPortDWord);
ORVANE_SAME_SIGNATURE(OutPortDWord);
ORVANE_SAME_SIGNATURE(RelInPortB);
ORVANE_SAME_SIGNATURE(RelOutPortB);
ORVANE_SAME_SIGNATURE(RelInPort);
ORVANE_SAME_SIGNATURE(RelOutPort);
ORVANE_SAME_SIGNATURE(RelInPortL);
ORVANE_SAME_SIGNATURE(RelOutPortL);
ORVANE_SAME_SIGNATURE(RelInPortDWord);
ORVANE_SAME_SIGNATURE(RelOutPortDWord);
