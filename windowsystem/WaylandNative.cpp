/*
 * Tests qGuiApp first, then the platform's name through WindowKnowledge, before asking the toolkit
 * for its native interface.
 */
#include "WaylandNative.h"

#include "WindowKnowledge.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

namespace ws {

QPlatformNativeInterface* waylandNative() {
    if (!qGuiApp || WindowKnowledge::globalPositions())
        return nullptr;
    return QGuiApplication::platformNativeInterface();
}

} // namespace ws
