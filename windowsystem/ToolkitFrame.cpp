#include "ToolkitFrame.h"

#include "WaylandClient.h"
#include "WaylandNative.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace ws {

namespace {

// The few requests of the decoration negotiation (xdg-decoration, version 1)
// this class makes, written out here: the toplevel is the toolkit's, and its
// interface stays inside the toolkit.
const wl_interface* kNoTypes[] = {nullptr, nullptr};
extern const wl_interface kToplevelDecoration;
const wl_interface* kGetDecorationTypes[] = {&kToplevelDecoration, nullptr};
const wl_message kManagerRequests[] = {{"destroy", "", kNoTypes},
                                       {"get_toplevel_decoration", "no", kGetDecorationTypes}};
const wl_message kDecorationRequests[] = {
    {"destroy", "", kNoTypes}, {"set_mode", "u", kNoTypes}, {"unset_mode", "", kNoTypes}};
const wl_message kDecorationEvents[] = {{"configure", "u", kNoTypes}};
const wl_interface kDecorationManager = {
    "zxdg_decoration_manager_v1", 1, 2, kManagerRequests, 0, nullptr};
const wl_interface kToplevelDecoration = {"zxdg_toplevel_decoration_v1", 1, 3,
                                          kDecorationRequests,           1, kDecorationEvents};
enum : uint32_t { kDestroy = 0, kGetToplevelDecoration = 1, kSetMode = 1 };
constexpr uint32_t kClientSide = 1;

wl_proxy* destroyRequest(const WaylandClient& client, wl_proxy* proxy) {
    client.marshalFlags(proxy, kDestroy, nullptr, client.version(proxy), WL_MARSHAL_FLAG_DESTROY);
    return nullptr;
}

} // namespace

// The compositor's globals, read once on a queue of our own: the toolkit's
// queue stays the toolkit's.
struct ToolkitFrame::Registry {
    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t) {
        auto* frame = static_cast<ToolkitFrame*>(data);
        if (!frame->m_manager && std::strcmp(interface, kDecorationManager.name) == 0)
            frame->m_manager = frame->m_client->marshalFlags(
                reinterpret_cast<wl_proxy*>(registry), WL_REGISTRY_BIND, &kDecorationManager, 1, 0,
                name, kDecorationManager.name, 1u, nullptr);
    }
    static void globalRemove(void*, wl_registry*, uint32_t) {}
    static constexpr wl_registry_listener kEvents{global, globalRemove};
};

ToolkitFrame::ToolkitFrame(QWidget* window) : QObject(window), m_window(window) {
    QPlatformNativeInterface* native = waylandNative();
    auto* display =
        native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
               : nullptr;
    if (!display)
        return;
    m_client = WaylandClient::loaded();
    if (!m_client)
        return;
    m_display = display;
    m_queue = m_client->createQueue(display);
    auto* wrapped = static_cast<wl_proxy*>(m_client->createWrapper(display));
    m_client->setQueue(wrapped, m_queue);
    wl_proxy* registry =
        m_client->marshalFlags(wrapped, WL_DISPLAY_GET_REGISTRY, m_client->registryInterface(),
                               m_client->version(wrapped), 0, nullptr);
    m_client->addListener(registry, &Registry::kEvents, this);
    m_client->roundtripQueue(display, m_queue);
    m_client->destroy(registry);
    m_client->destroyWrapper(wrapped);
    if (m_manager)
        m_window->installEventFilter(this);
}

ToolkitFrame::~ToolkitFrame() {
    // At the application's end the toolkit may have closed the connection
    // already; the process's end then takes these with it.
    if (!waylandNative() || QCoreApplication::closingDown())
        return;
    drop();
    if (m_manager)
        m_manager = destroyRequest(*m_client, m_manager);
    if (m_queue)
        m_client->destroyQueue(m_queue);
}

void ToolkitFrame::watch(QWindow* window) {
    if (m_watched == window)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = window;
    if (!window)
        return;
    window->installEventFilter(this);
    // Told before the toolkit lets go of the toplevel, which must outlive
    // its decoration object.
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            drop();
    });
}

bool ToolkitFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        // Sent once the toolkit has made the window's toplevel, before any
        // of the compositor's answers to it is read.
        if (event->type() == QEvent::ShowToParent)
            ask();
    } else if (watched == m_watched && event->type() == QEvent::PlatformSurface &&
               static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                   QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        drop();
    }
    return QObject::eventFilter(watched, event);
}

void ToolkitFrame::ask() {
    QPlatformNativeInterface* native = waylandNative();
    QWindow* window = m_window->windowHandle();
    if (!native || !m_manager || m_decoration || !window || !window->handle())
        return;
    auto* toplevel =
        static_cast<wl_proxy*>(native->nativeResourceForWindow("xdg_toplevel", window));
    if (!toplevel)
        return;
    watch(window);
    // The compositor's answers (the mode it took) change nothing here: read
    // and dropped, so that they do not pile up on the queue.
    m_client->dispatchQueuePending(m_display, m_queue);
    const Qt::WindowFlags flags = window->flags();
    if (flags & Qt::FramelessWindowHint)
        return;
    // Frameless, the toolkit destroys its own decoration object (a toplevel
    // has one at most); framed again, it has none, and draws the frame.
    window->setFlags(flags | Qt::FramelessWindowHint);
    m_decoration = m_client->marshalFlags(m_manager, kGetToplevelDecoration, &kToplevelDecoration,
                                          1, 0, nullptr, toplevel);
    if (m_decoration)
        m_client->marshalFlags(m_decoration, kSetMode, nullptr, 1, 0, kClientSide);
    window->setFlags(flags);
    fitTitle(*window);
}

void ToolkitFrame::fitTitle(const QWindow& window) {
    // The toolkit measures the title in the application's font and draws it
    // 14 pixels high: whichever is wider.
    QFont drawn = QGuiApplication::font();
    drawn.setPixelSize(14);
    const QString title = window.title();
    const int advance = std::max(QFontMetrics(QGuiApplication::font()).horizontalAdvance(title),
                                 QFontMetrics(drawn).horizontalAdvance(title));
    const QMargins frame = window.frameMargins();
    const int client = titleBarWidth(advance) - frame.left() - frame.right();
    if (m_window->width() >= client)
        return;
    m_window->setMinimumWidth(client);
    m_window->resize(client, m_window->height());
}

void ToolkitFrame::drop() {
    if (!m_decoration)
        return;
    m_decoration = destroyRequest(*m_client, m_decoration);
}

} // namespace ws
