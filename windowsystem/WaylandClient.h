#pragma once

#include <cstdint>

struct wl_display;
struct wl_event_queue;
struct wl_interface;
struct wl_proxy;

namespace ws {

// The calls into the Wayland client library that the window system makes,
// found in the copy the toolkit's Wayland platform has loaded. The programs
// do not link the library (on X11 and offscreen it would only cost start-up
// time), and nothing here loads it: it is only looked up.
class WaylandClient {
public:
    // The library's entry points, looked up on the first call; null where
    // the process has not loaded the library or it lacks one of them. Ask
    // only where the toolkit runs as a native Wayland client: before that,
    // "not loaded" would be the answer for the life of the process.
    static const WaylandClient* loaded();

    WaylandClient(const WaylandClient&) = delete;
    WaylandClient& operator=(const WaylandClient&) = delete;

    // The core interfaces whose objects the window system makes itself.
    const wl_interface* pointerInterface() const { return m_pointerInterface; }
    const wl_interface* registryInterface() const { return m_registryInterface; }

    // A request on `proxy`, its arguments as the library's own marshalling
    // takes them (a null pointer for a new object's id).
    template <typename... Args>
    wl_proxy* marshalFlags(wl_proxy* proxy, uint32_t opcode, const wl_interface* interface,
                           uint32_t version, uint32_t flags, Args... args) const {
        return m_marshalFlags(proxy, opcode, interface, version, flags, args...);
    }
    // `listener`: the protocol's listener struct of the proxy's interface.
    int addListener(wl_proxy* proxy, const void* listener, void* data) const;
    uint32_t version(wl_proxy* proxy) const { return m_getVersion(proxy); }
    void destroy(wl_proxy* proxy) const { m_destroy(proxy); }
    void* createWrapper(void* proxy) const { return m_createWrapper(proxy); }
    void destroyWrapper(void* wrapper) const { m_wrapperDestroy(wrapper); }
    void setQueue(wl_proxy* proxy, wl_event_queue* queue) const { m_setQueue(proxy, queue); }
    wl_event_queue* createQueue(wl_display* display) const { return m_createQueue(display); }
    void destroyQueue(wl_event_queue* queue) const { m_queueDestroy(queue); }
    int roundtripQueue(wl_display* display, wl_event_queue* queue) const {
        return m_roundtripQueue(display, queue);
    }
    int dispatchQueuePending(wl_display* display, wl_event_queue* queue) const {
        return m_dispatchQueuePending(display, queue);
    }

private:
    WaylandClient();
    bool complete() const;

    wl_proxy* (*m_marshalFlags)(wl_proxy*, uint32_t, const wl_interface*, uint32_t, uint32_t,
                                ...) = nullptr;
    int (*m_addListener)(wl_proxy*, void (**)(void), void*) = nullptr;
    uint32_t (*m_getVersion)(wl_proxy*) = nullptr;
    void (*m_destroy)(wl_proxy*) = nullptr;
    void* (*m_createWrapper)(void*) = nullptr;
    void (*m_wrapperDestroy)(void*) = nullptr;
    void (*m_setQueue)(wl_proxy*, wl_event_queue*) = nullptr;
    wl_event_queue* (*m_createQueue)(wl_display*) = nullptr;
    void (*m_queueDestroy)(wl_event_queue*) = nullptr;
    int (*m_roundtripQueue)(wl_display*, wl_event_queue*) = nullptr;
    int (*m_dispatchQueuePending)(wl_display*, wl_event_queue*) = nullptr;
    const wl_interface* m_pointerInterface = nullptr;
    const wl_interface* m_registryInterface = nullptr;
};

} // namespace ws
