#include "StateFile.h"

#include "Printable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orvsim {

namespace {

using Clock = std::chrono::steady_clock;

// O_NONBLOCK: opening a FIFO or a device someone named must not hang; such a
// file is refused right after by its type.
constexpr int kOpenFlags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
// A damaged image kept beside the file is at most this long.
constexpr std::size_t kMaxKeptBytes = std::size_t(1) << 20;
constexpr int kKeptNames = 10; // .corrupt, .corrupt.1 … .corrupt.9

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(fd, bytes + done, size - done, off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += std::size_t(put);
    }
    return true;
}

bool readUpTo(int fd, std::size_t limit, std::string& bytes) {
    bytes.resize(limit);
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t got = ::pread(fd, bytes.data() + done, limit - done, off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    bytes.resize(done);
    return true;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string durationText(std::chrono::milliseconds bound) {
    if (bound.count() % 1000 == 0)
        return std::to_string(bound.count() / 1000) + " s";
    return std::to_string(bound.count()) + " ms";
}

} // namespace

StateFile::StateFile(const StateLocation& location, Access access,
                     std::chrono::milliseconds lockBound)
    : m_path(location.path()), m_folderMadeOnWrite(location.folderMadeOnWrite()) {
    if (const std::string problem = location.prepareFolder(access == Access::Write);
        !problem.empty()) {
        m_outcome = Outcome::Refused;
        m_error = problem;
        return;
    }
    // A file removed while this one waited for its lock is opened anew.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!open(access) || m_fd < 0)
            return; // refused, or nothing there to read
        if (!checkOpened(access) || !lock(access, lockBound))
            return;
        struct stat info {};
        if (::fstat(m_fd, &info) == 0 && info.st_nlink == 0) {
            ::close(m_fd);
            m_fd = -1;
            continue;
        }
        load(access);
        return;
    }
    fail(Outcome::Failed, "was removed each time it was opened");
}

StateFile::~StateFile() {
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

void StateFile::fail(Outcome outcome, const std::string& reason) {
    m_outcome = outcome;
    m_error = printable(m_path) + ": " + reason;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void StateFile::failWithErrno(const std::string& what) {
    const int error = errno;
    fail(Outcome::Failed, what + " (" + std::strerror(error) + ")");
}

bool StateFile::open(Access access) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_writable = access == Access::Write;
        m_fd = ::open(m_path.c_str(), (m_writable ? O_RDWR : O_RDONLY) | kOpenFlags);
        if (m_fd >= 0)
            return true;
        if (errno == ENOENT) {
            // A reader makes nothing, but a file that no write could make
            // would be a card that keeps none of its clicks.
            if (access == Access::Read)
                return ::faccessat(AT_FDCWD, folderOf(m_path).c_str(), W_OK | X_OK, AT_EACCESS) ==
                           0 ||
                       (errno == ENOENT && m_folderMadeOnWrite) || refuseFolder();
            if (!createWhole())
                return false;
            continue;
        }
        if (errno == ELOOP) {
            fail(Outcome::Refused, "is a symbolic link (not followed)");
        } else if (errno == EISDIR) {
            fail(Outcome::Refused, "is a folder");
        } else if (errno == EACCES || errno == EPERM || errno == EROFS) {
            refuseUnwritable();
        } else {
            failWithErrno("cannot be opened");
        }
        return false;
    }
    fail(Outcome::Failed, "vanished each time it was made");
    return false;
}

// Called with errno from the failed call: the folder cannot take a new file.
bool StateFile::refuseFolder() {
    const int error = errno;
    fail(Outcome::Refused,
         std::string("cannot be made in its folder (") + std::strerror(error) + ")");
    return false;
}

// Called with errno from the failed open or access check; the same line
// whatever the file's mode, so a reader and a writer say the same.
void StateFile::refuseUnwritable() {
    const int error = errno;
    struct stat info {};
    if (::lstat(m_path.c_str(), &info) == 0 && info.st_uid != ::geteuid())
        fail(Outcome::Refused, "belongs to another user (left as it is)");
    else if (error == EROFS)
        fail(Outcome::Refused, "is on a read-only file system (left as it is)");
    else
        fail(Outcome::Refused,
             std::string("cannot be written (") + std::strerror(error) + "; left as it is)");
}

// The image is written under a name of its own and then put in place with no
// overwrite, so the file never exists half written and nothing that appeared
// meanwhile is replaced.
bool StateFile::createWhole() {
    SimState fresh;
    fresh.seal();
    std::string temporary;
    int fd = -1;
    for (int n = 0; fd < 0 && n < 100; ++n) {
        temporary = m_path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        fd = ::open(temporary.c_str(), kNewFileFlags, 0600);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOENT ||
                       errno == ENOTDIR))
            return refuseFolder();
        if (fd < 0 && errno != EEXIST) {
            failWithErrno("cannot be created");
            return false;
        }
    }
    if (fd < 0) {
        fail(Outcome::Failed, "cannot be created (no free temporary name beside it)");
        return false;
    }
    const bool written = writeAll(fd, fresh.data(), SimState::size());
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        errno = writeError;
        failWithErrno("cannot be created");
        return false;
    }
    int placed =
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, m_path.c_str(), RENAME_NOREPLACE);
    if (placed != 0 && (errno == EINVAL || errno == ENOSYS))
        placed = ::link(temporary.c_str(), m_path.c_str()); // file systems without it
    const int placeError = errno;
    ::unlink(temporary.c_str());
    if (placed != 0 && placeError != EEXIST) { // EEXIST: another process made it first
        errno = placeError;
        failWithErrno("cannot be created");
        return false;
    }
    return true;
}

bool StateFile::checkOpened(Access access) {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        failWithErrno("cannot be examined");
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        fail(Outcome::Refused, "is a folder");
    } else if (!S_ISREG(info.st_mode)) {
        fail(Outcome::Refused, "is not a regular file");
    } else if (info.st_uid != ::geteuid()) {
        fail(Outcome::Refused, "belongs to another user (left as it is)");
    } else if (info.st_nlink > 1) {
        fail(Outcome::Refused, "has " + std::to_string(info.st_nlink) +
                                   " hard links; another name would change too (left as it is)");
    } else if (access == Access::Read &&
               ::faccessat(AT_FDCWD, m_path.c_str(), W_OK, AT_EACCESS) != 0) {
        // Read now, the card's next write would fail: refused at once instead.
        refuseUnwritable();
    } else {
        return true;
    }
    return false;
}

// Non-blocking attempts until the bound: whoever holds the lock (a stopped
// process, a script in a loop) delays this one by the bound at most.
bool StateFile::lock(Access access, std::chrono::milliseconds bound) {
    const int operation = (access == Access::Write ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const Clock::time_point deadline = Clock::now() + bound;
    while (::flock(m_fd, operation) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            failWithErrno("cannot be locked");
            return false;
        }
        if (Clock::now() >= deadline) {
            fail(Outcome::Busy, "busy: another process held its lock for " + durationText(bound));
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool StateFile::load(Access access) {
    // One byte more than an image, so a file that is too long shows as such.
    std::string bytes;
    if (!readUpTo(m_fd, SimState::size() + 1, bytes)) {
        failWithErrno("cannot be read");
        return false;
    }
    // An empty file of this user (what mktemp makes) holds nothing to lose:
    // it reads as the default card and the first write fills it.
    if (bytes.empty()) {
        m_state = SimState();
        return true;
    }
    switch (SimState::classify(bytes.data(), bytes.size())) {
    case SimState::ImageKind::Intact:
        std::memcpy(m_state.data(), bytes.data(), SimState::size());
        return true;
    case SimState::ImageKind::Foreign:
        fail(Outcome::Refused, "is not a state file of the simulated card (left as it is)");
        return false;
    case SimState::ImageKind::OtherVersion:
        fail(Outcome::Refused, "holds the state of another orvane-sim version (left as it is)");
        return false;
    case SimState::ImageKind::Damaged:
        break;
    }
    m_state = SimState();
    if (access == Access::Read) {
        m_notice = printable(m_path) +
                   ": damaged state image; the defaults stand in until the next change "
                   "keeps it as " +
                   printable(m_path) + ".corrupt";
        return true;
    }
    if (!readUpTo(m_fd, kMaxKeptBytes, bytes)) {
        failWithErrno("cannot be read");
        return false;
    }
    return keepDamaged(bytes) && save();
}

bool StateFile::keepDamaged(const std::string& bytes) {
    for (int n = 0; n < kKeptNames; ++n) {
        const std::string kept = m_path + ".corrupt" + (n > 0 ? "." + std::to_string(n) : "");
        const int fd = ::open(kept.c_str(), kNewFileFlags, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            failWithErrno("is damaged, and " + printable(kept) + " cannot be made");
            return false;
        }
        const bool written = writeAll(fd, bytes.data(), bytes.size());
        const int writeError = errno;
        ::close(fd);
        if (!written) {
            ::unlink(kept.c_str());
            errno = writeError;
            failWithErrno("is damaged, and " + printable(kept) + " cannot be written");
            return false;
        }
        m_notice = printable(m_path) + ": damaged state image kept as " + printable(kept) +
                   "; starting again from the defaults";
        return true;
    }
    fail(Outcome::Failed, "is damaged, and no free name is left to keep it by (.corrupt up to "
                          ".corrupt." +
                              std::to_string(kKeptNames - 1) + ")");
    return false;
}

bool StateFile::save() {
    if (m_fd < 0 || !m_writable)
        return false;
    m_state.seal();
    if (!writeAll(m_fd, m_state.data(), SimState::size()) ||
        ::ftruncate(m_fd, off_t(SimState::size())) != 0) {
        failWithErrno("cannot be written");
        return false;
    }
    return true;
}

} // namespace orvsim
