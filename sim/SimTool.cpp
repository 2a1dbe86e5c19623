/*
 * Turns one command line into reads or changes of the simulated cards' state file, and into an
 * exit code. The entry point sends `play` to a parser of its own and checks other commands against
 * a table before anything opens the file. A command then opens the state, changes the copy in
 * memory and saves it, while `play` repeats that cycle for each step of a pattern. Results go to
 * the output stream and complaints to the error stream. The output is flushed at the end, so a
 * lost result can still turn success into failure.
 */
#include "SimTool.h"

#include "Numbers.h"
#include "Printable.h"
#include "StateFile.h"
#include "StateLocation.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <thread>

namespace orvsim {

namespace {

// The digits are a minimum width that does not count the 0x, so 0x2A with 4 digits gives 0x002A,
// and a wider value is printed in full rather than cut.
std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// What may follow a command's name. The maximum is inclusive and is read only when the command
// takes a value.
struct CommandShape {
    const char* name;
    bool takesValue;
    bool takesCard;
    unsigned maximum;
};

// These maxima are what make the narrowing casts in execute() lose nothing. `cards` allows
// kMaxCards itself because it is a count, while card numbers end one lower. A name added here also
// needs its branch in execute(), or it would save the state unchanged and report success.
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

// Card 3 with one card installed gives "no card 3: 1 card installed".
std::string noCardText(unsigned card, unsigned count) {
    return "no card " + std::to_string(card) + ": " + cardsText(count) + " installed";
}

// The clock used when the caller supplies none. Its wait never asks to stop, so play ends only
// with its pattern or on a failure. A deadline already past returns at once, which lets late steps
// catch up.
class SleepingClock : public PatternClock {
public:
    bool waitUntil(TimePoint deadline) override {
        std::this_thread::sleep_until(deadline);
        return true;
    }
};

// A pattern file is read, never written; one far larger than any list of
// steps is refused before it is read whole.
constexpr std::streamoff kLongestPatternFile = 4 << 20;

// On false, error holds the reason without the path, which the caller adds.
bool readPatternFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code code;
    // The type is checked before the file is opened, because opening a FIFO with no writer would
    // block. The error code overload keeps a bad path from throwing.
    const auto type = std::filesystem::status(path, code).type();
    if (type != std::filesystem::file_type::regular) {
        error = code ? code.message() : "not a regular file";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    file.seekg(0, std::ios::end);
    // A failed seek or tell gives -1, which the size test below catches. Exactly 4194304 bytes is
    // still accepted.
    const std::streamoff size = file.tellg();
    if (size < 0 || size > kLongestPatternFile) {
        error = size < 0 ? "cannot be read" : "longer than 4 MiB";
        return false;
    }
    // Without going back to the start, the read would begin at the end and give an empty text.
    file.seekg(0);
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "read failed";
        return false;
    }
    return true;
}

} // namespace

// Whatever a message quotes from outside (arguments, paths) is escaped where
// it is quoted, once.
int SimTool::report(int code, const std::string& message) const {
    m_err << "orvane-sim: " << message << "\n";
    return code;
}

// The result is Refused whatever the message. parse() relies on this: comparing it with Ok reports
// the error and yields false in one expression.
int SimTool::usageError(const std::string& message) const {
    return report(Refused, message + " (see orvane-sim --help)");
}

// Returns false once the error has been reported. The command may then be partly filled and must
// not be used.
bool SimTool::parse(const std::vector<std::string>& args, Command& command) {
    if (args.empty())
        return usageError("no command given") == Ok;
    const CommandShape* shape = nullptr;
    for (const CommandShape& candidate : kCommands)
        if (args[0] == candidate.name)
            shape = &candidate;
    if (!shape)
        return usageError("unknown command '" + printable(args[0]) + "'") == Ok;
    // The aliases are folded into one name after the lookup, so run() has a single help command to
    // compare with.
    command.name = shape->name;
    if (command.name == "-h" || command.name == "help")
        command.name = "--help";

    // These flags tell a given 0 from nothing given, and stop a second value or card from silently
    // replacing the first.
    bool haveValue = false;
    bool haveCard = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        // The option is tested before the value so that both orders work: in `inputs --card 2 5`,
        // --card consumes the 2 and the 5 is left as the value. A repeated --card no longer
        // matches here and falls to the branches below.
        if (shape->takesCard && word == "--card" && !haveCard) {
            if (i + 1 >= args.size())
                return usageError("--card needs a card number") == Ok;
            // The index moves on to the number here, so the message below quotes the number and
            // not the option. Only the fixed limit is checked; whether the card is installed is
            // known once execute() has opened the state.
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
    int result = Ok;
    // The empty test must come first, as args[0] does not exist without arguments. An empty list
    // goes on to parse(), which reports it.
    if (!args.empty() && args[0] == "play")
        result = play(args);
    else if (!parse(args, command))
        return Refused;
    else if (command.name == "--help")
        printHelp();
    else if (command.name == "--version")
        m_out << "orvane-sim " ORVANE_SIM_VERSION "\n";
    else
        result = execute(command);
    // Output that never arrived (a full disk, a closed pipe) is a failure.
    errno = 0;
    // With errno cleared just before, a reason found afterwards comes from this flush. If the
    // stream had already failed, the flush does nothing and the message carries no reason. A
    // change saved by the command stays in place even though the exit code becomes Failed.
    m_out.flush();
    if (!m_out) {
        const int reason = errno;
        return report(Failed, std::string("cannot write the output") +
                                  (reason ? std::string(" (") + std::strerror(reason) + ")" : ""));
    }
    return result;
}

// A notice is printed but still returns Ok, so the command goes on with the state that was loaded.
int SimTool::checkOpened(const StateFile& file) const {
    if (!file.isReady())
        return report(file.outcome() == StateFile::Outcome::Refused ? Refused : Failed,
                      file.error());
    if (!file.notice().empty())
        report(Ok, file.notice());
    return Ok;
}

// The file object lives until the return, so its lock spans reading, changing and saving, and two
// commands cannot both start from the same old state.
int SimTool::execute(const Command& command) {
    const std::string& name = command.name;
    // Reading takes a shared lock and creates no file. A command that changes the state must stay
    // out of this test, because save() fails on a file opened for reading.
    const bool reads = name == "status" || name == "writes";
    StateFile file(StateLocation::fromEnvironment(),
                   reads ? StateFile::Access::Read : StateFile::Access::Write,
                   std::chrono::milliseconds(kLockBoundMs));
    if (const int code = checkOpened(file); code != Ok)
        return code;
    // A reference, not a copy: save() writes this same object.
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

    // Card numbers start at 0, so with 2 cards installed card 2 is refused, and with none every
    // card is. The test precedes any change, so a refusal leaves the file as it was.
    if ((name == "inputs" || name == "lvttl") && command.card >= state.cardCount())
        return report(Refused, noCardText(command.card, state.cardCount()));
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

// play count|walk [--every MS] [--card N], or play FILE [--card N].
int SimTool::play(const std::vector<std::string>& args) {
    if (args.size() < 2)
        return usageError("play needs a pattern: count, walk or a file");
    const std::string& what = args[1];
    // Only these exact words are built-in patterns; a file called count can still be played as
    // ./count.
    const bool periodic = what == "count" || what == "walk";
    unsigned period = 1000;
    unsigned card = 0;
    bool havePeriod = false, haveCard = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& word = args[i];
        // With a pattern file --every is never accepted, since the file carries its own times; it
        // is reported as unexpected, as is a repeated option.
        const bool every = word == "--every" && periodic && !havePeriod;
        if (!every && !(word == "--card" && !haveCard))
            return usageError("unexpected '" + printable(word) + "' after play " + printable(what));
        if (i + 1 >= args.size())
            return usageError(word + (every ? " needs milliseconds" : " needs a card number"));
        const std::string& number = args[++i];
        if (every) {
            const auto shortest = unsigned(InputPattern::kShortestPeriod.count());
            const auto longest = unsigned(InputPattern::kLongestPeriod.count());
            // The parser takes only an upper limit, so the lower one is tested after it, and only
            // when parsing succeeded. With the help text's range of 10 to 3600000, 5 parses and is
            // then refused.
            if (!parseNumber(number, longest, period) || period < shortest)
                return usageError("period '" + printable(number) + "' is not a number of " +
                                  "milliseconds from " + std::to_string(shortest) + " to " +
                                  std::to_string(longest));
            havePeriod = true;
        } else {
            if (!parseNumber(number, kMaxCards - 1, card))
                return usageError("card '" + printable(number) + "' is not a number from 0 to " +
                                  std::to_string(kMaxCards - 1));
            haveCard = true;
        }
    }
    if (periodic) {
        const std::chrono::milliseconds every(period);
        return playPattern(what == "count" ? InputPattern::count(every) : InputPattern::walk(every),
                           card);
    }
    std::string text, error;
    // The file is read and parsed whole before any card is touched, so a bad line late in it
    // changes nothing.
    if (!readPatternFile(what, text, error))
        return report(Refused, "cannot read the pattern file " + printable(what) + ": " + error);
    const std::optional<InputPattern> pattern = InputPattern::fromText(text, error);
    if (!pattern)
        return report(Refused, printable(what) + ": " + error);
    return playPattern(*pattern, card);
}

// Each step is a change of its own, as `inputs` makes it, printed once it is
// in place; the steps keep to the pattern's times however long a change takes.
int SimTool::playPattern(const InputPattern& pattern, unsigned card) {
    SleepingClock sleeping;
    PatternClock& clock = m_clock ? *m_clock : sleeping;
    clock.start();
    // Every deadline counts from this one moment, so delays do not add up: a step at 2000 ms is
    // due then even if each earlier change took 30 ms.
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t index = 0;; ++index) {
        const std::optional<PatternStep> step = pattern.step(index);
        // The end of the pattern and a clock that says stop both count as success. The step must
        // be tested first, as the wait reads its time.
        if (!step || !clock.waitUntil(start + step->at))
            return Ok;
        // Opened anew for each step and closed at the end of it, so other commands can use the
        // card between steps and their changes are kept.
        StateFile file(StateLocation::fromEnvironment(), StateFile::Access::Write,
                       std::chrono::milliseconds(kLockBoundMs));
        if (const int code = checkOpened(file); code != Ok)
            return code;
        // Checked at every step, because a `cards` command may remove the card while the pattern
        // plays.
        if (card >= file.state().cardCount())
            return report(Refused, noCardText(card, file.state().cardCount()));
        file.state().setInputs(card, step->value);
        if (!file.save())
            return report(Failed, file.error());
        // The flush shows each value as its step happens, and lets a closed output end the play at
        // this step.
        m_out << hex(step->value, 4) << std::endl;
        if (!m_out)
            return Failed; // run() names the failed output
    }
}

// The limits in the text are written by hand and must follow kCommands and the pattern's period
// range. The path and the lock bound are taken from the running program; the bound is divided into
// whole seconds, so a fraction would be dropped.
void SimTool::printHelp() const {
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
             "  play count|walk [--every MS] [--card N]\n"
             "                       put a count (0, 1, 2 ...) or a walking bit (IN 0,\n"
             "                       IN 1 ... IN 15, again) on the inputs, one step every\n"
             "                       MS milliseconds (1000 unless given, 10 to 3600000),\n"
             "                       until stopped (Ctrl+C, SIGTERM); prints each value\n"
             "  play FILE [--card N] the steps of FILE, one line each: SECONDS VALUE,\n"
             "                       SECONDS from the start; ends after the last line\n"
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
