#pragma once

class QPlatformNativeInterface;

namespace ws {

// The toolkit's native interface where the application runs as a native
// Wayland client, for the compositor's objects the toolkit keeps; null
// elsewhere, and before the application exists.
QPlatformNativeInterface* waylandNative();

} // namespace ws
