#include "DriverDiagnosis.h"

#include "EntryPoint.h"
#include "ORVANE.h"

#include <QChar>
#include <QList>
#include <QStringDecoder>

#include <dlfcn.h>

#include <array>
#include <cstring>

QString DriverDiagnosis::noCardReason() {
    // The driver is linked at load time, so its symbols are among the process's.
    // A name that is not a function counts as absent: data would be called as code.
    const auto getReason = reinterpret_cast<TGetNoCardReason>(
        orvane::functionEntryPoint(RTLD_DEFAULT, kGetNoCardReasonName));
    if (!getReason)
        return {};
    std::array<char, 1024> text{};
    const std::uint32_t length = getReason(text.data(), std::uint32_t(text.size()));
    if (length == 0)
        return {};
    return decodeReason(text.data(), text.size());
}

namespace {

// What moves the cursor, reorders the line or hides in it (controls, format
// characters such as bidirectional overrides, line separators) is shown by
// its bytes, as the simulated card's own messages show it.
bool isShownByBytes(char32_t code) {
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString DriverDiagnosis::decodeReason(const char* text, std::size_t capacity) {
    // Up to the terminating zero, and never past the buffer: a driver may
    // leave a full line without one. A longer line is cut where the buffer
    // ends; the path comes first in it.
    const auto* end = static_cast<const char*>(std::memchr(text, '\0', capacity));
    const qsizetype length = end ? qsizetype(end - text) : qsizetype(capacity);
    // A byte-order mark at the start too is kept, to be shown.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString line = QString(decoder(QByteArrayView(text, length))).trimmed();
    QString shown;
    for (const uint code : line.toUcs4()) {
        const char32_t point = code;
        // Not fromUcs4(), which would take a byte-order mark for one and drop it.
        const QString character = QStringView(QChar::fromUcs4(point)).toString();
        if (!isShownByBytes(point)) {
            shown += character;
            continue;
        }
        for (const char byte : character.toUtf8())
            shown += QString::asprintf("\\x%02X", unsigned(static_cast<unsigned char>(byte)));
    }
    return shown;
}
