#pragma once

// The orvane-sim command line: reads and changes the simulated cards.
// A bad command line is reported in one line and changes nothing.

#include <iosfwd>
#include <string>
#include <vector>

namespace orvsim {

class SimTool {
public:
    enum ExitCode { Ok = 0, Failed = 1, BadUsage = 2 };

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

    std::ostream& m_out;
    std::ostream& m_err;
};

} // namespace orvsim
