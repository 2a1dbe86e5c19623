#include "InputPattern.h"

#include "Numbers.h"

#include <sstream>

namespace orvsim {

namespace {

constexpr long long kLongestTimeMs = 366LL * 24 * 3600 * 1000; // a year of steps at most

// "12", "0.5", "1.250": whole seconds and up to three decimals, no sign.
bool parseSeconds(const std::string& text, std::chrono::milliseconds& at) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    if (whole.empty() || whole.size() > 8 || fraction.size() > 3 ||
        (point != std::string::npos && fraction.empty()))
        return false;
    long long ms = 0;
    for (const char c : whole) {
        if (c < '0' || c > '9')
            return false;
        ms = ms * 10 + (c - '0');
    }
    ms *= 1000;
    long long scale = 100;
    for (const char c : fraction) {
        if (c < '0' || c > '9')
            return false;
        ms += (c - '0') * scale;
        scale /= 10;
    }
    if (ms > kLongestTimeMs)
        return false;
    at = std::chrono::milliseconds(ms);
    return true;
}

} // namespace

InputPattern InputPattern::count(std::chrono::milliseconds period) {
    return InputPattern(Kind::Count, period, {});
}

InputPattern InputPattern::walk(std::chrono::milliseconds period) {
    return InputPattern(Kind::Walk, period, {});
}

std::optional<InputPattern> InputPattern::fromText(const std::string& text, std::string& error) {
    std::vector<PatternStep> steps;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string time, value, extra;
        words >> time >> value >> extra;
        if (time.empty() || time[0] == '#')
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        PatternStep step{};
        unsigned parsed = 0;
        if (!parseSeconds(time, step.at)) {
            error = where + "the time is not a number of seconds (such as 1.5)";
            return std::nullopt;
        }
        if (value.empty() || !extra.empty() || !parseNumber(value, 0xFFFF, parsed)) {
            error = where + "expected SECONDS VALUE, VALUE from 0 to 0xFFFF";
            return std::nullopt;
        }
        if (!steps.empty() && step.at < steps.back().at) {
            error = where + "the time is earlier than the line before";
            return std::nullopt;
        }
        step.value = std::uint16_t(parsed);
        steps.push_back(step);
    }
    if (steps.empty()) {
        error = "no steps: each line is SECONDS VALUE";
        return std::nullopt;
    }
    return InputPattern(Kind::Listed, {}, std::move(steps));
}

std::optional<PatternStep> InputPattern::step(std::uint64_t index) const {
    switch (m_kind) {
    case Kind::Count:
        return PatternStep{m_period * std::int64_t(index), std::uint16_t(index & 0xFFFF)};
    case Kind::Walk:
        return PatternStep{m_period * std::int64_t(index), std::uint16_t(1u << (index % 16))};
    case Kind::Listed:
        if (index < m_steps.size())
            return m_steps[index];
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace orvsim
