// What a screen reader finds in both programs, read through the same
// accessible interfaces that the AT-SPI bridge serves: names, roles, states
// and actions. (The events that tell a reader about changes only flow where a
// bridge is active: the AT-SPI check follows a lamp's name there.)

#include "AccessibleTree.h"
#include "CheckBox.h"
#include "TBoardHighlight.h"
#include "TPaintBox.h"
#include "TPopupForm.h"
#include "TTwoJumper.h"
#include "Unit1.h"
#include "template.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Qt makes the interface on the first request and keeps it in its own cache, so callers must not
// delete it.
QAccessibleInterface* accessibleOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The words come in a fixed order, so a test can compare the whole string, such as "checked
// pressed". With none of these states set the result is empty.
QString stateOf(QAccessibleInterface* iface) {
    const QAccessible::State s = iface->state();
    QStringList words;
    // Both apart: a reader that finds "checked" says so, mixed or not.
    if (s.checked)
        words << "checked";
    if (s.checkStateMixed)
        words << "mixed";
    if (s.pressed)
        words << "pressed";
    if (s.expanded)
        words << "expanded";
    return words.join(' ');
}

} // namespace

// Each test builds the window it needs through sample() or settings(), and cleanup() destroys it
// afterwards, so no widget carries over to the next test or data row. The temporary folder lasts
// for the whole run.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void namesAndRoles_data();
    void namesAndRoles();
    void tarvik16TabOrderReachesEveryButton();
    void directionButtonIsPressedThroughItsAction();
    void lampNameFollowsThePoll();
    void hotSpotOpensItsPopupAsADialog();

private:
    TForm1& sample();
    TMainForm& settings();

    QTemporaryDir m_dir;
    std::unique_ptr<TForm1> m_sample;
    std::unique_ptr<TMainForm> m_settings;
};

void TestAccessibility::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Must be set before the first window is built. StateLocation looks at this variable before
    // any other place, so the run stays away from the user's own state file.
    qputenv("ORVANE_SIM_STATE", m_dir.filePath(QStringLiteral("state")).toLocal8Bit());
}

// Qt Test calls this after every test function and every data row, passed or failed. Resetting an
// empty pointer does nothing, so it need not know which window was built.
void TestAccessibility::cleanup() {
    m_sample.reset();
    m_settings.reset();
}

// The returned reference is good until cleanup() or the next call. A window that does not appear
// ends the run through qFatal, because QVERIFY leaves its function with a plain return, which a
// function returning a reference cannot use.
TForm1& TestAccessibility::sample() {
    m_sample = std::make_unique<TForm1>(nullptr, [](const QString&) {});
    m_sample->show();
    if (!QTest::qWaitForWindowExposed(m_sample.get()))
        qFatal("window not shown");
    return *m_sample;
}

TMainForm& TestAccessibility::settings() {
    m_settings = std::make_unique<TMainForm>();
    m_settings->FormCreate();
    m_settings->show();
    if (!QTest::qWaitForWindowExposed(m_settings.get()))
        qFatal("window not shown");
    QCoreApplication::processEvents(); // the hot spots' first paint makes their menu entries
    return *m_settings;
}

// Every interactive element of each main window is named, no two siblings
// share a name, and the elements that matter have their role and state.
void TestAccessibility::namesAndRoles_data() {
    QTest::addColumn<bool>("sampleProgram");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("state");
    // The lambda captures this by reference, so the one assignment further down moves every later
    // row to the settings window.
    bool inSample = true;
    const auto row = [&inSample](const QString& name, QAccessible::Role role,
                                 const char* state = "") {
        // The name serves as the row's tag as well as the text to search for, so a failure report
        // shows which element it concerns.
        QTest::newRow(qPrintable(name))
            << inSample << name << int(role) << QString::fromLatin1(state);
    };
    row("Tarvik Family Sample Program", QAccessible::Window);
    row("LVTTL I/O Group 0", QAccessible::Grouping);
    row("LVTTL I/O Group 1", QAccessible::Grouping);
    row("Isolated Inputs", QAccessible::Grouping);
    // Three rows for each of four lines. Lines beyond these have no row of their own, but the
    // naming check in namesAndRoles still covers them.
    for (int line = 0; line < 4; ++line) {
        row(QStringLiteral("LVTTL %1: set to 1").arg(line), QAccessible::Button);
        row(QStringLiteral("LVTTL %1: clear to 0").arg(line), QAccessible::Button);
        row(QStringLiteral("LVTTL %1: 0").arg(line), QAccessible::Indicator);
    }
    // Both groups are expected to start as inputs: "Set As Input" is checked and pressed, while
    // "Set as Output" has an empty state.
    for (int group = 0; group < 2; ++group) {
        row(QStringLiteral("Group %1: Set as Output").arg(group), QAccessible::Button);
        row(QStringLiteral("Group %1: Set As Input").arg(group), QAccessible::Button,
            "checked pressed");
    }
    row("IN 0: 0", QAccessible::Indicator);
    row("IN 15: 0", QAccessible::Indicator);

    inSample = false;
    row("Setup", QAccessible::Window);
    row("Tarvik-16 card", QAccessible::Graphic);
    row("Manual Filter Selection (left)", QAccessible::Button);
    row("Manual Filter Selection (right)", QAccessible::Button);
    row("Connector", QAccessible::Button);
    row("Filter 3", QAccessible::CheckBox);
    row("Filter All", QAccessible::CheckBox);
    row("Jumper FLT3: open", QAccessible::Button);
    row("Jumper FLT15: open", QAccessible::Button);
}

// Every row builds a new window and checks the naming of its whole tree before looking at its own
// element, so one naming fault fails all the rows of that window.
void TestAccessibility::namesAndRoles() {
    QFETCH(bool, sampleProgram);
    QFETCH(QString, name);
    // Fetched as int because the column was declared as int; QFETCH needs the same type on both
    // sides.
    QFETCH(int, role);
    QFETCH(QString, state);
    // The cast gives both branches a common type, and only the chosen branch runs, so just one
    // window is built.
    QWidget* window = sampleProgram ? static_cast<QWidget*>(&sample()) : &settings();
    const QList<AccessibleNode> tree = walkAccessibleTree(accessibleOf(window));
    QCOMPARE(namingFaults(tree), QStringList());
    QAccessibleInterface* iface = findByName(tree, name);
    QVERIFY2(iface, qPrintable(name));
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(stateOf(iface), state);
}

void TestAccessibility::tarvik16TabOrderReachesEveryButton() {
    TForm1& form = sample();
    form.activateWindow();
    // Focus is only reported for an active window; without this wait focusWidget() could still be
    // null.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList expected;
    for (int line = 0; line < 4; ++line)
        expected << QStringLiteral("LVTTL %1: set to 1").arg(line)
                 << QStringLiteral("LVTTL %1: clear to 0").arg(line);
    for (int group = 0; group < 2; ++group)
        expected << QStringLiteral("Group %1: Set as Output").arg(group)
                 << QStringLiteral("Group %1: Set As Input").arg(group);
    QStringList reached;
    // One step more than there are buttons: 13 stops for 12 buttons, the last of which must be the
    // first button again. An extra stop in the chain would shift the names and fail the
    // comparison.
    for (int step = 0; step <= expected.size(); ++step) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        reached << accessibleOf(focused)->text(QAccessible::Name);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(reached, expected + QStringList{expected.first()}); // and round again
}

// Presses group 1's output button through the accessible action alone, with no mouse or key event,
// and checks that both buttons of the pair follow.
void TestAccessibility::directionButtonIsPressedThroughItsAction() {
    TForm1& form = sample();
    // Taken before the press, for the comparison at the end.
    QWidget* focused = QApplication::focusWidget();
    QAccessibleInterface* output = accessibleOf(form.IOGroupOutputButton[1]);
    QAccessibleInterface* input = accessibleOf(form.IOGroupInputButton[1]);
    QAccessibleActionInterface* action = output->actionInterface();
    QVERIFY(action);
    // The keyboard reaches it, so assistive technology can give it the focus too.
    QCOMPARE(action->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                                 QAccessibleActionInterface::setFocusAction()}));
    QCOMPARE(output->text(QAccessible::Description), QStringLiteral("not pressed"));
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(stateOf(output), QStringLiteral("checked pressed"));
    // Pressing one button must release the other, which the window starts with pressed.
    QCOMPARE(stateOf(input), QString());
    QCOMPARE(output->text(QAccessible::Description), QStringLiteral("pressed"));
    QCOMPARE(input->text(QAccessible::Description), QStringLiteral("not pressed"));
    QVERIFY(form.IOGroupOutputButton[1]->isChecked());
    QCOMPARE(QApplication::focusWidget(), focused); // pressing it leaves the focus where it was
}

// The last comparison runs the event loop and reads the name again until it matches, which gives
// the delayed click and the poll their chance to run. The five seconds are an upper bound; the
// test goes on as soon as the name changes.
void TestAccessibility::lampNameFollowsThePoll() {
    TForm1& form = sample();
    QAccessibleInterface* lamp = accessibleOf(form.lvttlPaintBox[1]);
    QCOMPARE(lamp->text(QAccessible::Name), QStringLiteral("LVTTL 1: 0"));
    accessibleOf(form.lvttlSetButton[1])
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // The click comes a moment after the press; the next poll reads the line back.
    QTRY_COMPARE_WITH_TIMEOUT(lamp->text(QAccessible::Name), QStringLiteral("LVTTL 1: 1"), 5000);
}

// Goes through one popup's whole life by accessible actions: opened from the hot spot, inspected
// as a tree, changed through a jumper, and closed from the same hot spot. The steps build on each
// other, so their order matters.
void TestAccessibility::hotSpotOpensItsPopupAsADialog() {
    TMainForm& form = settings();
    auto* right = form.findChild<TBoardHighlight*>(QStringLiteral("FilterHighlight0"));
    auto* left = form.findChild<TBoardHighlight*>(QStringLiteral("FilterHighlight1"));
    QAccessibleInterface* hotSpot = accessibleOf(right);
    QCOMPARE(hotSpot->text(QAccessible::Description), QStringLiteral("Settings"));
    hotSpot->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Either of the two hot spots may hold the popup, whichever was pressed, so the left one is
    // asked first and the right one is the fallback. The pinned check below accepts either for the
    // same reason.
    TPopupForm* popup = left->Popup() ? left->Popup() : right->Popup();
    QVERIFY(popup && popup->isVisible());
    QCOMPARE(stateOf(hotSpot), QStringLiteral("expanded"));
    QVERIFY(right->Pinned() || left->Pinned());

    QAccessibleInterface* dialog = accessibleOf(popup);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Manual Filter Selection"));
    const QList<AccessibleNode> tree = walkAccessibleTree(dialog);
    QCOMPARE(namingFaults(tree), QStringList());
    // The name is also the failure message, so a report tells which element is absent.
    for (const char* name : {"Previous", "Next", "Done", "Instructions", "Filter 0"})
        QVERIFY2(findByName(tree, QString::fromLatin1(name)), name);

    // Pressing a jumper: its name and state follow, its box describes it as
    // it now is, and "Filter All" is mixed.
    QAccessibleInterface* jumper = findByName(tree, QStringLiteral("Jumper FLT3: open"));
    QVERIFY(jumper);
    // Explored, never focused: the keyboard stays on the boxes.
    QCOMPARE(jumper->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    QVERIFY(!jumper->state().focusable);
    // The check box for the same filter, reached through the form and not through the popup's
    // tree, to show that both views change together.
    QAccessibleInterface* box = accessibleOf(form.FilterChecks[3]);
    QCOMPARE(box->text(QAccessible::Description), QStringLiteral("Jumper FLT3: open"));
    jumper->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The same interface is read again after the press. A new search for the old name would find
    // nothing, as the name has changed with the state.
    QCOMPARE(jumper->text(QAccessible::Name), QStringLiteral("Jumper FLT3: closed"));
    QCOMPARE(stateOf(jumper), QStringLiteral("checked"));
    QCOMPARE(stateOf(box), QStringLiteral("checked"));
    QCOMPARE(box->text(QAccessible::Description), QStringLiteral("Jumper FLT3: closed"));
    // Only some of the filters are on now, so the box for all of them can be neither checked nor
    // clear.
    QCOMPARE(stateOf(accessibleOf(form.FilterAllCheck)), QStringLiteral("mixed"));

    // Pressed again, the hot spot closes the popup, as its checked menu entry does.
    hotSpot->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Reads the popup after it was closed, so the test relies on closing to hide the popup and not
    // delete it.
    QVERIFY(!popup->isVisible());
    QCOMPARE(stateOf(hotSpot), QString());
}

// Provides a main() with a QApplication, which the widgets need.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
