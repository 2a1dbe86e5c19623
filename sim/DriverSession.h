#pragma once

// The driver library's side of the simulated card in one process. Every
// operation opens the state file for itself (so programs and the tool can
// share the card), waiting for its lock a few tens of milliseconds at most:
// when another process holds it longer, reads answer from the values seen
// last and writes wait in order for the next operation that gets the lock.
// Two waits are as long as the tool's: the first card count, which a program
// asks once at start, and the last chance that writes still waiting get at
// the end of the program; those that cannot land then are counted on stderr.
// A waiting write lands only on a register that no one else changed since
// this process last saw the card: a later change is never undone by an
// older write. One that would is dropped and named on stderr.
// A state file that cannot be used means no card; its reason goes to stderr
// once and stays on hand for a program that asks why there is no card.

#include "SimState.h"
#include "StateFile.h"
#include "StateLocation.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvsim {

class DriverSession {
public:
    static constexpr std::chrono::milliseconds kLockBound{25};
    // The first count and, at exit, writes still waiting wait as long as the tool.
    static constexpr std::chrono::milliseconds kPatientLockBound = kToolLockBound;

    // The process's session: the driver's entry points carry no handle that
    // could own one.
    static DriverSession& instance();

    DriverSession() = default;
    ~DriverSession();
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    std::uint32_t cardCount();
    std::uint8_t readByte(std::uint32_t card, std::uint32_t offset);
    std::uint16_t readWord(std::uint32_t card, std::uint32_t offset);
    void writeByte(std::uint32_t card, std::uint32_t offset, std::uint8_t value);
    // Why the last operation found no card ("<file>: <reason>"); empty when
    // it found the file usable, also if that file installs no card.
    std::string noCardReason();

private:
    void follow(const std::string& path);
    std::string sync(const StateLocation& location, bool write, std::chrono::milliseconds bound);
    void sync(bool write);
    void report(const std::string& line);
    void forgetWaiting();
    void carryOldest();
    void dropOvertaken(const SimState& file);

    // Waiting writes beyond what the trace keeps: the newest value of one
    // register, standing for `writes` writes to it.
    struct Carried {
        WriteRecord write;
        std::size_t writes;
    };

    std::mutex m_mutex;
    std::string m_path;                 // the file the values below belong to
    std::optional<SimState> m_last;     // as last read, pending writes applied; none: no card
    std::optional<SimState> m_seen;     // the file's image as this process last got it
    std::vector<WriteRecord> m_pending; // writes that found the file locked, oldest first
    std::vector<Carried> m_carried;     // applied before m_pending
    std::string m_reported;             // the last line put on stderr
    std::string m_noCardReason;
    bool m_counted = false; // the file's card count was asked before
};

} // namespace orvsim
