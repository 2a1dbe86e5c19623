#include "StateFile.h"

#include "Printable.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orvsim {

namespace {

// O_NONBLOCK: opening a FIFO or a device someone named must not hang; such a
// file is refused right after by its type.
constexpr int kOpenFlags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr int kKeptNames = 10; // .corrupt, .corrupt.1 … .corrupt.9
// Rounds of opening at least: a file removed or replaced meanwhile, or a
// damaged one set aside, is opened anew.
constexpr int kOpenRounds = 4;

// Errors that say nothing about the file itself: trying again later may
// work. Any other error means the path cannot be the card's.
bool isTransient(int error) {
    switch (error) {
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case EIO:
    case ENOSPC:
    case EDQUOT:
    case EAGAIN:
    case EINTR:
    case EBUSY:
    case ETXTBSY:
    case ENOLCK:
        return true;
    default:
        return false;
    }
}

// Descriptors 0 to 2 are the standard streams: in a program started with one
// of them closed, a file opened there would receive whatever is printed. The
// file moves to 3 or above before anything can be.
int raised(int fd) {
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    ::close(fd);
    errno = error;
    return moved;
}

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

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string durationText(std::chrono::milliseconds bound) {
    if (bound.count() % 1000 == 0)
        return std::to_string(bound.count() / 1000) + " s";
    return std::to_string(bound.count()) + " ms";
}

// Flushes what was written to the file before its name is put anywhere: a
// rename that reaches the disk before the data would bring back an empty
// file after a power cut.
bool flushed(int fd) {
    while (::fdatasync(fd) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// After a name in the folder changed, the folder itself reaches the disk, or
// a power cut may bring back the name as it was. A folder that cannot be
// opened or synced (some file systems take no fsync of a folder) leaves the
// change as durable as the file system makes it: nothing more can be done.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    while (::fsync(fd) != 0 && errno == EINTR) {
    }
    ::close(fd);
}

// The whole image, its mode set whatever the umask, and flushed.
bool writeImage(int fd, const SimState& image, mode_t mode) {
    return writeAll(fd, image.data(), SimState::size()) && ::fchmod(fd, mode) == 0 && flushed(fd);
}

// 64-bit FNV-1a: a short, fixed stand-in for a name of any length.
std::string hashText(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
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
    if (!m_path.empty() && m_path.back() == '/') {
        fail(Outcome::Refused, "ends in a slash: it names a folder, not a file");
        return;
    }
    // Every write puts a new file in place, so one that waited for the lock
    // may find the name moved on: it opens the file anew, within its bound.
    const Clock::time_point deadline = Clock::now() + lockBound;
    for (int round = 0; round < kOpenRounds || Clock::now() < deadline; ++round) {
        if (!open(access) || m_fd < 0)
            return; // refused, or nothing there to read
        if (!checkOpened(access) || !lock(access, deadline, lockBound))
            return;
        const Naming naming = checkNamed();
        if (naming == Naming::Refused)
            return;
        if (naming == Naming::Same && load(access) != Loaded::SetAside)
            return;
        ::close(m_fd);
        m_fd = -1;
    }
    fail(Outcome::Busy,
         "busy: removed or replaced each time it was opened for " + durationText(lockBound));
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
    fail(isTransient(error) ? Outcome::Failed : Outcome::Refused,
         what + " (" + std::strerror(error) + ")");
}

bool StateFile::open(Access access) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_writable = access == Access::Write;
        m_fd = raised(::open(m_path.c_str(), (m_writable ? O_RDWR : O_RDONLY) | kOpenFlags));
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

// The image a save writes before it renames it over the file: one name per
// state file, short, so that a file name the file system takes is never
// refused for the name beside it. Only the holder of the file's exclusive
// lock uses it, so whatever stands under it when a save begins was left by
// a writer that ended during its save, and is replaced: no killed writer's
// image outlives the next save.
std::string StateFile::temporaryName() const {
    return folderOf(m_path) + "/.orvane-sim-" + hashText(fileNameOf(m_path)) + ".new";
}

// False with errno set when the folder takes no new file.
bool StateFile::writeTemporary(const SimState& image, mode_t mode, const std::string& temporary) {
    int fd = ::open(temporary.c_str(), kNewFileFlags, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0)
        fd = ::open(temporary.c_str(), kNewFileFlags, 0600);
    fd = raised(fd);
    if (fd < 0)
        return false;
    const bool written = writeImage(fd, image, mode);
    const int error = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        errno = error;
    }
    return written;
}

// Made without a name (O_TMPFILE) and linked in only whole, with no
// overwrite: a writer killed meanwhile leaves nothing behind, and nothing
// that appeared meanwhile is replaced. Nameless::Unsupported where the file
// system (or a missing /proc) offers no nameless files; errno is set on
// Nameless::Failed.
StateFile::Nameless StateFile::createNameless(const SimState& fresh) {
    const int fd = raised(::open(folderOf(m_path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (fd < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? Nameless::Unsupported
                                                                         : Nameless::Failed;
    Nameless result = Nameless::Made;
    if (!writeImage(fd, fresh, 0600)) {
        result = Nameless::Failed;
    } else if (const std::string self = "/proc/self/fd/" + std::to_string(fd);
               ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        if (errno == EEXIST)
            result = Nameless::Made; // another process made it first
        else if (errno == ENOENT && ::access("/proc/self/fd", X_OK) != 0)
            result = Nameless::Unsupported;
        else
            result = Nameless::Failed;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return result;
}

// The fresh image under a name of this process's own, for file systems
// without nameless files. False with errno set when the folder takes no
// new file.
bool StateFile::writeOwnTemporary(const SimState& fresh, std::string& temporary) {
    int fd = -1;
    for (int n = 0; fd < 0 && n < 100; ++n) {
        temporary = folderOf(m_path) + "/.orvane-sim-" + std::to_string(::getpid()) + "-" +
                    std::to_string(n) + ".new";
        fd = ::open(temporary.c_str(), kNewFileFlags, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0) {
        errno = EEXIST;
        return false;
    }
    fd = raised(fd);
    const bool written = fd >= 0 && writeImage(fd, fresh, 0600);
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        errno = error;
    }
    return written;
}

// The file never exists half written, and a power cut after this brings it
// back whole.
bool StateFile::createWhole() {
    SimState fresh;
    fresh.seal();
    switch (createNameless(fresh)) {
    case Nameless::Made:
        syncFolder(folderOf(m_path));
        return true;
    case Nameless::Failed:
        return createFailed();
    case Nameless::Unsupported:
        break;
    }
    std::string temporary;
    if (!writeOwnTemporary(fresh, temporary))
        return createFailed();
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
    syncFolder(folderOf(m_path));
    return true;
}

// Called with errno from the failed making of the new file.
bool StateFile::createFailed() {
    if (errno == EEXIST || isTransient(errno)) {
        failWithErrno("cannot be created");
        return false;
    }
    return refuseFolder();
}

// Under the lock: the path must still name the open file, and that file must
// have no other name. Another process may have linked another card's file in
// under this name, or removed or replaced it, since it was opened.
StateFile::Naming StateFile::checkNamed() {
    // A look at the name gives both its file and that file's link count. A
    // name being removed can still be seen for a moment after its file's
    // count has dropped, so the name is looked at before and after the file.
    const auto namesOnlyThis = [this](const struct stat& opened) {
        struct stat named {};
        return ::lstat(m_path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
               named.st_ino == opened.st_ino && named.st_nlink == 1;
    };
    struct stat before {};
    if (::fstat(m_fd, &before) != 0) {
        failWithErrno("cannot be examined");
        return Naming::Refused;
    }
    if (before.st_nlink > 1) {
        refuseHardLinks(before.st_nlink);
        return Naming::Refused;
    }
    struct stat opened {};
    if (!namesOnlyThis(before) || ::fstat(m_fd, &opened) != 0 || opened.st_nlink != 1 ||
        opened.st_ctim.tv_sec != before.st_ctim.tv_sec ||
        opened.st_ctim.tv_nsec != before.st_ctim.tv_nsec || !namesOnlyThis(opened))
        return Naming::Changed;
    return Naming::Same;
}

void StateFile::refuseHardLinks(nlink_t links) {
    fail(Outcome::Refused, "has " + std::to_string(links) +
                               " hard links; another name would change too (left as it is)");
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
        refuseHardLinks(info.st_nlink);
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
bool StateFile::lock(Access access, Clock::time_point deadline, std::chrono::milliseconds bound) {
    const int operation = (access == Access::Write ? LOCK_EX : LOCK_SH) | LOCK_NB;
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

StateFile::Loaded StateFile::load(Access access) {
    // One byte more than an image, so a file that is too long shows as such.
    std::string bytes;
    if (!readUpTo(m_fd, SimState::size() + 1, bytes)) {
        failWithErrno("cannot be read");
        return Loaded::Failed;
    }
    // An empty file of this user (what mktemp makes) holds nothing to lose:
    // it reads as the default card and the first write fills it.
    if (bytes.empty()) {
        m_state = SimState();
        return Loaded::Ready;
    }
    switch (SimState::classify(bytes.data(), bytes.size())) {
    case SimState::ImageKind::Intact:
        std::memcpy(m_state.data(), bytes.data(), SimState::size());
        return Loaded::Ready;
    case SimState::ImageKind::Foreign:
        fail(Outcome::Refused, "is not a state file of the simulated card (left as it is)");
        return Loaded::Failed;
    case SimState::ImageKind::OtherVersion:
        fail(Outcome::Refused, "holds the state of another orvane-sim version (left as it is)");
        return Loaded::Failed;
    case SimState::ImageKind::Damaged:
        break;
    }
    m_state = SimState();
    if (access == Access::Read) {
        // Named as the next change will keep it (the first name still free).
        std::string kept;
        for (int n = 0; n < kKeptNames && kept.empty(); ++n) {
            struct stat info {};
            if (::lstat(keptName(n).c_str(), &info) != 0 && errno == ENOENT)
                kept = keptName(n);
        }
        m_notice = printable(m_path) + ": damaged state image; the defaults stand in" +
                   (kept.empty() ? ", but " + noKeptNameLeft("")
                                 : " until the next change keeps it as " + printable(kept));
        return Loaded::Ready;
    }
    return setDamagedAside() ? Loaded::SetAside : Loaded::Failed;
}

// The damaged file keeps all its bytes under a name of its own, however
// large it is; the next round makes a fresh image in its place. Called with
// the file locked and still named by the path.
bool StateFile::setDamagedAside() {
    for (int n = 0; n < kKeptNames; ++n) {
        const std::string kept = keptName(n);
        int moved = ::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) { // file systems without it
            moved = ::link(m_path.c_str(), kept.c_str());
            if (moved == 0 && ::unlink(m_path.c_str()) != 0) {
                // Still under its own name: the kept link goes again.
                const int error = errno;
                ::unlink(kept.c_str());
                errno = error;
                moved = -1;
            }
        }
        if (moved != 0 && errno == EEXIST)
            continue;
        if (moved != 0) {
            failWithErrno("is damaged, and cannot be kept as " + printable(kept));
            return false;
        }
        syncFolder(folderOf(m_path));
        m_notice = printable(m_path) + ": damaged state image kept as " + printable(kept) +
                   "; starting again from the defaults";
        return true;
    }
    fail(Outcome::Refused, "is damaged, and " + noKeptNameLeft("; left as it is"));
    return false;
}

// .corrupt, .corrupt.1 … .corrupt.9 beside the file.
std::string StateFile::keptName(int n) const {
    return m_path + ".corrupt" + (n > 0 ? "." + std::to_string(n) : "");
}

std::string StateFile::noKeptNameLeft(const std::string& aside) const {
    const std::string name = printable(fileNameOf(m_path));
    return "no name is left in " + printable(folderOf(m_path)) + " to keep it by (" + name +
           ".corrupt to " + name + ".corrupt." + std::to_string(kKeptNames - 1) + " are taken" +
           aside + ")";
}

// The new image replaces the file by name, never its bytes in place: a name
// that another process links to another card's file in the moment between
// the check and the write takes that file's place, and the file keeps its
// bytes. In a folder that takes no new file (where no one of this user can
// link a file in either) the image is written in place.
bool StateFile::save() {
    if (m_fd < 0 || !m_writable)
        return false;
    m_state.seal();
    struct stat opened {};
    if (::fstat(m_fd, &opened) != 0) {
        failWithErrno("cannot be examined");
        return false;
    }
    const std::string temporary = temporaryName();
    if (writeTemporary(m_state, opened.st_mode & 07777, temporary)) {
        if (::rename(temporary.c_str(), m_path.c_str()) == 0) {
            syncFolder(folderOf(m_path));
            return true;
        }
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        failWithErrno("cannot be written");
        return false;
    }
    if (errno != EACCES && errno != EPERM && errno != EROFS) {
        failWithErrno("cannot be written");
        return false;
    }
    if (!writeAll(m_fd, m_state.data(), SimState::size()) ||
        ::ftruncate(m_fd, off_t(SimState::size())) != 0 || !flushed(m_fd)) {
        failWithErrno("cannot be written");
        return false;
    }
    return true;
}

} // namespace orvsim
