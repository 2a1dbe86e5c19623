#include "StateFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvsim {

std::string StateFile::defaultPath() {
    if (const char* chosen = std::getenv("ORVANE_SIM_STATE"); chosen && *chosen)
        return chosen;
    struct stat shm {};
    const std::string folder =
        ::stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) ? "/dev/shm" : "/tmp";
    return folder + "/orvane-sim-" + std::to_string(::geteuid());
}

StateFile::StateFile(const std::string& path) : m_path(path) {
    // No symbolic links: the default folder is shared with every user.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        fail("cannot open");
        return;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        errno = EPERM;
        fail("not a regular file of this user");
        return;
    }
    if ((info.st_mode & 07777) != 0600)
        ::fchmod(m_fd, 0600);
    int locked;
    do
        locked = ::flock(m_fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        fail("cannot lock");
        return;
    }
    load();
}

StateFile::~StateFile() {
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

void StateFile::fail(const char* what) {
    m_error = m_path + ": " + what + " (" + std::strerror(errno) + ")";
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void StateFile::load() {
    // One byte more than an image, so a file that is too long shows as such.
    unsigned char buffer[SimState::size() + 1];
    ssize_t got;
    do
        got = ::pread(m_fd, buffer, sizeof buffer, 0);
    while (got < 0 && errno == EINTR);
    if (got >= 0 && SimState::isValidImage(buffer, std::size_t(got))) {
        std::memcpy(m_state.data(), buffer, SimState::size());
        return;
    }
    m_state = SimState();
    save();
}

bool StateFile::save() {
    if (m_fd < 0)
        return false;
    m_state.seal();
    const auto* bytes = static_cast<const unsigned char*>(m_state.data());
    std::size_t done = 0;
    while (done < SimState::size()) {
        const ssize_t put = ::pwrite(m_fd, bytes + done, SimState::size() - done, off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += std::size_t(put);
    }
    return ::ftruncate(m_fd, off_t(SimState::size())) == 0;
}

} // namespace orvsim
