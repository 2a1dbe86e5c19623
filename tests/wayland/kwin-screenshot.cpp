// A screenshot of KDE's compositor, through its ScreenShot2 interface on the
// session bus (KWIN_SCREENSHOT_NO_PERMISSION_CHECKS in the tests): the area
// X Y WIDTH HEIGHT, written to FILE as raw RGB bytes, row by row.
//
// Usage: tarvik-kwin-screenshot X Y WIDTH HEIGHT FILE
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 6) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT FILE\n", argv[0]);
        return 2;
    }
    int pipe[2];
    if (::pipe(pipe) != 0)
        return 1;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
        QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureArea"));
    call << arguments[1].toInt() << arguments[2].toInt() << arguments[3].toUInt()
         << arguments[4].toUInt() << QVariantMap{{QStringLiteral("native-resolution"), true}}
         << QVariant::fromValue(QDBusUnixFileDescriptor(pipe[1]));
    ::close(pipe[1]);
    // kwin writes the image while the call goes on, more than a pipe holds:
    // read it beside the call.
    QByteArray data;
    std::thread reader([&data, fd = pipe[0]] {
        char buffer[65536];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            data.append(buffer, n);
        ::close(fd);
    });
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, 3000);
    pending.waitForFinished();
    const QDBusMessage reply = pending.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // kwin may keep its end of the pipe open: no reader to wait for.
        std::fprintf(stderr, "kwin-screenshot: %s\n", qPrintable(reply.errorMessage()));
        std::_Exit(1);
    }
    reader.join();
    const QVariantMap image = qdbus_cast<QVariantMap>(reply.arguments().first());
    const int width = image.value(QStringLiteral("width")).toInt();
    const int height = image.value(QStringLiteral("height")).toInt();
    const int stride = image.value(QStringLiteral("stride")).toInt();
    const auto format = static_cast<QImage::Format>(image.value(QStringLiteral("format")).toInt());
    if (width <= 0 || height <= 0 || data.size() < qsizetype(stride) * height) {
        std::fprintf(stderr, "kwin-screenshot: %lld bytes for %d × %d\n",
                     static_cast<long long>(data.size()), width, height);
        return 1;
    }
    const QImage shot =
        QImage(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format)
            .convertToFormat(QImage::Format_RGB888);
    QFile out(arguments[5]);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    for (int y = 0; y < shot.height(); ++y)
        out.write(reinterpret_cast<const char*>(shot.constScanLine(y)), shot.width() * 3);
    return 0;
}
