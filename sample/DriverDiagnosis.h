#pragma once

#include <QString>

#include <cstddef>

// Why the driver library found no card, where the library can say: through
// an optional entry point looked up when the program runs. A driver without
// it gives no reason, and the program says what it always said.
class DriverDiagnosis {
public:
    // One line from the driver, or empty.
    static QString noCardReason();
    // The line the driver left in a buffer of `capacity` bytes.
    static QString decodeReason(const char* text, std::size_t capacity);
};
