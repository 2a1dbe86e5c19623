// The supporter as the settings program runs it: no card-string provider,
// completion at the first idle moment, the help window on the first tick.
// The driver library's loading is watched by wrapping dlopen at link time
// (-Wl,--wrap), so any attempt to load it counts, found or not; here it is
// never found.

#include "Application.h"
#include "LLORVANE.h"
#include "THelpForm.h"
#include "TPCIForm.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"
#include "TopLevelWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <cstring>
#include <functional>
#include <stdexcept>

namespace {
// Counts load attempts for the whole process and is not reset between tests.
// completionWithoutProvider can expect 0 only because it runs before the tests that set a
// card-string provider; missingDriverLibraryShowsNoCard compares with a reading taken at its own
// start.
int g_driverLoads = 0;
}

extern "C" {
void* __real_dlopen(const char* file, int mode);
// With --wrap the linker sends calls of dlopen here and resolves __real_dlopen to the C library's
// function. Both need C linkage, since the linker matches the plain symbol names.
void* __wrap_dlopen(const char* file, int mode) {
    // A null name is a legal argument (it asks for the main program's handle), so it is tested
    // before strstr reads it and is passed on like every other library.
    if (file && std::strstr(file, "ORVANE")) {
        ++g_driverLoads;
        return nullptr; // no driver library on this machine
    }
    return __real_dlopen(file, mode);
}
}

namespace {

// The settings program's main window as far as the supporter sees it.
struct MainWindow {
    QMainWindow window;
    QWidget* client = new QWidget(&window);
    QMenu* file = nullptr;
    // Freed by its QObject parent, the window; nothing here deletes it.
    TSetupSupporter* setSup;

    // `make` builds the supporter for its owner; a plain one by default.
    explicit MainWindow(const std::function<TSetupSupporter*(QMainWindow*)>& make = {}) {
        // An empty std::function tests false, which selects the plain supporter. Its owner has no
        // menus or central widget yet at this point, so completion must not run before this
        // constructor has finished.
        setSup = make ? make(&window) : new TSetupSupporter(&window);
        window.setCentralWidget(client);
        file = window.menuBar()->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("&Exit"));
        window.menuBar()->addMenu(QStringLiteral("&Help"));
        window.resize(800, 560);
        setSup->setCompanyName(QStringLiteral("Velmora"));
        setSup->setCardNameA(QStringLiteral("Tarvik-16"));
        setSup->setCardNameB(QStringLiteral("Tarvik-16"));
        setSup->setCallHow(QStringLiteral("weekdays from 8 to 5 at 555-0100"));
        setSup->setChannels(0);
        setSup->setChangeButtons(true);
        setSup->setbSeries(false);
        window.show();
    }
};

// Runs the message loop until `condition` holds or `ms` have passed. Unlike
// QTest::qWait it lets the loop block, which is when the idle event fires.
template <typename Condition> bool runLoopUntil(Condition condition, int ms) {
    // The 1 ms timer both tests the condition and wakes the loop, which sleeps in between. The
    // condition is evaluated once more after the loop ends, so it must bear repeated calls, and a
    // timeout gives false only if it still does not hold.
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition() || clock.elapsed() >= ms)
            loop.quit();
    });
    poll.start();
    loop.exec();
    return condition();
}

// A condition that never holds makes this a plain wait in which idle events and timers still run.
void runLoopFor(int ms) {
    runLoopUntil([] { return false; }, ms);
}

// A platform that has no timer left.
class RefusedTimerSupporter : public TSetupSupporter {
public:
    using TSetupSupporter::TSetupSupporter;
    // Counts the calls of startTick, so that a second try after a refusal would be noticed.
    int attempts = 0;

protected:
    int startTick() override {
        ++attempts;
        // Zero is the refusal: the supporter answers it by reporting an error instead of waiting
        // for a tick.
        return 0;
    }
};

} // namespace

// Qt Test runs the slots in the order declared here, with init before and cleanup after each one.
// The count in g_driverLoads depends on that order: a test that loads the driver must not move
// ahead of completionWithoutProvider.
class TestSupporterStart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void constructionValues();
    void completionWithoutProvider();
    void helpShownOnceAboutATickAfterTheFirstIdle();
    void attachToIdleCompletesOnce();
    void refusedTimerIsReportedAndNotRetried();
    void missingDriverLibraryShowsNoCard();
    void closeButtonsHide();
    void helpMenuShowsTheOneWindow();

private:
    // What the application's error reporter was told during the current test.
    QStringList m_errors;
};

void TestSupporterStart::init() {
    m_errors.clear();
    tk::Application::instance().setErrorReporter(
        [this](const QString& message) { m_errors << message; });
}

void TestSupporterStart::cleanup() {
    // A check that fails returns from the test at once, perhaps before the idle handler has run. A
    // handler left in place would then refer to locals of a finished test, so it is dropped here
    // before anything else.
    tk::Application::instance().setOnIdle({});
    support::hideTopLevelWindows();
}

void TestSupporterStart::constructionValues() {
    QMainWindow window;
    const TSetupSupporter sup(&window);
    QCOMPARE(sup.parent(), &window);
    QVERIFY(sup.CompanyName().isEmpty() && sup.CardNameA().isEmpty() && sup.CardNameB().isEmpty() &&
            sup.CallHow().isEmpty());
    QCOMPARE(sup.UseCardNameB(), false);
    QCOMPARE(sup.MultiPort(), false);
    QCOMPARE(sup.Channels(), quint8(8));
    QCOMPARE(sup.ChangeButtons(), true);
    QCOMPARE(sup.bSeries(), true);
    QVERIFY(!sup.OnGetCardString && !sup.OnGetCalibString && !sup.OnBeginCalib &&
            !sup.OnStartButtonClick && !sup.OnStopButtonClick);
    QVERIFY(!sup.HelpPending() && !sup.tickRunning());
    QVERIFY(!sup.HeaderLabel && !sup.HelpForm && !sup.TechForm && !sup.PCIForm);
    // Stored content leaves out the declared defaults; ChangeButtons is the
    // one whose declared default differs from what construction gives.
    QCOMPARE(TSetupSupporter::kDefaultChangeButtons, false);
    QCOMPARE(TSetupSupporter::kDefaultChannels, quint8(8));
    QCOMPARE(TSetupSupporter::kDefaultbSeries, true);
    QCOMPARE(sup.property("Channels").toUInt(), 8u);
}

// Calls AppIdle directly, without a running message loop. The tick therefore cannot fire during
// the test, and the state between completion and the first tick can be looked at: forms built but
// hidden, help pending, timer running.
void TestSupporterStart::completionWithoutProvider() {
    MainWindow main;
    TSetupSupporter* sup = main.setSup;
    // Stored only: none of these is ever called.
    bool called = false;
    sup->OnBeginCalib = [&](QObject*) { called = true; };
    sup->OnStartButtonClick = [&](QObject*) { called = true; };
    sup->OnStopButtonClick = [&](QObject*) { called = true; };
    sup->OnGetCalibString = [&](QObject*, quint8, bool&) {
        called = true;
        return QString();
    };

    bool done = false;
    sup->AppIdle(qApp, done);
    QVERIFY(!done); // left as received
    QVERIFY(m_errors.isEmpty());

    QCOMPARE(sup->HeaderLabel->objectName(), QStringLiteral("HeaderLabel"));
    QCOMPARE(sup->HeaderLabel->text(), QStringLiteral("Tarvik-16 Settings Program"));
    QCOMPARE(sup->HeaderLabel->parentWidget(), main.client);
    QCOMPARE(sup->HeaderLabel->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(sup->HeaderLabel->width(), main.client->width());
    QVERIFY(sup->HeaderLabel->isVisible());
    const QFont font = sup->HeaderLabel->font();
    QCOMPARE(font.family(), QStringLiteral("Tahoma"));
    QCOMPARE(font.pixelSize(), 24);
    QVERIFY(font.bold());
    QCOMPARE(sup->HeaderLabel->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(sup->HeaderLabel->alignment() & Qt::AlignHCenter);
    QCOMPARE(sup->HeaderLabel->height(), sup->HeaderLabel->sizeHint().height());
    // It stays across the full width as the window changes size.
    main.window.resize(700, 500);
    QCOMPARE(sup->HeaderLabel->width(), main.client->width());

    QVERIFY(sup->HelpForm && sup->TechForm);
    QCOMPARE(sup->HelpForm->parentWidget(), &main.window);
    QCOMPARE(sup->TechForm->parentWidget(), &main.window);
    QVERIFY(!sup->HelpForm->isVisible());
    QVERIFY(!sup->TechForm->isVisible());
    QCOMPARE(sup->HelpForm->HelpRich->document()->firstBlock().text(),
             QStringLiteral("Velmora Tarvik-16 Settings Program"));
    // The sentence about the File menu belongs in the help text only when there is a card list to
    // open from it.
    QVERIFY(!sup->HelpForm->HelpRich->toPlainText().contains(QStringLiteral("File menu")));
    // The text is made with CR LF line ends while a text document gives back LF alone, so the
    // expected text is converted first.
    QCOMPARE(sup->TechForm->TechMemo->toPlainText(),
             QString(TTechForm::supportText("Velmora", "weekdays from 8 to 5 at 555-0100"))
                 .replace("\r\n", "\n"));

    // No provider: no menu entry, no card list, and the driver left alone.
    QVERIFY(!sup->PCIForm);
    // Only Exit, which MainWindow added itself.
    QCOMPARE(main.file->actions().size(), 1);
    QVERIFY(!main.window.findChild<QAction*>(QStringLiteral("DisplayPCI")));
    QCOMPARE(g_driverLoads, 0);
    QVERIFY(!LLORVANE::ORVANELoaded);
    QVERIFY(!LLORVANE::GetNumCards);

    QVERIFY(sup->HelpPending());
    QVERIFY(sup->tickRunning());
    QVERIFY(!called);
}

void TestSupporterStart::helpShownOnceAboutATickAfterTheFirstIdle() {
    MainWindow main;
    TSetupSupporter* sup = main.setSup;
    QElapsedTimer clock;
    qint64 idleAt = -1;
    bool doneAfter = false;
    // Stands in for attachToIdle so that the moment of the first idle event can be recorded before
    // AppIdle runs.
    tk::Application::instance().setOnIdle([&](QObject* sender, bool& done) {
        idleAt = clock.elapsed();
        sup->AppIdle(sender, done);
        doneAfter = done;
    });
    clock.start();

    qint64 shownAt = -1;
    runLoopUntil(
        [&] {
            // HelpForm is null until the completion has run, so it is tested before its visibility
            // is.
            if (shownAt < 0 && sup->HelpForm && sup->HelpForm->isVisible())
                shownAt = clock.elapsed();
            return shownAt >= 0;
        },
        3000);
    QVERIFY(idleAt >= 0);
    QVERIFY(doneAfter);
    QVERIFY(!tk::Application::instance().hasOnIdle());
    QVERIFY2(shownAt >= 0, "the help window was never shown");
    const qint64 delay = shownAt - idleAt;
    qInfo("help window shown %lld ms after the first idle moment", delay);
    // The lower bound shows that the window waited for a tick instead of opening in the idle event
    // itself; the upper one leaves room for a slow machine. Idle at 5 ms and shown at 107 ms gives
    // 102, which passes.
    QVERIFY2(delay >= 90 && delay < 1000, qPrintable(QString("shown after %1 ms").arg(delay)));
    QVERIFY(!sup->HelpPending());
    QVERIFY(!sup->tickRunning());

    // Once per run: hidden again, it stays hidden.
    sup->HelpForm->hide();
    // Longer than three of the shortest accepted delays (3 × 90 = 270 ms), so a tick that went on
    // running would have shown the window again.
    runLoopFor(300);
    QVERIFY(!sup->HelpForm->isVisible());
    QVERIFY(!sup->TechForm->isVisible());
    QVERIFY(m_errors.isEmpty());
}

void TestSupporterStart::attachToIdleCompletesOnce() {
    MainWindow main;
    main.setSup->attachToIdle();
    QVERIFY(tk::Application::instance().hasOnIdle());
    QVERIFY(runLoopUntil([&] { return main.setSup->HeaderLabel != nullptr; }, 3000));
    QVERIFY(!tk::Application::instance().hasOnIdle());
    QVERIFY(runLoopUntil([&] { return main.setSup->HelpForm->isVisible(); }, 3000));
    // A second completion would add a second label under the same name, and a second help form
    // below.
    QCOMPARE(main.client->findChildren<QLabel*>(QStringLiteral("HeaderLabel")).size(), 1);
    QCOMPARE(main.window.findChildren<THelpForm*>().size(), 1);
}

void TestSupporterStart::refusedTimerIsReportedAndNotRetried() {
    RefusedTimerSupporter* refusing = nullptr;
    // The lambda runs inside the constructor, so `refusing` is set once this statement is done. It
    // is kept because setSup has the base type and gives no access to `attempts`.
    MainWindow main(
        [&](QMainWindow* owner) { return refusing = new RefusedTimerSupporter(owner); });
    // The settings program's path: the idle event runs the handler.
    main.setSup->attachToIdle();
    QVERIFY(runLoopUntil([&] { return !m_errors.isEmpty(); }, 3000));
    QCOMPARE(m_errors, QStringList{QStringLiteral("Not enough timers available")});
    QCOMPARE(refusing->attempts, 1);

    // Everything before the tick was completed; the help window waits for the user.
    QCOMPARE(refusing->HeaderLabel->text(), QStringLiteral("Tarvik-16 Settings Program"));
    QVERIFY(refusing->HelpPending());
    QVERIFY(!refusing->tickRunning());
    // Gives a retry time to happen: the loop goes idle again, yet no second error or header may
    // appear.
    runLoopFor(300);
    QVERIFY(!refusing->HelpForm->isVisible());
    QVERIFY(!tk::Application::instance().hasOnIdle());
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(main.window.findChildren<QLabel*>(QStringLiteral("HeaderLabel")).size(), 1);
}

void TestSupporterStart::missingDriverLibraryShowsNoCard() {
    MainWindow main;
    TSetupSupporter* sup = main.setSup;
    int asked = 0;
    // Having a provider is what turns the card list on, and with it the driver load, the menu
    // entry and the card window.
    sup->OnGetCardString = [&](QObject*, qint32) {
        ++asked;
        return QStringLiteral("a card");
    };
    const int loadsBefore = g_driverLoads;
    bool done = true;
    sup->AppIdle(qApp, done);
    QVERIFY(m_errors.isEmpty());

    // Compared with the earlier reading because the counter runs on across tests. Exactly one
    // attempt is expected, and without the driver's card count the provider is not asked for any
    // string.
    QCOMPARE(g_driverLoads, loadsBefore + 1);
    QVERIFY(!LLORVANE::GetNumCards);
    QCOMPARE(asked, 0);
    QVERIFY(sup->PCIForm && sup->PCIForm->isVisible());
    QCOMPARE(sup->PCIForm->PCIMemo->toPlainText(), QStringLiteral("No Card Found"));
    QCOMPARE(sup->HeaderLabel->text(), QStringLiteral("No Tarvik-16 Found"));
    QVERIFY(main.window.findChild<QAction*>(QStringLiteral("DisplayPCI")));
    QVERIFY(sup->HelpPending());
}

void TestSupporterStart::closeButtonsHide() {
    MainWindow main;
    TSetupSupporter* sup = main.setSup;
    // Needed only so that the card window gets built; without a provider PCIForm stays null and
    // the loop below would use it.
    sup->OnGetCardString = [](QObject*, qint32) { return QString(); };
    bool done = true;
    sup->AppIdle(qApp, done);

    for (SupporterWindow* window : {static_cast<SupporterWindow*>(sup->TechForm),
                                    static_cast<SupporterWindow*>(sup->PCIForm)}) {
        window->show();
        window->findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        // Shown again so that Escape is tested on its own, and to prove that the button had only
        // hidden the window.
        window->show();
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }
}

void TestSupporterStart::helpMenuShowsTheOneWindow() {
    MainWindow main;
    TSetupSupporter* sup = main.setSup;
    sup->showHelp(); // before the completion: nothing to show yet
    sup->showTechSupport();
    bool done = true;
    sup->AppIdle(qApp, done);

    // The second call has to find the form already open and reuse it, which the count of one below
    // confirms.
    sup->showTechSupport();
    sup->showTechSupport();
    QVERIFY(sup->TechForm->isVisible());
    QCOMPARE(main.window.findChildren<TTechForm*>().size(), 1);
    sup->showHelp();
    QVERIFY(sup->HelpForm->isVisible());
    QCOMPARE(main.window.findChildren<THelpForm*>().size(), 1);
}

// The test class is declared in a .cpp file, so its moc output has to be included after it, in the
// same file.
QTEST_MAIN(TestSupporterStart)
#include "test_supporter_start.moc"
