#pragma once

#include <QMargins>
#include <QPoint>

class QWindow;

namespace ws {

// The X server counts device pixels; the toolkit's geometry counts its own,
// at a ratio of each monitor's. Every conversion of the server's figures
// goes through here, so that a window on a second monitor at another ratio
// is where the toolkit thinks it is.
class DevicePixels {
public:
    // A place on the root: each monitor keeps its top-left corner, and
    // inside it device pixels are divided by its ratio. Outside every
    // monitor the place is taken as it is.
    static QPoint toLogical(QPoint device);
    // Lengths around `window` (its frame), at the ratio of its monitor.
    static QMargins toLogical(const QMargins& device, const QWindow* window);
};

} // namespace ws
