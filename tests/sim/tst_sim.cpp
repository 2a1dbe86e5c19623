// The simulated card through its two faces: the driver library as a program
// links it, and the orvane-sim tool. Every test uses its own state file.

#include "ORVANE.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/stat.h>

namespace {

constexpr int kChildWrites = 150;
constexpr qint64 kStateSize = 3168;

// A second process writing to the card through the library: values 0..N-1
// to the LVTTL data register of card 0.
int runChildWriter() {
    for (int i = 0; i < kChildWrites; ++i)
        RelOutPortB(0, 16, std::uint8_t(i));
    return 0;
}

struct ToolResult {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolResult tool(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(ORVANE_SIM_TOOL), args);
    process.waitForFinished(10000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLatin1(process.readAllStandardOutput()),
            QString::fromLatin1(process.readAllStandardError())};
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSim : public QObject {
    Q_OBJECT
private slots:
    void init();
    void registers();
    void outOfRangeReadsZeroAndWritesNothing();
    void writeRingKeepsLastWritesInOrder();
    void damagedStateFileIsRecreated_data();
    void damagedStateFileIsRecreated();
    void unusableStatePathMeansNoCard();
    void toolAndProgramsAtOnce();
    void toolOutput();
    void toolRejectsBadArguments_data();
    void toolRejectsBadArguments();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_state;
};

void TestSim::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_state = m_dir->filePath(QStringLiteral("state"));
    qputenv("ORVANE_SIM_STATE", m_state.toLocal8Bit());
}

void TestSim::registers() {
    QCOMPARE(GetNumCards(), 1u); // created with defaults
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0));

    QCOMPARE(tool({"inputs", "0x8001"}).exitCode, 0);
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0x8001));
    QCOMPARE(RelInPortB(0, 0), std::uint8_t(0x01));
    QCOMPARE(RelInPortB(0, 1), std::uint8_t(0x80));

    // Data and direction read back what was written; the input register is read-only.
    RelOutPortB(0, 16, 0x5A);
    RelOutPortB(0, 17, 0x02);
    RelOutPortB(0, 0, 0xFF);
    QCOMPARE(RelInPortB(0, 16), std::uint8_t(0x5A));
    QCOMPARE(RelInPortB(0, 17), std::uint8_t(0x02));
    QCOMPARE(RelInPort(0, 16), std::uint16_t(0x025A));
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0x8001));

    // The tool sets the LVTTL lines from outside; a program reads them.
    QCOMPARE(tool({"lvttl", "0x30"}).exitCode, 0);
    QCOMPARE(RelInPortB(0, 16), std::uint8_t(0x30));

    QCOMPARE(tool({"cards", "3"}).exitCode, 0);
    QCOMPARE(tool({"inputs", "0x1234", "--card", "2"}).exitCode, 0);
    QCOMPARE(GetNumCards(), 3u);
    QCOMPARE(RelInPort(2, 0), std::uint16_t(0x1234));
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0x8001));
}

void TestSim::outOfRangeReadsZeroAndWritesNothing() {
    QCOMPARE(tool({"inputs", "0xBEEF", "--card", "1"}).exitCode, 0); // prepared, not counted
    QCOMPARE(RelInPort(1, 0), std::uint16_t(0));
    RelOutPortB(1, 16, 0x11);
    RelOutPortB(0, 200, 0x22);
    RelOutPortB(0xFFFFFFFF, 0xFFFFFFFF, 0x33);
    QCOMPARE(RelInPortB(0, 200), std::uint8_t(0));
    QCOMPARE(RelInPort(0, 31), std::uint16_t(0));
    QCOMPARE(RelInPortB(0xFFFFFFFF, 16), std::uint8_t(0));

    QCOMPARE(tool({"cards", "2"}).exitCode, 0);
    QCOMPARE(RelInPort(1, 0), std::uint16_t(0xBEEF));
    QCOMPARE(RelInPortB(1, 16), std::uint8_t(0)); // the write before it was counted took no effect
    // Every write is in the trace, also those that reached no register.
    QCOMPARE(tool({"writes"}).out,
             QStringLiteral("1 16 0x11\n0 200 0x22\n4294967295 4294967295 0x33\n"));
}

void TestSim::writeRingKeepsLastWritesInOrder() {
    for (int i = 0; i < 300; ++i)
        RelOutPortB(0, i % 2 ? 17 : 16, std::uint8_t(i));
    const QStringList lines = tool({"writes"}).out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 256);
    QCOMPARE(lines.first(), QStringLiteral("0 16 0x2C")); // write 44, the oldest kept
    QCOMPARE(lines.at(1), QStringLiteral("0 17 0x2D"));
    QCOMPARE(lines.last(), QStringLiteral("0 17 0x2B")); // write 299
    QCOMPARE(tool({"status"}).out,
             QStringLiteral("cards: 1\ncard 0: inputs 0x0000  lvttl 0x2A  direction 0x2B\n"
                            "writes recorded: 256\n"));

    QCOMPARE(tool({"clear-writes"}).exitCode, 0);
    QCOMPARE(tool({"writes"}).out, QString());
    RelOutPortB(0, 17, 1);
    QCOMPARE(tool({"writes"}).out, QStringLiteral("0 17 0x01\n"));
    QCOMPARE(RelInPortB(0, 16), std::uint8_t(0x2A)); // clearing the trace keeps the registers
}

void TestSim::damagedStateFileIsRecreated_data() {
    QTest::addColumn<int>("damage");
    QTest::newRow("empty") << 0;
    QTest::newRow("short") << 1;
    QTest::newRow("foreign contents of the right size") << 2;
    QTest::newRow("one byte changed") << 3;
    QTest::newRow("too long") << 4;
    QTest::newRow("card count out of range") << 5;
}

void TestSim::damagedStateFileIsRecreated() {
    QFETCH(int, damage);
    QCOMPARE(tool({"cards", "5"}).exitCode, 0);
    QCOMPARE(tool({"inputs", "7"}).exitCode, 0);
    QByteArray image = readAll(m_state);
    QCOMPARE(image.size(), kStateSize);

    switch (damage) {
    case 0:
        image.clear();
        break;
    case 1:
        image.chop(1);
        break;
    case 2:
        image.fill('x');
        break;
    case 3:
        image[40] = char(image[40] ^ 0x10);
        break;
    case 4:
        image.append('\0');
        break;
    case 5:
        image[8] = char(17);
        break; // card count field, checksum left as it was
    }
    QFile file(m_state);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(image);
    file.close();
    QVERIFY(
        QFile::setPermissions(m_state, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

    QCOMPARE(GetNumCards(), 1u);
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0));
    QCOMPARE(QFileInfo(m_state).size(), kStateSize);
    struct stat info {};
    QCOMPARE(::stat(m_state.toLocal8Bit().constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0600);
    QCOMPARE(tool({"status"}).out,
             QStringLiteral("cards: 1\ncard 0: inputs 0x0000  lvttl 0x00  direction 0x00\n"
                            "writes recorded: 0\n"));
}

void TestSim::unusableStatePathMeansNoCard() {
    // A folder where the file should be, and a symbolic link: left alone.
    QVERIFY(QDir().mkdir(m_state));
    QCOMPARE(GetNumCards(), 0u);
    QCOMPARE(RelOutPortB(0, 16, 1), 0u);
    const ToolResult result = tool({"status"});
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.err.contains(m_state));

    const QString target = m_dir->filePath(QStringLiteral("target"));
    const QString link = m_dir->filePath(QStringLiteral("link"));
    QVERIFY(QFile(target).open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(target, link));
    qputenv("ORVANE_SIM_STATE", link.toLocal8Bit());
    QCOMPARE(GetNumCards(), 0u);
    QCOMPARE(QFileInfo(target).size(), 0);
}

void TestSim::toolAndProgramsAtOnce() {
    // The tool flips the inputs between two values while another program
    // writes through the library and this one polls: no read sees a torn or
    // foreign value and no write is lost.
    QCOMPARE(tool({"inputs", "0x00FF"}).exitCode, 0);
    QProcess flipper;
    flipper.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("for i in $(seq 60); do \"$0\" inputs 0xFF00 && \"$0\" inputs "
                                  "0x00FF || exit 1; done"),
                   QStringLiteral(ORVANE_SIM_TOOL)});
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-writer")});
    QVERIFY(flipper.waitForStarted() && writer.waitForStarted());

    int reads = 0;
    QSet<std::uint16_t> seen;
    while (flipper.state() != QProcess::NotRunning || writer.state() != QProcess::NotRunning) {
        const std::uint16_t value = RelInPort(0, 0);
        QVERIFY2(value == 0x00FF || value == 0xFF00, qPrintable(QString::number(value, 16)));
        seen.insert(value);
        ++reads;
        flipper.waitForFinished(0);
        writer.waitForFinished(0);
    }
    QCOMPARE(flipper.exitCode(), 0);
    QCOMPARE(writer.exitCode(), 0);
    QVERIFY(reads > 10);

    const QStringList lines = tool({"writes"}).out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), kChildWrites);
    for (int i = 0; i < kChildWrites; ++i)
        QCOMPARE(lines.at(i), QString::asprintf("0 16 0x%02X", i));
}

void TestSim::toolOutput() {
    const ToolResult help = tool({"--help"});
    QCOMPARE(help.exitCode, 0);
    for (const char* command : {"status", "cards N", "inputs VALUE", "lvttl VALUE", "--card N",
                                "writes", "clear-writes", "reset", "--version", "ORVANE_SIM_STATE"})
        QVERIFY2(help.out.contains(QLatin1String(command)), command);
    QCOMPARE(tool({"--version"}).out, QStringLiteral("orvane-sim 1.0.0\n"));

    QCOMPARE(tool({"cards", "2"}).exitCode, 0);
    QCOMPARE(tool({"inputs", "65535", "--card", "1"}).exitCode, 0);
    QCOMPARE(tool({"lvttl", "--card", "0x1", "0xa5"}).exitCode, 0);
    RelOutPortB(1, 17, 2);
    QCOMPARE(tool({"status"}).out,
             QStringLiteral("cards: 2\n"
                            "card 0: inputs 0x0000  lvttl 0x00  direction 0x00\n"
                            "card 1: inputs 0xFFFF  lvttl 0xA5  direction 0x02\n"
                            "writes recorded: 1\n"));
    QCOMPARE(tool({"writes"}).out, QStringLiteral("1 17 0x02\n"));

    QCOMPARE(tool({"reset"}).exitCode, 0);
    QCOMPARE(tool({"status"}).out,
             QStringLiteral("cards: 1\ncard 0: inputs 0x0000  lvttl 0x00  direction 0x00\n"
                            "writes recorded: 0\n"));
    QCOMPARE(tool({"cards", "0"}).exitCode, 0);
    QCOMPARE(tool({"status"}).out, QStringLiteral("cards: 0\nwrites recorded: 0\n"));
    QCOMPARE(tool({"cards", "16"}).exitCode, 0);
    QCOMPARE(GetNumCards(), 16u);
}

void TestSim::toolRejectsBadArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"light"};
    QTest::newRow("option instead of command") << QStringList{"--card", "1", "inputs", "2"};
    QTest::newRow("cards above 16") << QStringList{"cards", "17"};
    QTest::newRow("cards missing") << QStringList{"cards"};
    QTest::newRow("cards not a number") << QStringList{"cards", "two"};
    QTest::newRow("cards huge") << QStringList{"cards", "99999999999"};
    QTest::newRow("inputs above 16 bits") << QStringList{"inputs", "0x10000"};
    QTest::newRow("inputs negative") << QStringList{"inputs", "-1"};
    QTest::newRow("inputs plus sign") << QStringList{"inputs", "+1"};
    QTest::newRow("inputs with a suffix") << QStringList{"inputs", "12abc"};
    QTest::newRow("inputs bare 0x") << QStringList{"inputs", "0x"};
    QTest::newRow("inputs empty") << QStringList{"inputs", ""};
    QTest::newRow("inputs with a blank") << QStringList{"inputs", " 1"};
    QTest::newRow("lvttl above 8 bits") << QStringList{"lvttl", "256"};
    QTest::newRow("card 16") << QStringList{"inputs", "1", "--card", "16"};
    QTest::newRow("card missing") << QStringList{"inputs", "1", "--card"};
    QTest::newRow("card twice") << QStringList{"inputs", "1", "--card", "0", "--card", "0"};
    QTest::newRow("two values") << QStringList{"lvttl", "1", "2"};
    QTest::newRow("--card on cards") << QStringList{"cards", "1", "--card", "0"};
    QTest::newRow("extra word after status") << QStringList{"status", "now"};
    QTest::newRow("extra word after writes") << QStringList{"writes", "3"};
    QTest::newRow("extra word after reset") << QStringList{"reset", "all"};
    QTest::newRow("extra word after --help") << QStringList{"--help", "cards"};
}

void TestSim::toolRejectsBadArguments() {
    QFETCH(QStringList, args);
    QCOMPARE(tool({"cards", "3"}).exitCode, 0);
    QCOMPARE(tool({"inputs", "0x55"}).exitCode, 0);
    RelOutPortB(0, 16, 9);
    const QByteArray before = readAll(m_state);

    const ToolResult result = tool(args);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err.count('\n'), 1);
    QVERIFY(result.err.startsWith(QLatin1String("orvane-sim: ")));
    QCOMPARE(readAll(m_state), before);
}

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--child-writer") == 0)
        return runChildWriter();
    QCoreApplication app(argc, argv);
    TestSim test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sim.moc"
