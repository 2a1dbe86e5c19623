#pragma once

#include <QString>

namespace tk {

// Tells the desktop which .desktop file the program's windows belong to (docks
// group them under it) and gives every window the program's own icon, compiled
// in as :/icons/NxN/apps/<applicationId>.png. Call once after the application
// object exists.
void setDesktopIdentity(const QString& applicationId);

} // namespace tk
