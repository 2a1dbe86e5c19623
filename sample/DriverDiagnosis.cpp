#include "DriverDiagnosis.h"

#include "ORVANE.h"

#include <dlfcn.h>

#include <array>

QString DriverDiagnosis::noCardReason() {
    // The driver is linked at load time, so its symbols are among the process's.
    const auto getReason =
        reinterpret_cast<TGetNoCardReason>(::dlsym(RTLD_DEFAULT, kGetNoCardReasonName));
    if (!getReason)
        return {};
    std::array<char, 1024> text{};
    const std::uint32_t length = getReason(text.data(), std::uint32_t(text.size()));
    if (length == 0)
        return {};
    // A longer line is cut where the buffer ends; the path comes first in it.
    return QString::fromUtf8(text.data()).trimmed();
}
