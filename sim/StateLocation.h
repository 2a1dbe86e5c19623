#pragma once

// Where the simulated card's state file lives. The file named by
// ORVANE_SIM_STATE is the user's choice, so its folder is theirs; otherwise
// the file sits in a folder private to this user: $XDG_RUNTIME_DIR, or
// /tmp/orvane-sim-<uid>, which is made on first use and refused when someone
// else got there first.

#include <string>

namespace orvsim {

class StateLocation {
public:
    static constexpr const char* kFileName = "orvane-sim.state";

    static StateLocation fromEnvironment();
    explicit StateLocation(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }

    // Empty when the folder can hold the state file, else one line naming the
    // folder and what is wrong with it. With create, a missing private folder
    // under /tmp is made (mode 0700); without, a missing one is no error.
    std::string prepareFolder(bool create) const;
    // The private folder under /tmp: missing until the first write makes it.
    bool folderMadeOnWrite() const { return m_kind == Folder::Temporary; }

private:
    enum class Folder { Users, Runtime, Temporary };
    StateLocation(std::string path, std::string folder, Folder kind);

    std::string m_path;
    std::string m_folder;
    Folder m_kind = Folder::Users;
};

} // namespace orvsim
