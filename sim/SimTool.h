#pragma once

// The orvane-sim command line: reads and changes the simulated cards.
// A bad command line, or a state file that is not the card's, is reported in
// one line and changes nothing.

#include "InputPattern.h"
#include "PatternClock.h"
#include "StateFile.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace orvsim {

class SimTool {
public:
    // Refused: bad arguments, or a state path that is not the card's to use.
    enum ExitCode { Ok = 0, Failed = 1, Refused = 2 };
    // How long a command waits for another process to release the card.
    static constexpr int kLockBoundMs = int(kToolLockBound.count());

    // clock: how `play` waits between steps and learns to stop; without one
    // it sleeps and plays until the pattern ends.
    SimTool(std::ostream& out, std::ostream& err, PatternClock* clock = nullptr)
        : m_out(out), m_err(err), m_clock(clock) {}

    int run(const std::vector<std::string>& args);

private:
    struct Command {
        std::string name;
        unsigned value = 0;
        unsigned card = 0;
    };

    bool parse(const std::vector<std::string>& args, Command& command);
    int execute(const Command& command);
    int play(const std::vector<std::string>& args);
    int playPattern(const InputPattern& pattern, unsigned card);
    void printHelp() const;
    int usageError(const std::string& message) const;
    // Reports why the state file cannot be used (its exit code), or its notice (Ok).
    int checkOpened(const StateFile& file) const;
    int report(int code, const std::string& message) const; // one line on stderr; returns code

    std::ostream& m_out;
    std::ostream& m_err;
    PatternClock* m_clock;
};

} // namespace orvsim
