#include "WaylandClient.h"

#include <wayland-client.h>

#include <dlfcn.h>

#include <type_traits>

namespace ws {

namespace {

// The library's entry point `name` into `to`, checked against the header's
// declaration `Declared` (its type only: naming the function itself would
// link the library).
template <typename Declared, typename Pointer>
void find(void* library, Pointer& to, const char* name) {
    static_assert(std::is_same_v<Pointer, Declared>, "not the library's own signature");
    to = reinterpret_cast<Pointer>(dlsym(library, name));
}

} // namespace

const WaylandClient* WaylandClient::loaded() {
    // Once for the process, not per caller: the addresses are the process's
    // own and do not change while the library stays loaded, which the
    // toolkit's platform keeps it until the end.
    static const WaylandClient client;
    return client.complete() ? &client : nullptr;
}

WaylandClient::WaylandClient() {
    // RTLD_NOLOAD: only the copy the toolkit's platform has loaded, held
    // for the process's life; a process on another platform has none.
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return;
    find<decltype(&::wl_proxy_marshal_flags)>(library, m_marshalFlags, "wl_proxy_marshal_flags");
    find<decltype(&::wl_proxy_add_listener)>(library, m_addListener, "wl_proxy_add_listener");
    find<decltype(&::wl_proxy_get_version)>(library, m_getVersion, "wl_proxy_get_version");
    find<decltype(&::wl_proxy_destroy)>(library, m_destroy, "wl_proxy_destroy");
    find<decltype(&::wl_proxy_create_wrapper)>(library, m_createWrapper, "wl_proxy_create_wrapper");
    find<decltype(&::wl_proxy_wrapper_destroy)>(library, m_wrapperDestroy,
                                                "wl_proxy_wrapper_destroy");
    find<decltype(&::wl_proxy_set_queue)>(library, m_setQueue, "wl_proxy_set_queue");
    find<decltype(&::wl_display_create_queue)>(library, m_createQueue, "wl_display_create_queue");
    find<decltype(&::wl_event_queue_destroy)>(library, m_queueDestroy, "wl_event_queue_destroy");
    find<decltype(&::wl_display_roundtrip_queue)>(library, m_roundtripQueue,
                                                  "wl_display_roundtrip_queue");
    find<decltype(&::wl_display_dispatch_queue_pending)>(library, m_dispatchQueuePending,
                                                         "wl_display_dispatch_queue_pending");
    m_pointerInterface = static_cast<const wl_interface*>(dlsym(library, "wl_pointer_interface"));
    m_registryInterface = static_cast<const wl_interface*>(dlsym(library, "wl_registry_interface"));
}

int WaylandClient::addListener(wl_proxy* proxy, const void* listener, void* data) const {
    // The library takes the struct as the array of handlers it is.
    using Handlers = void (**)(void);
    return m_addListener(proxy, reinterpret_cast<Handlers>(const_cast<void*>(listener)), data);
}

bool WaylandClient::complete() const {
    return m_marshalFlags && m_addListener && m_getVersion && m_destroy && m_createWrapper &&
           m_wrapperDestroy && m_setQueue && m_createQueue && m_queueDestroy && m_roundtripQueue &&
           m_dispatchQueuePending && m_pointerInterface && m_registryInterface;
}

} // namespace ws
