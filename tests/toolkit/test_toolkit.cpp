/*
 * Qt Test cases that drive a widget toolkit from outside: colour values, anchored layout, a check
 * box, the choice of platform plugin, window keys, and the idle and error handling of an
 * application object. The table-driven cases come in pairs, where one slot fills rows and its
 * partner fetches a row, makes the call and compares. Others build widgets or run a short event
 * loop and record what the callbacks saw. Much of the state is process-wide (the palette,
 * environment variables, the application singleton's handlers), so the cases put back or detach
 * what they set, because later cases run in the same process.
 */
#include "Anchors.h"
#include "Application.h"
#include "CheckBox.h"
#include "Color.h"
#include "HeldKeyGuard.h"
#include "PlatformChoice.h"
#include "WindowKey.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace {
// Runs a real event loop, so it waits for events and goes idle in between.
void runLoopFor(int ms) {
    QEventLoop loop;
    // The timer quits this one loop, not the application, so a loop further out, such as the one
    // that called an idle handler, goes on afterwards.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

// Qt Test runs the private slots in the order declared here; a slot ending in _data runs first,
// and its partner then runs once for each row. A failed QCOMPARE or QVERIFY returns from the
// function it stands in, so inside a lambda it leaves the lambda and the test around it goes on.
class TestToolkit : public QObject {
    Q_OBJECT
private slots:
    void colorValues_data();
    void colorValues();
    void anchorPlacement_data();
    void anchorPlacement();
    void anchorsFollowParentResize();
    void anchorsTakeBoundsSetFromCode();
    void checkBoxNotifiesEveryChangeOnly();
    void checkBoxNestedChangeNotifiesAtOnce();
    void checkBoxTakesClicksOnItsWholeRectangle_data();
    void checkBoxTakesClicksOnItsWholeRectangle();
    void checkBoxReadsAsItShows_data();
    void checkBoxReadsAsItShows();
    void platformChoice_data();
    void platformChoice();
    void windowKeys_data();
    void windowKeys();
    void heldKeyRepeatsOnlyWhereItWasPressed();
    void idleHandlerRunsWhenLoopWaits();
    void idleHandlerNotReenteredByANestedLoop();
    void idleHandlerNotDoneRunsAgainAtOnce();
    void errorInHandlerGoesToReport();
};

void TestToolkit::colorValues_data() {
    // A plain colour, or a system colour read from the palette role given.
    QTest::addColumn<uint>("color");
    // Read for plain colours only; rows with a role leave it invalid, since their expected colour
    // comes from the test's own palette.
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<int>("role");
    // Palette roles count up from 0, so a negative number can mark the rows without one.
    const int plain = -1;
    QTest::newRow("maroon") << uint(clMaroon) << QColor(128, 0, 0) << plain;
    QTest::newRow("green") << uint(clGreen) << QColor(0, 128, 0) << plain;
    QTest::newRow("blue") << uint(clBlue) << QColor(0, 0, 255) << plain;
    QTest::newRow("yellow") << uint(clYellow) << QColor(255, 255, 0) << plain;
    // A default-made QColor is invalid, which compares unequal to black: "none" must not turn into
    // a real colour.
    QTest::newRow("none is no colour") << uint(clNone) << QColor() << plain;
    QTest::newRow("window background")
        << uint(clSystemColor | 5) << QColor() << int(QPalette::Base);
    QTest::newRow("window text") << uint(clWindowText) << QColor() << int(QPalette::WindowText);
    QTest::newRow("button face") << uint(clBtnFace) << QColor() << int(QPalette::Button);
    QTest::newRow("3D shadow") << uint(clBtnShadow) << QColor() << int(QPalette::Dark);
    QTest::newRow("button text") << uint(clSystemColor | 18) << QColor()
                                 << int(QPalette::ButtonText);
    QTest::newRow("3D highlight") << uint(clBtnHighlight) << QColor() << int(QPalette::Light);
    // An index without a palette role of its own falls back to the window colour.
    QTest::newRow("any other system colour")
        << uint(clSystemColor | 1) << QColor() << int(QPalette::Window);
}

void TestToolkit::colorValues() {
    QFETCH(uint, color);
    QFETCH(QColor, expected);
    QFETCH(int, role);
    // Every role its own colour, so that reading the wrong one shows.
    const QPalette saved = QGuiApplication::palette();
    QPalette distinct;
    // Role 0 gets (10, 20, 30), role 1 gets (11, 22, 33) and so on: red alone already tells two
    // roles apart. Set without a colour group, each colour holds for the active, inactive and
    // disabled groups alike.
    for (int r = 0; r < QPalette::NColorRoles; ++r)
        distinct.setColor(QPalette::ColorRole(r), QColor(10 + r, 20 + 2 * r, 30 + 3 * r));
    QGuiApplication::setPalette(distinct);
    const QColor actual = tk::toQColor(color);
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the test palette to the cases after it.
    QGuiApplication::setPalette(saved);
    QCOMPARE(actual, role < 0 ? expected : distinct.color(QPalette::ColorRole(role)));
}

// Anchors travel as a plain int, the flags or-ed together, and become a TAnchors again in the
// test. Old and new size are the parent's; bounds and expected are the control's.
void TestToolkit::anchorPlacement_data() {
    QTest::addColumn<int>("anchors");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QSize>("oldSize");
    QTest::addColumn<QSize>("newSize");
    QTest::addColumn<QRect>("expected");
    // Control at (10, 20) 100 × 50 in a 300 × 200 parent grown to 400 × 250.
    const QRect b(10, 20, 100, 50);
    const QSize from(300, 200);
    const QSize to(400, 250);
    QTest::newRow("left top") << int(akLeft | akTop) << b << from << to << QRect(10, 20, 100, 50);
    // Held on both sides, the control takes up the growth itself: 100 more in width and 50 more in
    // height, from 100 × 50 to 200 × 100.
    QTest::newRow("all four") << int(akLeft | akTop | akRight | akBottom) << b << from << to
                              << QRect(10, 20, 200, 100);
    // The distance to the far edges is kept and the size too. The right margin is 300 - 110 = 190,
    // so the left edge goes to 400 - 190 - 100 = 110; the bottom margin is 130, so the top goes to
    // 250 - 130 - 50 = 70.
    QTest::newRow("right bottom") << int(akRight | akBottom) << b << from << to
                                  << QRect(110, 70, 100, 50);
    // No horizontal anchor: the centre at 60 of 300 (0.2) goes to 0.2 of 400 = 80.
    QTest::newRow("bottom only") << int(akBottom) << b << from << to << QRect(30, 70, 100, 50);
    // Neither vertical one: the centre at 45 of 200 goes to 56.25 of 250.
    QTest::newRow("none") << 0 << b << from << to << QRect(30, 31, 100, 50);
    // The centre at 1.5 of 10 goes to 2.25 of 15: the left edge at 0.75 rounds to 1.
    QTest::newRow("none, left edge rounds to the nearest")
        << 0 << QRect(0, 0, 3, 3) << QSize(10, 10) << QSize(15, 15) << QRect(1, 1, 3, 3);
    // Shrunk by more than the control's size: it keeps its place, at no size.
    QTest::newRow("all four, parent shrunk past the control")
        << int(akLeft | akTop | akRight | akBottom) << b << from << QSize(100, 60)
        << QRect(10, 20, 0, 0);
}

void TestToolkit::anchorPlacement() {
    QFETCH(int, anchors);
    QFETCH(QRect, bounds);
    QFETCH(QSize, oldSize);
    QFETCH(QSize, newSize);
    QFETCH(QRect, expected);
    // The placement is plain arithmetic on rectangles and sizes, so it is tested here without a
    // widget; the two cases that follow test it through real resizes.
    QCOMPARE(tk::Anchors::place(TAnchors::fromInt(anchors), bounds, oldSize, newSize), expected);
}

void TestToolkit::anchorsFollowParentResize() {
    QWidget parent;
    parent.resize(300, 200);
    QWidget child(&parent);
    // The place is set before the anchors, so the margins in the 300 × 200 parent are 10 left, 20
    // top, 190 right and 130 bottom. At 400 × 260 that leaves 400 - 10 - 190 = 200 by 260 - 20 -
    // 130 = 110.
    child.setGeometry(10, 20, 100, 50);
    tk::Anchors::set(&child, akLeft | akTop | akRight | akBottom);
    parent.show();
    parent.resize(400, 260);
    // QTRY_COMPARE keeps handling events until the geometry fits or its time is up, so the test
    // holds even if the resize arrives late.
    QTRY_COMPARE(child.geometry(), QRect(10, 20, 200, 110));
    // Shrinking back restores the recorded margins exactly, without drift.
    parent.resize(300, 200);
    QTRY_COMPARE(child.geometry(), QRect(10, 20, 100, 50));
    QCOMPARE(tk::Anchors::of(&child), TAnchors(akLeft | akTop | akRight | akBottom));
}

// A control moved by code after it was anchored must keep the margins of its new place, not those
// it had when the anchors were set.
void TestToolkit::anchorsTakeBoundsSetFromCode() {
    QWidget parent;
    parent.resize(300, 200);
    QWidget child(&parent);
    child.setGeometry(10, 20, 100, 50);
    tk::Anchors::set(&child, akRight | akBottom);
    parent.show();
    child.move(50, 60);
    // Lets pending events from the show and the move be handled before the parent changes size, so
    // that the two changes are not mixed.
    QCoreApplication::processEvents();
    parent.resize(310, 210);
    // From (50, 60) the margins are 150 right and 90 bottom, which gives 310 - 150 - 100 = 60 and
    // 210 - 90 - 50 = 70. With the margins of the first place, 190 and 130, it would be (20, 30).
    QTRY_COMPARE(child.pos(), QPoint(60, 70));
}

// OnClick reports a change of state, whether code or the user made it, and not the call or the
// click as such. Four calls from code and one click make three notifications.
void TestToolkit::checkBoxNotifiesEveryChangeOnly() {
    tk::CheckBox box;
    box.setTristate(true);
    QList<Qt::CheckState> seen;
    box.OnClick = [&](QObject* sender) {
        QCOMPARE(sender, &box);
        // Reads the state from the box, so the list also proves that the new state is in place
        // before the handler runs.
        seen << box.state();
    };
    box.setState(Qt::Unchecked); // no change, no notification
    box.setState(Qt::Checked);
    box.setState(Qt::Checked);
    box.setState(Qt::PartiallyChecked);
    box.click(); // the user's cycle: grayed → checked
    QCOMPARE(seen, (QList<Qt::CheckState>{Qt::Checked, Qt::PartiallyChecked, Qt::Checked}));
}

// A handler that sets the state again gets its second notification inside the first, neither held
// back nor lost. The click takes the box from unchecked to grayed, the handler sets it to checked,
// and the inner call finds it checked and stops there.
void TestToolkit::checkBoxNestedChangeNotifiesAtOnce() {
    tk::CheckBox box;
    box.setTristate(true);
    QList<Qt::CheckState> seen;
    box.OnClick = [&](QObject*) {
        seen << box.state();
        if (box.state() == Qt::PartiallyChecked)
            box.setState(Qt::Checked); // replaced at once, as "Filter All" does
    };
    box.click();
    QCOMPARE(seen, (QList<Qt::CheckState>{Qt::PartiallyChecked, Qt::Checked}));
    QCOMPARE(box.state(), Qt::Checked);
}

void TestToolkit::idleHandlerRunsWhenLoopWaits() {
    tk::Application& app = tk::Application::instance();
    QCOMPARE(&tk::Application::instance(), &app);
    int calls = 0;
    QObject* sender = nullptr;
    // On entry done is already true, so a handler that leaves it alone is not called again until
    // the loop next goes idle. This one removes itself while it is running, which the application
    // has to allow.
    app.setOnIdle([&](QObject* s, bool& done) {
        ++calls;
        sender = s;
        QVERIFY(done);
        tk::Application::instance().setOnIdle({}); // detaches itself, like a one-shot handler
    });
    runLoopFor(50);
    QCOMPARE(calls, 1);
    // The sender is Qt's application object, not the tk::Application that holds the handler.
    QCOMPARE(sender, QCoreApplication::instance());
    QVERIFY(!app.hasOnIdle());
    // The second run goes idle as well; the count staying at 1 shows that the handler is really
    // detached.
    runLoopFor(50);
    QCOMPARE(calls, 1);
}

void TestToolkit::idleHandlerNotReenteredByANestedLoop() {
    tk::Application& app = tk::Application::instance();
    QEventLoop loop;
    bool stalled = false;
    // Bounds the test: without it, a handler that is not called again would leave the loop running
    // for good. The loop is the timer's context, so a timer still pending at the end goes with it.
    QTimer::singleShot(5000, &loop, [&] {
        stalled = true;
        loop.quit();
    });
    int calls = 0;
    int depth = 0;
    int deepest = 0;
    // The first call waits 50 ms in its own loop, which goes idle too. Were the handler entered
    // again from there, depth would reach 2 and deepest would keep it. As it should be, depth goes
    // 1, 0, 1, 0 and the second call ends the outer loop.
    app.setOnIdle([&](QObject*, bool&) {
        ++calls;
        deepest = std::max(deepest, ++depth);
        if (calls == 1)
            runLoopFor(50); // a loop of its own, as a message box runs
        --depth;
        if (calls >= 2) {
            tk::Application::instance().setOnIdle({});
            loop.quit();
        }
    });
    loop.exec();
    // Needed when the timer ended the loop: the handler is then still attached and refers to
    // locals of this function.
    app.setOnIdle({});
    QVERIFY(!stalled); // it runs again once its own loop has ended
    QCOMPARE(deepest, 1);
    QCOMPARE(calls, 2);
}

void TestToolkit::idleHandlerNotDoneRunsAgainAtOnce() {
    // A handler that says it is not done runs again without waiting for an
    // event: here three times before a 5 s bound that only a stall reaches.
    tk::Application& app = tk::Application::instance();
    QEventLoop loop;
    bool stalled = false;
    QTimer::singleShot(5000, &loop, [&] {
        stalled = true;
        loop.quit();
    });
    int calls = 0;
    app.setOnIdle([&](QObject*, bool& done) {
        // False on the first and second call, true on the third. Nothing else wakes the loop
        // before the 5 s timer, so the second and third calls depend on done being false.
        done = ++calls >= 3;
        if (done) {
            tk::Application::instance().setOnIdle({});
            loop.quit();
        }
    });
    loop.exec();
    app.setOnIdle({});
    QVERIFY(!stalled);
    QCOMPARE(calls, 3);
}

void TestToolkit::errorInHandlerGoesToReport() {
    tk::Application& app = tk::Application::instance();
    QStringList reports;
    app.setErrorReporter([&](const QString& message) { reports << message; });
    // Detaches before it throws; otherwise it would stay attached and could throw and report again
    // at the next idle, and the list would hold more than one message.
    app.setOnIdle([](QObject*, bool&) {
        tk::Application::instance().setOnIdle({});
        throw std::runtime_error("Not enough timers available");
    });
    runLoopFor(50);
    QCOMPARE(reports, QStringList{QStringLiteral("Not enough timers available")});

    bool after = false;
    // Throws from a timer callback inside the running loop. runGuarded has to catch it there, pass
    // its text to the reporter and return normally, or the line after it would not be reached.
    QTimer::singleShot(0, [&] {
        app.runGuarded([] { throw std::runtime_error("tick failed"); });
        after = true; // the program goes on past the failed handler
    });
    runLoopFor(50);
    QVERIFY(after);
    QCOMPARE(reports.last(), QStringLiteral("tick failed"));
    // The reporter writes to a list local to this function, so it must be gone before the list is.
    app.setErrorReporter({});
}

void TestToolkit::checkBoxTakesClicksOnItsWholeRectangle_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("toggles");
    // A filter box of 73 × 17 whose caption ends well before its right edge.
    QTest::newRow("indicator") << QPoint(6, 8) << true;
    QTest::newRow("far right") << QPoint(71, 8) << true;
    // Coordinates start at 0, so (72, 16) is the last pixel of a box 73 × 17, and x = 74 in the
    // row below lies past its edge.
    QTest::newRow("bottom right corner") << QPoint(72, 16) << true;
    QTest::newRow("outside") << QPoint(74, 8) << false;
}

void TestToolkit::checkBoxTakesClicksOnItsWholeRectangle() {
    QFETCH(QPoint, at);
    QFETCH(bool, toggles);
    tk::CheckBox box;
    box.setText(QStringLiteral("Filter 0"));
    box.resize(73, 17);
    int clicks = 0;
    box.OnClick = [&](QObject*) { ++clicks; };
    // The box is not shown; the click is sent to it directly, at the outside point too, so it is
    // the box that must turn that one down.
    QTest::mouseClick(&box, Qt::LeftButton, {}, at);
    QCOMPARE(box.state(), toggles ? Qt::Checked : Qt::Unchecked);
    QCOMPARE(clicks, toggles ? 1 : 0);
}

// What assistive technology reads: the caption without its mnemonic, a
// grayed box mixed and not checked, and the description from the control the
// box describes.
void TestToolkit::checkBoxReadsAsItShows_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("mixed");
    QTest::newRow("unchecked") << "&Filter All" << int(Qt::Unchecked) << "Filter All" << false
                               << false;
    QTest::newRow("grayed") << "Filter All" << int(Qt::PartiallyChecked) << "Filter All" << false
                            << true;
    // A doubled ampersand is the way to write a real one in a caption, so one of the two must stay
    // in the name, while the single one in "&Filter All" goes.
    QTest::newRow("checked") << "Salt && Pepper" << int(Qt::Checked) << "Salt & Pepper" << true
                             << false;
}

void TestToolkit::checkBoxReadsAsItShows() {
    QFETCH(QString, caption);
    QFETCH(int, state);
    QWidget window;
    // Both widgets are children of the window, which deletes them when it leaves scope.
    auto* box = new tk::CheckBox(&window);
    auto* described = new QWidget(&window);
    described->setAccessibleName(QStringLiteral("Jumper FLT3: open"));
    box->setTristate(true);
    box->setText(caption);
    box->setState(Qt::CheckState(state));
    // Qt owns the interface, so it is not deleted here. The same one is asked again after
    // setDescribedBy, so the description must be looked up at each call.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
    QCOMPARE(read->role(), QAccessible::CheckBox);
    // QTEST compares with the current row's column of that name, which is why name, checked and
    // mixed are not fetched above.
    QTEST(read->text(QAccessible::Name), "name");
    // The state's members are one-bit fields; the cast gives them the type of the column.
    QTEST(bool(read->state().checked), "checked");
    QTEST(bool(read->state().checkStateMixed), "mixed");
    QCOMPARE(read->text(QAccessible::Description), QString());
    box->setDescribedBy(described, nullptr);
    QCOMPARE(read->text(QAccessible::Description), QStringLiteral("Jumper FLT3: open"));
}

void TestToolkit::platformChoice_data() {
    QTest::addColumn<QByteArray>("platform"); // QT_QPA_PLATFORM before; "-" for unset
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("chosen"); // QT_QPA_PLATFORM after; "-" for unset
    const QStringList none;
    // Qt tries the plugins in a list such as "xcb;wayland" from left to right, so X11 comes first
    // and Wayland stays as the fallback.
    QTest::newRow("both displays, nothing chosen")
        << QByteArray("-") << QByteArray("wayland-0") << QByteArray(":0") << none
        << QByteArray("xcb;wayland");
    QTest::newRow("empty variable counts as unset")
        << QByteArray("") << QByteArray("wayland-0") << QByteArray(":0") << none
        << QByteArray("xcb;wayland");
    QTest::newRow("user chose Wayland") << QByteArray("wayland") << QByteArray("wayland-0")
                                        << QByteArray(":0") << none << QByteArray("wayland");
    // A platform named on the command line is the user's choice as well: the variable is left
    // unset, in this spelling and in the one with two dashes.
    QTest::newRow("-platform given")
        << QByteArray("-") << QByteArray("wayland-0") << QByteArray(":0")
        << QStringList{"-platform", "wayland"} << QByteArray("-");
    QTest::newRow("--platform given")
        << QByteArray("-") << QByteArray("wayland-0") << QByteArray(":0")
        << QStringList{"--platform", "wayland"} << QByteArray("-");
    // The preference needs both displays. With one of them missing there is nothing to choose
    // between, and the variable stays unset.
    QTest::newRow("no X server") << QByteArray("-") << QByteArray("wayland-0") << QByteArray("-")
                                 << none << QByteArray("-");
    QTest::newRow("X11 only") << QByteArray("-") << QByteArray("-") << QByteArray(":0") << none
                              << QByteArray("-");
}

void TestToolkit::platformChoice() {
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, display);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, chosen);
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; the restoring below relies on that difference.
    const QByteArray saved[3] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"),
                                 qgetenv("DISPLAY")};
    const auto set = [](const char* name, const QByteArray& value) {
        if (value == "-")
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("QT_QPA_PLATFORM", platform);
    set("WAYLAND_DISPLAY", wayland);
    set("DISPLAY", display);
    // Holds the bytes that argv merely points into, so it must outlive the call. The program name
    // comes first, as in a real argv: the rows with two arguments make a count of 3.
    QList<QByteArray> storage{"program"};
    for (const QString& argument : arguments)
        storage << argument.toLocal8Bit();
    QList<char*> argv;
    for (QByteArray& argument : storage)
        argv << argument.data();

    const bool preferred = ws::PlatformChoice::preferX11(int(argv.size()), argv.data());
    // Read before the environment is put back, and the environment is put back before the
    // comparisons, which may return early. "-" stands for unset, as in the rows.
    const QByteArray after =
        qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM") : "-";
    set("QT_QPA_PLATFORM", saved[0].isNull() ? "-" : saved[0]);
    set("WAYLAND_DISPLAY", saved[1].isNull() ? "-" : saved[1]);
    set("DISPLAY", saved[2].isNull() ? "-" : saved[2]);
    QCOMPARE(after, chosen);
    // True just where the function made the choice itself; a platform the user had set, such as
    // "wayland", gives false.
    QCOMPARE(preferred, chosen == "xcb;wayland");
}

void TestToolkit::windowKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("repeat");
    const int none = Qt::NoModifier;
    const int keypad = Qt::KeypadModifier;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << none << false << int(tk::WindowKey::Cancel)
                         << false;
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << false << int(tk::WindowKey::Accept)
                           << false;
    // Qt marks keys of the number pad with a modifier of their own. It must not count like Ctrl,
    // Shift or Alt, which turn the key into Other.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << false
                                  << int(tk::WindowKey::Accept) << false;
    QTest::newRow("Esc held") << int(Qt::Key_Escape) << none << true << int(tk::WindowKey::Cancel)
                              << true;
    QTest::newRow("keypad Enter held")
        << int(Qt::Key_Enter) << keypad << true << int(tk::WindowKey::Accept) << true;
    QTest::newRow("Ctrl+Esc") << int(Qt::Key_Escape) << int(Qt::ControlModifier) << false
                              << int(tk::WindowKey::Other) << false;
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false
                                 << int(tk::WindowKey::Other) << false;
    // The event does repeat, yet repeat stays false: it is reported for Cancel and Accept, not for
    // Other.
    QTest::newRow("Alt+Enter held") << int(Qt::Key_Return) << int(Qt::AltModifier) << true
                                    << int(tk::WindowKey::Other) << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << none << false << int(tk::WindowKey::Other)
                           << false;
}

void TestToolkit::windowKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(int, kind);
    QFETCH(bool, repeat);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers::fromInt(modifiers),
                          QString(), autoRepeat);
    const tk::WindowKey answer = tk::WindowKey::of(event);
    QCOMPARE(int(answer.kind), kind);
    QCOMPARE(answer.repeat, repeat);
}

// Two windows that count the Esc and Enter presses their widgets get.
void TestToolkit::heldKeyRepeatsOnlyWhereItWasPressed() {
    tk::HeldKeyGuard::install();
    tk::HeldKeyGuard::install(); // once per application
    // The guard is a child of the application object, which is how the second install can be seen
    // to have added nothing.
    QCOMPARE(qApp->findChildren<tk::HeldKeyGuard*>().size(), 1);
    struct Counting : QWidget {
        int presses = 0;
        void keyPressEvent(QKeyEvent* event) override { ++presses, event->accept(); }
    };
    Counting first;
    Counting second;
    // Creates the native window without showing it; before that, windowHandle() would be null and
    // there would be nothing to send keys to.
    first.winId(); // the platform windows the keys come to
    second.winId();
    const auto key = [](QWidget& window, Qt::Key which, bool repeat) {
        QKeyEvent event(QEvent::KeyPress, which, Qt::NoModifier, QString(), repeat);
        // Sent to the QWindow, where keys from the platform arrive, and not to the widget, so that
        // it takes the whole way on which the guard can stop it. Qt then hands it to the widget.
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    };
    key(first, Qt::Key_Return, false);
    key(first, Qt::Key_Return, true); // held where it was pressed: the window's own affair
    QCOMPARE(first.presses, 2);
    // Neither repeat may reach the second window: Enter went down in the first, and Esc has not
    // been pressed at all. Otherwise a key held while one window closes would also answer the
    // next.
    key(second, Qt::Key_Return, true); // held since the first window
    key(second, Qt::Key_Escape, true); // not the key that was pressed
    QCOMPARE(second.presses, 0);
    key(second, Qt::Key_Space, true); // other keys repeat as they always do
    QCOMPARE(second.presses, 1);
    // A fresh press makes this the window where Esc is held, so its repeat counts too: 1 from
    // Space, then 2 and 3.
    key(second, Qt::Key_Escape, false);
    key(second, Qt::Key_Escape, true);
    QCOMPARE(second.presses, 3);
    // Esc now belongs to the second window, so its repeat is dropped here and the first stays at
    // 2.
    key(first, Qt::Key_Escape, true);
    QCOMPARE(first.presses, 2);
}

// Supplies main with a QApplication, which the widgets in these cases need. The moc file is
// included after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
