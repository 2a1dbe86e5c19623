#include "Numbers.h"

namespace orvsim {

bool parseNumber(const std::string& text, unsigned maximum, unsigned& value) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.size() > 10)
        return false;
    unsigned long long result = 0;
    for (const char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        result = result * (hex ? 16 : 10) + unsigned(digit);
    }
    if (result > maximum)
        return false;
    value = unsigned(result);
    return true;
}

} // namespace orvsim
