// A window hidden while the window manager still had to map it, and mapped
// by the manager afterwards, is withdrawn again (WithdrawGuard). Against a
// manager that maps nothing until the test says so (LazyWindowManager), on
// an X server of its own (test_withdrawguard_x11).
#include "LazyWindowManager.h"
#include "WithdrawGuard.h"
#include "X11.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace {

// Bound for what the X server does, on a loaded machine.
constexpr int kServerMilliseconds = 5000;

xcb_window_t id(QWidget& window) {
    return xcb_window_t(window.winId());
}

bool viewable(QWidget& window) {
    xcb_connection_t* c = ws::X11::connection();
    const ws::X11::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id(window)), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// A round trip on the program's connection: the server has passed on every
// request the program made before it.
void roundTrip() {
    xcb_connection_t* c = ws::X11::connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

class TestWithdrawGuard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void hiddenBeforeTheManagerMappedItStaysHidden();

private:
    // Shows `window`, hides it while its map waits in the manager, then lets
    // the manager map it, as a busy one does after the fact.
    bool hideWhileTheMapWaits(QWidget& window);

    std::unique_ptr<LazyWindowManager> m_manager;
};

void TestWithdrawGuard::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs X11 (ctest runs this as test_withdrawguard_x11)");
    m_manager = std::make_unique<LazyWindowManager>();
    QVERIFY2(m_manager->running(), "another window manager holds the display");
}

bool TestWithdrawGuard::hideWhileTheMapWaits(QWidget& window) {
    window.resize(200, 120);
    window.show();
    roundTrip();
    if (!QTest::qWaitFor([&] { return m_manager->mapAsked(id(window)); }, kServerMilliseconds))
        return false;
    window.hide();
    roundTrip();
    m_manager->serve();
    return true;
}

void TestWithdrawGuard::hiddenBeforeTheManagerMappedItStaysHidden() {
    // Without the guard the manager's late map leaves the window on the
    // screen, which the toolkit takes for hidden: what the guard is for.
    QWidget unguarded(nullptr, Qt::Tool);
    QVERIFY(hideWhileTheMapWaits(unguarded));
    QTest::qWait(200);
    QVERIFY(viewable(unguarded) && unguarded.isHidden());

    ws::WithdrawGuard::install();
    ws::WithdrawGuard::install(); // once per application, however often asked
    QWidget guarded(nullptr, Qt::Tool);
    QVERIFY(hideWhileTheMapWaits(guarded));
    QTRY_VERIFY_WITH_TIMEOUT(!viewable(guarded), kServerMilliseconds);
    QVERIFY(guarded.isHidden());

    // Shown again, it is mapped and stays: only a hidden window is withdrawn.
    guarded.show();
    roundTrip();
    QVERIFY(QTest::qWaitFor(
        [&] {
            m_manager->serve();
            return viewable(guarded);
        },
        kServerMilliseconds));
    QTest::qWait(200);
    QVERIFY(viewable(guarded));
}

QTEST_MAIN(TestWithdrawGuard)
#include "test_withdrawguard.moc"
