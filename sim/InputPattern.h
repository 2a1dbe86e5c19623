#pragma once

// What `orvane-sim play` puts on a card's inputs, step by step: a count or a
// walking bit at a fixed period, which go on until stopped, or the lines of a
// file, each a time and a value, which end with the last line.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvsim {

struct PatternStep {
    std::chrono::milliseconds at; // from the start of the pattern
    std::uint16_t value;
    bool operator==(const PatternStep&) const = default;
};

class InputPattern {
public:
    static constexpr std::chrono::milliseconds kShortestPeriod{10};
    static constexpr std::chrono::milliseconds kLongestPeriod{3600 * 1000};

    // 0, 1, 2 … 0xFFFF, then 0 again.
    static InputPattern count(std::chrono::milliseconds period);
    // IN 0 alone, then IN 1 alone … IN 15, then IN 0 again.
    static InputPattern walk(std::chrono::milliseconds period);
    // One step per line, "SECONDS VALUE": SECONDS from the start (a decimal
    // fraction to the millisecond, never less than the line before), VALUE
    // decimal or 0x-hexadecimal up to 0xFFFF. Blank lines and lines starting
    // with '#' are skipped. Nothing, and error set to "line N: what is
    // wrong", when a line is not such a step or no line is.
    static std::optional<InputPattern> fromText(const std::string& text, std::string& error);

    // The step at index, or none past a file's last line.
    std::optional<PatternStep> step(std::uint64_t index) const;

private:
    enum class Kind { Count, Walk, Listed };
    InputPattern(Kind kind, std::chrono::milliseconds period, std::vector<PatternStep> steps)
        : m_kind(kind), m_period(period), m_steps(std::move(steps)) {}

    Kind m_kind;
    std::chrono::milliseconds m_period;
    std::vector<PatternStep> m_steps;
};

} // namespace orvsim
