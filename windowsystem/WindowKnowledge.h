#pragma once

namespace ws {

// What the platform tells a client about where things stand on the screen.
// On X11 (and the offscreen platform) a client reads the pointer's global
// position and places its own windows. A native Wayland client learns only
// which of its surfaces the pointer entered and where within it; the
// compositor places top-level windows where it likes and does not say where.
class WindowKnowledge {
public:
    // Whether global pointer positions and the places asked for windows mean
    // anything on the platform the application runs on.
    static bool globalPositions();
    // The same for a platform by name (QGuiApplication::platformName()).
    static bool globalPositions(const char* platformName);
};

} // namespace ws
