#pragma once

#include <QObject>
#include <QWindow>

struct wl_proxy;
struct wl_surface;

namespace ws {

class WaylandClient;

// Which of the program's windows the pointer is on, frame included, for a
// native Wayland client. Where the compositor draws no frames (GNOME), the
// toolkit draws each window's title bar and border into the window's own
// surface and tells the window of the pointer only inside its client area:
// a pointer resting on a popup's title bar counts as nowhere. A pointer of
// our own on the toolkit's seat hears the compositor's enter and leave of
// the whole surface. Elsewhere (X11, offscreen, a toolkit that offers no
// seat) it stays inactive and says nothing.
class SurfacePointer : public QObject {
    Q_OBJECT
public:
    explicit SurfacePointer(QObject* parent = nullptr);
    ~SurfacePointer() override;
    SurfacePointer(const SurfacePointer&) = delete;
    SurfacePointer& operator=(const SurfacePointer&) = delete;

    // Whether it hears the compositor.
    bool active() const { return m_pointer != nullptr; }

signals:
    // Told after the compositor's event, from the event loop: a window
    // closed on one of these does not go while the toolkit reads events.
    void entered(QWindow* window);
    // `buttonHeld`: a button pressed over the program's windows was still
    // held when the pointer left; the compositor takes the pointer for a
    // window's move or resize that way, and gives it back when it ends.
    void left(QWindow* window, bool buttonHeld);
    // The pointer moved within the window it entered.
    void moved(QWindow* window);

private:
    // The compositor's events, answered in SurfacePointer.cpp.
    struct Listener;
    // The program's top-level window whose surface this is, if any.
    static QWindow* windowOf(const wl_surface* surface);
    void heard(const wl_surface* surface, bool entering);
    void button(bool pressed);
    void motion();
    // Tells `window` by the signal of `what`, from the event loop.
    template <typename Tell> void tell(const wl_surface* surface, Tell&& what);

    const WaylandClient* m_client = nullptr;
    wl_proxy* m_pointer = nullptr;
    // Buttons pressed over the program's surfaces and not released since.
    int m_buttonsHeld = 0;
    // The surface the pointer is on, entered and not left.
    const wl_surface* m_over = nullptr;
};

} // namespace ws
