// Tarvik_16 binds its driver library when it is loaded: a library that lacks
// one of the entry points it calls is refused by the loader before any code
// of the program runs, with the loader's message naming the entry point.
// Each case copies the program into a folder of its own, with the library
// under test in the ../lib that its RUNPATH names.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestTarvik16Binding : public QObject {
    Q_OBJECT
private slots:
    void loadTimeBinding_data();
    void loadTimeBinding();
};

void TestTarvik16Binding::loadTimeBinding_data() {
    QTest::addColumn<QString>("library"); // empty: no library at all
    QTest::addColumn<QString>("loaderSays");
    QTest::newRow("complete") << QStringLiteral(REAL_LIBRARY) << QString();
    // No card, and the optional reason exported as data: it counts as absent
    // (called, it would crash the program at its no-card warning).
    QTest::newRow("reason entry point that is data") << QStringLiteral(REASON_AS_DATA) << QString();
    QTest::newRow("without the output entry point")
        << QStringLiteral(WITHOUT_OUTPUT) << QStringLiteral("undefined symbol: RelOutPortB");
    QTest::newRow("without the count entry point")
        << QStringLiteral(WITHOUT_COUNT) << QStringLiteral("undefined symbol: GetNumCards");
    QTest::newRow("library absent")
        << QString()
        << QStringLiteral(
               "libORVANE.so.1: cannot open shared object file: No such file or directory");
}

void TestTarvik16Binding::loadTimeBinding() {
    QFETCH(QString, library);
    QFETCH(QString, loaderSays);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("lib")));
    const QString program = dir.filePath(QStringLiteral("bin/Tarvik_16"));
    QVERIFY(QFile::copy(QStringLiteral(TARVIK16_PROGRAM), program));
    if (!library.isEmpty())
        QVERIFY(QFile::copy(library, dir.filePath(QStringLiteral("lib/libORVANE.so.1"))));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH")); // only the RUNPATH finds it
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ORVANE_SIM_STATE"), dir.filePath(QStringLiteral("state")));
    process.setProcessEnvironment(environment);
    process.start(program, {});
    QVERIFY(process.waitForStarted());

    if (loaderSays.isEmpty()) {
        // The window (or the no-card warning before it) runs until closed.
        QVERIFY(!process.waitForFinished(2500));
        process.terminate();
        QVERIFY(process.waitForFinished(10000));
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        QVERIFY2(!err.contains(QStringLiteral("libORVANE")) &&
                     !err.contains(QStringLiteral("symbol")),
                 qPrintable(err));
        return;
    }
    QVERIFY2(process.waitForFinished(10000), "the program started instead of being refused");
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 127);
    QVERIFY2(err.contains(loaderSays), qPrintable(err));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(TestTarvik16Binding)
#include "test_tarvik16_binding.moc"
