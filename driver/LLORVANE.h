#pragma once

// Binds the ORVANE driver library by name at run time. The binding exists
// once per process: 33 entry-point references named after their entry points,
// empty until resolved, and ORVANELoaded, true only when one attempt resolved
// all 33. The library, once loaded, is never unloaded.
//
// The references live in namespace LLORVANE so that they never collide with
// the library's own exported functions of the same names.

#include <cstdint>

namespace LLORVANE {

using TGetNumCards = std::uint32_t (*)();
using TQueryCardInfo = std::uint32_t (*)(std::uint32_t card, void* info);
using TQueryBARBase = std::uint32_t (*)(std::uint32_t card, std::uint32_t bar);
using TWaitForIRQ = std::uint32_t (*)(std::uint32_t card);
using TCOSWaitForIRQ = std::uint32_t (*)(std::uint32_t card, std::uint32_t portCount, void* data);
using TWDGHandleIRQ = std::uint32_t (*)(std::uint32_t card, std::uint32_t action);
using TAbortRequest = std::uint32_t (*)(std::uint32_t card);
using TCloseCard = std::uint32_t (*)(std::uint32_t card);
using TWDGInit = std::uint32_t (*)(std::uint32_t card);
using TWDGSetTimeout = std::uint32_t (*)(std::uint32_t card, std::uint32_t milliseconds);
using TWDGSetResetDuration = std::uint32_t (*)(std::uint32_t card, std::uint32_t milliseconds);
using TWDGPet = std::uint32_t (*)(std::uint32_t card);
using TWDGReadTemp = std::uint32_t (*)(std::uint32_t card);
using TWDGReadStatus = std::uint32_t (*)(std::uint32_t card);
using TWDGStart = std::uint32_t (*)(std::uint32_t card);
using TWDGStop = std::uint32_t (*)(std::uint32_t card);
using TEmergencyReboot = std::uint32_t (*)();
using TInPortB = std::uint8_t (*)(std::uint32_t port);
using TOutPortB = std::uint32_t (*)(std::uint32_t port, std::uint8_t value);
using TInPort = std::uint16_t (*)(std::uint32_t port);
using TOutPort = std::uint32_t (*)(std::uint32_t port, std::uint16_t value);
using TInPortL = std::uint32_t (*)(std::uint32_t port);
using TOutPortL = std::uint32_t (*)(std::uint32_t port, std::uint32_t value);
using TInPortDWord = std::uint32_t (*)(std::uint32_t port);
using TOutPortDWord = std::uint32_t (*)(std::uint32_t port, std::uint32_t value);
using TRelInPortB = std::uint8_t (*)(std::uint32_t card, std::uint32_t offset);
using TRelOutPortB = std::uint32_t (*)(std::uint32_t card, std::uint32_t offset,
                                       std::uint8_t value);
using TRelInPort = std::uint16_t (*)(std::uint32_t card, std::uint32_t offset);
using TRelOutPort = std::uint32_t (*)(std::uint32_t card, std::uint32_t offset,
                                      std::uint16_t value);
using TRelInPortL = std::uint32_t (*)(std::uint32_t card, std::uint32_t offset);
using TRelOutPortL = std::uint32_t (*)(std::uint32_t card, std::uint32_t offset,
                                       std::uint32_t value);
using TRelInPortDWord = std::uint32_t (*)(std::uint32_t card, std::uint32_t offset);
using TRelOutPortDWord = std::uint32_t (*)(std::uint32_t card, std::uint32_t offset,
                                           std::uint32_t value);

extern TGetNumCards GetNumCards;
extern TQueryCardInfo QueryCardInfo;
extern TQueryBARBase QueryBARBase;
extern TWaitForIRQ WaitForIRQ;
extern TCOSWaitForIRQ COSWaitForIRQ;
extern TWDGHandleIRQ WDGHandleIRQ;
extern TAbortRequest AbortRequest;
extern TCloseCard CloseCard;
extern TWDGInit WDGInit;
extern TWDGSetTimeout WDGSetTimeout;
extern TWDGSetResetDuration WDGSetResetDuration;
extern TWDGPet WDGPet;
extern TWDGReadTemp WDGReadTemp;
extern TWDGReadStatus WDGReadStatus;
extern TWDGStart WDGStart;
extern TWDGStop WDGStop;
extern TEmergencyReboot EmergencyReboot;
extern TInPortB InPortB;
extern TOutPortB OutPortB;
extern TInPort InPort;
extern TOutPort OutPort;
extern TInPortL InPortL;
extern TOutPortL OutPortL;
extern TInPortDWord InPortDWord;
extern TOutPortDWord OutPortDWord;
extern TRelInPortB RelInPortB;
extern TRelOutPortB RelOutPortB;
extern TRelInPort RelInPort;
extern TRelOutPort RelOutPort;
extern TRelInPortL RelInPortL;
extern TRelOutPortL RelOutPortL;
extern TRelInPortDWord RelInPortDWord;
extern TRelOutPortDWord RelOutPortDWord;

extern bool ORVANELoaded;

// Loads the library and resolves every entry point; does nothing once a
// binding was complete, and starts over after an incomplete one.
void LoadORVANE();

} // namespace LLORVANE
