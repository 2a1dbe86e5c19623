#include "DriverSession.h"

#include "Printable.h"

#include <cstdio>

namespace orvsim {

namespace {

// "1 write to the card was not made: <why>", as a program's end and an
// overtaken write both say it.
void sayNotMade(std::size_t writes, const std::string& why) {
    std::fprintf(stderr, "libORVANE: %zu %s to the card %s not made: %s\n", writes,
                 writes == 1 ? "write" : "writes", writes == 1 ? "was" : "were", why.c_str());
}

bool isRegister(std::uint32_t offset) {
    return offset == kLvttlDataOffset || offset == kLvttlDirectionOffset;
}

std::uint8_t registerValue(const SimState& state, std::uint32_t card, std::uint32_t offset) {
    return offset == kLvttlDataOffset ? state.lvttlData(card) : state.lvttlDirection(card);
}

std::string registerName(std::uint32_t card, std::uint32_t offset) {
    return "card " + std::to_string(card) + "'s LVTTL " +
           (offset == kLvttlDataOffset ? "data" : "direction");
}

} // namespace

DriverSession& DriverSession::instance() {
    static DriverSession session;
    return session;
}

// The program ends: writes still waiting get a last chance, and those that
// cannot land are said, so that none is lost without a word.
DriverSession::~DriverSession() {
    const std::lock_guard<std::mutex> guard(m_mutex);
    if (m_pending.empty())
        return;
    std::size_t waiting = m_pending.size();
    for (const Carried& carried : m_carried)
        waiting += carried.writes;
    const StateLocation location = StateLocation::fromEnvironment();
    const std::string why = location.path() == m_path
                                ? sync(location, true, kPatientLockBound)
                                : printable(m_path) + ": no longer the state file in use";
    if (!why.empty()) // busy still, or refused now: none of them landed
        sayNotMade(waiting, why);
}

// Each problem once while it lasts: a poll every second must not repeat it.
void DriverSession::report(const std::string& line) {
    if (line == m_reported)
        return;
    m_reported = line;
    if (line.empty())
        return;
    std::fprintf(stderr, "libORVANE: %s\n", line.c_str());
}

// Values and waiting writes belong to one file; pointed at another, the
// session starts over. Called with m_mutex held, as are the two below.
void DriverSession::follow(const std::string& path) {
    if (path == m_path)
        return;
    m_path = path;
    m_last.reset();
    m_seen.reset();
    forgetWaiting();
    m_noCardReason.clear();
    m_counted = false;
}

void DriverSession::forgetWaiting() {
    m_pending.clear();
    m_carried.clear();
}

// More writes wait than the trace keeps: the oldest leaves the trace, which
// would not have kept it, but its effect on its register stays.
void DriverSession::carryOldest() {
    const WriteRecord oldest = m_pending.front();
    m_pending.erase(m_pending.begin());
    for (Carried& carried : m_carried)
        if (carried.write.card == oldest.card && carried.write.offset == oldest.offset) {
            carried.write.value = oldest.value;
            ++carried.writes;
            return;
        }
    // A write that hits no register has no effect to keep once it leaves
    // the trace.
    if (isRegister(oldest.offset))
        m_carried.push_back(Carried{oldest, 1});
}

// Waiting writes to a register that another process changed since this one
// last saw the card would undo that later change: they are dropped, and said.
void DriverSession::dropOvertaken(const SimState& file) {
    if (!m_seen)
        return;
    const auto overtaken = [&](std::uint32_t card, std::uint32_t offset) {
        return isRegister(offset) &&
               registerValue(file, card, offset) != registerValue(*m_seen, card, offset);
    };
    std::size_t dropped = 0;
    std::string names;
    const auto drop = [&](const WriteRecord& write, std::size_t writes) {
        dropped += writes;
        const std::string name = registerName(write.card, write.offset);
        if (names.find(name) == std::string::npos)
            names += (names.empty() ? "" : " and ") + name;
    };
    std::erase_if(m_carried, [&](const Carried& carried) {
        if (!overtaken(carried.write.card, carried.write.offset))
            return false;
        drop(carried.write, carried.writes);
        return true;
    });
    std::erase_if(m_pending, [&](const WriteRecord& pending) {
        if (!overtaken(pending.card, pending.offset))
            return false;
        drop(pending, 1);
        return true;
    });
    if (dropped > 0)
        sayNotMade(dropped, printable(m_path) + ": another program changed " + names +
                                " meanwhile, after this one last read it");
}

void DriverSession::sync(bool write) {
    const StateLocation location = StateLocation::fromEnvironment();
    follow(location.path());
    sync(location, write, kLockBound);
}

// Brings m_last up to date with the file and, when writes are waiting (or
// write is set), hands them to it. Returns why the file could not be used,
// empty when it was.
std::string DriverSession::sync(const StateLocation& location, bool write,
                                std::chrono::milliseconds bound) {
    write = write || !m_pending.empty();
    StateFile file(location, write ? StateFile::Access::Write : StateFile::Access::Read, bound);
    switch (file.outcome()) {
    case StateFile::Outcome::Busy:
        if (m_last)
            return file.error(); // the values seen last stand; waiting writes wait on
        break;
    case StateFile::Outcome::Ready: {
        SimState& state = file.state();
        dropOvertaken(state);
        write = !m_pending.empty() || !m_carried.empty(); // none, when all were overtaken
        for (const Carried& carried : m_carried)
            state.applyByte(carried.write.card, carried.write.offset, carried.write.value);
        for (const WriteRecord& pending : m_pending)
            state.writeByte(pending.card, pending.offset, pending.value);
        if (write && !file.save())
            break;
        forgetWaiting();
        m_last = state;
        m_seen = state;
        m_noCardReason.clear();
        report(file.notice());
        return {};
    }
    case StateFile::Outcome::Refused:
    case StateFile::Outcome::Failed:
        break;
    }
    report(file.error() + "; no card");
    m_noCardReason = file.error();
    m_last.reset();
    m_seen.reset();
    if (file.outcome() != StateFile::Outcome::Busy)
        forgetWaiting();
    return file.error();
}

std::uint32_t DriverSession::cardCount() {
    const std::lock_guard<std::mutex> guard(m_mutex);
    // A program asks once, at start: a file busy for a moment then must not
    // leave it without its card.
    const StateLocation location = StateLocation::fromEnvironment();
    follow(location.path());
    sync(location, false, m_counted ? kLockBound : kPatientLockBound);
    m_counted = true;
    return m_last ? m_last->cardCount() : 0;
}

std::string DriverSession::noCardReason() {
    const std::lock_guard<std::mutex> guard(m_mutex);
    return m_noCardReason;
}

std::uint8_t DriverSession::readByte(std::uint32_t card, std::uint32_t offset) {
    const std::lock_guard<std::mutex> guard(m_mutex);
    sync(false);
    return m_last ? m_last->readByte(card, offset) : 0;
}

std::uint16_t DriverSession::readWord(std::uint32_t card, std::uint32_t offset) {
    const std::lock_guard<std::mutex> guard(m_mutex);
    sync(false);
    return m_last ? m_last->readWord(card, offset) : 0;
}

void DriverSession::writeByte(std::uint32_t card, std::uint32_t offset, std::uint8_t value) {
    const std::lock_guard<std::mutex> guard(m_mutex);
    const StateLocation location = StateLocation::fromEnvironment();
    follow(location.path());
    m_pending.push_back(WriteRecord{card, offset, value, {}});
    if (m_pending.size() > kWriteRingSize)
        carryOldest();
    if (m_last)
        m_last->writeByte(card, offset, value); // read back at once, also while waiting
    sync(location, true, kLockBound);
}

} // namespace orvsim
