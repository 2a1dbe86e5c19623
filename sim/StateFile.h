#pragma once

// One operation's access to the state file: opening checks the file and takes
// its lock (shared for reading, exclusive for writing) within a time bound;
// the destructor unlocks and closes it.
//
// The file is created only whole and only where nothing is (O_EXCL). An
// existing file is used only if it is a regular file of this user with one
// link that this user can write and that starts with the state image's magic
// and version, or is empty; anything else is someone's file and is refused
// without being written, truncated or chmod'ed. A missing file is refused
// when its folder could not take it. Under the lock the path must still name
// the open file, with one link, or it is opened anew. Our own damaged image is
// set aside whole under a .corrupt name. Reading never creates, writes or
// takes the exclusive lock. The file's descriptor is never 0, 1 or 2.

#include "SimState.h"
#include "StateLocation.h"

#include <chrono>
#include <string>
#include <sys/types.h>

namespace orvsim {

// How long the tool waits for another process to release the card.
inline constexpr std::chrono::milliseconds kToolLockBound{2000};

class StateFile {
public:
    enum class Access { Read, Write };
    enum class Outcome {
        Ready,   // state() holds the card; a missing file reads as the defaults
        Refused, // the path is not ours to use; error() says why
        Busy,    // another process held the lock for the whole bound
        Failed,  // an operation failed for a reason that may pass (no space, too
                 // many open files, the file changing under us); error() says which
    };

    StateFile(const StateLocation& location, Access access, std::chrono::milliseconds lockBound);
    ~StateFile();
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;

    Outcome outcome() const { return m_outcome; }
    bool isReady() const { return m_outcome == Outcome::Ready; }
    // One line naming the path and the reason; empty when ready.
    const std::string& error() const { return m_error; }
    // Set when our own image was damaged: for a reader the defaults stand in
    // for it, a writer has kept its bytes beside it and starts from them.
    const std::string& notice() const { return m_notice; }

    SimState& state() { return m_state; }

    // Stores state() (write access only); false with error() set on failure.
    // Once per opening: the image replaces the file by name, and the lock and
    // the descriptor stay with the file it replaced.
    bool save();

private:
    bool open(Access access);
    bool createWhole();
    bool checkOpened(Access access);
    bool refuseFolder();
    void refuseUnwritable();
    using Clock = std::chrono::steady_clock;
    bool lock(Access access, Clock::time_point deadline, std::chrono::milliseconds bound);
    std::string temporaryName() const;
    bool writeTemporary(const SimState& image, mode_t mode, const std::string& temporary);
    enum class Nameless { Made, Unsupported, Failed };
    Nameless createNameless(const SimState& fresh);
    bool writeOwnTemporary(const SimState& fresh, std::string& temporary);
    bool createFailed();
    enum class Naming { Same, Changed, Refused };
    Naming checkNamed();
    void refuseHardLinks(nlink_t links);
    enum class Loaded { Ready, SetAside, Failed };
    Loaded load(Access access);
    bool setDamagedAside();
    std::string keptName(int n) const;
    // "no name is left in <folder> to keep it by (… are taken<aside>)"
    std::string noKeptNameLeft(const std::string& aside) const;
    void fail(Outcome outcome, const std::string& reason);
    void failWithErrno(const std::string& what);

    std::string m_path;
    std::string m_error;
    std::string m_notice;
    Outcome m_outcome = Outcome::Ready;
    int m_fd = -1;
    bool m_writable = false;
    bool m_folderMadeOnWrite = false;
    SimState m_state;
};

} // namespace orvsim
