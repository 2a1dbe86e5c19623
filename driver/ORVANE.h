#pragma once

// The four ORVANE operations that the sample program links when it is
// loaded. Results narrower than 32 bits carry only their low-order bits;
// RelOutPortB's status is returned but never relied on.

#include <cstdint>

extern "C" {

std::uint32_t GetNumCards();
std::uint16_t RelInPort(std::uint32_t card, std::uint32_t offset);
std::uint8_t RelInPortB(std::uint32_t card, std::uint32_t offset);
std::uint32_t RelOutPortB(std::uint32_t card, std::uint32_t offset, std::uint8_t value);

} // extern "C"
