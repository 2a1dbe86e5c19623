#include "WindowKnowledge.h"

#include <QByteArray>
#include <QGuiApplication>

namespace ws {

bool WindowKnowledge::globalPositions(const char* platformName) {
    // "wayland", "wayland-egl" and the like: every variant of the Wayland client.
    return !QByteArray(platformName).startsWith("wayland");
}

bool WindowKnowledge::globalPositions() {
    return globalPositions(QGuiApplication::platformName().toUtf8().constData());
}

} // namespace ws
