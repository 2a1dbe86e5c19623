#pragma once

#include <QMargins>
#include <QPoint>

#include <xcb/xcb.h>

#include <optional>
#include <vector>

// A window manager that a test drives step by step, on an X connection of its
// own: it takes the root's requests over (substructure redirect) and does
// nothing with a request to map or move a window until the test calls
// serve(), so a window can stand asked-to-be-mapped as long as the test
// likes. It draws no frame; it only tells one (_NET_FRAME_EXTENTS) when the
// test says so, and moves windows as a person dragging them would. All
// figures are the X server's pixels.
class LazyWindowManager {
public:
    LazyWindowManager();
    ~LazyWindowManager();
    LazyWindowManager(const LazyWindowManager&) = delete;
    LazyWindowManager& operator=(const LazyWindowManager&) = delete;

    // Whether it holds the root: no other manager runs on the display.
    bool running() const { return m_running; }
    // Reads the requests that have come, without granting any.
    void collect();
    // Grants every request that has come: moves and resizes in order, then
    // maps (the window is then managed: WM_STATE normal).
    void serve();
    // Whether `window` has asked to be mapped and waits for it.
    bool mapAsked(xcb_window_t window);

    void tellFrame(xcb_window_t window, const QMargins& frame);
    void moveBy(xcb_window_t window, QPoint offset);
    // Where the window's top-left corner stands on the root.
    std::optional<QPoint> position(xcb_window_t window);

private:
    xcb_atom_t atom(const char* name);
    void sync();

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    bool m_running = false;
    std::vector<xcb_configure_request_event_t> m_configures;
    std::vector<xcb_window_t> m_maps;
};
