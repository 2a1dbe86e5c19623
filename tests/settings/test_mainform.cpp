/*
 * Runs the main form through its early life: the state right after construction, the Help entries
 * before and after the supporter's setup, and the end of the event loop through the exit action.
 * Each test builds its own form on the stack and finds the menu actions by object name. The two
 * tests that show the form call FormCreate() first, and the supporter is reached through the
 * form's SetSup from then on.
 */
#include "template.h"

#include "THelpForm.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    void windowAndMenus();
    void helpEntriesAreSafeBeforeTheSupporterRuns();
    void exitEndsTheProgramWithStatusZero();
};

void TestMainForm::windowAndMenus() {
    TMainForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Setup"));
    QCOMPARE(form.clientArea()->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(form.font().pixelSize(), 11);
    QStringList captions;
    for (QAction* item : form.menuBar()->actions())
        captions << item->text();
    QCOMPARE(captions, (QStringList{"&File", "&Help"}));
    QVERIFY(form.findChild<QAction*>(QStringLiteral("Exit2")));
    QCOMPARE(form.findChild<QAction*>(QStringLiteral("Howtousethisprogram1"))->text(),
             QStringLiteral("H&ow to use this program"));
    QCOMPARE(form.findChild<QAction*>(QStringLiteral("TechnicalSupport1"))->text(),
             QStringLiteral("&Technical Support"));
}

// The top-level windows on the screen, by name.
QStringList shownWindows() {
    QStringList names;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            names << w->objectName();
    // topLevelWidgets() promises no order, so the names are sorted and callers can compare with a
    // fixed list.
    names.sort();
    return names;
}

void TestMainForm::helpEntriesAreSafeBeforeTheSupporterRuns() {
    TMainForm form;
    form.FormCreate();
    // The test runs no event loop from here on, so the supporter's idle work cannot slip in before
    // the explicit CompleteSetup() below.
    form.show();
    QAction* help = form.findChild<QAction*>(QStringLiteral("Howtousethisprogram1"));
    QAction* tech = form.findChild<QAction*>(QStringLiteral("TechnicalSupport1"));
    const QStringList mainOnly{"MainForm"};

    // Before the first idle moment there is nothing to show: no window opens.
    help->trigger();
    tech->trigger();
    tech->trigger();
    QCOMPARE(shownWindows(), mainOnly);
    QVERIFY(!form.SetSup->HelpForm);
    QVERIFY(!form.SetSup->TechForm);

    // Once it has run, each entry shows its own window, and only that one.
    form.SetSup->CompleteSetup();
    QVERIFY(form.SetSup->HelpForm && form.SetSup->TechForm);
    // Completing creates both windows but leaves them hidden.
    QCOMPARE(shownWindows(), mainOnly);
    help->trigger();
    QCOMPARE(shownWindows(), (QStringList{"HelpForm", "MainForm"}));
    form.SetSup->HelpForm->hide();
    tech->trigger();
    QCOMPARE(shownWindows(), (QStringList{"MainForm", "TechForm"}));
}

void TestMainForm::exitEndsTheProgramWithStatusZero() {
    TMainForm form;
    form.FormCreate();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Queued, because a quit before exec() has started would be lost; the zero timer fires once
    // the loop runs.
    QTimer::singleShot(0, &form, [&form] { form.findChild<QAction*>("Exit2")->trigger(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    // If the loop is still running after 5 s, it ends with status 1 and the comparison fails
    // instead of hanging.
    watchdog.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
