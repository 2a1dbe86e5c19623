#include "SurfacePointer.h"

#include "WaylandClient.h"
#include "WaylandNative.h"

#include <QGuiApplication>
#include <QPointer>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <utility>

namespace ws {

struct SurfacePointer::Listener {
    static void enter(void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t,
                      wl_fixed_t) {
        static_cast<SurfacePointer*>(data)->heard(surface, true);
    }
    static void leave(void* data, wl_pointer*, uint32_t, wl_surface* surface) {
        static_cast<SurfacePointer*>(data)->heard(surface, false);
    }
    // The toolkit's own pointer handles motions, buttons and wheels; only
    // whether a button is held when the pointer leaves matters here.
    static void motion(void* data, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {
        static_cast<SurfacePointer*>(data)->motion();
    }
    static void button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
        static_cast<SurfacePointer*>(data)->button(state == WL_POINTER_BUTTON_STATE_PRESSED);
    }
    static void axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
    static void frame(void*, wl_pointer*) {}
    static void axisSource(void*, wl_pointer*, uint32_t) {}
    static void axisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
    static void axisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
    static void axisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
    static constexpr wl_pointer_listener kEvents{enter,        leave,       motion,     button,
                                                 axis,         frame,       axisSource, axisStop,
                                                 axisDiscrete, axisValue120};
};

SurfacePointer::SurfacePointer(QObject* parent) : QObject(parent) {
    QPlatformNativeInterface* native = waylandNative();
    auto* seat =
        native ? static_cast<wl_proxy*>(native->nativeResourceForIntegration("wl_seat")) : nullptr;
    // Asking a seat that never had a pointer for one is a protocol error that
    // ends the connection: only beside the toolkit's own.
    if (!seat || !native->nativeResourceForIntegration("wl_pointer"))
        return;
    m_client = WaylandClient::loaded();
    if (!m_client)
        return;
    // On the seat's queue, which the toolkit dispatches on this thread.
    m_pointer = m_client->marshalFlags(seat, WL_SEAT_GET_POINTER, m_client->pointerInterface(),
                                       m_client->version(seat), 0, nullptr);
    if (m_pointer)
        m_client->addListener(m_pointer, &Listener::kEvents, this);
}

SurfacePointer::~SurfacePointer() {
    // At the application's end the toolkit may have closed the connection
    // already; the process's end then takes the pointer with it.
    if (!m_pointer || !waylandNative() || QCoreApplication::closingDown())
        return;
    const uint32_t version = m_client->version(m_pointer);
    if (version >= WL_POINTER_RELEASE_SINCE_VERSION)
        m_client->marshalFlags(m_pointer, WL_POINTER_RELEASE, nullptr, version,
                               WL_MARSHAL_FLAG_DESTROY);
    else
        m_client->destroy(m_pointer);
}

QWindow* SurfacePointer::windowOf(const wl_surface* surface) {
    QPlatformNativeInterface* native = waylandNative();
    if (!native || !surface)
        return nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->handle() && native->nativeResourceForWindow("surface", window) == surface)
            return window;
    }
    return nullptr;
}

void SurfacePointer::button(bool pressed) {
    m_buttonsHeld = pressed ? m_buttonsHeld + 1 : std::max(0, m_buttonsHeld - 1);
}

void SurfacePointer::motion() {
    if (m_over)
        tell(m_over, [this](QWindow* window) { emit moved(window); });
}

void SurfacePointer::heard(const wl_surface* surface, bool entering) {
    // Released away from the program's surfaces, a button is heard of no
    // more: an entering starts with none held.
    const bool held = !entering && m_buttonsHeld > 0;
    if (entering)
        m_buttonsHeld = 0;
    m_over = entering ? surface : nullptr;
    if (entering)
        tell(surface, [this](QWindow* window) { emit entered(window); });
    else
        tell(surface, [this, held](QWindow* window) { emit left(window, held); });
}

template <typename Tell> void SurfacePointer::tell(const wl_surface* surface, Tell&& what) {
    // A leave may name a surface already destroyed: the window is looked up
    // now, while the toolkit still has it, and told once the event is read.
    const QPointer<QWindow> window = windowOf(surface);
    if (!window)
        return;
    QMetaObject::invokeMethod(
        this,
        [window, what = std::forward<Tell>(what)] {
            if (window)
                what(window.data());
        },
        Qt::QueuedConnection);
}

} // namespace ws
