#include "DisplayCheck.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>

namespace ws {

namespace {

// Why the X server named by DISPLAY cannot be used; empty when it can.
QString x11Problem() {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("no X display is set (DISPLAY)");
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool refused = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    return refused ? QStringLiteral("the X display \"%1\" refused the connection")
                         .arg(QString::fromLocal8Bit(display))
                   : QString();
}

bool waylandPluginInstalled() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
}

// Why the Wayland compositor named by WAYLAND_DISPLAY cannot be used; empty when it can.
QString waylandProblem() {
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0"; // where the Wayland client library looks without one
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return QStringLiteral("no Wayland display \"%1\" without XDG_RUNTIME_DIR")
                .arg(QString::fromLocal8Bit(name));
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool connected = false;
    if (socketFd >= 0 && size_t(path.size()) < sizeof(address.sun_path)) {
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        connected =
            ::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    if (socketFd >= 0)
        ::close(socketFd);
    if (!connected)
        return QStringLiteral("the Wayland display \"%1\" refused the connection")
            .arg(QString::fromLocal8Bit(path));
    if (!waylandPluginInstalled())
        return QStringLiteral("the Wayland display \"%1\" needs the toolkit's Wayland platform "
                              "plugin, which is not installed (package qt6-wayland)")
            .arg(QString::fromLocal8Bit(name));
    return {};
}

} // namespace

QString DisplayCheck::problem(const QByteArrayList& platforms) {
    QStringList problems;
    for (const QByteArray& platform : platforms) {
        QString problem;
        if (platform == "xcb")
            problem = x11Problem();
        else if (platform.startsWith("wayland"))
            problem = waylandProblem();
        else
            return {}; // offscreen, a remote display and the like: the toolkit knows
        if (problem.isEmpty())
            return {};
        if (!problems.contains(problem))
            problems.append(problem);
    }
    if (problems.isEmpty())
        return {};
    return QStringLiteral("cannot open a window: ") + problems.join(QStringLiteral("; "));
}

} // namespace ws
