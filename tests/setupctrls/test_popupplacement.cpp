// Where a highlight's popup opens, as the placement rule gives it: the
// board's origin and place, the panel's, the window's size and the monitor's
// work area in, an outer corner out; no windows.
#include "PopupPlacement.h"

#include <QTest>

#include <optional>

namespace {

// The main window's board is laid out at (150, 74); the filter panel at
// (328, 192), the connector panel at (328, 40).
const QPoint kBoardOrigin(150, 74);
const QPoint kFilterPanel(328, 192);
const QMargins kFrame(4, 22, 4, 4);
// Two monitors of 1280 × 1024 side by side, a 30-pixel panel along the top of each.
const QRect kLeftMonitor(0, 30, 1280, 994);
const QRect kRightMonitor(1280, 30, 1280, 994);
// The filter popup's outer size: 216 × 414 and the frame.
const QSize kFilterOuter = QSize(216, 414).grownBy(kFrame);

} // namespace

Q_DECLARE_METATYPE(std::optional<QPoint>)

class TestPopupPlacement : public QObject {
    Q_OBJECT
private slots:
    void designOffset_data();
    void designOffset();
    void opensAt_data();
    void opensAt();
    void reopensAt_data();
    void reopensAt();
};

void TestPopupPlacement::designOffset_data() {
    QTest::addColumn<std::optional<QPoint>>("boardOrigin");
    QTest::addColumn<QPoint>("panelAt");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("filter panel on the board")
        << std::optional<QPoint>(kBoardOrigin) << kFilterPanel << QPoint(178, 118);
    QTest::newRow("connector panel, above the board's origin")
        << std::optional<QPoint>(kBoardOrigin) << QPoint(328, 40) << QPoint(178, -34);
    // Not on a board image: the popup stands at its parent's corner.
    QTest::newRow("not on a board") << std::optional<QPoint>() << kFilterPanel << QPoint(0, 0);
}

void TestPopupPlacement::designOffset() {
    QFETCH(std::optional<QPoint>, boardOrigin);
    QFETCH(QPoint, panelAt);
    QFETCH(QPoint, offset);
    QCOMPARE(PopupPlacement::designOffset(boardOrigin, panelAt), offset);
}

void TestPopupPlacement::opensAt_data() {
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("boardAt"); // on the screen
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("opensAt");
    const QPoint filter = PopupPlacement::designOffset(kBoardOrigin, kFilterPanel);
    const QRect screen(0, 0, 1024, 768);
    QTest::newRow("board centred from (150, 74) to (208, 122)")
        << filter << QPoint(208, 122) << QSize(222, 441) << QRect(0, 0, 1920, 1080)
        << QPoint(386, 240);
    QTest::newRow("Left -20 opens at 0")
        << QPoint(-40, 0) << QPoint(20, 100) << QSize(200, 150) << screen << QPoint(0, 100);
    QTest::newRow("Top -5 opens at the top")
        << QPoint(0, -105) << QPoint(20, 100) << QSize(200, 150) << screen << QPoint(20, 0);
    QTest::newRow("right edge past by 30 opens 30 further left")
        << QPoint(0, 0) << QPoint(854, 100) << QSize(200, 150) << screen << QPoint(824, 100);
    QTest::newRow("bottom edge past by 12 opens 12 higher")
        << QPoint(0, 0) << QPoint(100, 630) << QSize(200, 150) << screen << QPoint(100, 618);
    // One test per axis: the far edge on the area's edge, Left negative.
    QTest::newRow("wider than the area")
        << QPoint(0, 0) << QPoint(100, 100) << QSize(1100, 150) << screen << QPoint(-76, 100);
    QTest::newRow("wider than the area, Left negative to begin with")
        << QPoint(0, 0) << QPoint(-10, 100) << QSize(1100, 150) << screen << QPoint(0, 100);
    QTest::newRow("higher than the area")
        << QPoint(0, 0) << QPoint(100, 100) << QSize(200, 800) << screen << QPoint(100, -32);
    QTest::newRow("no panel: 38 below a board 435 high")
        << PopupPlacement::designOffsetWithoutPanel(435) << QPoint(208, 122) << QSize(194, 141)
        << QRect(0, 0, 1920, 1080) << QPoint(208, 595);
    QTest::newRow("beside the board on the second monitor")
        << filter << QPoint(1280 + 208, 122) << kFilterOuter << kRightMonitor
        << QPoint(1280 + 386, 240);
    QTest::newRow("kept on the second monitor, not pushed onto the first")
        << QPoint(-60, 0) << QPoint(1300, 122) << kFilterOuter << kRightMonitor
        << QPoint(1280, 122);
    QTest::newRow("kept clear of the monitor's top panel")
        << QPoint(0, -110) << QPoint(1400, 122) << kFilterOuter << kRightMonitor
        << QPoint(1400, 30);
    QTest::newRow("no monitor known: where the rule puts it")
        << QPoint(-40, 0) << QPoint(20, 100) << QSize(200, 150) << QRect() << QPoint(-20, 100);
}

void TestPopupPlacement::opensAt() {
    QFETCH(QPoint, offset);
    QFETCH(QPoint, boardAt);
    QFETCH(QSize, outer);
    QFETCH(QRect, area);
    QFETCH(QPoint, opensAt);
    const PopupPlacement placement(offset, boardAt);
    QCOMPARE(placement.outerTopLeft(outer, area), opensAt);
}

// The popup opens beside the board at (200, 100) on the left monitor, is
// closed where the window system showed it, and opens again once the board
// stands at `boardNow`.
void TestPopupPlacement::reopensAt_data() {
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("movedBy"); // by the person, before closing
    QTest::addColumn<QMargins>("frameAtClose");
    QTest::addColumn<QPoint>("boardNow");
    QTest::addColumn<bool>("placedAnew");
    QTest::addColumn<QPoint>("opensAt");
    const QPoint filter = PopupPlacement::designOffset(kBoardOrigin, kFilterPanel);
    QTest::newRow("board stayed: shown where it was, not placed")
        << filter << QPoint(0, 0) << kFrame << QPoint(200, 100) << false << QPoint(378, 218);
    QTest::newRow("board moved: follows it")
        << filter << QPoint(0, 0) << kFrame << QPoint(260, 140) << true << QPoint(438, 258);
    QTest::newRow("person's own offset kept once the board moved")
        << filter << QPoint(300, -50) << kFrame << QPoint(260, 140) << true << QPoint(738, 208);
    QTest::newRow("a pixel of frame rounding is no move of the person's")
        << filter << QPoint(1, 0) << kFrame << QPoint(260, 140) << true << QPoint(438, 258);
    QTest::newRow("two pixels are")
        << filter << QPoint(1, 1) << kFrame << QPoint(260, 140) << true << QPoint(439, 259);
    // The offset is read with the frame the popup was shown with.
    QTest::newRow("moved, the frame told at closing another")
        << filter << QPoint(300, -50) << QMargins(2, 30, 2, 2) << QPoint(260, 140) << true
        << QPoint(740, 200);
    // Beyond the right edge, pushed inside at 1280 - 224 = 1056: the pushed
    // place is the rule's, not the person's.
    QTest::newRow("only pushed inside: no offset kept")
        << QPoint(1000, 0) << QPoint(0, 0) << kFrame << QPoint(0, 100) << true << QPoint(1000, 100);
}

void TestPopupPlacement::reopensAt() {
    QFETCH(QPoint, offset);
    QFETCH(QPoint, movedBy);
    QFETCH(QMargins, frameAtClose);
    QFETCH(QPoint, boardNow);
    QFETCH(bool, placedAnew);
    QFETCH(QPoint, opensAt);
    PopupPlacement placement(offset, QPoint(200, 100));
    const QPoint first = placement.outerTopLeft(kFilterOuter, kLeftMonitor);
    placement.placed(first, kFrame);
    const QPoint shownClient = first + QPoint(kFrame.left(), kFrame.top()) + movedBy;
    placement.closed(shownClient, frameAtClose);
    QCOMPARE(placement.reopen(boardNow), placedAnew);
    QCOMPARE(placement.boardAt(), boardNow);
    // Not placed anew, the popup shows where the window system has it.
    const QPoint at = placedAnew ? placement.outerTopLeft(kFilterOuter, kLeftMonitor)
                                 : shownClient - QPoint(frameAtClose.left(), frameAtClose.top());
    QCOMPARE(at, opensAt);
}

QTEST_MAIN(TestPopupPlacement)
#include "test_popupplacement.moc"
