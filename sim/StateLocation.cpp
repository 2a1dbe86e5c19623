/*
 * Picks the state file's path from the environment and vets the folder that is to hold it. The
 * constructor used records what kind of folder it is, and prepareFolder goes by that kind: no
 * checks, checks only, or checks after making the folder. Path and kind are settled once, while
 * the folder's condition is looked up anew on each call. An empty string means no objection.
 */
#include "StateLocation.h"

#include "Printable.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace orvsim {

StateLocation::StateLocation(std::string path, std::string folder, Folder kind)
    : m_path(std::move(path)), m_folder(std::move(folder)), m_kind(kind) {}

StateLocation StateLocation::fromEnvironment() {
    if (const char* chosen = std::getenv("ORVANE_SIM_STATE"); chosen && *chosen)
        return StateLocation(chosen);
    // A value that does not start with a slash is passed over like an unset one.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        const std::string folder = runtime;
        return StateLocation(folder + "/" + kFileName, folder, Folder::Runtime);
    }
    const std::string folder = "/tmp/orvane-sim-" + std::to_string(::geteuid());
    return StateLocation(folder + "/" + kFileName, folder, Folder::Temporary);
}

std::string StateLocation::prepareFolder(bool create) const {
    if (m_kind == Folder::Users)
        return {};
    struct stat info {};
    // Our folder under /tmp is never reached through a symbolic link: anyone
    // can make one there. The runtime folder is the session's own.
    const bool ours = m_kind == Folder::Temporary;
    int result = ours ? ::lstat(m_folder.c_str(), &info) : ::stat(m_folder.c_str(), &info);
    if (result != 0 && errno == ENOENT && ours) {
        if (!create)
            return {};
        // EEXIST is let through because another process can make the folder after the first lstat;
        // the second lstat then puts whatever is there through the checks below.
        if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST)
            return printable(m_folder) + ": cannot make the folder (" + std::strerror(errno) + ")";
        result = ::lstat(m_folder.c_str(), &info);
    }
    const std::string name = printable(m_folder);
    if (result != 0)
        return name + ": cannot use the folder (" + std::strerror(errno) + ")";
    if (S_ISLNK(info.st_mode))
        return name + ": is a symbolic link, not a folder of this user";
    if (!S_ISDIR(info.st_mode))
        return name + ": is not a folder";
    if (info.st_uid != ::geteuid())
        return name + ": belongs to another user";
    // Mode 0755 passes, while 0775 has the group write bit and is refused.
    if (info.st_mode & (S_IWGRP | S_IWOTH)) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(info.st_mode & 07777));
        return name + ": other users can write to it (mode " + mode + ")";
    }
    return {};
}

} // namespace orvsim
