/*
 * Drives the filter panel of TMainForm through clicks and direct state changes, then checks the
 * boxes, the jumper drawings and the "Filter All" box against each other. The rule cases are data:
 * rows of action words that perform() turns into calls on a newly created form, followed by a
 * comparison of the end state. The other tests look at what an end state can't show: geometry and
 * creation order, the signals sent during one click, the focus chain, and the popup's pixels under
 * two application fonts. FormCreate() has to run before any control is used.
 */
#include "template.h"

#include "CheckBox.h"

#include <QApplication>
#include <QTest>

namespace {

// A scenario is a list of user actions, written as words:
//   "toggle N"  the user clicks filter box N
//   "jumper N"  the user clicks jumper drawing N
//   "set N"     the program checks box N
//   "all"       the user clicks "Filter All"
void perform(TMainForm& form, const QString& action) {
    const QStringList words = action.split(QLatin1Char(' '));
    // "all" has no second word: value(1) then gives an empty string and n becomes 0, which that
    // branch doesn't use.
    const int n = words.value(1).toInt();
    if (words[0] == QLatin1String("toggle")) {
        form.FilterChecks[n]->click();
    } else if (words[0] == QLatin1String("jumper")) {
        form.FilterJumpers[n]->Click();
    } else if (words[0] == QLatin1String("set")) {
        // setState() changes the box without a click, so a row using "set" shows that the jumpers
        // follow the box's state and not just the user's clicks.
        form.FilterChecks[n]->setState(Qt::Checked);
    } else if (words[0] == QLatin1String("all")) {
        form.FilterAllCheck->click();
    } else {
        // QFAIL records the failure and returns from perform() only; the loop in rules() goes on
        // with the next action.
        QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
    }
}

// Both ends are included: range("toggle", 0, 14) gives fifteen actions. The result is empty when
// from is greater than to.
QStringList range(const QString& verb, int from, int to) {
    QStringList actions;
    for (int i = from; i <= to; ++i)
        actions << QStringLiteral("%1 %2").arg(verb).arg(i);
    return actions;
}

QList<int> allFilters() {
    QList<int> all;
    for (int i = 0; i < 16; ++i)
        all << i;
    return all;
}

} // namespace

class TestFilterPage : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void rules_data();
    void rules();
    void filterAllIsNotRecomputedDuringItsClick();
    void keyboardFocusOrder();
    void popupKeepsItsDesignFontWithALargeDesktopFont();
};

void TestFilterPage::layout() {
    TMainForm form;
    form.FormCreate();
    QCOMPARE(form.FilterPanel->geometry(), QRect(328, 192, 216, 305));
    QCOMPARE(form.FilterPanel->parentWidget(), form.clientArea());
    QCOMPARE(form.ConnectorPanel->geometry(), QRect(328, 40, 194, 9));
    for (int i = 0; i < 16; ++i) {
        const int row = i % 8;
        // Object names end in an uppercase hex digit while captions count in decimal: box 10 is
        // "FilterCheckA" with the text "Filter 10".
        QCOMPARE(form.FilterChecks[i]->objectName(),
                 QStringLiteral("FilterCheck") + QString::number(i, 16).toUpper());
        // Boxes stand in one column as two blocks of eight, jumpers in two columns side by side.
        // For i = 9, row is 1, so the box is at (80, 160) and the jumper at (8, 112); jumper 1
        // shares that height at x = 176.
        QCOMPARE(form.FilterChecks[i]->geometry(), QRect(80, (i < 8 ? 8 : 144) + 16 * row, 73, 17));
        QCOMPARE(form.FilterChecks[i]->text(), QStringLiteral("Filter %1").arg(i));
        QCOMPARE(form.FilterJumpers[i]->geometry(), QRect(i < 8 ? 176 : 8, 96 + 16 * row, 32, 16));
        QCOMPARE(form.FilterJumpers[i]->Closed(), false);
        QCOMPARE(form.FilterChecks[i]->state(), Qt::Unchecked);
    }
    QCOMPARE(form.FilterAllCheck->geometry(), QRect(80, 280, 73, 17));
    QCOMPARE(form.FilterAllCheck->state(), Qt::Unchecked);
    QVERIFY(form.FilterAllCheck->isTristate());
    QCOMPARE(form.FilterPanel->Lines().size(), 3);
    QVERIFY(form.FilterPanel->Lines().at(1).isEmpty());

    // Creation order: labels, jumpers 0 … 15, boxes, "Filter All".
    QStringList order;
    // children() lists the widgets in the order they were added. Four unnamed labels and sixteen
    // jumpers fill places 0 to 19, so the first box is at 20.
    for (QObject* child : form.FilterPanel->children())
        if (child->isWidgetType())
            order << (child->objectName().isEmpty() ? QStringLiteral("label")
                                                    : child->objectName());
    QCOMPARE(order.mid(0, 4), QStringList(4, QStringLiteral("label")));
    QCOMPARE(order.at(4), QStringLiteral("FilterJumper0"));
    QCOMPARE(order.at(19), QStringLiteral("FilterJumperF"));
    QCOMPARE(order.at(20), QStringLiteral("FilterCheck0"));
    QCOMPARE(order.last(), QStringLiteral("FilterAllCheck"));
}

void TestFilterPage::rules_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<int>("filterAll");

    const int unchecked = Qt::Unchecked, grayed = Qt::PartiallyChecked, checked = Qt::Checked;
    QTest::newRow("start") << QStringList() << QList<int>() << unchecked;
    // One filter on, each place: first, second (the first compared), middle, last.
    QTest::newRow("check 0") << QStringList{"toggle 0"} << QList<int>{0} << grayed;
    QTest::newRow("check 1") << QStringList{"toggle 1"} << QList<int>{1} << grayed;
    QTest::newRow("check 3") << QStringList{"toggle 3"} << QList<int>{3} << grayed;
    QTest::newRow("check 15") << QStringList{"toggle 15"} << QList<int>{15} << grayed;
    QTest::newRow("check and uncheck 3")
        << QStringList{"toggle 3", "toggle 3"} << QList<int>() << unchecked;
    QTest::newRow("fifteen of sixteen")
        << range("toggle", 0, 14) << allFilters().mid(0, 15) << grayed;
    QTest::newRow("all sixteen one by one") << range("toggle", 0, 15) << allFilters() << checked;
    QTest::newRow("set by the program") << range("set", 0, 15) << allFilters() << checked;
    // This row and the next pin the turning point of "Filter All": with exactly half of the boxes
    // on, a click checks the rest; with nine on, it clears them all.
    QTest::newRow("eight on, all: everything on")
        << range("toggle", 0, 7) + QStringList{"all"} << allFilters() << checked;
    QTest::newRow("nine on, all: everything off")
        << range("toggle", 0, 8) + QStringList{"all"} << QList<int>() << unchecked;
    QTest::newRow("none on, all") << QStringList{"all"} << allFilters() << checked;
    QTest::newRow("all on, all") << range("toggle", 0, 15) + QStringList{"all"} << QList<int>()
                                 << unchecked;
    QTest::newRow("all twice") << QStringList{"all", "all"} << QList<int>() << unchecked;
    QTest::newRow("jumper A closes and checks filter 10")
        << QStringList{"jumper 10"} << QList<int>{10} << grayed;
    QTest::newRow("jumper A twice")
        << QStringList{"jumper 10", "jumper 10"} << QList<int>() << unchecked;
    QTest::newRow("jumpers complete the set")
        << range("toggle", 0, 14) + QStringList{"jumper 15"} << allFilters() << checked;
}

// Each row gets its own form, so no state carries over. A jumper must be closed exactly when its
// box is checked, and FilterUpdating must be false again once the actions are done.
void TestFilterPage::rules() {
    QFETCH(QStringList, actions);
    QFETCH(QList<int>, checked);
    QFETCH(int, filterAll);

    TMainForm form;
    form.FormCreate();
    for (const QString& action : actions)
        perform(form, action);

    for (int i = 0; i < 16; ++i) {
        const bool expected = checked.contains(i);
        QCOMPARE(form.FilterChecks[i]->state() == Qt::Checked, expected);
        QCOMPARE(form.FilterJumpers[i]->Closed(), expected);
    }
    QCOMPARE(int(form.FilterAllCheck->state()), filterAll);
    QCOMPARE(form.FilterUpdating, false);
}

void TestFilterPage::filterAllIsNotRecomputedDuringItsClick() {
    TMainForm form;
    form.FormCreate();
    for (int i = 0; i < 8; ++i)
        form.FilterChecks[i]->click();
    QCOMPARE(form.FilterAllCheck->state(), Qt::PartiallyChecked);

    // Recording starts after the eight clicks, so the list holds only what the "Filter All" click
    // causes. A recomputation while boxes 8 to 15 change would add further states to the single
    // Checked expected here.
    QList<int> allStates;
    connect(form.FilterAllCheck, &QCheckBox::stateChanged, [&](int state) { allStates << state; });
    // Each box moves its own jumper as it changes, before the next box does.
    QList<bool> steps;
    for (int i = 8; i < 16; ++i) {
        // Qt calls slots in the order they were connected, so this probe runs after handlers
        // connected during FormCreate().
        connect(form.FilterChecks[i], &QCheckBox::stateChanged, [&form, &steps, i] {
            steps << (form.FilterJumpers[i]->Closed() &&
                      (i == 15 || !form.FilterJumpers[i + 1]->Closed()));
        });
    }
    form.FilterAllCheck->click();

    QCOMPARE(allStates, QList<int>{Qt::Checked});
    // Eight entries also mean that each of the boxes 8 to 15 changed just once.
    QCOMPARE(steps, QList<bool>(8, true));
}

void TestFilterPage::keyboardFocusOrder() {
    TMainForm form;
    form.FormCreate();
    QWidget* w = form.FilterChecks[0];
    for (int i = 1; i < 16; ++i) {
        // nextInFocusChain() returns the next widget whatever its focus policy, so the boxes must
        // be direct neighbours in the chain, with nothing between them.
        w = w->nextInFocusChain();
        QCOMPARE(w, form.FilterChecks[i]);
    }
    QCOMPARE(w->nextInFocusChain(), form.FilterAllCheck);
    for (const TTwoJumper* jumper : form.FilterJumpers)
        QCOMPARE(jumper->focusPolicy(), Qt::NoFocus);
}

// The popup is laid out in fixed pixels: a larger desktop font (here set as
// the application's font before the windows are built) must not change what
// it shows.
void TestFilterPage::popupKeepsItsDesignFontWithALargeDesktopFont() {
    const QFont desktop = QApplication::font();
    const QFont large(QStringLiteral("DejaVu Sans"), 11);
    // With equal fonts both passes would draw the same picture and the comparison would prove
    // nothing.
    QVERIFY(large != desktop);
    QImage shown[2];
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            QApplication::setFont(large);
        // The form is built inside the loop, after setFont(), so the second pass creates all its
        // widgets under the large font.
        TMainForm form;
        form.FormCreate();
        auto* filter = form.findChild<TBoardHighlight*>(QStringLiteral("FilterHighlight1"));
        QVERIFY(filter);
        form.BoardImage1->grab();  // the first paint, which the popup's place needs
        filter->MenuClick(filter); // open and pinned, as from its menu entry
        QVERIFY(filter->Popup());
        QCOMPARE(filter->Popup()->size(), QSize(216, 414));
        shown[pass] = filter->Popup()->grab().toImage();
    }
    // Restored before the comparison, because QCOMPARE returns from the function when it fails.
    QApplication::setFont(desktop);
    QCOMPARE(shown[1], shown[0]);
}

QTEST_MAIN(TestFilterPage)
#include "test_filterpage.moc"
