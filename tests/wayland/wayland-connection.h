// What the test pointer clients that speak Wayland share: the connection to
// $WAYLAND_DISPLAY and the one global of the compositor's that each binds.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The output's size from a client's arguments (WIDTH HEIGHT); prints the
// usage and returns false where they are not two positive numbers.
inline bool outputSize(int argc, char** argv, long& width, long& height) {
    if (argc == 3 && (width = std::strtol(argv[1], nullptr, 10)) > 0 &&
        (height = std::strtol(argv[2], nullptr, 10)) > 0)
        return true;
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT (commands on standard input)\n", argv[0]);
    return false;
}

class WaylandConnection {
public:
    WaylandConnection() = default;
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;
    // Whatever was made from the global goes first (the owner's destructor).
    ~WaylandConnection() {
        if (m_global)
            wl_proxy_destroy(static_cast<wl_proxy*>(m_global));
        if (m_registry)
            wl_registry_destroy(m_registry);
        if (m_display)
            wl_display_disconnect(m_display);
    }

    // Connects and binds the global `interface`, at most at `version`;
    // prints why not (as `who`) and returns null.
    void* bind(const char* who, const wl_interface& interface, std::uint32_t version) {
        m_display = wl_display_connect(nullptr);
        if (!m_display) {
            const char* name = std::getenv("WAYLAND_DISPLAY");
            std::fprintf(stderr, "%s: no Wayland display (WAYLAND_DISPLAY=%s)\n", who,
                         name ? name : "");
            return nullptr;
        }
        m_interface = &interface;
        m_version = version;
        m_registry = wl_display_get_registry(m_display);
        wl_registry_add_listener(m_registry, &kRegistryListener, this);
        wl_display_roundtrip(m_display);
        if (!m_global)
            std::fprintf(stderr, "%s: the compositor does not offer %s\n", who, interface.name);
        return m_global;
    }
    // Whether the requests went out; and whether the compositor has handled
    // every one sent so far.
    bool flush() { return wl_display_flush(m_display) >= 0; }
    bool sync() { return wl_display_roundtrip(m_display) >= 0; }

private:
    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto* self = static_cast<WaylandConnection*>(data);
        if (!self->m_global && std::strcmp(interface, self->m_interface->name) == 0)
            self->m_global =
                wl_registry_bind(registry, name, self->m_interface,
                                 version < self->m_version ? version : self->m_version);
    }
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}
    static constexpr wl_registry_listener kRegistryListener{global, globalRemove};

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    const wl_interface* m_interface = nullptr;
    std::uint32_t m_version = 1;
    void* m_global = nullptr;
};
