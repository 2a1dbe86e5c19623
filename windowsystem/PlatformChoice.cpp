#include "PlatformChoice.h"

#include "DisplayCheck.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace ws {

namespace {

// The value of a -platform argument; null without one.
const char* platformArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return i + 1 < argc ? argv[i + 1] : "";
    return nullptr;
}

} // namespace

bool PlatformChoice::preferX11(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || platformArgument(argc, argv))
        return false;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // Wayland stays the fallback should the X server not answer.
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    return true;
}

bool PlatformChoice::choose(int argc, char** argv) {
    const bool x11 = preferX11(argc, argv);
    const QString problem = DisplayCheck::problem(requested(argc, argv));
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", programName(argc, argv),
                     problem.toLocal8Bit().constData());
        return false;
    }
    if (x11)
        std::fprintf(stderr,
                     "%s: running on X11 (XWayland), where popups can open at their places; "
                     "set QT_QPA_PLATFORM=wayland to run on Wayland\n",
                     programName(argc, argv));
    return true;
}

const char* PlatformChoice::programName(int argc, char** argv) {
    if (argc < 1 || !argv[0])
        return "program";
    const char* slash = std::strrchr(argv[0], '/');
    return slash ? slash + 1 : argv[0];
}

QByteArrayList PlatformChoice::requested(int argc, char** argv) {
    QByteArray names = platformArgument(argc, argv);
    if (names.isNull())
        names = qgetenv("QT_QPA_PLATFORM");
    if (names.isEmpty()) {
        // The toolkit's own choice: X11, or Wayland where the session says
        // so, except on GNOME, where it keeps to X11.
        names = "xcb";
        const QByteArray desktop =
            (qgetenv("XDG_CURRENT_DESKTOP") + ':' + qgetenv("XDG_SESSION_DESKTOP")).toLower();
        if (qgetenv("XDG_SESSION_TYPE") == "wayland" && !desktop.contains("gnome"))
            names = "wayland";
    }
    QByteArrayList platforms;
    for (const QByteArray& name : names.split(';')) {
        // "wayland:option=value": the name is what comes before the options.
        const qsizetype options = name.indexOf(':');
        const QByteArray platform = (options < 0 ? name : name.left(options)).trimmed();
        if (!platform.isEmpty())
            platforms.append(platform);
    }
    return platforms;
}

} // namespace ws
