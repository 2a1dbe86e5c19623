// The hover watch's rule against a fake owner: no board, hot spots or popup,
// only what the watch asks and tells (HoverWatchOwner), pointer reports and
// a clock turned by the test.
#include "HoverIntent.h"
#include "HoverWatchOwner.h"
#include "PopupHoverWatch.h"
#include "SurfaceCrossing.h"

#include <QTest>

#include <optional>

namespace {

// The hot spot covers x 0 … 39, y 180 … 259; the popup stands right of it,
// 160 px away: x 200 … 399, y 100 … 349 (as in test_hoverintent).
const QRect kHotSpot(0, 180, 40, 80);
const QRect kPopup(200, 100, 200, 250);

// What the link group would be: it follows while shown and not pinned for
// good, and records what the watch told it.
struct FakeOwner : HoverWatchOwner {
    QObject member; // a hot spot of the group
    bool shown = true;
    bool closeOnLeave = false;
    bool exposed = true;
    int closes = 0;
    std::optional<QPoint> positionLostAt;

    bool followsPointer() const override { return shown; }
    bool closesOnLeave() const override { return closeOnLeave; }
    bool containsPoint(QPoint global) const override { return kHotSpot.contains(global); }
    bool isMember(const QObject* object) const override { return object == &member; }
    bool isPopup(const QObject*) const override { return false; }
    bool popupExposed() const override { return exposed; }
    QRect popupOuterRect() const override { return kPopup; }
    const QWidget* boardWindow() const override { return nullptr; }
    void ontoPopup() override { closeOnLeave = true; }
    void backOnGroup() override { closeOnLeave = false; }
    void close() override {
        ++closes;
        shown = false;
        closeOnLeave = false;
    }
    void pointerPositionLost(QPoint at) override { positionLostAt = at; }
};

enum class Heard {
    Move,          // the program hears a motion at `at`
    Leave,         // the pointer left the group's last hot spot at `at`
    Tick,          // the window system reports the pointer at `at`
    TickLost,      // … at `at`, its position not known (no longer seen there)
    TickButton,    // … at `at`, a button held
    EnterMember,   // a hot spot of the group entered
    EnterOther,    // another group's hot spot entered
    EnterPopup,    // by surfaces: the popup's surface entered
    LeavePopup,    // by surfaces: … left
    MoveOverBoard, // by surfaces: a motion over the board's window
    Expose,        // the popup is on screen at last
};

struct Step {
    Heard heard;
    QPoint at;
    qint64 ms;
    // What the owner has been told by now: closed, and kept until leaving the popup.
    bool open;
    bool untilLeave;
};

struct Row {
    bool byPositions = true;
    bool exposed = true;
    QList<Step> steps;
};

} // namespace

Q_DECLARE_METATYPE(Row)

class TestHoverWatchRules : public QObject {
    Q_OBJECT
private slots:
    void byPositions_data();
    void bySurfaces_data();
    void byPositions() { run(); }
    void bySurfaces() { run(); }
    void pointerPositionLostIsTold();

private:
    void run();
};

void TestHoverWatchRules::byPositions_data() {
    QTest::addColumn<Row>("row");
    const int grace = HoverIntent::kGraceMilliseconds;
    // The motions before the pointer left, straight at the popup.
    const QList<Step> heading = {{Heard::Move, {30, 220}, 80, true, false},
                                 {Heard::Move, {40, 220}, 90, true, false},
                                 {Heard::Leave, {40, 220}, 100, true, false}};
    QTest::newRow("left onto the popup")
        << Row{true, true, {{Heard::Leave, {210, 220}, 100, true, true}}};
    QTest::newRow("heading for it, arrives")
        << Row{true, true,
               heading + QList<Step>{{Heard::Tick, {100, 220}, 140, true, false},
                                     {Heard::Tick, {210, 220}, 180, true, true},
                                     {Heard::Tick, {300, 200}, 800, true, true}}};
    QTest::newRow("left away from it") << Row{true,
                                              true,
                                              {{Heard::Move, {30, 220}, 80, true, false},
                                               {Heard::Move, {50, 220}, 90, true, false},
                                               {Heard::Leave, {40, 220}, 100, false, false}}};
    QTest::newRow("no motion heard before leaving")
        << Row{true, true, {{Heard::Leave, {40, 220}, 100, false, false}}};
    QTest::newRow("stops short") << Row{
        true, true,
        heading + QList<Step>{{Heard::Tick, {100, 220}, 140, true, false},
                              {Heard::Tick, {100, 220}, 140 + grace, true, false},
                              {Heard::Tick, {100, 220}, 141 + grace, false, false}}};
    QTest::newRow("turns back") << Row{
        true, true,
        heading + QList<Step>{{Heard::Tick, {100, 220}, 140, true, false},
                              {Heard::Tick, {60, 220}, 180, false, false}}};
    QTest::newRow("another page's hot spot entered on the way")
        << Row{true, true, heading + QList<Step>{{Heard::EnterOther, {}, 120, false, false}}};
    QTest::newRow("a linked hot spot entered on the way")
        << Row{true, true,
               heading + QList<Step>{{Heard::EnterMember, {}, 120, true, false},
                                     {Heard::Tick, {100, 220}, 140, true, false}}};
    QTest::newRow("back on the hot spot from the popup: leaving closes it again")
        << Row{true,
               true,
               {{Heard::Leave, {210, 220}, 100, true, true},
                {Heard::Tick, {20, 220}, 200, true, false},
                {Heard::Tick, {20, 220}, 800, true, false}}};
    QTest::newRow("the toolkit has not said it left yet")
        << Row{true,
               true,
               {{Heard::Move, {30, 220}, 80, true, false},
                {Heard::Move, {40, 220}, 90, true, false},
                {Heard::Tick, {45, 220}, 100, true, false},
                {Heard::Tick, {45, 220}, 101 + grace, false, false}}};
    QTest::newRow("a button held elsewhere: decided once released")
        << Row{true,
               true,
               {{Heard::TickButton, {600, 600}, 100, true, false},
                {Heard::TickButton, {600, 600}, 900, true, false},
                {Heard::Tick, {600, 600}, 940, false, false}}};
    QTest::newRow("over no window where the popup stands")
        << Row{true, true, {{Heard::TickLost, {300, 200}, 100, false, false}}};
    QTest::newRow("closed before the popup was on screen: the next tick decides")
        << Row{true,
               false,
               {{Heard::Leave, {40, 220}, 100, true, false},
                {Heard::Expose, {}, 110, true, false},
                {Heard::Tick, {600, 600}, 140, false, false}}};
    QTest::newRow("closed within a tick of following: the next tick decides") << Row{
        true,
        true,
        {{Heard::Leave, {40, 220}, 10, true, false}, {Heard::Tick, {600, 600}, 50, false, false}}};
}

void TestHoverWatchRules::bySurfaces_data() {
    QTest::addColumn<Row>("row");
    const int grace = SurfaceCrossing::kGraceMilliseconds;
    const int longest = SurfaceCrossing::kLongestMilliseconds;
    // Positions mean nothing here: every report has the pointer far off.
    QTest::newRow("onto the popup, then off it")
        << Row{false,
               true,
               {{Heard::Leave, {-5000, -5000}, 100, true, false},
                {Heard::EnterPopup, {}, 150, true, true},
                {Heard::Tick, {-5000, -5000}, 150 + 3 * grace, true, true},
                {Heard::LeavePopup, {}, 1000, false, false}}};
    QTest::newRow("rests on the way") << Row{false,
                                             true,
                                             {{Heard::Leave, {}, 100, true, false},
                                              {Heard::Tick, {}, 100 + grace, true, false},
                                              {Heard::Tick, {}, 101 + grace, false, false}}};
    QTest::newRow("moves all the while but never arrives") << [=] {
        Row row{false, true, {{Heard::Leave, {}, 100, true, false}}};
        for (int ms = 200; ms <= 100 + longest; ms += 100)
            row.steps << Step{Heard::MoveOverBoard, {}, ms, true, false};
        row.steps << Step{Heard::Tick, {}, 101 + longest, false, false};
        return row;
    }();
    QTest::newRow("back onto the group") << Row{false,
                                                true,
                                                {{Heard::Leave, {}, 100, true, false},
                                                 {Heard::EnterMember, {}, 150, true, false},
                                                 {Heard::Tick, {}, 150 + 3 * grace, true, false}}};
    QTest::newRow("another page's hot spot on the way")
        << Row{false,
               true,
               {{Heard::Leave, {}, 100, true, false}, {Heard::EnterOther, {}, 150, false, false}}};
}

void TestHoverWatchRules::run() {
    QFETCH(Row, row);
    FakeOwner owner;
    owner.exposed = row.exposed;
    QObject other; // another group's hot spot
    qint64 now = 0;
    ws::PointerReport pointer;
    PopupHoverWatch watch(owner);
    watch.setByPositions(row.byPositions);
    watch.setClock([&now] { return now; });
    watch.setPointerSource([&pointer] { return pointer; });
    watch.follow();
    QVERIFY(watch.following());

    for (qsizetype n = 0; n < row.steps.size(); ++n) {
        const Step& step = row.steps[n];
        now = step.ms;
        pointer = ws::PointerReport{};
        pointer.position = step.at;
        switch (step.heard) {
        case Heard::Move:
            watch.pointerMoved(step.at);
            break;
        case Heard::Leave:
            watch.groupLeft(step.at);
            break;
        case Heard::TickLost:
            pointer.positionKnown = false;
            watch.check();
            break;
        case Heard::TickButton:
            pointer.buttonHeld = true;
            watch.check();
            break;
        case Heard::Tick:
            watch.check();
            break;
        case Heard::EnterMember:
            watch.hotSpotEntered(&owner.member);
            break;
        case Heard::EnterOther:
            watch.hotSpotEntered(&other);
            break;
        case Heard::EnterPopup:
            watch.popupEntered();
            break;
        case Heard::LeavePopup:
            watch.popupLeft();
            break;
        case Heard::MoveOverBoard:
            watch.movedOnTheWay();
            break;
        case Heard::Expose:
            owner.exposed = true;
            break;
        }
        const QString where = QStringLiteral("after step %1 (%2 ms)").arg(n + 1).arg(step.ms);
        QVERIFY2(owner.shown == step.open, qPrintable(where));
        QVERIFY2(owner.closeOnLeave == step.untilLeave, qPrintable(where));
        QVERIFY2(owner.closes <= 1, qPrintable(where));
        if (!owner.shown)
            QVERIFY2(!watch.following(), qPrintable(where));
    }
}

// Where the window system no longer knows the pointer's position, the owner
// hears where: the board's hot spots then know an entering there for one no
// hand made.
void TestHoverWatchRules::pointerPositionLostIsTold() {
    FakeOwner owner;
    PopupHoverWatch watch(owner);
    watch.setByPositions(true);
    qint64 now = 0;
    watch.setClock([&now] { return now; });
    watch.setPointerSource([] {
        ws::PointerReport pointer;
        pointer.position = QPoint(20, 220); // where the hot spot stands
        pointer.positionKnown = false;
        return pointer;
    });
    watch.follow();
    now = 100;
    watch.check();
    QCOMPARE(owner.positionLostAt, std::optional<QPoint>(QPoint(20, 220)));
    QCOMPARE(owner.closes, 1);
}

QTEST_MAIN(TestHoverWatchRules)
#include "test_hoverwatchrules.moc"
