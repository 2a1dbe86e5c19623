// Settings by keyboard alone (where the focus goes when a page opens, what
// Esc and Enter do in a popup) and File › Exit with popups pinned and the
// help window shown. Runs offscreen and, as test_keyboard_wm, under openbox.
#include "template.h"

#include "CheckBox.h"
#include "THelpForm.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Runs the event loop until `done`: the supporter completes the window at an
// idle moment, which only a loop that waits for events has.
bool runUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(5);
    bound.start(20000);
    loop.exec();
    return done();
}

// The main window shown and completed: the supporter's windows exist and the
// hot spots have put their entries into the menu bar.
std::unique_ptr<TMainForm> shownMainForm() {
    auto form = std::make_unique<TMainForm>();
    form->FormCreate();
    form->setGeometry(QRect(0, 0, 1000, 700));
    form->show();
    // Bounds for a loaded machine whose window manager is just starting.
    if (!QTest::qWaitForWindowExposed(form.get(), 20000)) {
        qWarning("the main window was not exposed");
        return nullptr;
    }
    // The help window shows 100 ms after the first idle moment.
    if (!runUntil([&] { return form->SetSup->HelpForm && form->SetSup->HelpForm->isVisible(); })) {
        qWarning("the help window did not show");
        return nullptr;
    }
    form->SetSup->HelpForm->hide();
    return form;
}

QAction* menuEntry(const TMainForm& form, const QString& topLevel, const QString& entry) {
    for (QAction* item : form.menuBar()->actions()) {
        if (item->text() != topLevel || !item->menu())
            continue;
        for (QAction* sub : item->menu()->actions())
            if (sub->text() == entry)
                return sub;
    }
    return nullptr;
}
QAction* filterEntry(const TMainForm& form) {
    return menuEntry(form, QStringLiteral("&Settings"), QStringLiteral("Manual &Filter Selection"));
}
QAction* connectorEntry(const TMainForm& form) {
    return menuEntry(form, QStringLiteral("&Options"), QStringLiteral("&Connector"));
}

// The popup that shows the filter page (either filter hot spot may own it).
TPopupForm* filterPopup(const TMainForm& form) {
    return qobject_cast<TPopupForm*>(form.FilterPanel->window());
}
TPopupForm* connectorPopup(const TMainForm& form) {
    return qobject_cast<TPopupForm*>(form.ConnectorPanel->window());
}

// What the style sees when it paints the control: focus, and the frame that
// shows it (drawn only after keyboard focus changes).
// The offscreen platform does not hand activation back to a window shown again.
bool windowManagerActivates() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool showsFocusFrame(const QWidget* control) {
    QStyleOptionButton option;
    option.initFrom(control);
    return (option.state & QStyle::State_HasFocus) &&
           (option.state & QStyle::State_KeyboardFocusChange);
}

// The keypad's Enter comes with the keypad modifier, as the window system sends it.
Qt::KeyboardModifiers keyModifiers(int key) {
    return key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void pageOpensWithFocusOnItsFirstControl_data();
    void pageOpensWithFocusOnItsFirstControl();
    void pageWithoutControlsClosesByKeys_data();
    void pageWithoutControlsClosesByKeys();
    void keysInThePopup_data();
    void keysInThePopup();
    void exitEndsTheProgramWhateverIsShown_data();
    void exitEndsTheProgramWhateverIsShown();
};

void TestKeyboard::pageOpensWithFocusOnItsFirstControl_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("menu") << "menu";
    QTest::newRow("help window's Start") << "start";
    QTest::newRow("Next") << "next";
    QTest::newRow("Previous") << "previous";
    QTest::newRow("menu again after Esc") << "reopen";
}

void TestKeyboard::pageOpensWithFocusOnItsFirstControl() {
    QFETCH(QString, path);
    const std::unique_ptr<TMainForm> form = shownMainForm();
    QVERIFY(form);
    QTRY_VERIFY(filterEntry(*form));
    tk::CheckBox* first = form->FilterChecks[0];
    tk::CheckBox* other = form->FilterChecks[5];

    if (path == QLatin1String("start")) {
        form->SetSup->showHelp();
        if (windowManagerActivates())
            QTRY_VERIFY(form->SetSup->HelpForm->isActiveWindow());
        QTest::keyClick(form->SetSup->HelpForm, Qt::Key_Return);
        QVERIFY(form->SetSup->HelpForm->isHidden());
    } else {
        filterEntry(*form)->trigger();
    }
    TPopupForm* popup = filterPopup(*form);
    QVERIFY(popup);
    QTRY_VERIFY(popup->isVisible());
    if (path != QLatin1String("menu") && path != QLatin1String("start")) {
        // Focus elsewhere on the page first: the opening must move it back.
        other->setFocus();
        QCOMPARE(popup->focusWidget(), other);
        if (path == QLatin1String("next"))
            popup->NextButton()->click();
        else if (path == QLatin1String("previous"))
            popup->PreviousButton()->click();
        else {
            QTest::keyClick(other, Qt::Key_Escape);
            QVERIFY(popup->isHidden());
            filterEntry(*form)->trigger();
        }
        popup = filterPopup(*form);
        QTRY_VERIFY(popup->isVisible());
    }
    QVERIFY(filterEntry(*form)->isChecked()); // opened pinned
    QCOMPARE(popup->focusWidget(), first);
    if (windowManagerActivates())
        QTRY_COMPARE(QApplication::focusWidget(), first);
    QVERIFY(showsFocusFrame(first) || !windowManagerActivates());
    QVERIFY(!showsFocusFrame(other));
}

void TestKeyboard::pageWithoutControlsClosesByKeys_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TestKeyboard::pageWithoutControlsClosesByKeys() {
    QFETCH(int, key);
    const std::unique_ptr<TMainForm> form = shownMainForm();
    QVERIFY(form);
    QTRY_VERIFY(connectorEntry(*form));
    connectorEntry(*form)->trigger();
    TPopupForm* popup = connectorPopup(*form);
    QVERIFY(popup);
    // The connector page has no control: the page itself holds the focus.
    QCOMPARE(popup->focusWidget(), form->ConnectorPanel);
    QTest::keyClick(form->ConnectorPanel, Qt::Key(key), keyModifiers(key));
    QVERIFY(popup->isHidden());
    QVERIFY(!connectorEntry(*form)->isChecked());
}

void TestKeyboard::keysInThePopup_data() {
    QTest::addColumn<QString>("on");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("ticksFilter0");
    QTest::newRow("Esc on a box") << "box" << int(Qt::Key_Escape) << true << false;
    QTest::newRow("Enter on a box") << "box" << int(Qt::Key_Return) << true << false;
    QTest::newRow("keypad Enter on a box") << "box" << int(Qt::Key_Enter) << true << false;
    QTest::newRow("Space on a box") << "box" << int(Qt::Key_Space) << false << true;
    QTest::newRow("Esc in the instructions") << "memo" << int(Qt::Key_Escape) << true << false;
    QTest::newRow("Enter in the instructions") << "memo" << int(Qt::Key_Return) << true << false;
    QTest::newRow("keypad Enter in the instructions")
        << "memo" << int(Qt::Key_Enter) << true << false;
    QTest::newRow("Esc on Next") << "next" << int(Qt::Key_Escape) << true << false;
    // Enter clicks the focused button: Next opens the (only) page again.
    QTest::newRow("Enter on Next") << "next" << int(Qt::Key_Return) << false << false;
    QTest::newRow("Enter on Done") << "done" << int(Qt::Key_Return) << true << false;
}

void TestKeyboard::keysInThePopup() {
    QFETCH(QString, on);
    QFETCH(int, key);
    QFETCH(bool, closes);
    QFETCH(bool, ticksFilter0);
    const std::unique_ptr<TMainForm> form = shownMainForm();
    QVERIFY(form);
    QTRY_VERIFY(filterEntry(*form));
    filterEntry(*form)->trigger();
    TPopupForm* popup = filterPopup(*form);
    QTRY_VERIFY(popup->isActiveWindow());
    QWidget* target = form->FilterChecks[0];
    if (on == QLatin1String("memo"))
        target = popup->StatusMemo();
    else if (on == QLatin1String("next"))
        target = popup->NextButton();
    else if (on == QLatin1String("done"))
        target = popup->DoneButton();
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key(key), keyModifiers(key));
    QCOMPARE(filterPopup(*form)->isHidden(), closes);
    // Closing runs the same path as Done: the menu entry loses its check.
    QCOMPARE(filterEntry(*form)->isChecked(), !closes);
    QCOMPARE(form->FilterChecks[0]->state() == Qt::Checked, ticksFilter0);
    QCOMPARE(form->FilterJumpers[0]->Closed(), ticksFilter0);
}

void TestKeyboard::exitEndsTheProgramWhateverIsShown_data() {
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("byMenu");
    const QList<QStringList> orders{{"filter", "connector", "help", "support"},
                                    {"help", "filter", "support", "connector"},
                                    {"connector", "support", "help", "filter"},
                                    {"support", "connector", "filter", "help"}};
    // Each order twice with each way out: which window the toolkit asks
    // first differs from run to run.
    for (int round = 0; round < 2; ++round) {
        for (const QStringList& order : orders) {
            const QByteArray name = order.join(QLatin1Char(' ')).toLatin1();
            QTest::addRow("%s, File › Exit, %d", name.constData(), round) << order << true;
            QTest::addRow("%s, close box, %d", name.constData(), round) << order << false;
        }
    }
}

void TestKeyboard::exitEndsTheProgramWhateverIsShown() {
    QFETCH(QStringList, order);
    QFETCH(bool, byMenu);
    const std::unique_ptr<TMainForm> form = shownMainForm();
    QVERIFY(form);
    QTRY_VERIFY(filterEntry(*form) && connectorEntry(*form));
    for (const QString& what : order) {
        if (what == QLatin1String("filter"))
            filterEntry(*form)->trigger();
        else if (what == QLatin1String("connector"))
            connectorEntry(*form)->trigger();
        else if (what == QLatin1String("help"))
            form->SetSup->showHelp();
        else
            form->SetSup->showTechSupport();
        QApplication::processEvents();
    }
    QTRY_VERIFY(filterPopup(*form) && filterPopup(*form)->isVisible());
    QTRY_VERIFY(connectorPopup(*form) && connectorPopup(*form)->isVisible());
    QVERIFY(filterEntry(*form)->isChecked() && connectorEntry(*form)->isChecked());
    QVERIFY(form->SetSup->HelpForm->isVisible() && form->SetSup->TechForm->isVisible());

    TMainForm* window = form.get();
    QTimer::singleShot(0, window, [window, byMenu] {
        if (byMenu)
            window->findChild<QAction*>(QStringLiteral("Exit2"))->trigger();
        else
            window->windowHandle()->close(); // what the window system's close box does
    });
    // A bound for a loaded machine, not a measure: the quit takes milliseconds.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    for (const QWidget* shown : QApplication::topLevelWidgets())
        QVERIFY2(!shown->isVisible(), qPrintable(shown->objectName() + " is still shown"));
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
