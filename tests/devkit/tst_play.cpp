// orvane-sim play: the patterns as values (tables, no card), the command's
// refusals, and Tarvik_16's lamps following a walking bit on the simulated
// card until the tool is stopped.

#include "InputPattern.h"
#include "TPaintBox.h"
#include "Unit1.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using orvsim::InputPattern;
using orvsim::PatternStep;
using std::chrono::milliseconds;

// Tests the play command from its pattern values up to the lamps of the form. The pattern tests
// call InputPattern directly and collect its steps with firstSteps. The command tests start the
// real tool through runTool and read the card back with the status command. The last test polls a
// form in this process while the tool plays beside it. All of them start from init, which gives
// each run of a test function, data rows included, its own folder and state path.
Q_DECLARE_METATYPE(std::vector<PatternStep>)

namespace {

// Asks for steps 0 to most - 1 and keeps those that exist. A pattern that ends gives a shorter
// vector, while one that repeats fills it.
std::vector<PatternStep> firstSteps(const InputPattern& pattern, std::size_t most) {
    std::vector<PatternStep> steps;
    for (std::uint64_t i = 0; i < most; ++i)
        if (const auto step = pattern.step(i))
            steps.push_back(*step);
    return steps;
}

struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

// Blocks until the tool has ended, so it does not suit patterns that play until stopped. A tool
// that cannot be started or runs longer than 10 seconds ends the whole test program through
// qFatal.
ToolRun runTool(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral(ORVANE_SIM_TOOL), args);
    if (!tool.waitForFinished(10000))
        qFatal("orvane-sim %s did not end", qPrintable(args.join(' ')));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// The lamps that show 1, by their accessible names ("IN 3: 1").
QList<int> litInputs(const TForm1& form) {
    QList<int> lit;
    // Only the ending is compared, so the input's own number cannot match: "IN 1: 0" is dark and
    // "IN 11: 1" is lit.
    for (int n = 0; n < 16; ++n)
        if (form.IIPaintBox[n]->accessibleName().endsWith(QLatin1String(": 1")))
            lit << n;
    return lit;
}

} // namespace

class TestPlay : public QObject {
    Q_OBJECT
private slots:
    void init();
    void periodicPatterns();
    void fileSteps_data();
    void fileSteps();
    void badFiles_data();
    void badFiles();
    void refusals_data();
    void refusals();
    void fileIsPlayedOnceAndLeftAsItWas();
    void lampsFollowAWalkingBitUntilStopped();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPlay::init() {
    // The assignment destroys the previous QTemporaryDir and deletes its folder, so no state file
    // is carried over from one test or data row to the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Child processes inherit this variable, so what one tool run stores is what a later status
    // run in the same test reads.
    qputenv("ORVANE_SIM_STATE", m_dir->filePath(QStringLiteral("state")).toLocal8Bit());
}

void TestPlay::periodicPatterns() {
    // Eighteen steps go past the wrap: step 15 is 0x8000 at 3750 ms, step 16 is 0x0001 at 4000 ms
    // and step 17 is 0x0002 at 4250 ms.
    const std::vector<PatternStep> walk = firstSteps(InputPattern::walk(milliseconds(250)), 18);
    QCOMPARE(walk.size(), 18u);
    for (std::size_t i = 0; i < walk.size(); ++i) {
        QCOMPARE(walk[i].at, milliseconds(250 * i));
        QCOMPARE(walk[i].value, std::uint16_t(1u << (i % 16))); // IN 15 then IN 0 again
    }
    const InputPattern count = InputPattern::count(milliseconds(10));
    QCOMPARE(count.step(0), (PatternStep{milliseconds(0), 0}));
    QCOMPARE(count.step(3), (PatternStep{milliseconds(30), 3}));
    // 65535 steps of 10 ms make 655350 ms. One step later the value falls back to 0 while the time
    // goes on growing.
    QCOMPARE(count.step(0xFFFF), (PatternStep{milliseconds(655350), 0xFFFF}));
    QCOMPARE(count.step(0x10000), (PatternStep{milliseconds(655360), 0})); // wraps, never ends
}

void TestPlay::fileSteps_data() {
    QTest::addColumn<QString>("text");
    // A vector can be a data column only because its type is declared as a metatype above.
    QTest::addColumn<std::vector<PatternStep>>("steps");
    QTest::newRow("decimal and hex")
        << "0 1\n1.5 0x8001\n"
        << std::vector<PatternStep>{{milliseconds(0), 1}, {milliseconds(1500), 0x8001}};
    QTest::newRow("comments, blanks, CRLF, no last newline")
        << "# a test rig\r\n\r\n  0.25\t0xFFFF \r\n2 0"
        << std::vector<PatternStep>{{milliseconds(250), 0xFFFF}, {milliseconds(2000), 0}};
    // Equal times are accepted; only a time earlier than the line before is an error. One
    // millisecond is the finest time a file can give.
    QTest::newRow("equal times, milliseconds")
        << "0.001 2\n0.001 3\n"
        << std::vector<PatternStep>{{milliseconds(1), 2}, {milliseconds(1), 3}};
}

void TestPlay::fileSteps() {
    QFETCH(QString, text);
    QFETCH(std::vector<PatternStep>, steps);
    std::string error;
    const std::optional<InputPattern> pattern = InputPattern::fromText(text.toStdString(), error);
    QVERIFY2(pattern, error.c_str());
    // One step more than expected is asked for, so a pattern that went on would give a longer
    // vector and fail the comparison.
    QCOMPARE(firstSteps(*pattern, steps.size() + 1), steps); // and nothing after the last line
}

void TestPlay::badFiles_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    const QString time = QStringLiteral("the time is not a number of seconds (such as 1.5)");
    const QString step = QStringLiteral("expected SECONDS VALUE, VALUE from 0 to 0xFFFF");
    QTest::newRow("empty") << ""
                           << "no steps: each line is SECONDS VALUE";
    QTest::newRow("comments only") << "# nothing\n\n"
                                   << "no steps: each line is SECONDS VALUE";
    QTest::newRow("negative time") << "0 1\n-1 2\n"
                                   << "line 2: " + time;
    QTest::newRow("time with no decimals after the point") << "1. 2"
                                                           << "line 1: " + time;
    // Half a millisecond is refused, not rounded.
    QTest::newRow("finer than a millisecond") << "0.0005 2"
                                              << "line 1: " + time;
    QTest::newRow("time as hex") << "0x10 2"
                                 << "line 1: " + time;
    QTest::newRow("value too large") << "0 0x10000"
                                     << "line 1: " + step;
    QTest::newRow("no value") << "# c\n0"
                              << "line 2: " + step;
    QTest::newRow("a third word") << "0 1 2"
                                  << "line 1: " + step;
    QTest::newRow("earlier than the line before")
        << "2 1\n1 2"
        << "line 2: the time is earlier than the line before";
}

void TestPlay::badFiles() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    std::string said;
    QVERIFY(!InputPattern::fromText(text.toStdString(), said));
    QCOMPARE(QString::fromStdString(said), error);
}

void TestPlay::refusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    QTest::newRow("no pattern") << QStringList{"play"}
                                << "play needs a pattern: count, walk or a file";
    QTest::newRow("period too short")
        << QStringList{"play", "walk", "--every", "9"}
        << "period '9' is not a number of milliseconds from 10 to 3600000";
    // No steps.txt exists in the test folder, yet the option is what is reported, so the arguments
    // must be checked before the file is opened.
    QTest::newRow("a file has no period")
        << QStringList{"play", "steps.txt", "--every", "100"} << "unexpected '--every' after play";
    QTest::newRow("card not installed")
        << QStringList{"play", "count", "--card", "1"} << "no card 1: 1 card installed";
    QTest::newRow("missing file") << QStringList{"play", "missing.txt"}
                                  << "cannot read the pattern file missing.txt: No such file";
    QTest::newRow("a folder") << QStringList{"play", "."}
                              << "cannot read the pattern file .: not a regular file";
}

// Each refused before a step is played: the inputs stay as they were.
void TestPlay::refusals() {
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    // The first step of walk is 0x0001 and that of count is 0, so even one step played by mistake
    // would replace 0x0042 and show in the status at the end.
    QCOMPARE(runTool({"inputs", "0x0042"}).exitCode, 0);
    // The tool inherits the current directory, and the file names in the rows are relative to it.
    QDir::setCurrent(m_dir->path());
    const ToolRun run = runTool(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QVERIFY(runTool({"status"}).out.contains(QLatin1String("inputs 0x0042")));
}

void TestPlay::fileIsPlayedOnceAndLeftAsItWas() {
    const QString path = m_dir->filePath(QStringLiteral("steps.txt"));
    const QByteArray text = "0 0x0001\n0.05 0x00F0\n0.1 0xBEEF\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    const ToolRun run = runTool({"play", path});
    // The run returns only when the tool ends by itself, which shows that a file is not repeated.
    // Its last value stays on the inputs.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("0x0001\n0x00F0\n0xBEEF\n"));
    QVERIFY(runTool({"status"}).out.contains(QLatin1String("inputs 0xBEEF")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), text);
}

// The program polls faster than the tool steps, so it sees the bit walk one
// lamp at a time; stopped, the tool leaves the last value it printed.
void TestPlay::lampsFollowAWalkingBitUntilStopped() {
    TForm1 form(nullptr, [](const QString& text) { qFatal("message: %s", qPrintable(text)); });
    form.InputReadTimer->stop(); // the test polls itself, faster than once a second
    QProcess tool;
    tool.start(QStringLiteral(ORVANE_SIM_TOOL), {"play", "walk", "--every", "150"});
    QVERIFY(tool.waitForStarted());

    QList<int> seen; // each lamp lit in turn, in the order they lit
    QElapsedTimer clock;
    clock.start();
    // Six different lamps take about five steps of 150 ms. The 20 second limit is for a slow
    // machine, and the check after the loop turns running out of time into a failure.
    while (seen.size() < 6 && clock.elapsed() < 20000) {
        form.InputReadTimerTimer(form.InputReadTimer);
        const QList<int> lit = litInputs(form);
        // A poll before the tool's first step may find no lamp lit, which is no error. Later polls
        // see the same lamp several times within one step, so only a change is recorded.
        if (!lit.isEmpty()) {
            QCOMPARE(lit.size(), 1);
            if (seen.isEmpty() || seen.last() != lit.first())
                seen << lit.first();
        }
        QTest::qWait(30);
    }
    QVERIFY2(seen.size() >= 6, qPrintable(QString::number(seen.size())));
    for (int i = 1; i < seen.size(); ++i) {
        // Adding 16 keeps the wrap positive: from lamp 15 to lamp 0 gives (0 - 15 + 16) % 16 = 1,
        // while going back from 3 to 2 gives 15 and fails.
        const int advance = (seen[i] - seen[i - 1] + 16) % 16;
        // One lamp on; a poll delayed on a loaded machine may miss a step, never go back.
        QVERIFY2(advance >= 1 && advance <= 4,
                 qPrintable(QStringLiteral("%1 after %2").arg(seen[i]).arg(seen[i - 1])));
    }

    ::kill(pid_t(tool.processId()), SIGTERM);
    QVERIFY(tool.waitForFinished(5000));
    // The tool has to handle SIGTERM and leave by itself; the signal's default action would be
    // reported as CrashExit.
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 0);
    const QStringList printed =
        QString::fromLatin1(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY(!printed.isEmpty());
    bool ok = false;
    const int last = printed.last().toInt(&ok, 16);
    QVERIFY(ok);
    // Polled once more after the tool has ended, as the last poll in the loop may be older than
    // its final step. A walk value has one bit set, so its trailing zeros give the lamp: 0x0020 is
    // lamp 5.
    form.InputReadTimerTimer(form.InputReadTimer);
    QCOMPARE(litInputs(form), QList<int>{int(qCountTrailingZeroBits(unsigned(last)))});
    // Brings the number into the form status prints, four upper-case digits: 32 becomes "20" and
    // then "0020".
    const QString shown = QString::number(last, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    QVERIFY(runTool({"status"}).out.contains(QLatin1String("inputs 0x") + shown));
}

QTEST_MAIN(TestPlay)
#include "tst_play.moc"
