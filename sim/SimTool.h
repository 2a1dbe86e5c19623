#pragma once

// The orvane-sim command line: reads and changes the simulated cards.
// A bad command line, or a state file that is not the card's, is reported in
// one line and changes nothing.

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

    SimTool(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    int run(const std::vector<std::string>& args);

private:
    struct Command {
        std::string name;
        unsigned value = 0;
        unsigned card = 0;
    };

    bool parse(const std::vector<std::string>& args, Command& command);
    int execute(const Command& command);
    void printHelp() const;
    int usageError(const std::string& message) const;
    int report(int code, const std::string& message) const; // one line on stderr; returns code

    std::ostream& m_out;
    std::ostream& m_err;
};

} // namespace orvsim
