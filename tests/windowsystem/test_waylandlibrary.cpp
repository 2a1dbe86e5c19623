// Off the Wayland platform the programs neither link nor load the Wayland
// client library (nor libffi, which it brings): the pointer and the frame
// request that talk to a compositor stay inactive, and looking the library
// up does not load it (WaylandClient). Offscreen.
#include "SurfacePointer.h"
#include "ToolkitFrame.h"
#include "WaylandClient.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>

namespace {

// The files mapped into this process that name `library`.
QStringList mapped(const QByteArray& library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps unreadable")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains(library))
            found.append(QString::fromUtf8(line));
    }
    return found;
}

} // namespace

class TestWaylandLibrary : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void inactiveAndNotLoadedOffTheWaylandPlatform();
};

void TestWaylandLibrary::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("needs the offscreen platform (ctest runs it so)");
}

void TestWaylandLibrary::inactiveAndNotLoadedOffTheWaylandPlatform() {
    QWidget window;
    window.setWindowTitle(QStringLiteral("A popup's title"));
    auto* surfaces = new ws::SurfacePointer(&window);
    auto* frame = new ws::ToolkitFrame(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Hidden and shown again: the frame's request is made at each showing.
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QVERIFY(!surfaces->active());
    QVERIFY(!frame->offered());
    QVERIFY(!frame->asked());
    for (const char* library : {"libwayland-client", "libffi"}) {
        const QStringList found = mapped(library);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
    // Looked up, it is not there, and still not loaded.
    QVERIFY(!ws::WaylandClient::loaded());
    QVERIFY(mapped("libwayland-client").isEmpty());
}

QTEST_MAIN(TestWaylandLibrary)
#include "test_waylandlibrary.moc"
