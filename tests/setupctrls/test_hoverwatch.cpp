// What the pointer watch of a hover popup makes of the window system's
// answers, including ones this machine cannot produce: under XWayland, once
// the pointer is over a native Wayland window, the X server goes on reporting
// the last position it saw, with no X window under it.
#include "Conditions.h"
#include "HighlightGroup.h"
#include "PlacedBoard.h"
#include "PopupHoverWatch.h"
#include "SurfaceCrossing.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TPopupForm.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

namespace {

// A window with a board and the hot spot "Page" at (20, 20), 40 × 60, whose
// popup hovering has opened.
struct HoveredSpot {
    QWidget window;
    TBoardImage* board = new TBoardImage(&window);
    TBoardHighlight* hotSpot = nullptr;

    HoveredSpot() {
        window.resize(640, 480);
        support::placeBoard(board, QRect(0, 0, 600, 400));
        hotSpot =
            support::addHighlight(board, QStringLiteral("Page"), htSettings, QRect(20, 20, 40, 60));
    }
    // Shows the window and hovers the hot spot; the popup, or null.
    TPopupForm* open() {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return nullptr;
        QEnterEvent enter(QPointF(20, 30), QPointF(20, 30), hotSpot->mapToGlobal(QPointF(20, 30)));
        QCoreApplication::sendEvent(hotSpot, &enter);
        return hotSpot->Popup();
    }
};

} // namespace

class TestHoverWatch : public QObject {
    Q_OBJECT
private slots:
    void staleOrLivePosition_data();
    void staleOrLivePosition();
    void bySurfacesAlone_data();
    void bySurfacesAlone();
};

void TestHoverWatch::staleOrLivePosition_data() {
    QTest::addColumn<bool>("onPopup");       // else on the hot spot
    QTest::addColumn<bool>("positionKnown"); // else the X server's last, under XWayland
    QTest::addColumn<bool>("stays");
    QTest::newRow("moved onto the popup") << true << true << true;
    QTest::newRow("XWayland: over a native window where the popup stands")
        << true << false << false;
    QTest::newRow("XWayland: over a native window where the hot spot stands")
        << false << false << false;
}

void TestHoverWatch::staleOrLivePosition() {
    QFETCH(bool, onPopup);
    QFETCH(bool, positionKnown);
    QFETCH(bool, stays);

    HoveredSpot spot;
    TBoardHighlight* hotSpot = spot.hotSpot;
    TPopupForm* popup = spot.open();
    QVERIFY(popup && popup->isVisible() && !hotSpot->Pinned());

    const QPoint at =
        onPopup ? popup->outerRect().center() : hotSpot->mapToGlobal(hotSpot->rect().center());
    hotSpot->group().hoverWatch().setPointerSource([at, positionKnown] {
        ws::PointerReport state;
        state.position = at;
        state.positionKnown = positionKnown;
        return state;
    });
    if (stays) {
        QTRY_VERIFY(hotSpot->Pinned());
        QVERIFY(popup->CloseOnLeave());
        QVERIFY(support::staysShownFor(popup, 3 * PopupHoverWatch::kIntervalMilliseconds));
    } else {
        // Closed at the watch's next ticks, as for any pointer elsewhere.
        QTRY_VERIFY_WITH_TIMEOUT(popup->isHidden(), 2000);
        QVERIFY(!hotSpot->Pinned());
    }
}

// Where the platform gives no global positions (native Wayland), the
// crossings decide, whatever a position source would say: here it has the
// pointer far off the popup and the hot spot all along.
void TestHoverWatch::bySurfacesAlone_data() {
    QTest::addColumn<QString>("after"); // what the pointer crosses after leaving the hot spot
    QTest::addColumn<bool>("stays");
    QTest::addColumn<bool>("pinnedUntilLeave");
    QTest::newRow("onto the popup") << QStringLiteral("popup") << true << true;
    QTest::newRow("back onto the hot spot") << QStringLiteral("spot") << true << false;
    QTest::newRow("onto the linked hot spot") << QStringLiteral("twin") << true << false;
    QTest::newRow("nowhere of ours") << QString() << false << false;
    QTest::newRow("onto another page's hot spot") << QStringLiteral("other") << false << false;
}

void TestHoverWatch::bySurfacesAlone() {
    QFETCH(QString, after);
    QFETCH(bool, stays);
    QFETCH(bool, pinnedUntilLeave);

    HoveredSpot spot;
    TBoardHighlight* hotSpot = spot.hotSpot;
    TBoardHighlight* twin =
        support::addHighlight(spot.board, QStringLiteral("Page"), htSettings, {500, 20, 40, 60});
    TBoardHighlight* other = support::addHighlight(spot.board, QStringLiteral("Other page"),
                                                   htSettings, {200, 200, 40, 60});
    TPopupForm* popup = spot.open();
    QVERIFY(popup && popup->isVisible() && !hotSpot->Pinned());
    PopupHoverWatch* watch = &hotSpot->group().hoverWatch();
    watch->setByPositions(false);
    watch->setPointerSource([] {
        ws::PointerReport state;
        state.position = QPoint(-5000, -5000);
        return state;
    });
    QVERIFY2(support::staysShownFor(popup, 2 * PopupHoverWatch::kIntervalMilliseconds),
             "closed with the pointer still on its hot spot");

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(hotSpot, &leave);
    QVERIFY(watch->heading());
    QWidget* target = after == QLatin1String("popup")   ? static_cast<QWidget*>(popup)
                      : after == QLatin1String("spot")  ? hotSpot
                      : after == QLatin1String("twin")  ? twin
                      : after == QLatin1String("other") ? other
                                                        : nullptr;
    if (target) {
        QTest::qWait(SurfaceCrossing::kGraceMilliseconds / 2);
        QEnterEvent entered(QPointF(5, 5), QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(target, &entered);
    }
    if (target == other) // at once: that page opens its own popup
        QVERIFY2(popup->isHidden(), "stayed while another page's hot spot was entered");
    if (!stays) {
        QTRY_VERIFY_WITH_TIMEOUT(popup->isHidden(), 2000);
        QVERIFY(!hotSpot->Pinned());
        return;
    }
    QVERIFY2(support::staysShownFor(popup, 3 * SurfaceCrossing::kGraceMilliseconds),
             "closed although the pointer crossed onto the group or popup");
    QCOMPARE(popup->CloseOnLeave(), pinnedUntilLeave);
    QCOMPARE(hotSpot->Pinned(), pinnedUntilLeave);
    if (!pinnedUntilLeave)
        return;
    // Between its own controls the popup hears no leave of its own; leaving it does close it.
    QEvent childLeft(QEvent::Leave);
    QCoreApplication::sendEvent(popup->findChild<QWidget*>(), &childLeft);
    QVERIFY2(support::staysShownFor(popup, 2 * PopupHoverWatch::kIntervalMilliseconds),
             "closed when the pointer left one of its controls");
    QEvent left(QEvent::Leave);
    QCoreApplication::sendEvent(popup, &left);
    QTRY_VERIFY_WITH_TIMEOUT(popup->isHidden(), 2000);
    QVERIFY(!hotSpot->Pinned());
}

QTEST_MAIN(TestHoverWatch)
#include "test_hoverwatch.moc"
