#include "Anchors.h"
#include "FrameCorrection.h"
#include "FrameExtents.h"
#include "FrameProbe.h"
#include "PlacedBoard.h"
#include "ScreenArea.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"
#include "Tag.h"
#include "TopLevelWindows.h"
#include "WindowProbe.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// A main window with a board laid out at (150, 74) and one highlight on it.
struct Page {
    QMainWindow window;
    QWidget* client = new QWidget(&window);
    TBoardImage* board = new TBoardImage(client);
    TBoardHighlight* highlight = new TBoardHighlight(board);

    Page() {
        window.setCentralWidget(client);
        window.resize(780, 560);
        support::placeBoard(board, QRect(150, 74, 600, 435));
        highlight->setGeometry(0, 192, 40, 145);
        highlight->setTitle(QStringLiteral("Manual &Filter Selection"));
    }
    TRadioPanel* addPanel(QRect bounds, QStringList lines = {}) {
        auto* panel = new TRadioPanel(client);
        panel->setGeometry(bounds);
        panel->setLines(lines);
        highlight->setRadioPanel(panel);
        return panel;
    }
    // The first paint records the board's origin, as the running program does.
    void paintOnce() { board->grab(); }
    // The popup built after the first paint, once the event loop has turned.
    TPopupForm* heldAhead() const {
        return TPopupForm::heldAheadFor(highlight->DisplayTitle(), int(highlight->HighlightType()),
                                        highlight->RadioPanel());
    }
    // Shown as a click leaves it: pinned, so that it stays wherever the pointer is.
    TPopupForm* showPinned() {
        highlight->ShowPopup();
        highlight->setPinned(true);
        return highlight->Popup();
    }
};

// Where the window system shows a popup, frame included; it must appear
// there, not somewhere else first. Only a frame reported after the popup was
// placed (a window manager that answers late) moves it, once: then the
// place where the X server shows it after that move counts.
QRect shownOuterRect(QWidget* popup) {
    if (!QTest::qWaitForWindowExposed(popup))
        return {};
    const auto settled = [popup] {
        return !popup->findChild<ws::FrameCorrection*>() &&
               probe::outerRect(popup) ==
                   popup->geometry().marginsAdded(
                       ws::FrameExtents::reported(popup).value_or(QMargins()));
    };
    if (!QTest::qWaitFor(settled))
        return {};
    return probe::outerRect(popup);
}

QRect geometryOf(const QWidget* popup, const char* name) {
    return popup->findChild<QWidget*>(QLatin1String(name))->geometry();
}

} // namespace

class TestPopup : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void layout_data();
    void layout();
    void withoutPanel();
    void placementFollowsTheBoardsMove_data();
    void placementFollowsTheBoardsMove();
    void movedOntoTheScreen_data();
    void movedOntoTheScreen();
    void largerThanTheScreen_data();
    void largerThanTheScreen();
    void besideTheBoardOnItsMonitor_data();
    void besideTheBoardOnItsMonitor();
    void shownAgainAfterTheWindowMoved();
    void enlargingKeepsTheLayout();
    void builtOnceThenShownAgainUnpinned();
    void hoveredWhileTheFrameIsAskedBuildsOne();
    void existingFormWithCaptionAndTagBuildsNone();
    void activationSwitchesTheGroupLook();
};

void TestPopup::cleanup() {
    support::hideTopLevelWindows();
}

void TestPopup::layout_data() {
    QTest::addColumn<bool>("heldAhead");
    QTest::addColumn<QSize>("panelSize");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("memo");
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<int>("nextLeft");
    QTest::addColumn<int>("doneLeft");
    QTest::addColumn<int>("statusTop");
    for (const bool ahead : {false, true}) {
        const char* when = ahead ? "held ahead" : "built on first use";
        QTest::addRow("filter page, %s", when) << ahead << QSize(216, 305) << QSize(216, 414)
                                               << QRect(6, 306, 204, 58) << 370 << 79 << 152 << 395;
        QTest::addRow("connector page, %s", when) << ahead << QSize(194, 9) << QSize(194, 118)
                                                  << QRect(6, 10, 182, 58) << 74 << 68 << 130 << 99;
    }
}

void TestPopup::layout() {
    QFETCH(bool, heldAhead);
    QFETCH(QSize, panelSize);
    QFETCH(QSize, client);
    QFETCH(QRect, memo);
    QFETCH(int, buttonTop);
    QFETCH(int, nextLeft);
    QFETCH(int, doneLeft);
    QFETCH(int, statusTop);

    Page page;
    const QStringList lines{"First line.", "", "Third line."};
    TRadioPanel* panel = page.addPanel(QRect(QPoint(328, 40), panelSize), lines);
    page.paintOnce();
    TPopupForm* held = nullptr;
    if (heldAhead) {
        QTRY_VERIFY((held = page.heldAhead()));
        QVERIFY(held->isHidden());
        QVERIFY(!page.highlight->Popup()); // nobody's until asked for
    }
    TPopupForm* popup = page.showPinned();
    QVERIFY(popup);
    if (heldAhead) {
        QCOMPARE(popup, held);
        QVERIFY(!popup->heldAhead());
    }

    QCOMPARE(popup->size(), client);
    QCOMPARE(popup->minimumSize(), client);
    QCOMPARE(popup->windowTitle(), QStringLiteral("Manual Filter Selection"));
    QCOMPARE(tk::tag(popup), int(htSettings));
    QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(popup->windowType(), Qt::Tool);
    QCOMPARE(popup->parent(), page.highlight);

    QCOMPARE(panel->parentWidget(), popup);
    QCOMPARE(panel->geometry(), QRect(QPoint(0, 0), panelSize));
    QVERIFY(panel->isVisible());
    QVERIFY(panel->AnchorsFinal());
    QCOMPARE(geometryOf(popup, "StatusMemo"), memo);
    QCOMPARE(geometryOf(popup, "PreviousButton"), QRect(6, buttonTop, 58, 25));
    QCOMPARE(geometryOf(popup, "NextButton"), QRect(nextLeft, buttonTop, 58, 25));
    QCOMPARE(geometryOf(popup, "DoneButton"), QRect(doneLeft, buttonTop, 58, 25));
    QCOMPARE(geometryOf(popup, "PopupStatus"), QRect(0, statusTop, client.width(), 19));
    QCOMPARE(popup->StatusMemo()->toPlainText(), lines.join('\n'));
    QVERIFY(popup->StatusMemo()->isReadOnly());

    // Tab order follows creation: panel, Previous, Next, Done, memo.
    QStringList order;
    for (QWidget* w = popup->PreviousButton(); order.size() < 4; w = w->nextInFocusChain())
        order << w->objectName();
    QCOMPARE(order, (QStringList{"PreviousButton", "NextButton", "DoneButton", "StatusMemo"}));
    QTRY_VERIFY(panel->hasFocus());
}

void TestPopup::withoutPanel() {
    Page page;
    page.paintOnce();
    TPopupForm* popup = page.showPinned();
    QVERIFY(popup);
    const QRect outer = shownOuterRect(popup);
    QCOMPARE(outer.size(), QSize(194, 141));
    QCOMPARE(geometryOf(popup, "StatusMemo").height(), 58);
    QVERIFY(popup->StatusMemo()->toPlainText().isEmpty());
    // 38 pixels below the bottom edge of the highlight's parent, at its left.
    // Below the screen's bottom edge here, so moved up onto the screen.
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    QCOMPARE(outer.topLeft(), QPoint(150, std::min(74 + 435 + 38, screenHeight - 141)));
    QTRY_VERIFY(popup->DoneButton()->hasFocus());
}

void TestPopup::placementFollowsTheBoardsMove_data() {
    QTest::addColumn<bool>("frameAskedAhead");
    QTest::addColumn<bool>("heldAhead");
    QTest::newRow("frame asked on building") << false << false;
    QTest::newRow("frame asked after the first frame") << true << false;
    QTest::newRow("popup held ahead after the first frame") << false << true;
}

void TestPopup::placementFollowsTheBoardsMove() {
    QFETCH(bool, frameAskedAhead);
    QFETCH(bool, heldAhead);
    Page page;
    page.addPanel(QRect(328, 192, 194, 9));
    page.paintOnce();
    // Built where the board stood before it moved.
    if (heldAhead)
        QTRY_VERIFY(page.heldAhead());
    if (frameAskedAhead) {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("only an X11 window manager is asked ahead");
        // The late-answer variant makes every answer come late; this row is
        // about an answer that came ahead.
        if (ws::FrameExtents::answerMilliseconds() == 0)
            QSKIP("every frame answer is late in this variant");
        // The answer to the question that the first paint left for the next
        // turn of the event loop.
        QTRY_VERIFY([&page] {
            ws::FrameProbe* probe = ws::FrameProbe::find(&page.window, TPopupForm::kWindowFlags);
            return probe && probe->frame();
        }());
    }
    page.board->move(208, 122); // where centring put it
    TPopupForm* popup = page.showPinned();
    QCOMPARE(shownOuterRect(popup).topLeft(), QPoint(386, 240));
    QTest::qWait(100); // and it stays there
    QCOMPARE(probe::outerRect(popup).topLeft(), QPoint(386, 240));
    // The program's own idea of where the popup stands, which the pointer
    // watch goes by. Not the toolkit's pos(): Qt updates its frame only with a
    // move or resize that comes after the frame's notice, which the window
    // manager may send in the other order (seen under the sanitizers).
    QCOMPARE(popup->outerRect().topLeft(), QPoint(386, 240));
}

namespace {

// The outer size of the connector page's popup on this screen: shown once
// where it fits, then closed.
QSize connectorPopupOuterSize() {
    Page page;
    page.addPanel(QRect(0, 100, 194, 9));
    page.paintOnce();
    TPopupForm* popup = page.showPinned();
    const QSize outer = shownOuterRect(popup).size();
    popup->close();
    return outer;
}

// Where the popup of a page whose panel was laid out at `laidOut` appears; a
// page of its own, with its own title, so that no earlier popup is reused.
QPoint shownAt(QPoint laidOut) {
    Page page;
    page.highlight->setTitle(QStringLiteral("Other"));
    page.addPanel(QRect(laidOut, QSize(194, 9)));
    page.paintOnce();
    return shownOuterRect(page.showPinned()).topLeft();
}

} // namespace

void TestPopup::movedOntoTheScreen_data() {
    // How far the laid-out place passes each edge: below 0 past the left or
    // top edge, above 0 past the right or bottom edge, 0 inside.
    QTest::addColumn<int>("overX");
    QTest::addColumn<int>("overY");
    QTest::addColumn<bool>("touching"); // inside on an axis: at the farthest place that fits
    QTest::newRow("20 left of the screen") << -20 << 0 << false;
    QTest::newRow("30 past the right edge") << 30 << 0 << false;
    QTest::newRow("25 above the screen") << 0 << -25 << false;
    QTest::newRow("40 below the bottom edge") << 0 << 40 << false;
    QTest::newRow("past the top-left corner") << -5 << -7 << false;
    QTest::newRow("past the bottom-right corner") << 9 << 11 << false;
    QTest::newRow("1 past the bottom edge") << 0 << 1 << true;
    QTest::newRow("1 past the right edge") << 1 << 0 << true;
    QTest::newRow("touching the bottom-right corner") << 0 << 0 << true;
}

void TestPopup::movedOntoTheScreen() {
    QFETCH(int, overX);
    QFETCH(int, overY);
    QFETCH(bool, touching);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QSize outer = connectorPopupOuterSize();
    QVERIFY(!outer.isEmpty());
    // The popup's far edges when it stands as far right and down as fits.
    const QPoint farthest(screen.width() - outer.width(), screen.height() - outer.height());
    const auto laidOut = [](int over, int far, int inside) {
        return over < 0 ? over : over > 0 ? far + over : inside;
    };
    const auto expected = [](int over, int far, int inside) {
        return over < 0 ? 0 : over > 0 ? far : inside;
    };
    const QPoint inside = touching ? farthest : QPoint(100, 100);
    const QPoint from(laidOut(overX, farthest.x(), inside.x()),
                      laidOut(overY, farthest.y(), inside.y()));
    QCOMPARE(shownAt(from), QPoint(expected(overX, farthest.x(), inside.x()),
                                   expected(overY, farthest.y(), inside.y())));
}

void TestPopup::largerThanTheScreen_data() {
    QTest::addColumn<QPoint>("laidOut");
    QTest::addColumn<bool>("fromInside"); // else from past the left and top edges
    QTest::newRow("laid out inside") << QPoint(10, 10) << true;
    QTest::newRow("laid out past the left and top edges") << QPoint(-30, -40) << false;
}

void TestPopup::largerThanTheScreen() {
    // On a screen smaller than the popup each axis moves once: a popup laid
    // out inside keeps its right and bottom edges on the screen's, one laid
    // out past the left or top edge its left and top edges.
    QFETCH(QPoint, laidOut);
    QFETCH(bool, fromInside);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QSize outer = connectorPopupOuterSize();
    QVERIFY(!outer.isEmpty());
    if (outer.width() <= screen.width() || outer.height() <= screen.height())
        QSKIP("the screen is not smaller than the popup (test_popup_small_screen runs this)");
    const QPoint farthest(screen.width() - outer.width(), screen.height() - outer.height());
    const QPoint expected = fromInside ? farthest : QPoint(0, 0);
    // The offscreen platform moves a window whose client area would start
    // left of or above the screen by its frame's width: a few pixels, where
    // a wrong rule is off by tens.
    const QPoint shown = shownAt(laidOut);
    QVERIFY2(std::abs(shown.x() - expected.x()) <= 2 && std::abs(shown.y() - expected.y()) <= 2,
             qPrintable(QStringLiteral("shown at %1, %2; expected %3, %4")
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(expected.x())
                            .arg(expected.y())));
}

namespace {

// Two monitors side by side, as the two-monitors test configuration gives.
bool twoMonitorsSideBySide() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.size() == 2 &&
           screens[0]->geometry().topRight() + QPoint(1, 0) == screens[1]->geometry().topLeft();
}

// The main window shown with its client area's corner at `clientAt`; where
// the corner is then (a window system may keep a frame on the screen).
QPoint showAt(Page& page, QPoint clientAt) {
    page.window.setGeometry(QRect(clientAt, page.window.size()));
    page.window.show();
    if (!QTest::qWaitForWindowExposed(&page.window))
        return {};
    return page.client->mapToGlobal(QPoint(0, 0));
}

} // namespace

void TestPopup::besideTheBoardOnItsMonitor_data() {
    // The main window's client corner, and the monitor that shows the board.
    QTest::addColumn<QPoint>("clientAt");
    QTest::addColumn<int>("monitor");
    QTest::newRow("left monitor") << QPoint(40, 60) << 0;
    QTest::newRow("right monitor") << QPoint(1320, 60) << 1;
    QTest::newRow("lower on the right monitor") << QPoint(1500, 300) << 1;
    // The board's centre (client 450) on one monitor, the popup beside it
    // passing onto the other: kept against the inner edge, never straddling.
    QTest::newRow("against the left monitor's inner edge") << QPoint(800, 60) << 0;
    QTest::newRow("against the right monitor's inner edge") << QPoint(850, 60) << 1;
    QTest::newRow("partly past the left edge") << QPoint(-400, 60) << 0;
    QTest::newRow("past the bottom of the right monitor") << QPoint(1400, 500) << 1;
}

void TestPopup::besideTheBoardOnItsMonitor() {
    QFETCH(QPoint, clientAt);
    QFETCH(int, monitor);
    if (!twoMonitorsSideBySide())
        QSKIP("needs two monitors side by side (test_popup_two_monitors runs this)");
    Page page;
    page.addPanel(QRect(328, 192, 216, 305));
    clientAt = showAt(page, clientAt);
    page.paintOnce();
    const QRect outer = shownOuterRect(page.showPinned());
    QVERIFY(!outer.isEmpty());
    const QRect area = QGuiApplication::screens()[monitor]->availableGeometry();
    QVERIFY2(area.contains(outer), qPrintable(QStringLiteral("popup at %1,%2 %3×%4")
                                                  .arg(outer.x())
                                                  .arg(outer.y())
                                                  .arg(outer.width())
                                                  .arg(outer.height())));
    // The same offset from the board wherever the window stands (the panel's
    // place in the client area, the board not having moved), as far as the
    // board's monitor allows.
    const QPoint beside = clientAt + QPoint(328, 192);
    QCOMPARE(outer.topLeft(), ws::ScreenArea::keptInside(beside, outer.size(), area));
}

void TestPopup::shownAgainAfterTheWindowMoved() {
    if (!twoMonitorsSideBySide())
        QSKIP("needs two monitors side by side (test_popup_two_monitors runs this)");
    Page page;
    page.addPanel(QRect(328, 192, 216, 305));
    QCOMPARE(showAt(page, QPoint(40, 60)), QPoint(40, 60));
    page.paintOnce();
    TPopupForm* popup = page.showPinned();
    QCOMPARE(shownOuterRect(popup).topLeft(), QPoint(40 + 328, 60 + 192));

    // Moved by the person, closed and shown again while the board stayed:
    // where they put it.
    const QPoint put = QPoint(40 + 328, 60 + 192) + QPoint(30, 20);
    popup->move(put);
    QTRY_COMPARE(probe::outerRect(popup).topLeft(), put);
    popup->close();
    page.showPinned();
    QCOMPARE(shownOuterRect(popup).topLeft(), put);

    // The main window moved to the other monitor while the popup was hidden:
    // shown again, the popup keeps its place beside the board, on the board's
    // monitor.
    popup->close();
    QCOMPARE(showAt(page, QPoint(1320, 60)), QPoint(1320, 60));
    page.showPinned();
    QCOMPARE(shownOuterRect(popup).topLeft(), put + QPoint(1280, 0));

    // Moved so far down that beside the board passes the monitor's bottom: kept on it.
    popup->close();
    QCOMPARE(showAt(page, QPoint(1320, 500)), QPoint(1320, 500));
    page.showPinned();
    const QRect area = QGuiApplication::screens()[1]->availableGeometry();
    const QRect last = shownOuterRect(popup);
    QCOMPARE(last.topLeft(),
             ws::ScreenArea::keptInside(put + QPoint(1280, 440), last.size(), area));

    // Kept on the monitor, not moved by the person: with the window back,
    // the popup is again where the person put it beside the board.
    popup->close();
    QCOMPARE(showAt(page, QPoint(1320, 60)), QPoint(1320, 60));
    page.showPinned();
    QCOMPARE(shownOuterRect(popup).topLeft(), put + QPoint(1280, 0));
}

void TestPopup::enlargingKeepsTheLayout() {
    Page page;
    TRadioPanel* panel = page.addPanel(QRect(328, 40, 216, 305));
    page.paintOnce();
    TPopupForm* popup = page.showPinned();
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    popup->resize(300, 500); // 84 wider, 86 higher
    QTRY_COMPARE(geometryOf(popup, "StatusMemo"), QRect(6, 306, 288, 144));
    QCOMPARE(geometryOf(popup, "PreviousButton"), QRect(6, 456, 58, 25));
    QCOMPARE(geometryOf(popup, "NextButton"), QRect(121, 456, 58, 25));
    QCOMPARE(geometryOf(popup, "DoneButton"), QRect(236, 456, 58, 25));
    QCOMPARE(geometryOf(popup, "PopupStatus"), QRect(0, 481, 300, 19));
    QCOMPARE(panel->geometry(), QRect(0, 0, 216, 305)); // FinalAnchors left and top

    // Final anchors assigned once the panel is inside apply at once.
    panel->setFinalAnchors(akLeft | akTop | akRight);
    popup->resize(320, 500);
    QTRY_COMPARE(panel->width(), 236);

    popup->resize(100, 100); // it can only grow
    QCOMPARE(popup->size(), QSize(216, 414).expandedTo(popup->minimumSize()));
}

void TestPopup::builtOnceThenShownAgainUnpinned() {
    Page page;
    page.addPanel(QRect(328, 40, 194, 9));
    page.paintOnce();
    page.highlight->MouseEnter(false);
    TPopupForm* popup = page.highlight->Popup();
    const WId nativeWindow = popup->winId();
    page.highlight->Click();
    QVERIFY(page.highlight->Pinned());
    popup->DoneButton()->click();
    QVERIFY(popup->isHidden());
    QVERIFY(!page.highlight->Lit());

    page.highlight->MouseEnter(false);
    QCOMPARE(page.highlight->Popup(), popup);
    QVERIFY(popup->isVisible());
    QVERIFY(!page.highlight->Pinned());
    // The same native window: a new one would have to be framed again.
    QCOMPARE(popup->winId(), nativeWindow);
    int popups = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        popups += qobject_cast<TPopupForm*>(w) ? 1 : 0;
    QCOMPARE(popups, 1);
}

// The first hover comes after the window manager was asked for the popups'
// frame and before its answer was looked at: building the popup reads the
// answer, and the popup held ahead for it must not be built beside it.
void TestPopup::hoveredWhileTheFrameIsAskedBuildsOne() {
    Page page;
    page.addPanel(QRect(328, 192, 194, 9));
    page.paintOnce();
    ws::FrameProbe* probe = nullptr;
    QTRY_VERIFY((probe = ws::FrameProbe::find(&page.window, TPopupForm::kWindowFlags)));
    if (probe->settled())
        QSKIP("only where a window manager is asked, and has not been heard yet");
    // Time for the manager to answer, with no event read meanwhile: the
    // building below is the first to look at the answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    TPopupForm* popup = page.showPinned();
    QVERIFY(popup && popup->isVisible());
    QTRY_VERIFY(probe->settled());
    QCoreApplication::processEvents(); // what the answer set off
    int popups = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        popups += qobject_cast<TPopupForm*>(w) ? 1 : 0;
    QCOMPARE(popups, 1);
}

void TestPopup::existingFormWithCaptionAndTagBuildsNone() {
    QWidget stranger; // any form of the program counts, hidden ones too
    stranger.setWindowTitle(QStringLiteral("Manual Filter Selection"));
    tk::setTag(&stranger, int(htSettings));
    Page page;
    page.paintOnce();
    page.highlight->ShowPopup();
    QVERIFY(!page.highlight->Popup());

    tk::setTag(&stranger, int(htOptions));
    page.highlight->ShowPopup();
    QVERIFY(page.highlight->Popup());
}

void TestPopup::activationSwitchesTheGroupLook() {
    Page page;
    auto* twin = new TBoardHighlight(page.board);
    twin->setTitle(page.highlight->Title());
    twin->setGeometry(560, 192, 40, 145);
    TRadioPanel* panel = page.addPanel(QRect(328, 40, 194, 9));
    QVERIFY(twin->RadioPanel() == nullptr);
    twin->setRadioPanel(panel); // linked: sharing is allowed
    QCOMPARE(twin->RadioPanel(), panel);
    int activations = 0;
    panel->OnActivate = [&](QObject*) { ++activations; };
    page.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.window));

    twin->MouseEnter(false);
    twin->Click(); // pinned: it stays wherever the pointer is
    TPopupForm* popup = twin->Popup();
    QVERIFY(popup && !page.highlight->Popup()); // one popup for the group
    QTRY_VERIFY(popup->isActiveWindow());
    QTRY_VERIFY(twin->Active() && page.highlight->Active());
    QCOMPARE(activations, 1);

    probe::activateAsUser(&page.window);
    QTRY_VERIFY(!twin->Active() && !page.highlight->Active());
    QVERIFY(twin->Lit() && page.highlight->Lit()); // lit look: open but inactive
}

QTEST_MAIN(TestPopup)
#include "test_popup.moc"
