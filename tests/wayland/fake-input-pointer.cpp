// Moves and clicks the pointer of KDE's compositor (kwin_wayland) through its
// fake-input protocol: a virtual kwin has no pointer device. kwin lets any
// client use it once asked (KWIN_WAYLAND_NO_PERMISSION_CHECKS in the tests).
//
// Usage: tarvik-fake-input-pointer WIDTH HEIGHT
// WIDTH × HEIGHT is the output; the pointer starts in its middle. The
// commands on standard input are pointer-commands.h's; "ok" comes after a
// round trip.
#include "pointer-commands.h"
#include "wayland-connection.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// org_kde_kwin_fake_input, version 4: the requests used here keep their
// places in the interface's list.
const wl_interface* kNoTypes[] = {nullptr, nullptr};
const wl_message kRequests[] = {
    {"authenticate", "ss", kNoTypes}, {"pointer_motion", "ff", kNoTypes},
    {"button", "uu", kNoTypes},       {"axis", "uf", kNoTypes},
    {"touch_down", "2uff", kNoTypes}, {"touch_motion", "2uff", kNoTypes},
    {"touch_up", "2u", kNoTypes},     {"touch_cancel", "2", kNoTypes},
    {"touch_frame", "2", kNoTypes},   {"pointer_motion_absolute", "3ff", kNoTypes},
    {"keyboard_key", "4uu", kNoTypes}};
const wl_interface kFakeInput = {"org_kde_kwin_fake_input", 4, 11, kRequests, 0, nullptr};
enum : std::uint32_t { kAuthenticate = 0, kButton = 2, kMotionAbsolute = 9 };

class FakeInputPointer {
public:
    FakeInputPointer(double width, double height) : m_x(width / 2), m_y(height / 2) {}

    // Connects to $WAYLAND_DISPLAY; prints why not and returns false.
    bool connect() {
        m_input = static_cast<wl_proxy*>(m_connection.bind("fake-input-pointer", kFakeInput, 4));
        if (!m_input)
            return false;
        request(kAuthenticate, "tarvik-tests", "the tests' pointer");
        return sync();
    }
    bool move(double x, double y) {
        m_x = x;
        m_y = y;
        request(kMotionAbsolute, wl_fixed_from_double(x), wl_fixed_from_double(y));
        return m_connection.flush();
    }
    bool glide(double x, double y, int ms) {
        return pointer_commands::glide(m_x, m_y, x, y, ms,
                                       [this](double px, double py) { return move(px, py); });
    }
    bool button(bool pressed) {
        request(kButton, pointer_commands::kLeftButton,
                pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        return m_connection.flush();
    }
    bool sync() { return m_connection.sync(); }

private:
    template <typename... Arguments> void request(std::uint32_t opcode, Arguments... arguments) {
        wl_proxy_marshal_flags(m_input, opcode, nullptr, wl_proxy_get_version(m_input), 0,
                               arguments...);
    }

    double m_x;
    double m_y;
    WaylandConnection m_connection;
    wl_proxy* m_input = nullptr; // the connection's global, which it destroys
};

} // namespace

int main(int argc, char** argv) {
    long width = 0;
    long height = 0;
    if (!outputSize(argc, argv, width, height))
        return 2;
    FakeInputPointer pointer(static_cast<double>(width), static_cast<double>(height));
    if (!pointer.connect())
        return 1;
    return pointer_commands::serve(pointer);
}
