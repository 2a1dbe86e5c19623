#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;
struct wl_display;
struct wl_event_queue;
struct wl_proxy;

namespace ws {

class WaylandClient;

// Asks the compositor to leave a window's frame to the toolkit, for a native
// Wayland client where the compositor offers to draw frames itself (sway,
// KDE's). A frame the compositor draws is none of the window's surface: the
// pointer on its title bar or border has left the window as far as the
// program can hear, just as if it had gone anywhere on the desk. Drawn by the
// toolkit, the frame is part of the window's surface, so that resting on it,
// or going from the page onto the title bar to drag it, is being on the
// window (SurfacePointer hears it), as under a compositor that draws no
// frames (GNOME's). The toolkit gives up its own request for the
// compositor's frame when the window is made frameless; this one asks for
// the client's, and the toolkit, its window framed again, draws it. Asked
// each time the window shows (the toolkit makes its toplevel anew), dropped
// before the toolkit lets go of the toplevel. Elsewhere (X11, offscreen, a
// compositor that draws no frames) it does nothing.
class ToolkitFrame : public QObject {
    Q_OBJECT
public:
    explicit ToolkitFrame(QWidget* window);
    ~ToolkitFrame() override;
    ToolkitFrame(const ToolkitFrame&) = delete;
    ToolkitFrame& operator=(const ToolkitFrame&) = delete;

    // Whether the compositor offers frames of its own to be declined.
    bool offered() const { return m_manager != nullptr; }
    // Whether the window, shown now, has asked for the toolkit's frame.
    bool asked() const { return m_decoration != nullptr; }

    // The outer width the toolkit's title bar needs to show a title `advance`
    // pixels wide whole: it centres the title on the window, between the
    // window's icon on the left and minimise, maximise and close on the
    // right, which it draws on every window, tool windows included.
    static int titleBarWidth(int advance) { return advance + 2 * kButtonsReach; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // From the outer right edge to the left of the title bar's minimise
    // button, and a gap: three 18-pixel buttons 5 apart, 8 from the edge.
    static constexpr int kButtonsReach = 3 * 18 + 2 * 5 + 8 + 5;

    struct Registry;
    // Widens the window where its title would be cut.
    void fitTitle(const QWindow& window);
    void ask();
    void drop();
    void watch(QWindow* window);

    QWidget* m_window;
    const WaylandClient* m_client = nullptr;
    QPointer<QWindow> m_watched;
    wl_display* m_display = nullptr;
    wl_event_queue* m_queue = nullptr;
    // The compositor's decoration manager, and the decoration object of the
    // window's toplevel while it is shown.
    wl_proxy* m_manager = nullptr;
    wl_proxy* m_decoration = nullptr;
};

} // namespace ws
