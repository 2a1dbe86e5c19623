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
// wider relative accesses (the entry points of kind Inert): no simulated
// hardware behind them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define ORVANE_INERT(name, Result, Parameters, kind)                                               \
    ORVANE_BY_KIND(                                                                                \
        kind, , ORVANE_EXPORT Result name Parameters { return 0; })
ORVANE_ENTRY_POINTS(ORVANE_INERT)
#pragma GCC diagnostic pop

// Every export has the signature that the run-time binding expects of it.
#define ORVANE_SAME_SIGNATURE(name, Result, Parameters, kind)                                      \
    static_assert(std::is_same_v<decltype(&::name), LLORVANE::T##name>, #name);
ORVANE_ENTRY_POINTS(ORVANE_SAME_SIGNATURE)
