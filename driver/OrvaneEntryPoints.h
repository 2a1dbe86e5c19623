#pragma once

// The driver library's 33 entry points, written once: the binding's types,
// references and lookup, the four declarations the sample links, and the
// simulated card's exports and their signature checks are all expanded from
// this list, in this order (the binding's table order).
//
//     X(name, result type, (parameters), kind)
//
// kind Card: the simulated card answers it, and the sample links it at load
// time. kind Inert: no simulated hardware behind it; it only exists.

#include <cstdint>

// clang-format off
#define ORVANE_ENTRY_POINTS(X)                                                                     \
    X(GetNumCards, std::uint32_t, (), Card)                                                        \
    X(QueryCardInfo, std::uint32_t, (std::uint32_t card, void* info), Inert)                       \
    X(QueryBARBase, std::uint32_t, (std::uint32_t card, std::uint32_t bar), Inert)                 \
    X(WaitForIRQ, std::uint32_t, (std::uint32_t card), Inert)                                      \
    X(COSWaitForIRQ, std::uint32_t, (std::uint32_t card, std::uint32_t portCount, void* data),     \
      Inert)                                                                                       \
    X(WDGHandleIRQ, std::uint32_t, (std::uint32_t card, std::uint32_t action), Inert)              \
    X(AbortRequest, std::uint32_t, (std::uint32_t card), Inert)                                    \
    X(CloseCard, std::uint32_t, (std::uint32_t card), Inert)                                       \
    X(WDGInit, std::uint32_t, (std::uint32_t card), Inert)                                         \
    X(WDGSetTimeout, std::uint32_t, (std::uint32_t card, std::uint32_t milliseconds), Inert)       \
    X(WDGSetResetDuration, std::uint32_t, (std::uint32_t card, std::uint32_t milliseconds),        \
      Inert)                                                                                       \
    X(WDGPet, std::uint32_t, (std::uint32_t card), Inert)                                          \
    X(WDGReadTemp, std::uint32_t, (std::uint32_t card), Inert)                                     \
    X(WDGReadStatus, std::uint32_t, (std::uint32_t card), Inert)                                   \
    X(WDGStart, std::uint32_t, (std::uint32_t card), Inert)                                        \
    X(WDGStop, std::uint32_t, (std::uint32_t card), Inert)                                         \
    X(EmergencyReboot, std::uint32_t, (), Inert)                                                   \
    X(InPortB, std::uint8_t, (std::uint32_t port), Inert)                                          \
    X(OutPortB, std::uint32_t, (std::uint32_t port, std::uint8_t value), Inert)                    \
    X(InPort, std::uint16_t, (std::uint32_t port), Inert)                                          \
    X(OutPort, std::uint32_t, (std::uint32_t port, std::uint16_t value), Inert)                    \
    X(InPortL, std::uint32_t, (std::uint32_t port), Inert)                                         \
    X(OutPortL, std::uint32_t, (std::uint32_t port, std::uint32_t value), Inert)                   \
    X(InPortDWord, std::uint32_t, (std::uint32_t port), Inert)                                     \
    X(OutPortDWord, std::uint32_t, (std::uint32_t port, std::uint32_t value), Inert)               \
    X(RelInPortB, std::uint8_t, (std::uint32_t card, std::uint32_t offset), Card)                  \
    X(RelOutPortB, std::uint32_t, (std::uint32_t card, std::uint32_t offset, std::uint8_t value),  \
      Card)                                                                                        \
    X(RelInPort, std::uint16_t, (std::uint32_t card, std::uint32_t offset), Card)                  \
    X(RelOutPort, std::uint32_t, (std::uint32_t card, std::uint32_t offset, std::uint16_t value),  \
      Inert)                                                                                       \
    X(RelInPortL, std::uint32_t, (std::uint32_t card, std::uint32_t offset), Inert)                \
    X(RelOutPortL, std::uint32_t, (std::uint32_t card, std::uint32_t offset, std::uint32_t value), \
      Inert)                                                                                       \
    X(RelInPortDWord, std::uint32_t, (std::uint32_t card, std::uint32_t offset), Inert)            \
    X(RelOutPortDWord, std::uint32_t,                                                              \
      (std::uint32_t card, std::uint32_t offset, std::uint32_t value), Inert)
// clang-format on

// Picks the text for an entry point's kind: card for Card, inert for Inert.
#define ORVANE_KIND_Card(card, inert) card
#define ORVANE_KIND_Inert(card, inert) inert
#define ORVANE_BY_KIND(kind, card, inert) ORVANE_KIND_##kind(card, inert)
