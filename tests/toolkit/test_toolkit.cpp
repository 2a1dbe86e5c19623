#include "Anchors.h"
#include "Application.h"
#include "CheckBox.h"
#include "Color.h"

#include <QAbstractEventDispatcher>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

namespace {
// Runs a real event loop, so it waits for events and goes idle in between.
void runLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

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
    void idleHandlerRunsWhenLoopWaits();
    void errorInHandlerGoesToReport();
};

void TestToolkit::colorValues_data() {
    QTest::addColumn<uint>("color");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("maroon") << uint(clMaroon) << QColor(128, 0, 0);
    QTest::newRow("green") << uint(clGreen) << QColor(0, 128, 0);
    QTest::newRow("blue") << uint(clBlue) << QColor(0, 0, 255);
    QTest::newRow("yellow") << uint(clYellow) << QColor(255, 255, 0);
    QTest::newRow("button face from palette")
        << uint(clBtnFace) << QGuiApplication::palette().color(QPalette::Button);
    QTest::newRow("shadow from palette")
        << uint(clBtnShadow) << QGuiApplication::palette().color(QPalette::Dark);
    QTest::newRow("none is no colour") << uint(clNone) << QColor();
}

void TestToolkit::colorValues() {
    QFETCH(uint, color);
    QFETCH(QColor, expected);
    QCOMPARE(tk::toQColor(color), expected);
}

void TestToolkit::anchorPlacement_data() {
    QTest::addColumn<int>("anchors");
    QTest::addColumn<QRect>("expected");
    // Control at (10, 20) 100 × 50 in a 300 × 200 parent grown to 400 × 250.
    QTest::newRow("left top") << int(akLeft | akTop) << QRect(10, 20, 100, 50);
    QTest::newRow("all four") << int(akLeft | akTop | akRight | akBottom)
                              << QRect(10, 20, 200, 100);
    QTest::newRow("right bottom") << int(akRight | akBottom) << QRect(110, 70, 100, 50);
    // No horizontal anchor: the centre at 60 of 300 (0.2) goes to 0.2 of 400 = 80.
    QTest::newRow("bottom only") << int(akBottom) << QRect(30, 70, 100, 50);
    // Neither vertical one: the centre at 45 of 200 goes to 56.25 of 250.
    QTest::newRow("none") << 0 << QRect(30, 31, 100, 50);
}

void TestToolkit::anchorPlacement() {
    QFETCH(int, anchors);
    QFETCH(QRect, expected);
    QCOMPARE(tk::Anchors::place(TAnchors::fromInt(anchors), QRect(10, 20, 100, 50), QSize(300, 200),
                                QSize(400, 250)),
             expected);
}

void TestToolkit::anchorsFollowParentResize() {
    QWidget parent;
    parent.resize(300, 200);
    QWidget child(&parent);
    child.setGeometry(10, 20, 100, 50);
    tk::Anchors::set(&child, akLeft | akTop | akRight | akBottom);
    parent.show();
    parent.resize(400, 260);
    QTRY_COMPARE(child.geometry(), QRect(10, 20, 200, 110));
    // Shrinking back restores the recorded margins exactly, without drift.
    parent.resize(300, 200);
    QTRY_COMPARE(child.geometry(), QRect(10, 20, 100, 50));
    QCOMPARE(tk::Anchors::of(&child), TAnchors(akLeft | akTop | akRight | akBottom));
}

void TestToolkit::anchorsTakeBoundsSetFromCode() {
    QWidget parent;
    parent.resize(300, 200);
    QWidget child(&parent);
    child.setGeometry(10, 20, 100, 50);
    tk::Anchors::set(&child, akRight | akBottom);
    parent.show();
    child.move(50, 60);
    QCoreApplication::processEvents();
    parent.resize(310, 210);
    QTRY_COMPARE(child.pos(), QPoint(60, 70));
}

void TestToolkit::checkBoxNotifiesEveryChangeOnly() {
    tk::CheckBox box;
    box.setTristate(true);
    QList<Qt::CheckState> seen;
    box.OnClick = [&](QObject* sender) {
        QCOMPARE(sender, &box);
        seen << box.state();
    };
    box.setState(Qt::Unchecked); // no change, no notification
    box.setState(Qt::Checked);
    box.setState(Qt::Checked);
    box.setState(Qt::PartiallyChecked);
    box.click(); // the user's cycle: grayed → checked
    QCOMPARE(seen, (QList<Qt::CheckState>{Qt::Checked, Qt::PartiallyChecked, Qt::Checked}));
}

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
    app.setOnIdle([&](QObject* s, bool& done) {
        ++calls;
        sender = s;
        QVERIFY(done);
        tk::Application::instance().setOnIdle({}); // detaches itself, like a one-shot handler
    });
    runLoopFor(50);
    QCOMPARE(calls, 1);
    QCOMPARE(sender, QCoreApplication::instance());
    QVERIFY(!app.hasOnIdle());
    runLoopFor(50);
    QCOMPARE(calls, 1);
}

void TestToolkit::errorInHandlerGoesToReport() {
    tk::Application& app = tk::Application::instance();
    QStringList reports;
    app.setErrorReporter([&](const QString& message) { reports << message; });
    app.setOnIdle([](QObject*, bool&) {
        tk::Application::instance().setOnIdle({});
        throw std::runtime_error("Not enough timers available");
    });
    runLoopFor(50);
    QCOMPARE(reports, QStringList{QStringLiteral("Not enough timers available")});

    bool after = false;
    QTimer::singleShot(0, [&] {
        app.runGuarded([] { throw std::runtime_error("tick failed"); });
        after = true; // the program goes on past the failed handler
    });
    runLoopFor(50);
    QVERIFY(after);
    QCOMPARE(reports.last(), QStringLiteral("tick failed"));
    app.setErrorReporter({});
}

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
