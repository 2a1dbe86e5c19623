/*
 * Turns arbitrary bytes into text that can be shown, in one pass over the input. Printable ASCII
 * and well-formed UTF-8 other than C1 controls are copied as they are, a backslash is doubled, and
 * a byte that fits neither case is written as an escape. The decoder only judges a sequence; the
 * loop then copies it whole or moves on by a single byte.
 */
#include "Printable.h"

#include <cstdio>

namespace orvsim {

namespace {

void appendEscaped(std::string& out, unsigned char byte) {
    switch (byte) {
    case '\n':
        out += "\\n";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\r':
        out += "\\r";
        return;
    default: {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        out += hex;
    }
    }
}

// Length of the well-formed UTF-8 sequence at text[i] whose code point is
// not a C1 control, or 0.
std::size_t printableSequence(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t code;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. E0 80 8A decodes to
    // 0x0A in three bytes, below 0x800, so an overlong newline is rejected.
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
        code <= 0x9F)
        return 0;
    return length;
}

} // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            out += "\\\\";
            ++i;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += char(byte);
            ++i;
        } else if (const std::size_t length = byte >= 0x80 ? printableSequence(text, i) : 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // Only this one byte is consumed, so C3 28 gives \xC3 and then a normal (.
            appendEscaped(out, byte);
            ++i;
        }
    }
    return out;
}

} // namespace orvsim
