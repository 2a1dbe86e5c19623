/*
 * Runs one orvane-sim command from its arguments to an exit code. The arguments are first checked
 * in full against a table of commands, so a bad command line ends before the state file is opened.
 * Help and version are answered directly; the other commands open the file, work on the state it
 * loaded and, if they change it, save it while the file object still exists. Results go to m_out
 * and messages to m_err, and run() flushes the output last because a failed write there overrides
 * the command's own result.
 */
#include "SimTool.h"

#include "Printable.h"
#include "StateFile.h"
#include "StateLocation.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace orvsim {

namespace {

// Decimal or 0x-hexadecimal, nothing else: no sign, no blanks, no suffix.
bool parseNumber(const std::string& text, unsigned maximum, unsigned& value) {
    // A bare 0x is too short to count as a prefix, so it fails on the x as a decimal digit; a
    // leading zero alone changes nothing, and 010 is ten.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    // Ten digits hold any 32-bit decimal, and even ten hexadecimal ones stay below 2^40, so the
    // sum cannot overflow before it is compared with maximum.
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

std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// What parse() accepts after a command's name. The maximum bounds the value only, so execute() can
// narrow it to 8 or 16 bits without loss; the card number has its own limit.
struct CommandShape {
    const char* name;
    bool takesValue;
    bool takesCard;
    unsigned maximum;
};

constexpr CommandShape kCommands[] = {
    {"status", false, false, 0},    {"cards", true, false, kMaxCards},
    {"inputs", true, true, 0xFFFF}, {"lvttl", true, true, 0xFF},
    {"writes", false, false, 0},    {"clear-writes", false, false, 0},
    {"reset", false, false, 0},     {"--help", false, false, 0},
    {"-h", false, false, 0},        {"help", false, false, 0},
    {"--version", false, false, 0},
};

std::string cardsText(unsigned count) {
    return std::to_string(count) + (count == 1 ? " card" : " cards");
}

} // namespace

// Whatever a message quotes from outside (arguments, paths) is escaped where
// it is quoted, once.
int SimTool::report(int code, const std::string& message) const {
    m_err << "orvane-sim: " << message << "\n";
    return code;
}

int SimTool::usageError(const std::string& message) const {
    return report(Refused, message + " (see orvane-sim --help)");
}

bool SimTool::parse(const std::vector<std::string>& args, Command& command) {
    // usageError() returns Refused, so comparing it with Ok gives false: the message is printed
    // and parsing stops in one statement.
    if (args.empty())
        return usageError("no command given") == Ok;
    const CommandShape* shape = nullptr;
    for (const CommandShape& candidate : kCommands)
        if (args[0] == candidate.name)
            shape = &candidate;
    if (!shape)
        return usageError("unknown command '" + printable(args[0]) + "'") == Ok;
    command.name = shape->name;
    if (command.name == "-h" || command.name == "help")
        command.name = "--help";

    bool haveValue = false;
    bool haveCard = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        // The option may stand before or after the value. A second --card fails this test and is
        // then tried as the value or, if there is one already, reported as unexpected.
        if (shape->takesCard && word == "--card" && !haveCard) {
            if (i + 1 >= args.size())
                return usageError("--card needs a card number") == Ok;
            // ++i consumes the card number, so the loop does not take it for the value: in inputs
            // --card 2 0x1F, 2 is the card and 0x1F the value.
            if (!parseNumber(args[++i], kMaxCards - 1, command.card))
                return usageError("card '" + printable(args[i]) + "' is not a number from 0 to " +
                                  std::to_string(kMaxCards - 1)) == Ok;
            haveCard = true;
        } else if (shape->takesValue && !haveValue) {
            if (!parseNumber(word, shape->maximum, command.value))
                return usageError("value '" + printable(word) + "' is not a number from 0 to " +
                                  std::to_string(shape->maximum) + " (decimal or 0x-hex)") == Ok;
            haveValue = true;
        } else {
            return usageError("unexpected '" + printable(word) + "' after " + command.name) == Ok;
        }
    }
    if (shape->takesValue && !haveValue)
        return usageError(command.name + " needs a value") == Ok;
    return true;
}

int SimTool::run(const std::vector<std::string>& args) {
    Command command;
    if (!parse(args, command))
        return Refused;
    int result = Ok;
    if (command.name == "--help")
        printHelp();
    else if (command.name == "--version")
        m_out << "orvane-sim " ORVANE_SIM_VERSION "\n";
    else
        result = execute(command);
    // Output that never arrived (a full disk, a closed pipe) is a failure.
    errno = 0;
    m_out.flush();
    if (!m_out) {
        // errno was cleared before the flush, so a number here comes from the flush and not from
        // older work; if the stream had failed earlier it may be 0, and no reason is added. A
        // change already saved stays saved although the result is Failed.
        const int reason = errno;
        return report(Failed, std::string("cannot write the output") +
                                  (reason ? std::string(" (") + std::strerror(reason) + ")" : ""));
    }
    return result;
}

int SimTool::execute(const Command& command) {
    const std::string& name = command.name;
    const bool reads = name == "status" || name == "writes";
    // Opening locks the file, shared for a read and exclusive for a write, and the lock is held
    // until this object goes out of scope. Loading, changing and saving are thus one step for
    // other processes that take the lock.
    StateFile file(StateLocation::fromEnvironment(),
                   reads ? StateFile::Access::Read : StateFile::Access::Write,
                   std::chrono::milliseconds(kLockBoundMs));
    if (!file.isReady())
        return report(file.outcome() == StateFile::Outcome::Refused ? Refused : Failed,
                      file.error());
    // A notice is no error: the defaults stand in for a damaged image, and the command goes on
    // with them.
    if (!file.notice().empty())
        report(Ok, file.notice());
    SimState& state = file.state();

    if (name == "status") {
        m_out << "cards: " << state.cardCount() << "\n";
        for (unsigned card = 0; card < state.cardCount(); ++card)
            m_out << "card " << card << ": inputs " << hex(state.inputs(card), 4) << "  lvttl "
                  << hex(state.lvttlData(card), 2) << "  direction "
                  << hex(state.lvttlDirection(card), 2) << "\n";
        m_out << "writes recorded: " << state.writeCount() << "\n";
        return Ok;
    }
    if (name == "writes") {
        state.forEachWrite([this](const WriteRecord& write) {
            m_out << write.card << " " << write.offset << " " << hex(write.value, 2) << "\n";
        });
        return Ok;
    }

    // The setters take any card below kMaxCards, so the installed count is checked here. With 2
    // cards, --card 2 is refused before a setter or save() runs; with none, card 0 is refused too.
    if ((name == "inputs" || name == "lvttl") && command.card >= state.cardCount())
        return report(Refused, "no card " + std::to_string(command.card) + ": " +
                                   cardsText(state.cardCount()) + " installed");
    if (name == "cards")
        state.setCardCount(command.value);
    else if (name == "inputs")
        state.setInputs(command.card, std::uint16_t(command.value));
    else if (name == "lvttl")
        state.setLvttlData(command.card, std::uint8_t(command.value));
    else if (name == "clear-writes")
        state.clearWrites();
    else if (name == "reset")
        state = SimState();
    if (!file.save())
        return report(Failed, file.error());
    return Ok;
}

void SimTool::printHelp() const {
    // The limits in this text are literals and must be kept in step with kMaxCards and
    // kWriteRingSize. The path comes from the environment and is therefore escaped; the lock bound
    // is shown by integer division, 2000 ms as 2.
    m_out << "Usage: orvane-sim COMMAND [ARGUMENTS]\n"
             "Reads and drives the simulated Tarvik cards behind libORVANE.so.\n"
             "\n"
             "Commands:\n"
             "  status               card count and every card's registers (hex)\n"
             "  cards N              number of installed cards, 0 to 16\n"
             "  inputs VALUE [--card N]\n"
             "                       isolated inputs IN 0..IN 15 (register 0), 0 to 0xFFFF\n"
             "  lvttl VALUE [--card N]\n"
             "                       LVTTL data lines (register 16), 0 to 0xFF\n"
             "  writes               the last 256 register writes made through the\n"
             "                       library, oldest first: card offset value\n"
             "  clear-writes         forget the recorded writes\n"
             "  reset                one card, all registers 0, no writes recorded\n"
             "  --help, -h, help     this text\n"
             "  --version            the tool's version\n"
             "\n"
             "VALUE and N are decimal or 0x-hexadecimal; --card defaults to card 0 and\n"
             "names an installed card.\n"
             "\n"
             "The card's state lives in one file per user: orvane-sim.state in\n"
             "$XDG_RUNTIME_DIR, or without it in the private folder /tmp/orvane-sim-<uid>\n"
             "(made with mode 0700; refused when another user owns it). Set\n"
             "ORVANE_SIM_STATE to use another file. A file that is not the card's state is\n"
             "never changed: the command refuses it. Now in use:\n"
             "  "
          << printable(StateLocation::fromEnvironment().path())
          << "\n"
             "\n"
             "Exit status: 0 done; 1 the card stayed busy for "
          << kLockBoundMs / 1000
          << " s, or a file or the output\n"
             "could not be written; 2 bad arguments, a card that is not installed, or a\n"
             "state file that is not the card's or cannot be used.\n";
}

} // namespace orvsim
