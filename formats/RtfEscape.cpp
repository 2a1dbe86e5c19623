#include "RtfEscape.h"

namespace formats {

QString rtfEscaped(QStringView text) {
    QString rtf;
    rtf.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            rtf += QLatin1Char('\\');
            rtf += c;
        } else if (unit >= 0x20 && unit < 0x7F) {
            rtf += c;
        } else {
            rtf += QStringLiteral("\\u%1?").arg(qint16(unit));
        }
    }
    return rtf;
}

} // namespace formats
