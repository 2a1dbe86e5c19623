// A program ends through its event loop on SIGTERM, SIGINT and SIGHUP, so
// that what runs at its normal end runs, and then by the signal; a second
// signal ends it at once.
// Each case runs this program again as the child that receives the signals.

#include "QuitOnSignal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// What a program does at its normal end, after the loop.
struct SaysCleanedUp {
    ~SaysCleanedUp() {
        std::printf("cleaned up\n");
        std::fflush(stdout);
    }
};

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// A library's session, made at its first call as the driver library's is:
// it ends after main, before the process ends by the signal.
struct LibrarySession {
    static void use() { static const LibrarySession session; }
    ~LibrarySession() { say("library ended"); }
};

// loop: says "ready" from the main loop; nested: from a loop run before the
// main one (a message box at start); stuck: from a handler that then keeps
// the loop from running for three seconds.
int runChild(const char* kind) {
    const SaysCleanedUp cleanup;
    int argc = 1;
    char name[] = "child";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    tk::QuitOnSignal quitOnSignal(&application);
    LibrarySession::use();
    if (std::strcmp(kind, "nested") == 0) {
        QEventLoop messageBox;
        QTimer::singleShot(0, &messageBox, [] { say("ready"); });
        messageBox.exec();
        say("message box closed");
    } else {
        QTimer::singleShot(0, &application, [kind] {
            say("ready");
            QElapsedTimer stuck; // a signal cuts a sleep short: sleep again
            stuck.start();
            while (std::strcmp(kind, "stuck") == 0 && stuck.elapsed() < 3000)
                ::usleep(10000);
        });
    }
    return quitOnSignal.exec();
}

} // namespace

class TestQuitOnSignal : public QObject {
    Q_OBJECT
private slots:
    void endsThroughTheLoop_data();
    void endsThroughTheLoop();
    void secondSignalEndsAtOnce();
};

struct Child {
    QProcess process;
    bool start(const char* kind, bool hangupIgnored = false) {
        process.setChildProcessModifier([hangupIgnored] {
            // Whatever the test runner left, the child starts with the defaults.
            for (const int number : {SIGTERM, SIGINT, SIGHUP})
                ::signal(number, SIG_DFL);
            if (hangupIgnored)
                ::signal(SIGHUP, SIG_IGN); // as under nohup
        });
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--child"), QString::fromLatin1(kind)});
        return process.waitForReadyRead(10000) && process.readLine() == "ready\n";
    }
    void send(int number) {
        if (const qint64 pid = process.processId(); pid > 0) // 0 once it has ended
            ::kill(pid_t(pid), number);
    }
};

void TestQuitOnSignal::endsThroughTheLoop_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("says");
    const QByteArray ended("cleaned up\nlibrary ended\n");
    QTest::newRow("SIGTERM") << "loop" << SIGTERM << ended;
    QTest::newRow("SIGINT") << "loop" << SIGINT << ended;
    QTest::newRow("SIGHUP") << "loop" << SIGHUP << ended;
    QTest::newRow("SIGTERM under a message box at start")
        << "nested" << SIGTERM << "message box closed\n" + ended;
}

void TestQuitOnSignal::endsThroughTheLoop() {
    QFETCH(QString, kind);
    QFETCH(int, number);
    QFETCH(QByteArray, says);
    Child child;
    QVERIFY(child.start(kind.toLatin1().constData()));
    child.send(number);
    QVERIFY(child.process.waitForFinished(10000));
    // Its normal end has run, and then it ended by the signal, as a shell
    // expects of a program that a signal ended.
    QCOMPARE(child.process.readAll(), says);
    QCOMPARE(child.process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(child.process.exitCode(), number);
}

void TestQuitOnSignal::secondSignalEndsAtOnce() {
    // Stuck for three seconds after the first: the second ends it there.
    Child stuck;
    QVERIFY(stuck.start("stuck"));
    QElapsedTimer clock;
    clock.start();
    stuck.send(SIGTERM);
    QTest::qWait(100);
    stuck.send(SIGTERM);
    QVERIFY(stuck.process.waitForFinished(10000));
    QCOMPARE(stuck.process.exitStatus(), QProcess::CrashExit);
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));

    // A hang-up ignored at start stays ignored; the program goes on.
    Child nohup;
    QVERIFY(nohup.start("loop", true));
    nohup.send(SIGHUP);
    QVERIFY(!nohup.process.waitForFinished(300));
    nohup.send(SIGTERM);
    QVERIFY(nohup.process.waitForFinished(10000));
    QCOMPARE(nohup.process.exitCode(), SIGTERM);
}

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2]);
    QCoreApplication application(argc, argv);
    TestQuitOnSignal test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_quitonsignal.moc"
