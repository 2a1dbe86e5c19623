// The link group as a whole, on a small board: every way a page closes
// leaves its group closed and ready to open again, a click on a ring always
// leaves its page shown and pinned, a key held down from elsewhere closes no
// page that opens meanwhile, and random sequences of what a person does agree
// with a small model of the group's modes.
#include "Conditions.h"
#include "PlacedBoard.h"
#include "PopupHoverWatch.h"
#include "StartGuideEvent.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QWindow>

namespace {

// A main window with "&File" and "&Help" and a board with four highlights in
// three groups: the filter page on two linked rings, a second page of the
// same type on one ring, and the connector page of another type. The pages
// open below the board, clear of every ring and of the place the pointer
// goes when it is "away".
struct Desk {
    QMainWindow window;
    QWidget* client = new QWidget(&window);
    TBoardImage* board = new TBoardImage(client);
    QList<TBoardHighlight*> rings;
    QList<int> groupOf; // per ring
    int panels = 0;

    Desk() {
        window.setCentralWidget(client);
        window.resize(780, 560);
        window.move(0, 0);
        window.menuBar()->addMenu(QStringLiteral("&File"));
        window.menuBar()->addMenu(QStringLiteral("&Help"));
        support::placeBoard(board, QRect(0, 0, 600, 300));
        board->setMenu(window.menuBar());
        TBoardHighlight* filter =
            add("Manual &Filter Selection", htSettings, QRect(0, 100, 40, 120), 0);
        add("Manual &Filter Selection", htSettings, QRect(560, 100, 40, 120), 0,
            filter->RadioPanel());
        add("&Jumpers", htSettings, QRect(100, 100, 60, 60), 1);
        add("&Connector", htOptions, QRect(200, 0, 200, 60), 2);
    }
    // A ring with a page of its own laid out below the board, or sharing `panel`.
    TBoardHighlight* add(const char* title, THighlightType type, QRect bounds, int group,
                         TRadioPanel* panel = nullptr) {
        TBoardHighlight* ring = support::addHighlight(board, QLatin1String(title), type, bounds);
        rings << ring;
        groupOf << group;
        if (!panel) {
            panel = new TRadioPanel(client);
            panel->setGeometry(10 + 230 * panels++, 330, 194, 9);
        }
        ring->setRadioPanel(panel);
        return ring;
    }
    bool show() {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        return QTest::qWaitFor([this] {
            return std::all_of(rings.cbegin(), rings.cend(),
                               [](const TBoardHighlight* r) { return r->Built(); });
        });
    }

    QList<TBoardHighlight*> members(int group) const {
        QList<TBoardHighlight*> list;
        for (int i = 0; i < rings.size(); ++i)
            if (groupOf[i] == group)
                list << rings[i];
        return list;
    }
    TPopupForm* popup(int group) const {
        for (const TBoardHighlight* ring : members(group))
            if (TPopupForm* own = ring->Popup())
                return own;
        return nullptr;
    }
    bool shown(int group) const {
        const TPopupForm* p = popup(group);
        return p && p->isVisible();
    }
    QAction* entry(int group) const {
        const TBoardHighlight* ring = members(group).first();
        const QString caption = ring->HighlightType() == htOptions ? "&Options" : "&Settings";
        for (QAction* item : window.menuBar()->actions())
            if (item->text() == caption && item->menu())
                for (QAction* sub : item->menu()->actions())
                    if (sub->text() == ring->Title())
                        return sub;
        return nullptr;
    }
    // The groups of the entries under the same top-level menu, in menu order.
    QList<int> menuNeighbours(int group) const {
        QList<int> order;
        for (QAction* sub : static_cast<QMenu*>(entry(group)->parent())->actions())
            for (int g = 0; g < 3; ++g)
                if (entry(g) == sub)
                    order << g;
        return order;
    }

    void pointAt(QWidget* widget, QPoint local) {
        QCursor::setPos(widget->mapToGlobal(local));
        QTest::mouseMove(widget, local);
    }
    void pointAtRing(int ring) { pointAt(rings[ring], rings[ring]->rect().center()); }
    void pointAway() { pointAt(client, QPoint(700, 200)); }
};

void cleanUp() {
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
}

// A key as the window system delivers it to the popup's window, not to a
// widget: the toolkit routes it to the focus from there.
void keyToWindow(QWidget* popup, Qt::Key key, bool autoRepeat = false,
                 QEvent::Type type = QEvent::KeyPress) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(popup->windowHandle(), &event);
}

QWidget* focusIn(TPopupForm* popup) {
    return popup->focusWidget() ? popup->focusWidget() : popup;
}

} // namespace

class TestHighlightGroup : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { cleanUp(); }
    void closedAnyWayThenOpensAgain_data();
    void closedAnyWayThenOpensAgain();
    void heldKeyClosesOnlyWhereItWasPressed();
    void popupStaysWithItsHighlight_data();
    void popupStaysWithItsHighlight();
    void builderGoneWhileLit_data();
    void builderGoneWhileLit();
    void heldAheadServesWhicheverTwinComesFirst_data();
    void heldAheadServesWhicheverTwinComesFirst();
    void modelOfTheModes();
};

// The ring that built the group's popup is deleted while the group is lit:
// its linked twin is left closed and unlit, and the next hover opens it.
void TestHighlightGroup::builderGoneWhileLit_data() {
    QTest::addColumn<bool>("pinned");
    QTest::newRow("opened by hovering") << false;
    QTest::newRow("pinned") << true;
}

void TestHighlightGroup::builderGoneWhileLit() {
    QFETCH(bool, pinned);
    Desk desk;
    QVERIFY(desk.show());
    TBoardHighlight* left = desk.rings[0];
    TBoardHighlight* right = desk.rings[1];
    left->MouseEnter(false);
    if (pinned)
        left->Click();
    QVERIFY(left->Popup() && left->Popup()->isVisible());
    QVERIFY(right->Lit());
    QCOMPARE(right->Pinned(), pinned);

    desk.rings.removeFirst();
    desk.groupOf.removeFirst();
    delete left;
    QVERIFY(!right->Lit());
    QVERIFY(!right->Pinned());
    right->MouseEnter(false);
    QVERIFY(right->Lit());
    QVERIFY(right->Popup() && right->Popup()->isVisible());
    QVERIFY(!right->Pinned());
}

// After the first frame each group's popup is built, hidden and nobody's;
// whichever linked ring the pointer enters first takes that one over, and
// no second window is built.
void TestHighlightGroup::heldAheadServesWhicheverTwinComesFirst_data() {
    QTest::addColumn<int>("first");
    QTest::newRow("left ring first") << 0;
    QTest::newRow("right ring first") << 1;
}

void TestHighlightGroup::heldAheadServesWhicheverTwinComesFirst() {
    QFETCH(int, first);
    Desk desk;
    QVERIFY(desk.show());
    const auto popups = [] {
        QList<TPopupForm*> all;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* popup = qobject_cast<TPopupForm*>(w))
                all << popup;
        return all;
    };
    QTRY_COMPARE(popups().size(), 3); // one per group, the twins' shared
    TBoardHighlight* entered = desk.rings[first];
    TBoardHighlight* twin = desk.rings[1 - first];
    TPopupForm* held = TPopupForm::heldAheadFor(
        entered->DisplayTitle(), int(entered->HighlightType()), entered->RadioPanel());
    QVERIFY(held && held->isHidden());
    QCOMPARE(entered->RadioPanel()->parentWidget(), held);
    for (const TBoardHighlight* ring : desk.rings)
        QVERIFY(!ring->Popup() && !ring->Lit());

    entered->MouseEnter(false);
    QCOMPARE(entered->Popup(), held);
    QCOMPARE(held->parentWidget(), entered);
    QCOMPARE(held->Highlight, entered);
    QVERIFY(held->isVisible() && !held->heldAhead());
    QVERIFY(twin->Lit() && !twin->Popup());
    QCOMPARE(popups().size(), 3);

    // Closed and entered by the twin: the same window, still the first one's.
    held->close();
    QVERIFY(!entered->Lit() && !twin->Lit());
    twin->MouseEnter(false);
    QVERIFY(held->isVisible());
    QCOMPARE(entered->Popup(), held);
    QCOMPARE(popups().size(), 3);
}

void TestHighlightGroup::closedAnyWayThenOpensAgain_data() {
    QTest::addColumn<QString>("openBy");
    QTest::addColumn<QString>("closeBy");
    // Opened by hover and closed while the pointer rests on the ring: a click
    // there opens it again, pinned. Opened pinned: the next hover opens it.
    const QStringList ways{"Done",     "Esc",          "Esc to the window",
                           "Enter",    "keypad Enter", "Enter to the window",
                           "close box"};
    for (const QString& way : ways) {
        QTest::addRow("hover, %s, click", qPrintable(way)) << "hover" << way;
        QTest::addRow("menu, %s, hover", qPrintable(way)) << "menu" << way;
    }
    for (const char* way : {"menu", "Previous", "Next"}) {
        QTest::addRow("menu, %s, hover", way) << "menu" << way;
        QTest::addRow("start, %s, hover", way) << "start" << way;
    }
    QTest::newRow("start, Esc to the window, hover") << "start"
                                                     << "Esc to the window";
    QTest::newRow("hover, close box, click") << "hover"
                                             << "close box";
}

void TestHighlightGroup::closedAnyWayThenOpensAgain() {
    QFETCH(QString, openBy);
    QFETCH(QString, closeBy);
    Desk desk;
    QVERIFY(desk.show());
    desk.pointAway();
    TBoardHighlight* left = desk.rings[0];
    TBoardHighlight* right = desk.rings[1];
    if (openBy == QLatin1String("hover")) {
        desk.pointAtRing(0);
    } else if (openBy == QLatin1String("menu")) {
        desk.entry(0)->trigger();
    } else {
        desk.board->setFirst(left);
        tk::StartGuideEvent start;
        QCoreApplication::sendEvent(desk.board, &start);
    }
    TPopupForm* popup = desk.popup(0);
    QVERIFY(popup);
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(left->Pinned(), openBy != QLatin1String("hover"));

    if (closeBy == QLatin1String("Done"))
        popup->DoneButton()->click();
    else if (closeBy == QLatin1String("Esc"))
        QTest::keyClick(focusIn(popup), Qt::Key_Escape);
    else if (closeBy == QLatin1String("Enter"))
        QTest::keyClick(focusIn(popup), Qt::Key_Return);
    else if (closeBy == QLatin1String("keypad Enter"))
        QTest::keyClick(focusIn(popup), Qt::Key_Enter, Qt::KeypadModifier);
    else if (closeBy.endsWith(QLatin1String("to the window"))) {
        const Qt::Key key =
            closeBy.startsWith(QLatin1String("Esc")) ? Qt::Key_Escape : Qt::Key_Return;
        keyToWindow(popup, key);
        keyToWindow(popup, key, false, QEvent::KeyRelease);
    } else if (closeBy == QLatin1String("close box"))
        popup->windowHandle()->close();
    else if (closeBy == QLatin1String("menu"))
        desk.entry(0)->trigger();
    else if (closeBy == QLatin1String("Previous"))
        popup->PreviousButton()->click();
    else
        popup->NextButton()->click();

    QVERIFY(popup->isHidden());
    QVERIFY(!left->Pinned() && !right->Pinned());
    QVERIFY(!left->Lit() && !right->Lit());
    QVERIFY(!desk.entry(0)->isChecked());
    if (closeBy == QLatin1String("Previous") || closeBy == QLatin1String("Next")) {
        // The other page of the same menu opened pinned in its place.
        QVERIFY(desk.shown(1) && desk.rings[2]->Pinned() && desk.entry(1)->isChecked());
        desk.popup(1)->DoneButton()->click();
    }

    if (openBy == QLatin1String("hover")) {
        // The pointer still rests on the ring: a click opens the page pinned.
        QTest::mouseClick(left, Qt::LeftButton, {}, left->rect().center());
        QVERIFY(popup->isVisible());
        QVERIFY(left->Pinned() && left->Lit() && right->Lit());
        QVERIFY(desk.entry(0)->isChecked());
        desk.pointAway();
        // The pointer watch would have closed an unpinned page by now.
        QVERIFY(support::staysShownFor(popup, 100));
    } else {
        desk.pointAtRing(1);
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(!left->Pinned());
        QVERIFY(left->Lit() && right->Lit());
        QVERIFY(!desk.entry(0)->isChecked());
    }
}

// Automation and assistive tools can leave the window system believing a
// key is still held (xdotool's key --window presses through the server and
// releases by a sent event once the focus has moved): its repeats then reach
// every page the moment it takes the focus.
void TestHighlightGroup::heldKeyClosesOnlyWhereItWasPressed() {
    Desk desk;
    QVERIFY(desk.show());
    desk.pointAway();
    desk.board->setFirst(desk.rings[0]);
    tk::StartGuideEvent start;
    QCoreApplication::sendEvent(desk.board, &start);
    TPopupForm* filter = desk.popup(0);
    QVERIFY(filter && filter->isVisible() && desk.rings[0]->Pinned());

    keyToWindow(filter, Qt::Key_Escape); // the press closes the page it was pressed on
    QVERIFY(filter->isHidden());
    QVERIFY(!desk.entry(0)->isChecked());

    for (int ring : {3, 2, 0}) { // every page that opens meanwhile stays
        desk.pointAtRing(ring);
        const int group = desk.groupOf[ring];
        QTRY_VERIFY(desk.shown(group));
        for (int repeat = 0; repeat < 3; ++repeat)
            keyToWindow(desk.popup(group), Qt::Key_Escape, true);
        QVERIFY2(desk.shown(group), qPrintable(desk.rings[ring]->Title()));
        QVERIFY(desk.rings[ring]->Lit());
        desk.pointAway();
        QTRY_VERIFY(!desk.shown(group));
    }
    // Released at last: a fresh press closes again.
    keyToWindow(filter, Qt::Key_Escape, false, QEvent::KeyRelease);
    desk.entry(2)->trigger();
    QVERIFY(desk.shown(2));
    keyToWindow(desk.popup(2), Qt::Key_Escape);
    QVERIFY(!desk.shown(2));
}

void TestHighlightGroup::popupStaysWithItsHighlight_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("new title") << "title";
    QTest::newRow("new type") << "type";
    QTest::newRow("onto the board") << "onto board";
    QTest::newRow("off the board") << "off board";
}

// The popup a highlight built is its own: a later change of its title, type
// or parent shows the same window again, and never builds a second one.
void TestHighlightGroup::popupStaysWithItsHighlight() {
    QFETCH(QString, change);
    Desk desk;
    auto* plain = new QWidget(desk.client);
    plain->setGeometry(620, 0, 100, 100);
    QVERIFY(desk.show());
    desk.pointAway();
    TBoardHighlight* ring = desk.rings[2];
    if (change == QLatin1String("onto board"))
        ring->setParent(plain);
    ring->MouseEnter(false);
    TPopupForm* popup = ring->Popup();
    QVERIFY(popup && popup->isVisible());
    popup->DoneButton()->click();
    QVERIFY(popup->isHidden());

    if (change == QLatin1String("title"))
        ring->setTitle(QStringLiteral("&Other jumpers"));
    else if (change == QLatin1String("type"))
        ring->setHighlightType(htCalibration);
    else if (change == QLatin1String("onto board"))
        ring->setParent(desk.board);
    else
        ring->setParent(plain);
    ring->MouseEnter(false);
    QCOMPARE(ring->Popup(), popup);
    QVERIFY(popup->isVisible());
    ring->Click();
    QVERIFY(ring->Pinned());
    int popups = 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        popups += qobject_cast<const TPopupForm*>(w) ? 1 : 0;
    QCOMPARE(popups, 1);
}

namespace {

// The groups as a person sees them, and nothing of how they are built.
struct Model {
    enum Mode { Closed, Hover, Pinned };
    QList<Mode> modes{Closed, Closed, Closed};
    int pointerOn = -1; // a ring, or away from all of them

    // The pointer leaves its ring: a page shown by hovering closes.
    void leave(const Desk& desk, int towardsGroup = -1) {
        if (pointerOn >= 0) {
            const int group = desk.groupOf[pointerOn];
            if (modes[group] == Hover && group != towardsGroup)
                modes[group] = Closed;
        }
        pointerOn = -1;
    }
    void enter(const Desk& desk, int ring) {
        const int group = desk.groupOf[ring];
        leave(desk, group);
        if (modes[group] == Closed)
            modes[group] = Hover;
        pointerOn = ring;
    }
};

QString describe(const Desk& desk, const Model& model) {
    QStringList parts;
    for (int g = 0; g < 3; ++g) {
        const QAction* entry = desk.entry(g);
        QStringList lit;
        for (const TBoardHighlight* ring : desk.members(g))
            lit << (ring->Lit() ? "lit" : "unlit");
        parts << QStringLiteral("group %1: predicted %2, shown %3, pinned %4, checked %5, %6")
                     .arg(g)
                     .arg(QStringList{"closed", "hover", "pinned"}[model.modes[g]])
                     .arg(desk.shown(g))
                     .arg(desk.members(g).first()->Pinned())
                     .arg(entry && entry->isChecked())
                     .arg(lit.join(QLatin1Char('/')));
    }
    return parts.join(QStringLiteral("; "));
}

// Whether the desk shows what the model predicts. The one thing a model of
// the modes cannot tell: a pointer resting on a ring whose page closed may
// be told again that it entered when the window activation changes (the
// offscreen platform does so): that group may then be open by hovering.
bool agrees(const Desk& desk, Model& model) {
    if (model.pointerOn >= 0) {
        const int resting = desk.groupOf[model.pointerOn];
        if (model.modes[resting] == Model::Closed && desk.shown(resting) &&
            !desk.members(resting).first()->Pinned())
            model.modes[resting] = Model::Hover;
    }
    for (int g = 0; g < 3; ++g) {
        const bool shown = model.modes[g] != Model::Closed;
        const bool pinned = model.modes[g] == Model::Pinned;
        if (desk.shown(g) != shown || desk.entry(g)->isChecked() != pinned)
            return false;
        for (const TBoardHighlight* ring : desk.members(g))
            if (ring->Lit() != shown || ring->Pinned() != pinned)
                return false;
    }
    return true;
}

} // namespace

void TestHighlightGroup::modelOfTheModes() {
    quint32 seed = QRandomGenerator::global()->generate();
    bool given = false;
    const quint32 fromEnvironment = qEnvironmentVariableIntValue("TARVIK_MODEL_SEED", &given);
    if (given)
        seed = fromEnvironment;
    qInfo("model seed %u (set TARVIK_MODEL_SEED to run this sequence again)", seed);
    QRandomGenerator random(seed);

    Desk desk;
    QVERIFY(desk.show());
    desk.pointAway();
    Model model;
    QStringList history;
    constexpr int kSteps = 200;
    for (int step = 0; step < kSteps; ++step) {
        const int ring = random.bounded(int(desk.rings.size()));
        const int group = desk.groupOf[ring];
        TPopupForm* popup = desk.popup(group);
        const bool open = desk.shown(group);
        bool pointerMoved = false;
        QString action;
        switch (random.bounded(12)) {
        case 0:
        case 1: // hover; on the ring already: off it and back
            if (model.pointerOn == ring) {
                desk.pointAway();
                model.leave(desk);
            }
            desk.pointAtRing(ring);
            model.enter(desk, ring);
            pointerMoved = true;
            action = QStringLiteral("hover %1").arg(ring);
            break;
        case 2:
            desk.pointAway();
            model.leave(desk);
            pointerMoved = true;
            action = QStringLiteral("leave");
            break;
        case 3: // click, on the ring the pointer moves to first
            if (model.pointerOn != ring) {
                desk.pointAtRing(ring);
                model.enter(desk, ring);
            }
            QTest::mouseClick(desk.rings[ring], Qt::LeftButton, {},
                              desk.rings[ring]->rect().center());
            model.modes[group] = Model::Pinned;
            pointerMoved = true;
            action = QStringLiteral("click %1").arg(ring);
            break;
        case 4:
        case 5: { // Esc or Enter, through the focus or straight to the window
            if (!open)
                continue;
            const Qt::Key key = random.bounded(2) ? Qt::Key_Escape : Qt::Key_Return;
            const bool toWindow = random.bounded(2);
            if (toWindow)
                keyToWindow(popup, key);
            else
                QTest::keyClick(focusIn(popup), key);
            model.modes[group] = Model::Closed;
            action = QStringLiteral("%1 %2 group %3")
                         .arg(key == Qt::Key_Escape ? "Esc" : "Enter")
                         .arg(toWindow ? "to the window of" : "in")
                         .arg(group);
            break;
        }
        case 6:
            if (!open)
                continue;
            if (random.bounded(2))
                popup->DoneButton()->click();
            else
                popup->windowHandle()->close();
            model.modes[group] = Model::Closed;
            action = QStringLiteral("Done or close box, group %1").arg(group);
            break;
        case 7:
        case 8:
            desk.entry(group)->trigger();
            model.modes[group] =
                model.modes[group] == Model::Pinned ? Model::Closed : Model::Pinned;
            action = QStringLiteral("menu entry of group %1").arg(group);
            break;
        case 9:
        case 10: {
            if (!open)
                continue;
            const int direction = random.bounded(2) ? 1 : -1;
            (direction > 0 ? popup->NextButton() : popup->PreviousButton())->click();
            const QList<int> order = desk.menuNeighbours(group);
            const int n = int(order.size());
            const int target = order[((order.indexOf(group) + direction) % n + n) % n];
            model.modes[group] = Model::Closed;
            model.modes[target] = Model::Pinned;
            action = QStringLiteral("%1 from group %2")
                         .arg(direction > 0 ? "Next" : "Previous")
                         .arg(group);
            break;
        }
        default:
            if (!open)
                continue;
            popup->activateWindow();
            // Where the platform hands activation over, the whole group shows it.
            if (QTest::qWaitFor([popup] { return popup->isActiveWindow(); }, 200)) {
                const QList<TBoardHighlight*> members = desk.members(group);
                QTRY_VERIFY(std::all_of(members.cbegin(), members.cend(),
                                        [](const TBoardHighlight* r) { return r->Active(); }));
            }
            action = QStringLiteral("activate group %1").arg(group);
            break;
        }
        history << action;
        if (history.size() > 12)
            history.removeFirst();
        // A page shown by hovering lives by the pointer watch's ticks: give
        // it time to close where it should, and to stay where it should.
        if (pointerMoved)
            QTest::qWait(PopupHoverWatch::kIntervalMilliseconds + 10);
        if (!QTest::qWaitFor([&] { return agrees(desk, model); }, 2000))
            QFAIL(qPrintable(
                QStringLiteral("seed %1, step %2 (%3): %4\nlast steps: %5")
                    .arg(seed)
                    .arg(step)
                    .arg(action, describe(desk, model), history.join(QStringLiteral(", ")))));
    }
    // Whatever came before, a hover on each ring still opens its page.
    for (int ring = 0; ring < desk.rings.size(); ++ring) {
        for (int g = 0; g < 3; ++g)
            if (desk.shown(g))
                desk.popup(g)->DoneButton()->click();
        desk.pointAway();
        desk.pointAtRing(ring);
        QTRY_VERIFY2(desk.shown(desk.groupOf[ring]), qPrintable(QString::number(seed)));
        QVERIFY(desk.rings[ring]->Lit());
    }
}

QTEST_MAIN(TestHighlightGroup)
#include "test_highlightgroup.moc"
