// Frame correction on X11 against a window manager that grants nothing until
// the test says so (LazyWindowManager): a window placed by a guessed frame
// ends up where the real frame puts it, however late the manager maps it or
// tells the frame, at every device pixel ratio; a window that someone else
// moved stays where they put it. Runs alone on an X server of its own, with
// QT_SCALE_FACTOR 1, 1.5 and 2 (test_framecorrection_x11*).
#include "DevicePixels.h"
#include "FrameCorrection.h"
#include "LazyWindowManager.h"
#include "X11.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// In the toolkit's pixels: the frame the program guesses, the one the manager
// tells, and where the frame's top-left corner is to stand.
const QMargins kGuessed(4, 22, 4, 4);
const QMargins kReal(2, 30, 2, 2);
const QPoint kFrameCorner(300, 200);

QPoint clientFor(const QMargins& frame) {
    return kFrameCorner + QPoint(frame.left(), frame.top());
}

// Bound for what the X server does, on a loaded machine.
constexpr int kServerMilliseconds = 5000;

// Counts the frame notices (_NET_FRAME_EXTENTS changed) that reach the
// program; the correction hears of each in the same pass.
class FrameNotices : public QAbstractNativeEventFilter {
public:
    FrameNotices() : m_atom(ws::X11::atom("_NET_FRAME_EXTENTS")) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FrameNotices() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            static_cast<const xcb_property_notify_event_t*>(message)->atom == m_atom)
            ++m_count;
        return false;
    }
    int count() const { return m_count; }

private:
    const xcb_atom_t m_atom;
    int m_count = 0;
};

} // namespace

class TestFrameCorrection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void correctedToTheRealFrame_data();
    void correctedToTheRealFrame();
    void movedBySomeoneElseIsLeftAlone_data();
    void movedBySomeoneElseIsLeftAlone();
    void correctedOnTheSecondMonitor();

private:
    // Places the window by the guessed frame; the manager holds its requests.
    static void placeByGuess(QWidget& window);
    // The manager tells the real frame; returns once the program has heard it.
    bool tellRealFrame(QWidget& window);
    // Grants the manager's requests until `done`, for at most the server's bound.
    bool serveUntil(const std::function<bool()>& done);
    // Grants what the program has asked of the manager by now.
    void serveWhatWasAsked();
    // Where the X server shows the window, in the toolkit's pixels.
    QPoint shownAt(QWidget& window);
    QMargins inDevicePixels(const QMargins& frame) const { return frame * m_ratio; }
    static xcb_window_t id(QWidget& window) { return xcb_window_t(window.winId()); }

    std::unique_ptr<LazyWindowManager> m_manager;
    qreal m_ratio = 1;
};

void TestFrameCorrection::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs X11 (ctest runs this as test_framecorrection_x11)");
    m_manager = std::make_unique<LazyWindowManager>();
    QVERIFY2(m_manager->running(), "another window manager holds the display");
    m_ratio = qApp->devicePixelRatio();
}

void TestFrameCorrection::placeByGuess(QWidget& window) {
    window.resize(200, 120);
    window.winId(); // as the programs do: the platform window exists before placing
    ws::FrameCorrection::place(&window, kGuessed, clientFor);
}

bool TestFrameCorrection::tellRealFrame(QWidget& window) {
    const FrameNotices notices;
    m_manager->tellFrame(id(window), inDevicePixels(kReal));
    if (!QTest::qWaitFor([&notices] { return notices.count() > 0; }, kServerMilliseconds))
        return false;
    QCoreApplication::processEvents(); // the correction's check, queued behind the notice
    return true;
}

bool TestFrameCorrection::serveUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(kServerMilliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        m_manager->serve();
        QTest::qWait(10);
    }
    return true;
}

void TestFrameCorrection::serveWhatWasAsked() {
    // A round trip on the program's connection: the server has passed on
    // every request the program made before it.
    xcb_connection_t* program = ws::X11::connection();
    std::free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
    m_manager->serve();
}

QPoint TestFrameCorrection::shownAt(QWidget& window) {
    const QPoint device = m_manager->position(id(window)).value_or(QPoint(-1, -1));
    return QPoint(qRound(device.x() / m_ratio), qRound(device.y() / m_ratio));
}

void TestFrameCorrection::correctedToTheRealFrame_data() {
    QTest::addColumn<QString>("told"); // when the manager tells the frame
    QTest::newRow("before the window is shown") << "before show";
    // The window waits to be mapped while the program already shows it: no
    // place of the program's yet, and nobody moved it either.
    QTest::newRow("while the map waits") << "while unmapped";
    QTest::newRow("after the map") << "after map";
}

void TestFrameCorrection::correctedToTheRealFrame() {
    QFETCH(QString, told);
    QWidget window;
    placeByGuess(window);
    if (told == QLatin1String("before show"))
        QVERIFY(tellRealFrame(window));
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->mapAsked(id(window)), kServerMilliseconds);
    if (told == QLatin1String("while unmapped")) {
        QVERIFY(tellRealFrame(window));
        QVERIFY(m_manager->mapAsked(id(window)));
    }
    m_manager->serve();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (told == QLatin1String("after map"))
        QVERIFY(tellRealFrame(window));

    QVERIFY2(serveUntil([&window] { return !window.findChild<ws::FrameCorrection*>(); }),
             "the correction did not end");
    serveWhatWasAsked();
    QCOMPARE(shownAt(window), clientFor(kReal));
}

void TestFrameCorrection::movedBySomeoneElseIsLeftAlone_data() {
    QTest::addColumn<QPoint>("offset"); // in the X server's pixels
    QTest::addColumn<bool>("ratioOneOnly");
    QTest::newRow("dragged") << QPoint(25, -15) << false;
    // Elsewhere a pixel is within the rounding between the toolkit's pixels and the server's.
    QTest::newRow("moved by a single pixel") << QPoint(1, 0) << true;
}

void TestFrameCorrection::movedBySomeoneElseIsLeftAlone() {
    QFETCH(QPoint, offset);
    QFETCH(bool, ratioOneOnly);
    if (ratioOneOnly && !qFuzzyCompare(m_ratio, 1.0))
        QSKIP("at device pixel ratio 1 only");
    QWidget window;
    placeByGuess(window);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->mapAsked(id(window)), kServerMilliseconds);
    m_manager->serve();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const std::optional<QPoint> placed = m_manager->position(id(window));
    QVERIFY(placed);
    QCOMPARE(shownAt(window), clientFor(kGuessed));

    m_manager->moveBy(id(window), offset);
    QVERIFY(tellRealFrame(window));
    QVERIFY2(serveUntil([&window] { return !window.findChild<ws::FrameCorrection*>(); }),
             "the correction did not end");
    serveWhatWasAsked(); // a move the program may have asked for on the way
    QCOMPARE(m_manager->position(id(window)), std::optional<QPoint>(*placed + offset));
}

// Two monitors at ratios 1 and 2 (test_framecorrection_x11_two_ratios): the
// X server's pixels of the second one start where the first one ends, not
// at twice its logical place, so the window's place must be read per monitor.
void TestFrameCorrection::correctedOnTheSecondMonitor() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() != 2 ||
        qFuzzyCompare(screens[0]->devicePixelRatio(), screens[1]->devicePixelRatio()))
        QSKIP("needs two monitors at different ratios (test_framecorrection_x11_two_ratios)");
    const QScreen* second = screens[1];
    const qreal ratio = second->devicePixelRatio();
    const QPoint corner = second->geometry().topLeft() + QPoint(150, 100);
    const auto clientOnSecond = [corner](const QMargins& frame) {
        return corner + QPoint(frame.left(), frame.top());
    };
    QWidget window;
    window.resize(200, 120);
    window.winId();
    ws::FrameCorrection::place(&window, kGuessed, clientOnSecond);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->mapAsked(id(window)), kServerMilliseconds);
    m_manager->serve();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.screen(), second);

    const FrameNotices notices;
    m_manager->tellFrame(id(window), kReal * ratio);
    QVERIFY(QTest::qWaitFor([&notices] { return notices.count() > 0; }, kServerMilliseconds));
    QCoreApplication::processEvents();
    QVERIFY2(serveUntil([&window] { return !window.findChild<ws::FrameCorrection*>(); }),
             "the correction did not end");
    serveWhatWasAsked();
    const std::optional<QPoint> device = m_manager->position(id(window));
    QVERIFY(device);
    QCOMPARE(ws::DevicePixels::toLogical(*device), clientOnSecond(kReal));
}

QTEST_MAIN(TestFrameCorrection)
#include "test_framecorrection.moc"
