#pragma once

#include "PointerReport.h"

#include <optional>

class QWidget;

namespace ws {

// The window system's answers about the pointer: where it is, and whether it
// is over one window of the program rather than over another in front of it.
class Pointer {
public:
    // Where the pointer is now: one round trip where the window system is asked.
    static PointerReport now();

    // Whether the pointer of `report` is over `window` (a top-level window of
    // this program, its frame included). The window's frame is asked once,
    // then kept until forget().
    bool isOver(const PointerReport& report, const QWidget* window);
    void forget();

private:
    const QWidget* m_window = nullptr;
    std::optional<unsigned> m_frame;
};

} // namespace ws
