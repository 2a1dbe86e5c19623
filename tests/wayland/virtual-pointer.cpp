// Moves and clicks the pointer of a wlroots compositor through its
// virtual-pointer protocol: a headless compositor has no pointer device, and
// X clients under XWayland only see a pointer that a device moves.
//
// Usage: tarvik-virtual-pointer WIDTH HEIGHT
// WIDTH × HEIGHT is the output layout; points are in layout pixels. The
// commands on standard input are pointer-commands.h's; "ok" comes after a
// round trip.
#include "pointer-commands.h"
#include "wayland-connection.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

std::uint32_t nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

// The compositor's virtual-pointer manager and the default seat's pointer
// made from it; everything is released in reverse order on destruction.
class VirtualPointer {
public:
    VirtualPointer(std::uint32_t width, std::uint32_t height)
        : m_width(width), m_height(height), m_x(width / 2.0), m_y(height / 2.0) {}
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;

    ~VirtualPointer() {
        if (m_pointer)
            zwlr_virtual_pointer_v1_destroy(m_pointer);
    }

    // Connects to $WAYLAND_DISPLAY; prints why not and returns false.
    bool connect() {
        m_manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            m_connection.bind("virtual-pointer", zwlr_virtual_pointer_manager_v1_interface, 1));
        if (!m_manager)
            return false;
        m_pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(m_manager, nullptr);
        return sync();
    }

    bool move(double x, double y) {
        m_x = x;
        m_y = y;
        zwlr_virtual_pointer_v1_motion_absolute(m_pointer, nowMs(), static_cast<std::uint32_t>(x),
                                                static_cast<std::uint32_t>(y), m_width, m_height);
        zwlr_virtual_pointer_v1_frame(m_pointer);
        return m_connection.flush();
    }

    bool glide(double x, double y, int ms) {
        return pointer_commands::glide(m_x, m_y, x, y, ms,
                                       [this](double px, double py) { return move(px, py); });
    }

    bool button(bool pressed) {
        zwlr_virtual_pointer_v1_button(m_pointer, nowMs(), pointer_commands::kLeftButton,
                                       pressed ? WL_POINTER_BUTTON_STATE_PRESSED
                                               : WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(m_pointer);
        return m_connection.flush();
    }

    // Waits until the compositor has handled every request sent so far.
    bool sync() { return m_connection.sync(); }

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
    double m_x;
    double m_y;
    WaylandConnection m_connection;
    zwlr_virtual_pointer_manager_v1* m_manager = nullptr; // the connection's global
    zwlr_virtual_pointer_v1* m_pointer = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    long width = 0;
    long height = 0;
    if (!outputSize(argc, argv, width, height))
        return 2;
    VirtualPointer pointer(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    if (!pointer.connect())
        return 1;
    return pointer_commands::serve(pointer);
}
