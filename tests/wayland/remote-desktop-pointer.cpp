// Moves and clicks the pointer of GNOME's compositor (mutter) through its
// remote-desktop interface on the session bus: a headless mutter has no
// pointer device. Motions to a point need a screen cast of the monitor they
// land on, so the session casts the primary monitor; that cast's PipeWire
// node is also where the cases take their screenshots.
//
// Usage: tarvik-remote-pointer WIDTH HEIGHT NODE_FILE
// WIDTH × HEIGHT is the monitor; the pointer starts in its middle. Once the
// session runs, the cast's node id is written to NODE_FILE; then the
// commands on standard input are pointer-commands.h's, each "ok" once mutter
// has answered every call it made.
#include "pointer-commands.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const QString kRemoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString kScreenCast = QStringLiteral("org.gnome.Mutter.ScreenCast");

// Hears the cast's PipeWire node, which mutter announces once the session starts.
class StreamWatch : public QObject {
    Q_OBJECT
public:
    std::optional<quint32> node;
signals:
    void heard();
public slots:
    void added(quint32 id) {
        node = id;
        emit heard();
    }
};

class RemotePointer {
public:
    RemotePointer(double width, double height) : m_x(width / 2), m_y(height / 2) {}
    RemotePointer(const RemotePointer&) = delete;
    RemotePointer& operator=(const RemotePointer&) = delete;

    ~RemotePointer() {
        if (!m_session.isEmpty())
            call(kRemoteDesktop, m_session, kRemoteDesktop + ".Session", "Stop", {});
    }

    // Starts a remote-desktop session with its screen cast; prints why not
    // and returns false.
    bool connect(const QString& nodeFile) {
        if (!m_bus.isConnected())
            return failed("no session bus: " + m_bus.lastError().message());
        const auto session = call(kRemoteDesktop, "/org/gnome/Mutter/RemoteDesktop", kRemoteDesktop,
                                  "CreateSession", {});
        if (!session)
            return false;
        m_session = session->value<QDBusObjectPath>().path();
        const auto id = call(kRemoteDesktop, m_session, "org.freedesktop.DBus.Properties", "Get",
                             {kRemoteDesktop + ".Session", QStringLiteral("SessionId")});
        if (!id)
            return false;
        const QVariantMap castOptions{
            {QStringLiteral("remote-desktop-session-id"), id->value<QDBusVariant>().variant()}};
        const auto cast = call(kScreenCast, "/org/gnome/Mutter/ScreenCast", kScreenCast,
                               "CreateSession", {castOptions});
        if (!cast)
            return false;
        // An empty connector is the primary monitor.
        const auto stream =
            call(kScreenCast, cast->value<QDBusObjectPath>().path(), kScreenCast + ".Session",
                 "RecordMonitor", {QString(), QVariantMap{}});
        if (!stream)
            return false;
        m_stream = stream->value<QDBusObjectPath>().path();

        StreamWatch watch;
        m_bus.connect(kScreenCast, m_stream, kScreenCast + ".Stream", "PipeWireStreamAdded", &watch,
                      SLOT(added(quint32)));
        if (!call(kRemoteDesktop, m_session, kRemoteDesktop + ".Session", "Start", {}))
            return false;
        QEventLoop loop;
        QObject::connect(&watch, &StreamWatch::heard, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!watch.node)
            loop.exec();
        if (!watch.node)
            return failed("mutter announced no PipeWire stream within 10 s");
        QFile file(nodeFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            file.write(QByteArray::number(*watch.node) + '\n') < 0)
            return failed("cannot write " + nodeFile + ": " + file.errorString());
        return move(m_x, m_y);
    }

    bool move(double x, double y) {
        m_x = x;
        m_y = y;
        return call(kRemoteDesktop, m_session, kRemoteDesktop + ".Session",
                    "NotifyPointerMotionAbsolute", {m_stream, x, y})
            .has_value();
    }
    bool glide(double x, double y, int ms) {
        return pointer_commands::glide(m_x, m_y, x, y, ms,
                                       [this](double px, double py) { return move(px, py); });
    }
    bool button(bool pressed) {
        return call(kRemoteDesktop, m_session, kRemoteDesktop + ".Session", "NotifyPointerButton",
                    {static_cast<int>(pointer_commands::kLeftButton), pressed})
            .has_value();
    }
    // Every call waited for mutter's answer.
    bool sync() { return true; }

private:
    static bool failed(const QString& why) {
        std::fprintf(stderr, "remote-pointer: %s\n", qPrintable(why));
        return false;
    }

    // The call's first answer (an empty QVariant for none); nothing, and why
    // printed, when mutter answered with an error.
    std::optional<QVariant> call(const QString& service, const QString& path,
                                 const QString& interface, const QString& method,
                                 const QVariantList& arguments) {
        auto message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = m_bus.call(message);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            failed(method + ": " + reply.errorMessage());
            return std::nullopt;
        }
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first();
    }

    QDBusConnection m_bus = QDBusConnection::sessionBus();
    QString m_session;
    QString m_stream;
    double m_x;
    double m_y;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    long width = 0;
    long height = 0;
    if (argc != 4 || (width = std::strtol(argv[1], nullptr, 10)) <= 0 ||
        (height = std::strtol(argv[2], nullptr, 10)) <= 0) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT NODE_FILE (commands on standard input)\n",
                     argv[0]);
        return 2;
    }
    RemotePointer pointer(static_cast<double>(width), static_cast<double>(height));
    if (!pointer.connect(QString::fromLocal8Bit(argv[3])))
        return 1;
    return pointer_commands::serve(pointer);
}

#include "remote-desktop-pointer.moc"
