/*
 * Checks how highlights on a board build the menu bar of their window, and how menu entries,
 * highlights and popups stay in step. Most tests build a window with a board, add highlights and
 * paint them with grab(), because painting is what creates the top-level item and the entry. After
 * that an entry, a click, a popup button or the start message acts on a highlight, and the test
 * compares popup visibility, pinning, lighting and the entry's tick. Linked highlights, which have
 * the same title and type, share one entry and one state. The last test shows the window and moves
 * the pointer instead of calling the handlers directly.
 */
#include "Conditions.h"
#include "HighlightMenu.h"
#include "PlacedBoard.h"
#include "StartGuideEvent.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"
#include "TopLevelWindows.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// A main window with "&File" and "&Help", a board on it and highlights.
struct Window {
    // Must stay the first member: client is created as a child of window, and board as a child of
    // client. The window then deletes both, so the raw pointers need no clean-up.
    QMainWindow window;
    QWidget* client = new QWidget(&window);
    TBoardImage* board = new TBoardImage(client);

    explicit Window(bool withHelp = true) {
        window.setObjectName(QStringLiteral("MainForm"));
        window.setCentralWidget(client);
        window.resize(640, 320);
        window.move(0, 0);
        window.menuBar()->addMenu(QStringLiteral("&File"))->setObjectName("File1");
        if (withHelp)
            window.menuBar()->addMenu(QStringLiteral("&Help"))->setObjectName("Help1");
        support::placeBoard(board, QRect(0, 0, 600, 250));
        // Has to come before any highlight is painted, since the entries go into the bar that the
        // board was given.
        board->setMenu(window.menuBar());
    }
    // A highlight with a panel of its own laid out below the window, so its
    // popup opens where it overlaps nothing.
    TBoardHighlight* add(const QString& title, THighlightType type, QRect bounds) {
        TBoardHighlight* highlight = support::addHighlight(board, title, type, bounds);
        auto* panel = new TRadioPanel(client);
        // Panels are 194 wide and placed 200 apart, at x = 20, 220, 420 and so on, so they never
        // overlap. Their y of 420 is below the window's height of 320.
        panel->setGeometry(20 + 200 * panelCount++, 420, 194, 9);
        highlight->setRadioPanel(panel);
        return highlight;
    }
    QStringList bar() const {
        QStringList captions;
        for (QAction* item : window.menuBar()->actions())
            captions << item->text();
        return captions;
    }
    // Matches the caption exactly, ampersand included. Null means either that no item has the
    // caption or that the item has no drop-down, so call it after the grab() that creates the
    // menu.
    QMenu* menu(const QString& caption) const {
        for (QAction* item : window.menuBar()->actions())
            if (item->text() == caption)
                return item->menu();
        return nullptr;
    }
    int panelCount = 0;
};

// Popup() is null until the highlight has built one, hence the test before isVisible(). In a
// linked pair the popup belongs to one of the two, so ask that one.
bool openAndPinned(const TBoardHighlight* h) {
    return h->Popup() && h->Popup()->isVisible() && h->Pinned();
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data supplies the rows for the test of
// the same name, and cleanup() runs after every test and every row.
class TestHighlightMenu : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void barOrderFromAnyPaintOrder_data();
    void barOrderFromAnyPaintOrder();
    void appendedWithoutNeighbours();
    void itemWithoutDropDownGetsOne();
    void linkedHighlightsMakeOneEntry();
    void namesAreUniqueAmongTheWindowsComponents();
    void entryOpensPinnedAndClosesAgain();
    void entryClosesThePopupOfTheLinkedOwner();
    void oneRuleWhicheverIsWired_data();
    void oneRuleWhicheverIsWired();
    void previousAndNextWrapAround();
    void foreignItemsArePassedOver();
    void entryOwnedElsewhereStillSteps();
    void panelSharedOnlyByLinkedHighlights();
    void startMessageOpensTheFirstPinned();
    void realPointer();
};

// Also runs after a failed check has returned early, so a window left showing cannot cover or take
// the pointer from the next test.
void TestHighlightMenu::cleanup() {
    support::hideTopLevelWindows();
}

void TestHighlightMenu::barOrderFromAnyPaintOrder_data() {
    QTest::addColumn<QList<int>>("paintOrder");
    QTest::newRow("settings, calibration, options")
        << QList<int>{htSettings, htCalibration, htOptions};
    QTest::newRow("options, calibration, settings")
        << QList<int>{htOptions, htCalibration, htSettings};
    QTest::newRow("calibration, options, settings")
        << QList<int>{htCalibration, htOptions, htSettings};
    QTest::newRow("options, settings, calibration")
        << QList<int>{htOptions, htSettings, htCalibration};
}

void TestHighlightMenu::barOrderFromAnyPaintOrder() {
    QFETCH(QList<int>, paintOrder);
    Window w;
    // Adding and painting one at a time makes the list order the paint order. With options,
    // calibration, settings the items arrive in the reverse of the order the bar must show, so
    // simply appending them would fail.
    for (int type : paintOrder)
        w.add(QStringLiteral("Item %1").arg(type), THighlightType(type), QRect(0, 0, 30, 30))
            ->grab();
    QCOMPARE(w.bar(), (QStringList{"&File", "&Settings", "&Calibration", "&Options", "&Help"}));
    QCOMPARE(w.menu("&Settings")->objectName(), QStringLiteral("Settings1"));
}

void TestHighlightMenu::appendedWithoutNeighbours() {
    Window w(false);
    w.add("&Connector", htOptions, QRect(0, 0, 30, 30))->grab();
    QCOMPARE(w.bar(), (QStringList{"&File", "&Options"}));
    // Made directly rather than through add(), which would give it a title.
    auto* empty = new TBoardHighlight(w.board);
    empty->setHighlightType(htSettings);
    empty->grab(); // no Title: the top-level item, but no entry
    // Settings lands before Options although it was painted later: the fixed order of types holds
    // without a Help item to insert before.
    QCOMPARE(w.bar(), (QStringList{"&File", "&Settings", "&Options"}));
    QVERIFY(w.menu("&Settings")->actions().isEmpty());
}

void TestHighlightMenu::itemWithoutDropDownGetsOne() {
    Window w;
    // The type's caption on a plain command of the bar, with no drop-down.
    QAction* plain = w.window.menuBar()->addAction(QStringLiteral("&Settings"));
    TBoardHighlight* h = w.add("Jumpers", htSettings, QRect(0, 0, 30, 30));
    h->grab();
    QVERIFY(plain->menu());
    // The existing item is found by its caption and keeps its place after Help; no second Settings
    // item appears.
    QCOMPARE(w.bar(), (QStringList{"&File", "&Help", "&Settings"}));
    QCOMPARE(plain->menu()->actions().size(), 1);
    QAction* entry = plain->menu()->actions().at(0);
    QCOMPARE(entry->text(), QStringLiteral("Jumpers"));
    entry->trigger();
    QVERIFY(openAndPinned(h));
    QVERIFY(entry->isChecked());
}

// The two highlights keep separate panels here, so the same title and type are enough to make them
// share an entry.
void TestHighlightMenu::linkedHighlightsMakeOneEntry() {
    Window w;
    TBoardHighlight* left = w.add("Manual &Filter Selection", htSettings, QRect(0, 0, 40, 145));
    TBoardHighlight* right = w.add("Manual &Filter Selection", htSettings, QRect(560, 0, 40, 145));
    left->grab();
    right->grab();
    const QList<QAction*> entries = w.menu("&Settings")->actions();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0]->text(), QStringLiteral("Manual &Filter Selection"));
    // The name comes from the title without its ampersand and spaces, plus a number that makes it
    // unique.
    QCOMPARE(entries[0]->objectName(), QStringLiteral("ManualFilterSelection1"));
    QCOMPARE(HighlightMenu::highlightOf(entries[0]), left);
    QCOMPARE(left->BoardMenu(), w.window.menuBar());
}

void TestHighlightMenu::namesAreUniqueAmongTheWindowsComponents() {
    Window w;
    // These objects are declared after w on purpose. They are destroyed first and leave their
    // parent; declared before it, they would be deleted by the window and then again at the end of
    // the scope.
    QObject taken(&w.window);
    taken.setObjectName(QStringLiteral("Settings1"));
    QObject entryTaken(&w.window);
    entryTaken.setObjectName(QStringLiteral("Connector1"));
    w.add("Jumpers", htSettings, QRect(0, 0, 30, 30))->grab();
    w.add("&Connector", htOptions, QRect(40, 0, 30, 30))->grab();
    // A title of digits only gives no usable name, so the entry gets the fallback Entry1.
    w.add("123", htOptions, QRect(80, 0, 30, 30))->grab();
    QCOMPARE(w.menu("&Settings")->objectName(), QStringLiteral("Settings2"));
    QCOMPARE(w.menu("&Options")->actions().at(0)->objectName(), QStringLiteral("Connector2"));
    QCOMPARE(w.menu("&Options")->actions().at(1)->objectName(), QStringLiteral("Entry1"));
}

void TestHighlightMenu::entryOpensPinnedAndClosesAgain() {
    Window w;
    TBoardHighlight* h = w.add("&Connector", htOptions, QRect(64, 0, 465, 161));
    h->grab();
    QAction* entry = w.menu("&Options")->actions().at(0);
    QVERIFY(!entry->isChecked());

    entry->trigger();
    QVERIFY(openAndPinned(h));
    QVERIFY(h->Lit());
    QVERIFY(entry->isChecked());

    entry->trigger();
    // Closing hides the popup but keeps it, so Popup() still points to the same window.
    QVERIFY(h->Popup()->isHidden());
    QVERIFY(!h->Lit());
    QVERIFY(!entry->isChecked());

    // A click on the highlight pins and checks; Done closes and unchecks.
    h->MouseEnter(false);
    // Hovering shows the page without pinning it, and the tick follows pinning, not visibility.
    QVERIFY(!entry->isChecked());
    h->Click();
    QVERIFY(entry->isChecked());
    h->Popup()->DoneButton()->click();
    QVERIFY(!entry->isChecked());
}

void TestHighlightMenu::entryClosesThePopupOfTheLinkedOwner() {
    Window w;
    TBoardHighlight* left = w.add("Manual &Filter Selection", htSettings, QRect(0, 0, 40, 145));
    TBoardHighlight* right = w.add("Manual &Filter Selection", htSettings, QRect(560, 0, 40, 145));
    // With one panel between them the pair has one page, which whichever highlight opens first
    // builds.
    right->setRadioPanel(left->RadioPanel());
    left->grab();
    right->grab();
    right->MouseEnter(false); // the right one builds the popup
    right->Click();
    QVERIFY(right->Popup() && !left->Popup());
    QAction* entry = w.menu("&Settings")->actions().at(0);
    QVERIFY(entry->isChecked());
    entry->trigger(); // its handler is the left highlight's
    QVERIFY(right->Popup()->isHidden());
    QVERIFY(!entry->isChecked());
    QVERIFY(!left->Lit() && !right->Lit());
}

// The entry wired as the highlight wires it, or to MenuClick (the published
// handler a form designer wires to the entry's click): chosen while the page
// is pinned it closes the page, otherwise it opens it pinned. Wired to
// triggered, a checkable entry has unticked itself before MenuClick hears.
void TestHighlightMenu::oneRuleWhicheverIsWired_data() {
    QTest::addColumn<bool>("toMenuClick");
    QTest::addColumn<QString>("before"); // closed, hover or pinned
    QTest::addColumn<bool>("open");      // afterwards: open and pinned, else closed
    // Two wirings times three starting states give six rows. A page opened by hovering counts as
    // not pinned, so choosing its entry pins it instead of closing it.
    for (const bool toMenuClick : {false, true}) {
        const char* wiring = toMenuClick ? "MenuClick" : "own handler";
        QTest::addRow("%s: closed", wiring) << toMenuClick << QStringLiteral("closed") << true;
        QTest::addRow("%s: opened by hovering", wiring)
            << toMenuClick << QStringLiteral("hover") << true;
        QTest::addRow("%s: pinned", wiring) << toMenuClick << QStringLiteral("pinned") << false;
    }
}

void TestHighlightMenu::oneRuleWhicheverIsWired() {
    QFETCH(bool, toMenuClick);
    QFETCH(QString, before);
    QFETCH(bool, open);
    Window w;
    TBoardHighlight* h = w.add("&Connector", htOptions, QRect(64, 0, 465, 161));
    h->grab();
    QAction* entry = w.menu("&Options")->actions().at(0);
    if (toMenuClick) {
        // Null receiver and slot drop every connection of triggered. Otherwise the highlight's own
        // handler would answer the same trigger as MenuClick.
        QObject::disconnect(entry, &QAction::triggered, nullptr, nullptr);
        QObject::connect(entry, &QAction::triggered, h, [h, entry] { h->MenuClick(entry); });
    }
    if (before != QLatin1String("closed"))
        h->MouseEnter(false);
    if (before == QLatin1String("pinned"))
        h->Click();
    QCOMPARE(entry->isChecked(), before == QLatin1String("pinned"));

    entry->trigger();
    QCOMPARE(openAndPinned(h), open);
    // Checked separately because openAndPinned() is also false for a page that is still open but
    // no longer pinned.
    QCOMPARE(h->Popup() && h->Popup()->isVisible(), open);
    QCOMPARE(entry->isChecked(), open);
    QCOMPARE(h->Lit(), open);
}

void TestHighlightMenu::previousAndNextWrapAround() {
    Window w;
    TBoardHighlight* first = w.add("First", htSettings, QRect(0, 0, 30, 30));
    TBoardHighlight* middle = w.add("Middle", htSettings, QRect(40, 0, 30, 30));
    TBoardHighlight* last = w.add("Last", htSettings, QRect(80, 0, 30, 30));
    TBoardHighlight* other = w.add("Other type", htOptions, QRect(120, 0, 30, 30));
    for (TBoardHighlight* h : {first, middle, last, other})
        h->grab();

    // The sender is the highlight itself, not an entry, and the page must open pinned all the
    // same.
    first->MenuClick(first);
    QVERIFY(openAndPinned(first));
    // The entries stand in paint order: First 0, Middle 1, Last 2. Previous from 0 goes to 2, and
    // Next from 2 goes back to 0.
    first->Popup()->PreviousButton()->click();
    QVERIFY(first->Popup()->isHidden());
    QVERIFY(openAndPinned(last)); // wraps within its own menu only
    QVERIFY(!other->Popup());

    last->Popup()->NextButton()->click();
    QVERIFY(last->Popup()->isHidden());
    QVERIFY(openAndPinned(first));
    first->Popup()->NextButton()->click();
    QVERIFY(openAndPinned(middle));
    QCOMPARE(w.menu("&Settings")->actions().at(1)->isChecked(), true);
    QCOMPARE(w.menu("&Settings")->actions().at(0)->isChecked(), false);

    // A single entry: Next closes and opens it again, pinned.
    other->MenuClick(other);
    other->Popup()->NextButton()->click();
    QVERIFY(openAndPinned(other));
}

void TestHighlightMenu::foreignItemsArePassedOver() {
    Window w;
    TBoardHighlight* a = w.add("A", htSettings, QRect(0, 0, 30, 30));
    TBoardHighlight* b = w.add("B", htSettings, QRect(40, 0, 30, 30));
    a->grab();
    b->grab();
    // The menu is now A, B, Added by hand. Next from B has to skip the item without a highlight
    // and wrap round to A.
    w.menu("&Settings")->addAction(QStringLiteral("Added by hand"));
    b->MenuClick(b);
    b->Popup()->NextButton()->click();
    QVERIFY(openAndPinned(a));
}

// An entry whose action another object owns (here the window, not the
// drop-down): Previous and Next walk the drop-down that shows it.
void TestHighlightMenu::entryOwnedElsewhereStillSteps() {
    Window w;
    TBoardHighlight* a = w.add("A", htSettings, QRect(0, 0, 30, 30));
    a->grab();
    auto* owned = new QAction(QStringLiteral("B"), &w.window);
    w.menu("&Settings")->addAction(owned);
    // Its title equals the text of the action already in the menu, so painting takes that action
    // over instead of adding another.
    TBoardHighlight* b = w.add("B", htSettings, QRect(40, 0, 30, 30));
    b->grab(); // finds its entry there already
    b->MenuClick(b);
    QVERIFY(openAndPinned(b));
    // A new QAction is not checkable, so the tick also shows that the highlight made it so when
    // taking it over.
    QVERIFY(owned->isChecked());
    b->Popup()->NextButton()->click();
    QVERIFY(b->Popup()->isHidden());
    QVERIFY(openAndPinned(a));
}

void TestHighlightMenu::panelSharedOnlyByLinkedHighlights() {
    Window w;
    TBoardHighlight* filter = w.add("Manual &Filter Selection", htSettings, QRect(0, 0, 40, 145));
    TBoardHighlight* twin = w.add("Manual &Filter Selection", htSettings, QRect(560, 0, 40, 145));
    TBoardHighlight* connector = w.add("&Connector", htOptions, QRect(64, 0, 465, 161));
    TRadioPanel* filterPanel = filter->RadioPanel();
    TRadioPanel* connectorPanel = connector->RadioPanel();

    twin->setRadioPanel(filterPanel);
    QCOMPARE(twin->RadioPanel(), filterPanel);
    // The connector differs from the panel's present users in title and type, so it is not linked
    // to them and keeps its own panel.
    connector->setRadioPanel(filterPanel); // refused silently
    QCOMPARE(connector->RadioPanel(), connectorPanel);
    connector->setRadioPanel(nullptr);
    QCOMPARE(connector->RadioPanel(), nullptr);
}

void TestHighlightMenu::startMessageOpensTheFirstPinned() {
    Window w;
    TBoardHighlight* first = w.add("Manual &Filter Selection", htSettings, QRect(0, 0, 40, 145));
    first->grab();
    w.board->setFirst(first);
    tk::StartGuideEvent start;
    // sendEvent() delivers the event before it returns, so the checks below need no waiting.
    QCoreApplication::sendEvent(w.board, &start);
    QVERIFY(openAndPinned(first));
    QVERIFY(first->Lit());
    QVERIFY(w.menu("&Settings")->actions().at(0)->isChecked());
}

void TestHighlightMenu::realPointer() {
    Window w;
    TBoardHighlight* left = w.add("Manual &Filter Selection", htSettings, QRect(0, 50, 40, 145));
    TBoardHighlight* right = w.add("Manual &Filter Selection", htSettings, QRect(560, 50, 40, 145));
    TBoardHighlight* connector = w.add("&Connector", htOptions, QRect(64, 0, 465, 161));
    right->setRadioPanel(left->RadioPanel());
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QTRY_VERIFY(left->Built() && right->Built() && connector->Built());
    // At x = 620 the point is to the right of the board, which is 600 wide, and so off every
    // highlight.
    const QPoint away = w.window.mapToGlobal(QPoint(620, 300));
    QCursor::setPos(away);
    QTest::qWait(20);

    // Onto the right filter spot: both light, one popup.
    QTest::mouseMove(right, QPoint(20, 70));
    QTRY_VERIFY(left->Lit() && right->Lit());
    TPopupForm* popup = right->Popup();
    QVERIFY(popup && popup->isVisible() && !left->Popup());
    QVERIFY(!connector->Lit());

    // Away from it, not onto the popup: closed, both back at rest.
    QCursor::setPos(away);
    // Closing after the pointer leaves needs the event loop to run, hence the retrying check.
    QTRY_VERIFY(popup->isHidden());
    QVERIFY(!left->Lit() && !right->Lit());

    // Back on, then onto the popup: pinned with close-on-leave.
    QTest::mouseMove(left, QPoint(20, 70));
    // The left highlight was entered, yet the popup the right one built is shown again.
    QTRY_VERIFY(popup->isVisible());
    QTest::mouseMove(popup, QPoint(100, 60));
    // Pinned alone does not mean the page stays: with CloseOnLeave set it closes once the pointer
    // leaves the popup.
    QTRY_VERIFY(right->Pinned() && popup->CloseOnLeave());
    QVERIFY(popup->isVisible());
    // Off the popup: closed.
    QCursor::setPos(away);
    QTRY_VERIFY(popup->isHidden());
    QVERIFY(!left->Lit());

    // A real click pins: leaving the spot keeps the popup open.
    QTest::mouseMove(left, QPoint(20, 70));
    QTRY_VERIFY(popup->isVisible());
    QTest::mouseClick(left, Qt::LeftButton, {}, QPoint(20, 70));
    // The click was on the left highlight; the right one reports it too because the pair shares
    // its pinned state.
    QVERIFY(right->Pinned());
    QCursor::setPos(away);
    // Watches over a span of time, since a wrong close would come only after the pointer had left.
    QVERIFY(support::staysShownFor(popup, 30));
    QVERIFY(left->Lit() && right->Lit());
}

// The Q_OBJECT class is defined in this source file, so its moc output must be included below it.
QTEST_MAIN(TestHighlightMenu)
#include "test_highlightmenu.moc"
