// What the pointer watch of a hover popup makes of the window system's
// answers, including ones this machine cannot produce: under XWayland, once
// the pointer is over a native Wayland window, the X server goes on reporting
// the last position it saw, with no X window under it.
#include "PopupHoverWatch.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TPopupForm.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

namespace {

constexpr unsigned kSomeFrame = 0x400007; // any X window: the manager's frame of the popup

} // namespace

class TestHoverWatch : public QObject {
    Q_OBJECT
private slots:
    void staleOrLivePosition_data();
    void staleOrLivePosition();
};

void TestHoverWatch::staleOrLivePosition_data() {
    QTest::addColumn<bool>("onPopup"); // else on the hot spot
    QTest::addColumn<unsigned>("topLevel");
    QTest::addColumn<bool>("stays");
    QTest::newRow("moved onto the popup") << true << kSomeFrame << true;
    QTest::newRow("XWayland: over a native window where the popup stands") << true << 0u << false;
    QTest::newRow("XWayland: over a native window where the hot spot stands")
        << false << 0u << false;
}

void TestHoverWatch::staleOrLivePosition() {
    QFETCH(bool, onPopup);
    QFETCH(unsigned, topLevel);
    QFETCH(bool, stays);

    QWidget window;
    window.resize(640, 480);
    auto* board = new TBoardImage(&window);
    board->setAutoSize(false);
    board->setCenterOnForm(false);
    board->setGeometry(0, 0, 600, 400);
    auto* hotSpot = new TBoardHighlight(board);
    hotSpot->setTitle(QStringLiteral("Page"));
    hotSpot->setGeometry(20, 20, 40, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QEnterEvent enter(QPointF(20, 30), QPointF(20, 30), hotSpot->mapToGlobal(QPointF(20, 30)));
    QCoreApplication::sendEvent(hotSpot, &enter);
    TPopupForm* popup = hotSpot->Popup();
    QVERIFY(popup && popup->isVisible() && !hotSpot->Pinned());

    const QPoint at =
        onPopup ? popup->outerRect().center() : hotSpot->mapToGlobal(hotSpot->rect().center());
    popup->hoverWatch()->setPointerSource([at, topLevel] {
        tk::PointerState state;
        state.position = at;
        state.fromX11 = true;
        state.topLevel = topLevel;
        return state;
    });
    if (stays) {
        QTRY_VERIFY(hotSpot->Pinned());
        QVERIFY(popup->CloseOnLeave());
        QTest::qWait(3 * PopupHoverWatch::kIntervalMilliseconds);
        QVERIFY(popup->isVisible());
    } else {
        // Closed at the watch's next ticks, as for any pointer elsewhere.
        QTRY_VERIFY_WITH_TIMEOUT(popup->isHidden(), 2000);
        QVERIFY(!hotSpot->Pinned());
    }
}

QTEST_MAIN(TestHoverWatch)
#include "test_hoverwatch.moc"
