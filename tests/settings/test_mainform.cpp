#include "template.h"

#include <QAction>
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

void TestMainForm::helpEntriesAreSafeBeforeTheSupporterRuns() {
    TMainForm form;
    form.FormCreate();
    form.findChild<QAction*>(QStringLiteral("Howtousethisprogram1"))->trigger();
    form.findChild<QAction*>(QStringLiteral("TechnicalSupport1"))->trigger();
    form.findChild<QAction*>(QStringLiteral("TechnicalSupport1"))->trigger();
}

void TestMainForm::exitEndsTheProgramWithStatusZero() {
    TMainForm form;
    form.FormCreate();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTimer::singleShot(0, &form, [&form] { form.findChild<QAction*>("Exit2")->trigger(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
