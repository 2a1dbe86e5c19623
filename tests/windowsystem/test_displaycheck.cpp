/*
 * Checks, against a controlled environment, which window platforms the program asks for and what
 * it reports when none of them can open a window. The data-driven tests pair a _data function,
 * which fills a table, with a test function that Qt Test runs once per row. Each run sets the
 * display and session variables through a scoped object before calling the code under test, and
 * that object puts the old values back at the end of the run. The last test needs a display that
 * answers, so it opens a local socket in a temporary runtime directory.
 */
#include "DisplayCheck.h"
#include "PlatformChoice.h"

#include <QDir>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// Sets environment variables for the life of the object; "-" unsets one.
class Environment {
public:
    // Each variable is saved just before it is changed, so a name should appear once in the list:
    // a second entry would save the first one's value as the old one.
    Environment(std::initializer_list<std::pair<const char*, QByteArray>> values) {
        for (const auto& [name, value] : values) {
            // The set flag is kept apart from the value because qgetenv returns an empty array
            // both for an unset variable and for one set to nothing.
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            if (value == "-")
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    ~Environment() {
        for (const Saved& saved : m_saved) {
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

private:
    struct Saved {
        // Only the pointer is kept, so the name must outlive the object; the callers pass string
        // literals.
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> m_saved;
};

// A Wayland display's socket that accepts connections (and says nothing).
class ListeningSocket {
public:
    explicit ListeningSocket(const QByteArray& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // Nobody calls accept: once listen succeeds, the kernel completes connections into the
        // backlog by itself, which is enough for a client's connect to succeed. If the socket
        // could not be made, bind fails on the bad descriptor and listening() stays false.
        m_listening =
            ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
            ::listen(m_fd, 4) == 0;
    }
    ~ListeningSocket() { ::close(m_fd); }
    bool listening() const { return m_listening; }

private:
    int m_fd;
    bool m_listening = false;
};

// A missing platforms directory gives an empty list and so counts as not installed.
bool waylandPluginInstalled() {
    return !QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"))
                .entryList({QStringLiteral("libqwayland*.so")}, QDir::Files)
                .isEmpty();
}

} // namespace

class TestDisplayCheck : public QObject {
    Q_OBJECT
private slots:
    void requestedPlatforms_data();
    void requestedPlatforms();
    void nothingToOpenAWindowOn_data();
    void nothingToOpenAWindowOn();
    void aWaylandDisplayThatAnswers();
};

void TestDisplayCheck::requestedPlatforms_data() {
    QTest::addColumn<QByteArray>("variable"); // QT_QPA_PLATFORM; "-" unset
    QTest::addColumn<QByteArray>("session");  // XDG_SESSION_TYPE
    QTest::addColumn<QByteArray>("desktop");  // XDG_CURRENT_DESKTOP
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArrayList>("platforms");
    const QStringList none;
    QTest::newRow("X11 session") << QByteArray("-") << QByteArray("x11") << QByteArray("XFCE")
                                 << none << QByteArrayList{"xcb"};
    QTest::newRow("Wayland session") << QByteArray("-") << QByteArray("wayland")
                                     << QByteArray("sway") << none << QByteArrayList{"wayland"};
    // The desktop variable is a colon-separated list, so GNOME has to be recognised beside another
    // entry.
    QTest::newRow("Wayland session on GNOME stays on X11")
        << QByteArray("-") << QByteArray("wayland") << QByteArray("ubuntu:GNOME") << none
        << QByteArrayList{"xcb"};
    // The list splits at the semicolon and the options after a colon are dropped: "wayland:foo=1"
    // is expected as "wayland".
    QTest::newRow("a list with options")
        << QByteArray("xcb;wayland:foo=1") << QByteArray("-") << QByteArray("-") << none
        << QByteArrayList{"xcb", "wayland"};
    QTest::newRow("-platform wins over the variable")
        << QByteArray("xcb") << QByteArray("-") << QByteArray("-")
        << QStringList{"-platform", "offscreen"} << QByteArrayList{"offscreen"};
}

void TestDisplayCheck::requestedPlatforms() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, session);
    QFETCH(QByteArray, desktop);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArrayList, platforms);
    // XDG_SESSION_DESKTOP is unset in every row so that the session running the tests cannot
    // influence the result.
    const Environment environment{{"QT_QPA_PLATFORM", variable},
                                  {"XDG_SESSION_TYPE", session},
                                  {"XDG_CURRENT_DESKTOP", desktop},
                                  {"XDG_SESSION_DESKTOP", "-"}};
    QByteArrayList storage{"program"};
    for (const QString& argument : arguments)
        storage << argument.toLocal8Bit();
    // These are bare pointers into storage, which is filled first and must outlive the call. The
    // -platform row gives three entries: program, -platform, offscreen.
    QList<char*> argv;
    for (QByteArray& argument : storage)
        argv << argument.data();
    QCOMPARE(ws::PlatformChoice::requested(int(argv.size()), argv.data()), platforms);
}

void TestDisplayCheck::nothingToOpenAWindowOn_data() {
    QTest::addColumn<QByteArrayList>("platforms");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QString>("problem"); // empty: a window can be opened, or the toolkit judges
    QTest::newRow("no X display set") << QByteArrayList{"xcb"} << QByteArray("-") << QByteArray("-")
                                      << "cannot open a window: no X display is set (DISPLAY)";
    // Relies on no X server serving display 9977 on the machine.
    QTest::newRow("an X display that does not answer")
        << QByteArrayList{"xcb"} << QByteArray(":9977") << QByteArray("-")
        << "cannot open a window: the X display \":9977\" refused the connection";
    // With several platforms the problems are joined in the order asked. RUNTIME stands for the
    // temporary directory, whose path is known only when the test runs.
    QTest::newRow("neither X nor the Wayland fallback")
        << QByteArrayList{"xcb", "wayland"} << QByteArray(":9977") << QByteArray("tarvik-none")
        << "cannot open a window: the X display \":9977\" refused the connection; the "
           "Wayland display \"RUNTIME/tarvik-none\" refused the connection";
    QTest::newRow("offscreen needs no display")
        << QByteArrayList{"offscreen"} << QByteArray("-") << QByteArray("-") << QString();
}

void TestDisplayCheck::nothingToOpenAWindowOn() {
    QFETCH(QByteArrayList, platforms);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QString, problem);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // The runtime directory is new and empty, so no socket named tarvik-none can exist in it.
    const Environment environment{{"DISPLAY", display},
                                  {"WAYLAND_DISPLAY", wayland},
                                  {"XDG_RUNTIME_DIR", runtime.path().toLocal8Bit()}};
    QCOMPARE(ws::DisplayCheck::problem(platforms),
             QString(problem).replace(QStringLiteral("RUNTIME"), runtime.path()));
}

void TestDisplayCheck::aWaylandDisplayThatAnswers() {
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // Declared after the directory, so the socket is closed before the directory and the socket
    // file in it are removed.
    const ListeningSocket compositor(runtime.filePath(QStringLiteral("wayland-7")).toLocal8Bit());
    QVERIFY(compositor.listening());
    // The X display refuses, so the result hangs on the second platform; the bare name wayland-7
    // is looked up in XDG_RUNTIME_DIR.
    const Environment environment{{"DISPLAY", ":9977"},
                                  {"WAYLAND_DISPLAY", "wayland-7"},
                                  {"XDG_RUNTIME_DIR", runtime.path().toLocal8Bit()}};
    // The fallback behind a refusing X server works once the toolkit's
    // Wayland plugin is there (the set-up and the package bring it).
    const QString problem = ws::DisplayCheck::problem({"xcb", "wayland"});
    // The expected result depends on the machine: an answering socket alone is not enough, and
    // without the plugin the message must name the package to install.
    if (waylandPluginInstalled())
        QCOMPARE(problem, QString());
    else
        QVERIFY2(problem.contains(QStringLiteral("qt6-wayland")), qPrintable(problem));
}

// The application object is created before the tests run, so the variables they change do not
// affect the platform this program itself started on.
QTEST_MAIN(TestDisplayCheck)
#include "test_displaycheck.moc"
