#pragma once

// Exclusive access to the state file for one operation: opening locks it,
// the destructor unlocks and closes it. Every reader and writer goes through
// here, so an operation never sees another one half done.

#include "SimState.h"

#include <string>

namespace orvsim {

class StateFile {
public:
    // $ORVANE_SIM_STATE, else /dev/shm/orvane-sim-<uid>.
    static std::string defaultPath();

    explicit StateFile(const std::string& path);
    ~StateFile();
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;

    // False when the path cannot be used: not creatable, not a regular file,
    // a symbolic link, or owned by someone else. Such a file is left alone.
    bool isOpen() const { return m_fd >= 0; }
    const std::string& error() const { return m_error; }

    // The file's contents; a missing, short, foreign or damaged image has
    // already been replaced by the defaults.
    SimState& state() { return m_state; }

    bool save();

private:
    void fail(const char* what);
    void load();

    std::string m_path;
    std::string m_error;
    int m_fd = -1;
    SimState m_state;
};

} // namespace orvsim
