/*
 * Settles the platform through this process's environment, which Qt reads when the application
 * object is made. A choice by variable or argument wins, and X11 is preferred only when the
 * environment names both displays.
 */
#include "PlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace tk {

namespace {

bool platformArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

const char* programName(int argc, char** argv) {
    if (argc < 1 || !argv[0])
        return "program";
    const char* slash = std::strrchr(argv[0], '/');
    // For "/usr/bin/tool" this gives "tool"; a name without a slash is used whole.
    return slash ? slash + 1 : argv[0];
}

} // namespace

bool PlatformChoice::preferX11(int argc, char** argv) {
    // A variable that is set but empty counts as no choice.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || platformArgument(argc, argv))
        return false;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // Wayland stays the fallback should the X server not answer.
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    std::fprintf(stderr,
                 "%s: running on X11 (XWayland), where popups can open at their places; "
                 "set QT_QPA_PLATFORM=wayland to run on Wayland\n",
                 programName(argc, argv));
    return true;
}

} // namespace tk
