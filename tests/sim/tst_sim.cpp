// The simulated card through its two faces: the driver library as a program
// links it, and the orvane-sim tool. Every test uses its own state file.

#include "ORVANE.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Must stay at or below the 256 writes the trace holds, since toolAndProgramsAtOnce expects to
// find each of the child's writes there. It also stays below 256 so that no value repeats as a
// byte: i runs from 0 to 149, and the last one leaves 0x95 in the data register.
constexpr int kChildWrites = 150;
// The length in bytes of a whole image. It does not depend on the number of cards: the tests find
// the same size with one card and with five.
constexpr qint64 kStateSize = 3168;

// A second process writing to the card through the library: values 0..N-1
// to the LVTTL data register of card 0.
int runChildWriter() {
    // The file to write to comes from ORVANE_SIM_STATE, which the child inherits from the test. i
    // stays below 150, so the cast to a byte loses nothing and the trace can be compared value by
    // value.
    for (int i = 0; i < kChildWrites; ++i)
        RelOutPortB(0, 16, std::uint8_t(i));
    return 0;
}

// Another program that only asks the library: prints GetNumCards, asked
// twice, and RelInPort after it; whatever the library says goes to stderr.
int runChildCounter() {
    // The first answer is the one printed. The second call is there for its side effect: a refused
    // file must be explained once, so callers compare standard error with exactly one line
    // although the library has been asked three times by the end.
    const std::uint32_t first = GetNumCards();
    GetNumCards();
    std::printf("%u %u\n", first, unsigned(RelInPort(0, 0)));
    return 0;
}

// A program that writes three values and ends: whatever the library could not
// hand to the file by then it must name on stderr.
int runChildThreeWrites() {
    // Two values for the same register, then one for the direction register. Whoever checks the
    // result can tell the registers (0x02 and 0x03) from the trace, where the overwritten 0x01
    // must still come first.
    RelOutPortB(0, 16, 0x01);
    RelOutPortB(0, 16, 0x02);
    RelOutPortB(0, 17, 0x03);
    // Returns 0 even when writes were lost, so a test must judge by standard error and the file,
    // not by the exit code. Returning from main, rather than being killed, is what gives the
    // library its last chance to hand over waiting writes.
    return 0;
}

// Holds the state file's lock, as a stopped process or a busy script would,
// until its standard input closes.
int runChildLockHolder(const char* path) {
    // flock needs no write access, so opening for reading is enough even for an exclusive lock,
    // and the file's contents cannot be changed from here. Without O_CREAT the file must exist
    // already; otherwise the child ends with 1 and LockHolder::start() returns false.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
        return 1;
    // Printed once the lock is really held, because LockHolder::start() takes this line as its
    // proof. Standard output is a pipe here and so fully buffered: without the flush the line
    // would stay in the buffer while the parent waits for it.
    std::printf("locked\n");
    std::fflush(stdout);
    char byte;
    // Blocks until the parent closes its end of the pipe, when read returns 0. The same happens if
    // the parent dies, so the lock cannot outlive the test. The lock itself goes when the process
    // ends and its descriptor is closed.
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}

// What one finished process left behind. run() sets exitCode to -1 for a process ended by a
// signal, a value that no ordinary exit code from 0 to 255 can equal.
struct ToolResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// The unprivileged user that the permission cases run as (root makes them
// moot: root may write any file).
constexpr uid_t kOtherUser = 65534;

// Builds the argument list for setpriv: the identity options first, then the program, then its own
// arguments. For /bin/test with -e and a path this gives --reuid=65534 --regid=65534
// --clear-groups /bin/test -e path. Clearing the groups matters because root's supplementary
// groups would otherwise stay and could still open files to the program.
QStringList asOtherUser(const QString& program, const QStringList& args) {
    return QStringList{QStringLiteral("--reuid=%1").arg(kOtherUser),
                       QStringLiteral("--regid=%1").arg(kOtherUser),
                       QStringLiteral("--clear-groups"), program} +
           args;
}

// Why the other user cannot reach `path`, or empty when it can: every
// folder above it must let others pass, which a clone in root's home or in a
// mktemp -d folder does not.
QString whyOtherUserCannotReach(const QString& path) {
    // Asks the system instead of working out modes: test -e succeeds for that user just when each
    // folder on the way lets it pass. A timeout or a setpriv that does not start counts as
    // unreachable too, and callers then skip their test rather than fail it.
    QProcess probe;
    probe.start(QStringLiteral("setpriv"),
                asOtherUser(QStringLiteral("/bin/test"), {QStringLiteral("-e"), path}));
    if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
        probe.exitCode() == 0)
        return {};
    return QStringLiteral("uid %1 cannot reach %2: a folder above it is closed to others (TMPDIR "
                          "names another temporary folder)")
        .arg(kOtherUser)
        .arg(path);
}

// What the other user runs: copies of this test program and of the tool, with
// the library beside them, in a temporary folder of mode 0755 (removed with
// this object). The build folder may lie where that user cannot go.
class OtherUserCopies {
public:
    // Empty when the copies are ready; else why the other user cannot run them.
    QString make() {
        // The steps depend on each other: the folder must exist before it is opened to others, the
        // copies go into it, and the last check runs on a finished copy. Callers use the returned
        // text as the reason for skipping.
        if (!m_folder.isValid())
            return QStringLiteral("no temporary folder: ") + m_folder.errorString();
        const QString folder = m_folder.path();
        // QTemporaryDir makes its folder for the owner alone, so it has to be opened to others
        // before that user can run anything in it. The library is copied under its soname because
        // that is the name the loader looks for. The chain stops at the first step that fails.
        if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::ExeOther) ||
            !QFile::copy(QCoreApplication::applicationFilePath(), self()) ||
            !QFile::copy(QStringLiteral(ORVANE_SIM_TOOL), tool()) ||
            !QFile::copy(QStringLiteral(ORVANE_LIBRARY),
                         m_folder.filePath(QStringLiteral(ORVANE_LIBRARY_SONAME))))
            return QStringLiteral("cannot copy the programs to ") + folder;
        // The folder itself is open by now, but one above it may still be closed, for example when
        // TMPDIR points into a private folder.
        return whyOtherUserCannotReach(tool());
    }
    QString tool() const { return m_folder.filePath(QStringLiteral("orvane-sim")); }
    QString self() const { return m_folder.filePath(QStringLiteral("tst_sim")); }
    QString libraryFolder() const { return m_folder.path(); }

private:
    // Owns the copies, so this object must outlive each run() that is given a pointer to it. The
    // destructor deletes the programs together with the folder.
    QTemporaryDir m_folder;
};

// Runs `program`, or its copy as the other user when `other` is given.
ToolResult run(const QString& program, const QStringList& args,
               const OtherUserCopies* other = nullptr) {
    QProcess process;
    if (other) {
        // Setting an environment replaces the whole of it, so it starts from the current one;
        // otherwise ORVANE_SIM_STATE as the test set it would not reach the child. LD_LIBRARY_PATH
        // makes the copied programs load the copied library, as the one in the build folder may be
        // out of that user's reach.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), other->libraryFolder());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("setpriv"), asOtherUser(program, args));
    } else {
        process.start(program, args);
    }
    process.waitForFinished(10000);
    // A process ended by a signal becomes -1 here, so that comparing with an expected exit code
    // fails instead of matching by chance. Output is decoded as UTF-8, which the escaping tests
    // rely on when they expect letters such as an accented e unchanged.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The copy and the user change together: with `other` the copied tool runs as uid 65534, without
// it the built tool runs as the current user. Tests can therefore mix both on one state file, for
// example to set up as root and then change as the other user.
ToolResult tool(const QStringList& args, const OtherUserCopies* other = nullptr) {
    return run(other ? other->tool() : QStringLiteral(ORVANE_SIM_TOOL), args, other);
}

// Starts this same binary again, so the library answers from a new process that has seen nothing
// yet. The copy loaded in the test process may still hold values from earlier calls, which would
// hide what a fresh program gets from the file.
ToolResult libraryChild(const OtherUserCopies* other = nullptr) {
    return run(other ? other->self() : QCoreApplication::applicationFilePath(),
               {QStringLiteral("--child-counter")}, other);
}

// The owner's number is used for the group as well. If chown fails, chmod is not tried and the
// result is false, so callers wrap it in QVERIFY.
bool changeOwnerAndMode(const QString& path, uid_t owner, mode_t mode) {
    const QByteArray name = path.toLocal8Bit();
    return ::chown(name.constData(), owner, owner) == 0 && ::chmod(name.constData(), mode) == 0;
}

// What a path is, as far as the user could tell it changed: type, mode,
// owner, links, contents or link target.
QString fileFacts(const QString& path) {
    // lstat describes a symbolic link itself, not what it points at. A link that was followed and
    // replaced by a regular file would therefore show up as a difference.
    struct stat info {};
    if (::lstat(path.toLocal8Bit().constData(), &info) != 0)
        return QStringLiteral("missing");
    // The mode is printed in octal together with the file type bits, so a regular file of mode
    // 0640 gives "mode 100640". imageInAFolderClosedToTheUserIsUsed compares this prefix
    // literally, so its layout cannot change alone. The link count reveals a hard link that was
    // added or cut.
    QString facts = QStringLiteral("mode %1 uid %2 links %3 ")
                        .arg(info.st_mode, 0, 8)
                        .arg(info.st_uid)
                        .arg(info.st_nlink);
    if (S_ISLNK(info.st_mode))
        return facts + QStringLiteral("-> ") + QFile::symLinkTarget(path);
    if (S_ISREG(info.st_mode)) {
        // Contents are added as hex so that a change of one byte makes the strings differ and can
        // be read in a failure message. A file that cannot be opened is described by its metadata
        // alone.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return facts + QString::fromLatin1(file.readAll().toHex());
    }
    return facts;
}

// A missing or unreadable file gives an empty array, just as an empty file does. Tests that must
// tell them apart also check the size or QFile::exists.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates and rewrites the file under its existing name instead of renaming a new one over it,
// so its owner, mode and links stay as they were. An existing file thus keeps what an earlier save
// gave it, and only the contents are foreign.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Runs `program` from a shell that first applies `redirections` (such as
// "2>&-", which starts it with standard error closed).
ToolResult runRedirected(const QString& program, const QStringList& args,
                         const QString& redirections) {
    // With sh -c the first word after the script becomes $0 and the rest become $@, so the program
    // and its arguments reach exec without being parsed by the shell. Only `redirections` is shell
    // text and must be a literal of the test. exec replaces the shell, so the exit status is the
    // program's own.
    return run(QStringLiteral("/bin/sh"),
               QStringList{QStringLiteral("-c"),
                           QStringLiteral("exec \"$0\" \"$@\" ") + redirections, program} +
                   args);
}

// Sees the card, then at each line on standard input takes one step: two
// writes (which wait when the file is held), then a read of both registers,
// printed. What the library says goes to stderr.
int runChildWriteThenRead() {
    // A null from fgets means the input was closed. The child then ends with 1 rather than going
    // on without the parent, which is what paces its steps.
    const auto step = [] {
        char line[16];
        return std::fgets(line, sizeof line, stdin) != nullptr;
    };
    // Makes the library read the file before the parent changes anything. This reading is the
    // point from which a later change by another program is judged, so "seen" must not be printed
    // before it.
    GetNumCards();
    std::printf("seen\n");
    std::fflush(stdout);
    if (!step())
        return 1;
    // The parent holds the lock at this moment, so both writes stay in this process. "written"
    // tells the parent that they were accepted, not that they are in the file.
    RelOutPortB(0, 16, 0x11);
    RelOutPortB(0, 17, 0x03);
    std::printf("written\n");
    std::fflush(stdout);
    if (!step())
        return 1;
    // These reads are the next operations that can get the lock, so they hand over the waiting
    // writes first. The printed values therefore show which of the writes survived.
    std::printf("0x%02X 0x%02X\n", unsigned(RelInPortB(0, 16)), unsigned(RelInPortB(0, 17)));
    return 0;
}

// Holds the state file's lock in a child process from start() until
// release() or the end of the object.
class LockHolder {
public:
    explicit LockHolder(const QString& path) : m_path(path) {}
    // Also runs when a failed QVERIFY returns early from a test, so that the child does not stay
    // behind holding the lock.
    ~LockHolder() { release(); }
    // Returns true only after the child has reported that it holds the lock, so the next statement
    // of a test can count on the file being busy. The file must exist by then; the tests create it
    // with a tool command first.
    bool start() {
        m_process.start(QCoreApplication::applicationFilePath(), {"--hold-lock", m_path});
        return m_process.waitForReadyRead(10000) && m_process.readAll() == "locked\n";
    }
    void release() {
        // Makes a second call harmless, as well as one on an object that was never started: tests
        // release by hand and the destructor does it again. Waiting for the child to finish is
        // needed, because the lock is free only once the process has ended.
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }

private:
    QString m_path;
    QProcess m_process;
};

} // namespace

// QtTest calls init() before each test and before each row of a _data function, so rows do not
// share files. What they do share is the library loaded in this process: the tests rely on it
// following ORVANE_SIM_STATE when init() points it elsewhere. Where a program without a past is
// needed, they start a child.
class TestSim : public QObject {
    Q_OBJECT
private slots:
    void init();
    void registers();
    void outOfRangeReadsZeroAndWritesNothing();
    void writeRingKeepsLastWritesInOrder();
    void damagedImageIsKeptThenRecovered_data();
    void damagedImageIsKeptThenRecovered();
    void foreignStatePathIsRefused_data();
    void foreignStatePathIsRefused();
    void emptyFileOfTheUserIsAdopted();
    void imageInAFolderClosedToTheUserIsUsed();
    void readingNeverCreates();
    void defaultFolder();
    void runtimeFolderOfOthersIsRefused_data();
    void runtimeFolderOfOthersIsRefused();
    void lockHeldByAnotherProcess();
    void toolAndProgramsAtOnce();
    void toolOutput();
    void toolRejectsBadArguments_data();
    void toolRejectsBadArguments();
    void toolRefusesCardsNotInstalled_data();
    void toolRefusesCardsNotInstalled();
    void toolOutputErrorsAndEscapes();
    void formatCharactersAreEscaped_data();
    void formatCharactersAreEscaped();
    void closedStandardDescriptorsNeverReceiveTheFile_data();
    void closedStandardDescriptorsNeverReceiveTheFile();
    void anotherNameRacedInIsNeverWritten();
    void largeDamagedFileIsKeptWhole();
    void noNameLeftForADamagedCopyIsSaid();
    void pathsThatCannotBeTheCardsAreRefused_data();
    void pathsThatCannotBeTheCardsAreRefused();
    void firstCountWaitsForABusyFile();
    void writesWaitingAtExitLandOrAreNamed_data();
    void writesWaitingAtExitLandOrAreNamed();
    void manyWaitingWritesKeepEveryRegister();
    void waitingWriteNeverUndoesALaterChange_data();
    void waitingWriteNeverUndoesALaterChange();
    void killedWritersLeaveNoImageBehind_data();
    void killedWritersLeaveNoImageBehind();
    void writersStoppedByAFileSizeLimitLeaveOneImageAtMost();
    void savesKeepTheFilesMode_data();
    void savesKeepTheFilesMode();

private:
    // Replaced by init(), which deletes the previous test's folder with everything in it. The last
    // folder goes when the TestSim object is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_state;
};

void TestSim::init() {
    // Drops the runtime folder of the session the tests were started from, so that no test begins
    // with a default path in it. The two tests about that folder set the variable themselves.
    qunsetenv("XDG_RUNTIME_DIR");
    // The new folder is made before the old one is deleted by the assignment, so their names
    // differ. State remembered for the previous path can therefore not be taken for the new one.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Only a name so far: no file exists there until a command or a library call writes. The
    // environment variable passes it both to the library in this process and to the children
    // started later.
    m_state = m_dir->filePath(QStringLiteral("state"));
    qputenv("ORVANE_SIM_STATE", m_state.toLocal8Bit());
}

void TestSim::registers() {
    QCOMPARE(GetNumCards(), 1u); // created with defaults
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0));

    // Input bits are stored with the low byte first: 0x8001 reads as 0x01 at offset 0 and 0x80 at
    // offset 1. The two bytes differ, so a swapped order would fail the comparisons.
    QCOMPARE(tool({"inputs", "0x8001"}).exitCode, 0);
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0x8001));
    QCOMPARE(RelInPortB(0, 0), std::uint8_t(0x01));
    QCOMPARE(RelInPortB(0, 1), std::uint8_t(0x80));

    // Data and direction read back what was written; the input register is read-only.
    RelOutPortB(0, 16, 0x5A);
    RelOutPortB(0, 17, 0x02);
    // Aimed at the input register, where a write must change nothing: the word read below is still
    // 0x8001. With 0xFF taken over, it would be 0x80FF.
    RelOutPortB(0, 0, 0xFF);
    QCOMPARE(RelInPortB(0, 16), std::uint8_t(0x5A));
    QCOMPARE(RelInPortB(0, 17), std::uint8_t(0x02));
    // A word read covers two registers, the data at 16 as the low byte and the direction at 17 as
    // the high one. 0x5A and 0x02 therefore give 0x025A.
    QCOMPARE(RelInPort(0, 16), std::uint16_t(0x025A));
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0x8001));

    // The tool sets the LVTTL lines from outside; a program reads them.
    QCOMPARE(tool({"lvttl", "0x30"}).exitCode, 0);
    QCOMPARE(RelInPortB(0, 16), std::uint8_t(0x30));

    // Raising the card count must not disturb what card 0 holds, which the last comparison checks.
    // The distinct value for card 2 shows that --card picks the right set of registers.
    QCOMPARE(tool({"cards", "3"}).exitCode, 0);
    QCOMPARE(tool({"inputs", "0x1234", "--card", "2"}).exitCode, 0);
    QCOMPARE(GetNumCards(), 3u);
    QCOMPARE(RelInPort(2, 0), std::uint16_t(0x1234));
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0x8001));
}

void TestSim::outOfRangeReadsZeroAndWritesNothing() {
    // Card 1 gets a value and is then taken out by lowering the count. While it is out it reads as
    // 0, but its registers are kept: once the count is 2 again, 0xBEEF is back.
    QCOMPARE(tool({"cards", "2"}).exitCode, 0);
    QCOMPARE(tool({"inputs", "0xBEEF", "--card", "1"}).exitCode, 0);
    QCOMPARE(tool({"cards", "1"}).exitCode, 0); // card 1 taken out
    QCOMPARE(RelInPort(1, 0), std::uint16_t(0));
    // Three ways to miss: a card that is not installed, an offset without a register on a card
    // that is, and the largest possible numbers for both. The last pair would leave the arrays, or
    // wrap round in an addition, if the bounds were not checked.
    RelOutPortB(1, 16, 0x11);
    RelOutPortB(0, 200, 0x22);
    RelOutPortB(0xFFFFFFFF, 0xFFFFFFFF, 0x33);
    QCOMPARE(RelInPortB(0, 200), std::uint8_t(0));
    QCOMPARE(RelInPort(0, 31), std::uint16_t(0));
    QCOMPARE(RelInPortB(0xFFFFFFFF, 16), std::uint8_t(0));

    QCOMPARE(tool({"cards", "2"}).exitCode, 0);
    QCOMPARE(RelInPort(1, 0), std::uint16_t(0xBEEF));
    QCOMPARE(RelInPortB(1, 16), std::uint8_t(0)); // the write while it was out took no effect
    // The trace holds what a present card received, also at an unused offset;
    // a card that is not installed received nothing.
    QCOMPARE(tool({"writes"}).out, QStringLiteral("0 200 0x22\n"));
    // With no card at all, a write to card 0 counts as one to a missing card. The trace keeps its
    // old entry and gains none.
    QCOMPARE(tool({"cards", "0"}).exitCode, 0);
    RelOutPortB(0, 16, 0x44);
    QCOMPARE(tool({"writes"}).out, QStringLiteral("0 200 0x22\n"));
}

void TestSim::writeRingKeepsLastWritesInOrder() {
    // Even writes go to offset 16 and odd ones to 17. Of 300 writes the last 256 stay, so the
    // oldest kept is number 300 - 256 = 44, or 0x2C, at offset 16.
    for (int i = 0; i < 300; ++i)
        RelOutPortB(0, i % 2 ? 17 : 16, std::uint8_t(i));
    const QStringList lines = tool({"writes"}).out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 256);
    QCOMPARE(lines.first(), QStringLiteral("0 16 0x2C")); // write 44, the oldest kept
    QCOMPARE(lines.at(1), QStringLiteral("0 17 0x2D"));
    // 299 is 0x12B and does not fit a byte, so 0x2B is what arrives. The data register holds the
    // write before it, 298, as 0x2A, and the status below shows both.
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

void TestSim::damagedImageIsKeptThenRecovered_data() {
    QTest::addColumn<int>("damage");
    QTest::newRow("short") << 0;
    QTest::newRow("one byte changed") << 1;
    QTest::newRow("too long") << 2;
    QTest::newRow("card count out of range") << 3;
}

void TestSim::damagedImageIsKeptThenRecovered() {
    QFETCH(int, damage);
    // Five cards and an input of 7 differ from the defaults of one card and 0. Any value of the
    // old image that leaked through the damage would show in the status.
    QCOMPARE(tool({"cards", "5"}).exitCode, 0);
    QCOMPARE(tool({"inputs", "7"}).exitCode, 0);
    QByteArray image = readAll(m_state);
    QCOMPARE(image.size(), kStateSize);
    switch (damage) {
    case 0:
        image.chop(1);
        break;
    case 1:
        // Flipping a bit with XOR changes the byte whatever it held; assigning a fixed value might
        // write back the one already there.
        image[40] = char(image[40] ^ 0x10);
        break;
    case 2:
        image.append('\0');
        break;
    case 3:
        // The tool accepts at most 16 cards, so 17 is the first count out of range.
        image[8] = char(17); // card count field, checksum left as it was
        break;
    }
    QFile file(m_state);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(image);
    file.close();
    const QString before = fileFacts(m_state);
    const QString kept = m_state + QStringLiteral(".corrupt");

    // Reading shows the defaults and leaves the file as it is.
    const ToolResult status = tool({"status"});
    QCOMPARE(status.exitCode, 0);
    QCOMPARE(status.out, QStringLiteral("cards: 1\ncard 0: inputs 0x0000  lvttl 0x00  direction "
                                        "0x00\nwrites recorded: 0\n"));
    QCOMPARE(status.err, QStringLiteral("orvane-sim: %1: damaged state image; the defaults stand "
                                        "in until the next change keeps it as %1.corrupt\n")
                             .arg(m_state));
    QCOMPARE(libraryChild().out, QStringLiteral("1 0\n"));
    QCOMPARE(fileFacts(m_state), before);
    QVERIFY(!QFile::exists(kept));

    // The first change keeps the old bytes beside it, then starts afresh.
    const ToolResult change = tool({"cards", "2"});
    QCOMPARE(change.exitCode, 0);
    QCOMPARE(change.err, QStringLiteral("orvane-sim: %1: damaged state image kept as %1.corrupt; "
                                        "starting again from the defaults\n")
                             .arg(m_state));
    QCOMPARE(readAll(kept), image);
    QCOMPARE(QFileInfo(m_state).size(), kStateSize);
    QCOMPARE(GetNumCards(), 2u);
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0));
    QCOMPARE(tool({"status"}).err, QString());

    // A second damage is kept by a name of its own; the first copy stays.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The same bytes again, written over the fresh image. The name .corrupt is taken by now, so
    // the notice must already announce .corrupt.1, and the change must really use that name.
    file.write(image);
    file.close();
    QCOMPARE(tool({"status"}).err,
             QStringLiteral("orvane-sim: %1: damaged state image; the defaults stand in until the "
                            "next change keeps it as %1.corrupt.1\n")
                 .arg(m_state));
    // A reset would discard the old values anyway, yet it must keep the damaged file like any
    // other change. Both copies are compared, so overwriting the first one would be noticed.
    QCOMPARE(tool({"reset"}).exitCode, 0);
    QCOMPARE(readAll(kept + QStringLiteral(".1")), image);
    QCOMPARE(readAll(kept), image);
}

// Each row gives a kind that the test turns into something at the state path, and the exact reason
// both the tool and the library must state. The rows run as another user are about permissions,
// which would not stop root.
void TestSim::foreignStatePathIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("asOtherUser"); // run the tool and the library as that user
    QTest::addColumn<QString>("reason");
    const QString notOurs =
        QStringLiteral("is not a state file of the simulated card (left as it is)");
    const QString otherUsers = QStringLiteral("belongs to another user (left as it is)");
    QTest::newRow("text file") << "text" << false << notOurs;
    QTest::newRow("image of another version")
        << "version" << false << "holds the state of another orvane-sim version (left as it is)";
    QTest::newRow("hard link to a document")
        << "hardlink" << false << "has 2 hard links; another name would change too (left as it is)";
    QTest::newRow("symbolic link to an image")
        << "symlink" << false << "is a symbolic link (not followed)";
    QTest::newRow("folder") << "folder" << false << "is a folder";
    QTest::newRow("another user's image") << "owner" << false << otherUsers;
    QTest::newRow("read-only image of the user")
        << "readonly" << true << "cannot be written (Permission denied; left as it is)";
    QTest::newRow("missing, in a read-only folder")
        << "readonly-folder" << true << "cannot be made in its folder (Permission denied)";
    QTest::newRow("another user's image, 0600") << "0600" << true << otherUsers;
    QTest::newRow("another user's image, 0644") << "0644" << true << otherUsers;
}

void TestSim::foreignStatePathIsRefused() {
    QFETCH(QString, kind);
    QFETCH(bool, asOtherUser);
    QFETCH(QString, reason);
    // Giving a file away and running as somebody else both need root, so these rows are skipped
    // for an ordinary user while the others still run.
    if ((asOtherUser || kind == "owner") && ::geteuid() != 0)
        QSKIP("needs root, to give files to another user or run as one (uid 65534)");
    std::unique_ptr<OtherUserCopies> other;
    if (asOtherUser) {
        other = std::make_unique<OtherUserCopies>();
        if (const QString unreachable = other->make(); !unreachable.isEmpty())
            QSKIP(qPrintable(unreachable));
    }
    // A valid image elsewhere, for the cases that point at one.
    const QString image = m_dir->filePath(QStringLiteral("image"));
    // Points the tool at a second path just long enough to make a genuine image there, then back.
    // The image has to be valid, because a refusal must then come from the link, owner or mode and
    // not from the contents.
    qputenv("ORVANE_SIM_STATE", image.toLocal8Bit());
    QCOMPARE(tool({"cards", "3"}).exitCode, 0);
    qputenv("ORVANE_SIM_STATE", m_state.toLocal8Bit());
    const QString document = m_dir->filePath(QStringLiteral("notes.txt"));
    QFile notes(document);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("Meeting at ten.\n");
    notes.close();
    // Sets the mode explicitly so that it does not depend on the umask the tests run under. The
    // document is one of the watched files and must come out with the same mode, owner, links and
    // bytes.
    QVERIFY(QFile::setPermissions(document, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther));

    const QByteArray path = m_state.toLocal8Bit();
    if (kind == "text") {
        QVERIFY(QFile::copy(document, m_state));
    } else if (kind == "version") {
        QByteArray bytes = readAll(image);
        // Everything but this byte stays as in a valid image. The raised value must be reported as
        // another version and left alone, not taken for damage, which a change would move aside
        // and replace.
        bytes[4] = char(bytes[4] + 1);
        QFile file(m_state);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    } else if (kind == "hardlink") {
        // The state path becomes a second name of the document, so writing in place through it
        // would change the document. The link count of 2 is all that gives this away.
        QCOMPARE(::link(document.toLocal8Bit().constData(), path.constData()), 0);
    } else if (kind == "symlink") {
        QVERIFY(QFile::link(image, m_state));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(m_state));
    } else if (kind == "owner") {
        QVERIFY(QFile::copy(image, m_state));
        QVERIFY(changeOwnerAndMode(m_state, kOtherUser, 0644));
    } else if (kind == "readonly") {
        QVERIFY(QFile::copy(image, m_state));
        // The file belongs to the user who runs the tool but has no write permission. Even a
        // status is refused in this row, so being able to read the file is not enough.
        QVERIFY(changeOwnerAndMode(m_state, kOtherUser, 0400));
    } else if (kind == "0600" || kind == "0644") {
        QVERIFY(QFile::copy(image, m_state));
        // The mode is taken from the row's name as an octal number, so "0600" becomes 0600. The
        // file stays with root while the tool runs as uid 65534; under 0644 that user could read
        // it, and it must still be refused.
        QVERIFY(changeOwnerAndMode(m_state, ::geteuid(), kind.toUInt(nullptr, 8)));
    }
    // The other user reaches the folder; in the read-only case it is theirs.
    if (asOtherUser) {
        // The test's folder is private at first, so the other user could not even see the state
        // file and the refusal would have the wrong cause. In the read-only row the folder belongs
        // to that user with mode 0555: it can be entered, but nothing can be made in it.
        QVERIFY(changeOwnerAndMode(m_dir->path(), kind == "readonly-folder" ? kOtherUser : 0,
                                   kind == "readonly-folder" ? 0555 : 0755));
        if (const QString unreachable = whyOtherUserCannotReach(m_dir->path());
            !unreachable.isEmpty())
            QSKIP(qPrintable(unreachable));
    }
    // The state path, the document and the image are all watched, because a link at the first
    // could let a write through to one of the others. A missing file is recorded as "missing", so
    // its creation would count as a change.
    const QStringList watched{m_state, document, image};
    QStringList before;
    for (const QString& file : watched)
        before << fileFacts(file);
    // Lists hidden and special entries too, so that a temporary file or a kept copy left behind by
    // a refused command is noticed.
    const auto entries = [this] {
        return QDir(m_dir->path())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System |
                       QDir::Hidden);
    };
    const QStringList entriesBefore = entries();

    const QString line = m_state + QStringLiteral(": ") + reason;
    // Two commands that read and two that change must give the same answer: exit code 2, nothing
    // on standard output and one line with the reason.
    for (const QStringList& args : {QStringList{"status"}, QStringList{"writes"},
                                    QStringList{"cards", "2"}, QStringList{"inputs", "0x10"}}) {
        const ToolResult result = tool(args, other.get());
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, QStringLiteral("orvane-sim: ") + line + u'\n');
    }
    // The library: no card, and the reason once however often it is asked.
    const ToolResult library = libraryChild(other.get());
    QCOMPARE(library.out, QStringLiteral("0 0\n"));
    QCOMPARE(library.err, QStringLiteral("libORVANE: ") + line + QStringLiteral("; no card\n"));

    QStringList after;
    for (const QString& file : watched)
        after << fileFacts(file);
    QCOMPARE(after, before);
    QCOMPARE(entries(), entriesBefore);
}

void TestSim::emptyFileOfTheUserIsAdopted() {
    // What mktemp makes: an empty private file of this user with one link.
    QFile file(m_state);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The file has to be private whatever the umask is, as this test is about an empty file and
    // not about its mode.
    QVERIFY(QFile::setPermissions(m_state, QFile::ReadOwner | QFile::WriteOwner));

    const ToolResult status = tool({"status"});
    QCOMPARE(status.exitCode, 0);
    QCOMPARE(status.err, QString());
    QCOMPARE(status.out, QStringLiteral("cards: 1\ncard 0: inputs 0x0000  lvttl 0x00  direction "
                                        "0x00\nwrites recorded: 0\n"));
    QCOMPARE(libraryChild().out, QStringLiteral("1 0\n"));
    QCOMPARE(QFileInfo(m_state).size(), 0); // reading changes nothing

    QCOMPARE(tool({"inputs", "0x8001"}).exitCode, 0);
    QCOMPARE(QFileInfo(m_state).size(), kStateSize);
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0x8001));
    // The file has been replaced by a full image, and no temporary file or .corrupt copy stands
    // beside it: an empty file counts as unused, not as damaged.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"state"});
}

void TestSim::imageInAFolderClosedToTheUserIsUsed() {
    // A change renames a new image over the file; where the folder takes no
    // new file, the user's own image is still the card's, written in place.
    if (::geteuid() != 0)
        QSKIP("needs root, to give a file to another user and run as that user (uid 65534)");
    OtherUserCopies other;
    if (const QString unreachable = other.make(); !unreachable.isEmpty())
        QSKIP(qPrintable(unreachable));
    QCOMPARE(tool({"cards", "3"}).exitCode, 0);
    // The image goes to the other user while its folder stays with root at mode 0755. That user
    // can open and write the file but cannot add a name beside it, which rules out saving through
    // a new file.
    QVERIFY(changeOwnerAndMode(m_state, kOtherUser, 0640));
    QVERIFY(changeOwnerAndMode(m_dir->path(), 0, 0755));
    if (const QString unreachable = whyOtherUserCannotReach(m_state); !unreachable.isEmpty())
        QSKIP(qPrintable(unreachable));

    const ToolResult change = tool({"inputs", "0x0042"}, &other);
    QCOMPARE(change.err, QString());
    QCOMPARE(change.exitCode, 0);
    // The first 30 characters are the card count line (9 with its line break) and the start of
    // card 0 up to the input value (21). The three cards set by root must still be there after the
    // other user's change.
    QCOMPARE(tool({"status"}, &other).out.left(30),
             QStringLiteral("cards: 3\ncard 0: inputs 0x0042"));
    // Owner, mode and the single link must be unchanged as well, as they are when the existing
    // file is written rather than another put in its place.
    QVERIFY(fileFacts(m_state).startsWith(
        QStringLiteral("mode 100640 uid %1 links 1 ").arg(kOtherUser)));
}

void TestSim::readingNeverCreates() {
    const ToolResult status = tool({"status"});
    QCOMPARE(status.exitCode, 0);
    QCOMPARE(status.out, QStringLiteral("cards: 1\ncard 0: inputs 0x0000  lvttl 0x00  direction "
                                        "0x00\nwrites recorded: 0\n"));
    QCOMPARE(tool({"writes"}).out, QString());
    QCOMPARE(libraryChild().out, QStringLiteral("1 0\n"));
    // Two tool commands and a library program have shown the defaults by now, and none of them may
    // have left a file behind.
    QVERIFY(!QFile::exists(m_state));

    // The first write makes it, whole and private.
    QCOMPARE(tool({"inputs", "5"}).exitCode, 0);
    QCOMPARE(QFileInfo(m_state).size(), kStateSize);
    // QFileInfo would do for the size, but the exact permission bits come from stat. 0600 lets
    // neither the group nor others read the new file.
    struct stat info {};
    QCOMPARE(::stat(m_state.toLocal8Bit().constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0600);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"state"});
}

void TestSim::defaultFolder() {
    qunsetenv("ORVANE_SIM_STATE");
    const QString runtime = m_dir->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkdir(runtime));
    // mkdir alone leaves the mode to the umask. A umask of 002 would give 0775, which lets the
    // group write, and such a runtime folder is refused.
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    QCOMPARE(tool({"cards", "4"}).exitCode, 0);
    QCOMPARE(GetNumCards(), 4u);
    QCOMPARE(QFileInfo(runtime + QStringLiteral("/orvane-sim.state")).size(), kStateSize);
    QVERIFY(tool({"--help"}).out.contains(runtime + QStringLiteral("/orvane-sim.state\n")));

    // Without a runtime folder: a private folder of this user under /tmp.
    qunsetenv("XDG_RUNTIME_DIR");
    // Without either variable only the path that --help names is compared. No command here reads
    // or changes a card at that place, which other programs of the same user may be using.
    QVERIFY(tool({"--help"})
                .out.contains(
                    QStringLiteral("/tmp/orvane-sim-%1/orvane-sim.state\n").arg(::geteuid())));
}

// The rule behind the rows is that neither group nor others may have write permission: 0755 has
// none of the bits in 022, while 0720 has 020 and 0707 has 002. The sticky bit of 1777 does not
// make up for it. A folder of another user is refused whatever its mode.
void TestSim::runtimeFolderOfOthersIsRefused_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("othersFolder"); // owned by another user (needs root)
    QTest::addColumn<QString>("reason");    // empty: the folder is used
    const QString writable = QStringLiteral("other users can write to it (mode %1)");
    QTest::newRow("0700") << 0700 << false << QString();
    QTest::newRow("0755, others only read") << 0755 << false << QString();
    QTest::newRow("0770, group writes") << 0770 << false << writable.arg("0770");
    QTest::newRow("0775, group writes") << 0775 << false << writable.arg("0775");
    QTest::newRow("0720, group writes only") << 0720 << false << writable.arg("0720");
    QTest::newRow("0707, others write") << 0707 << false << writable.arg("0707");
    QTest::newRow("0777") << 0777 << false << writable.arg("0777");
    QTest::newRow("1777, sticky like /tmp") << 01777 << false << writable.arg("1777");
    QTest::newRow("0700 of another user") << 0700 << true << "belongs to another user";
}

void TestSim::runtimeFolderOfOthersIsRefused() {
    QFETCH(int, mode);
    QFETCH(bool, othersFolder);
    QFETCH(QString, reason);
    if (othersFolder && ::geteuid() != 0)
        QSKIP("needs root, to give a folder to another user (uid 65534)");
    qunsetenv("ORVANE_SIM_STATE");
    const QString runtime = m_dir->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkdir(runtime));
    // The mode is set after mkdir because mkdir would take the umask's bits away: a 0777 made
    // under a umask of 022 would come out as 0755 and be accepted.
    QVERIFY(changeOwnerAndMode(runtime, othersFolder ? kOtherUser : ::geteuid(), mode_t(mode)));
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());

    const ToolResult change = tool({"cards", "2"});
    const ToolResult read = tool({"status"});
    if (reason.isEmpty()) {
        QCOMPARE(change.exitCode, 0);
        QCOMPARE(read.out.left(9), QStringLiteral("cards: 2\n"));
        QCOMPARE(libraryChild().out, QStringLiteral("2 0\n"));
        return;
    }
    // The line names the folder, not the state file in it, as the folder is what the user has to
    // correct. Reading is refused with the same words as changing.
    const QString line = QStringLiteral("orvane-sim: %1: %2\n").arg(runtime, reason);
    QCOMPARE(change.exitCode, 2);
    QCOMPARE(change.err, line);
    QCOMPARE(read.exitCode, 2);
    QCOMPARE(read.err, line);
    QCOMPARE(libraryChild().out, QStringLiteral("0 0\n"));
    QCOMPARE(QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void TestSim::lockHeldByAnotherProcess() {
    QCOMPARE(tool({"inputs", "0x8001"}).exitCode, 0);
    // Gives the library in this process a value to fall back on. Without this read it would have
    // nothing to answer the poll below with while the file is locked.
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0x8001)); // seen before the lock is taken
    LockHolder holder(m_state);
    QVERIFY(holder.start());

    // The tool gives up after its bound with a clear line and changes nothing.
    QElapsedTimer clock;
    clock.start();
    const ToolResult busy = tool({"cards", "2"});
    const qint64 toolMs = clock.elapsed();
    QCOMPARE(busy.exitCode, 1);
    QCOMPARE(busy.err,
             QStringLiteral("orvane-sim: %1: busy: another process held its lock for 2 s\n")
                 .arg(m_state));
    // The lower bound proves that the tool waited its full 2 s before giving up. The upper one
    // leaves room for a slow machine but still catches a tool that hangs.
    QVERIFY2(toolMs >= 2000 && toolMs < 8000, qPrintable(QString::number(toolMs)));

    // A program's poll answers from the last values within its bound; a write
    // waits in the session and reads back at once.
    clock.restart();
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0x8001));
    RelOutPortB(0, 16, 0x42);
    QCOMPARE(RelInPortB(0, 16), std::uint8_t(0x42));
    const qint64 pollMs = clock.elapsed();
    // Three library calls at 25 ms each make 75 ms, and 400 ms are allowed for a loaded machine.
    // The limit of 475 ms stays well below the 2 s the tool waits, so a poll that waited like the
    // tool would fail.
    QVERIFY2(pollMs < 3 * 25 + 400, qPrintable(QString::number(pollMs)));

    holder.release();
    // The next operation that gets the lock hands the waiting write over.
    QCOMPARE(GetNumCards(), 1u);
    QCOMPARE(tool({"writes"}).out, QStringLiteral("0 16 0x42\n"));
    QCOMPARE(tool({"status"}).out,
             QStringLiteral("cards: 1\ncard 0: inputs 0x8001  lvttl 0x42  direction 0x00\n"
                            "writes recorded: 1\n"));
}

void TestSim::toolAndProgramsAtOnce() {
    // The tool flips the inputs between two values while another program
    // writes through the library and this one polls: no read sees a torn or
    // foreign value and no write is lost.
    QCOMPARE(tool({"inputs", "0x00FF"}).exitCode, 0);
    QProcess flipper;
    // The shell gets the tool's path as $0 and runs it 120 times, two changes in each of 60
    // rounds. It stops with 1 at the first failure, so a change refused because the file was busy
    // too long shows in the exit code.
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
        // No event loop runs in this test, so QProcess learns that a child has ended only through
        // calls like these. Without them state() would go on saying that it runs and the loop
        // would not end. The zero timeout keeps the polling fast.
        flipper.waitForFinished(0);
        writer.waitForFinished(0);
    }
    QCOMPARE(flipper.exitCode(), 0);
    QCOMPARE(writer.exitCode(), 0);
    // Guards against a run in which both children ended before the polling had really begun, when
    // the checks in the loop would prove nothing.
    QVERIFY(reads > 10);

    const QStringList lines = tool({"writes"}).out.split('\n', Qt::SkipEmptyParts);
    // The 150 writes fit into the trace of 256, so a missing one can only have been lost. The
    // tool's 120 changes to the inputs are not in the trace, which holds what programs wrote.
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
    for (const char* alias : {"-h", "help"}) {
        const ToolResult same = tool({alias});
        QCOMPARE(same.exitCode, 0);
        QCOMPARE(same.out, help.out);
    }
    QCOMPARE(tool({"--version"}).out, QStringLiteral("orvane-sim 1.0.0\n"));

    QCOMPARE(tool({"cards", "2"}).exitCode, 0);
    QCOMPARE(tool({"inputs", "65535", "--card", "1"}).exitCode, 0);
    // The option may stand before the value, and both numbers may be hex, in either case of
    // letters. The line above gives the same kind of command in decimal with the option last.
    QCOMPARE(tool({"lvttl", "--card", "0x1", "0xa5"}).exitCode, 0);
    RelOutPortB(1, 17, 2);
    // The count of 1 stands for the library's write to the direction register. The inputs and
    // LVTTL lines set by the tool act from outside the card and are not recorded.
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
    // Gives the file a state unlike the defaults in cards, inputs, data and trace, so that a
    // rejected command which still reset or rewrote something changes the bytes compared at the
    // end.
    QCOMPARE(tool({"cards", "3"}).exitCode, 0);
    QCOMPARE(tool({"inputs", "0x55"}).exitCode, 0);
    RelOutPortB(0, 16, 9);
    const QByteArray before = readAll(m_state);

    const ToolResult result = tool(args);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QString());
    // Exactly one line is expected, so a wrong argument must not print the whole help text, and
    // standard output stays empty for scripts that read it.
    QCOMPARE(result.err.count('\n'), 1);
    QVERIFY(result.err.startsWith(QLatin1String("orvane-sim: ")));
    QCOMPARE(readAll(m_state), before);
}

// Two different refusals: a number from 0 to 15 that is not installed names the count of cards,
// while one outside that range is rejected as a number. With 16 cards in place, --card 16
// therefore still gets the range message. Without --card the command means card 0, which is
// missing too when there are none.
void TestSim::toolRefusesCardsNotInstalled_data() {
    QTest::addColumn<QString>("cards");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("line");
    QTest::newRow("card 3 of one")
        << "1" << QStringList{"inputs", "0x1234", "--card", "3"} << "no card 3: 1 card installed";
    QTest::newRow("card 1 of one, lvttl")
        << "1" << QStringList{"lvttl", "1", "--card", "1"} << "no card 1: 1 card installed";
    QTest::newRow("just past the last")
        << "3" << QStringList{"inputs", "1", "--card", "3"} << "no card 3: 3 cards installed";
    QTest::newRow("cards 0, default card")
        << "0" << QStringList{"inputs", "0x8001"} << "no card 0: 0 cards installed";
    QTest::newRow("cards 0, lvttl")
        << "0" << QStringList{"lvttl", "0x30"} << "no card 0: 0 cards installed";
    QTest::newRow("negative") << "1" << QStringList{"inputs", "1", "--card", "-1"}
                              << "card '-1' is not a number from 0 to 15 (see orvane-sim --help)";
    QTest::newRow("out of range") << "16" << QStringList{"inputs", "1", "--card", "16"}
                                  << "card '16' is not a number from 0 to 15 (see orvane-sim "
                                     "--help)";
}

void TestSim::toolRefusesCardsNotInstalled() {
    QFETCH(QString, cards);
    QFETCH(QStringList, args);
    QFETCH(QString, line);
    QCOMPARE(tool({"cards", cards}).exitCode, 0);
    const QByteArray before = readAll(m_state);
    const ToolResult result = tool(args);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, QStringLiteral("orvane-sim: ") + line + u'\n');
    QCOMPARE(readAll(m_state), before);
}

void TestSim::toolOutputErrorsAndEscapes() {
    for (const QStringList& args : {QStringList{"status"}, QStringList{"--help"}}) {
        QProcess process;
        // Writes to /dev/full fail with "No space left on device". Output to a file is buffered,
        // so the failure may appear only when it is flushed at the end, and the tool has to check
        // for it there as well.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(ORVANE_SIM_TOOL), args);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(process.readAllStandardError(),
                 QByteArray("orvane-sim: cannot write the output (No space left on device)\n"));
    }
    // One argument carries the cases together: ESC becomes \x1B, a carriage return \r and a
    // backslash two of them, while U+0085 is shown by its UTF-8 bytes C2 85. The accented e is an
    // ordinary letter and stays. Raw control bytes would let an argument act on the terminal.
    const ToolResult escaped = tool({"cards", QStringLiteral("1\x1b[2J\r\\\u0085\u00e9")});
    QCOMPARE(escaped.exitCode, 2);
    QCOMPARE(escaped.err, QStringLiteral("orvane-sim: value '1\\x1B[2J\\r\\\\\\xC2\\x85\u00e9' "
                                         "is not a number from 0 to 16 (decimal or 0x-hex) (see "
                                         "orvane-sim --help)\n"));

    // A path is escaped once, by whoever names it first.
    const QString odd = m_dir->filePath(QStringLiteral("back\\slash\x1b"));
    // A folder at the state path is refused with a message that names the path, an easy way to see
    // how it is shown. If two layers both escaped it, the one backslash would come out as four
    // instead of two.
    QVERIFY(QDir().mkdir(odd));
    qputenv("ORVANE_SIM_STATE", odd.toLocal8Bit());
    const QString shown = m_dir->filePath(QStringLiteral("back\\\\slash\\x1B"));
    QCOMPARE(tool({"status"}).err, QStringLiteral("orvane-sim: %1: is a folder\n").arg(shown));
    QCOMPARE(libraryChild().err,
             QStringLiteral("libORVANE: %1: is a folder; no card\n").arg(shown));
}

void TestSim::formatCharactersAreEscaped_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("shown");
    // Characters that reorder, hide or break the text around them are shown
    // by their bytes, as control bytes are; letters of any script stay.
    QTest::newRow("right-to-left override") << QStringLiteral("\u202E") << "\\xE2\\x80\\xAE";
    QTest::newRow("left-to-right embedding") << QStringLiteral("\u202A") << "\\xE2\\x80\\xAA";
    QTest::newRow("right-to-left isolate") << QStringLiteral("\u2067") << "\\xE2\\x81\\xA7";
    QTest::newRow("pop directional isolate") << QStringLiteral("\u2069") << "\\xE2\\x81\\xA9";
    QTest::newRow("zero-width space") << QStringLiteral("\u200B") << "\\xE2\\x80\\x8B";
    QTest::newRow("right-to-left mark") << QStringLiteral("\u200F") << "\\xE2\\x80\\x8F";
    QTest::newRow("byte-order mark") << QStringLiteral("\uFEFF") << "\\xEF\\xBB\\xBF";
    QTest::newRow("word joiner") << QStringLiteral("\u2060") << "\\xE2\\x81\\xA0";
    QTest::newRow("soft hyphen") << QStringLiteral("\u00AD") << "\\xC2\\xAD";
    QTest::newRow("Arabic letter mark") << QStringLiteral("\u061C") << "\\xD8\\x9C";
    QTest::newRow("line separator") << QStringLiteral("\u2028") << "\\xE2\\x80\\xA8";
    // This character lies beyond the 16-bit range, so QString stores it as two surrogates. The
    // escape must show the four bytes of its UTF-8 form, F3 A0 81 81, and not six from the
    // separate halves.
    QTest::newRow("tag letter") << QString::fromUcs4(U"\U000E0041") << "\\xF3\\xA0\\x81\\x81";
    QTest::newRow("letters stay") << QStringLiteral("\u00e9\u05d0\u65e5") << "\u00e9\u05d0\u65e5";
    QTest::newRow("emoji stays") << QString::fromUcs4(U"\U0001F600") << "\U0001F600";
}

void TestSim::formatCharactersAreEscaped() {
    QFETCH(QString, raw);
    QFETCH(QString, shown);
    // The character follows a valid digit, so an argument parser that ignored it would accept the
    // command as "cards 1". The test wants both the refusal and a message that makes the character
    // visible.
    const ToolResult argument = tool({"cards", QStringLiteral("1") + raw});
    QCOMPARE(argument.exitCode, 2);
    QCOMPARE(argument.err, QStringLiteral("orvane-sim: value '1%1' is not a number from 0 to 16 "
                                          "(decimal or 0x-hex) (see orvane-sim --help)\n")
                               .arg(shown));

    const QString folder = m_dir->filePath(QStringLiteral("card") + raw + QStringLiteral("x"));
    QVERIFY(QDir().mkdir(folder));
    qputenv("ORVANE_SIM_STATE", folder.toUtf8());
    const QString name = m_dir->filePath(QStringLiteral("card") + shown + QStringLiteral("x"));
    QCOMPARE(tool({"status"}).err, QStringLiteral("orvane-sim: %1: is a folder\n").arg(name));
    QCOMPARE(libraryChild().err, QStringLiteral("libORVANE: %1: is a folder; no card\n").arg(name));
}

namespace {

// Our own image with one byte changed: damaged, not foreign.
QByteArray damagedImage(const QString& path) {
    // Returns the changed bytes and leaves the file alone; callers write them back and later
    // compare the kept copy with them. An image of 40 bytes or fewer, or a missing file, is
    // returned as read, which keeps the index in range.
    QByteArray image = readAll(path);
    if (image.size() > 40)
        image[40] = char(image[40] ^ 0x10);
    return image;
}

} // namespace

// A newly opened file gets the lowest free descriptor. With standard error closed, the state file
// could become descriptor 2, and the next message would be written into the image. The rows
// therefore pair closed descriptors with commands that have something to say: a refused card or a
// damaged file.
void TestSim::closedStandardDescriptorsNeverReceiveTheFile_data() {
    QTest::addColumn<bool>("library"); // the library in a program, else the tool
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("redirections");
    QTest::addColumn<bool>("damaged"); // the state file is damaged beforehand
    QTest::addColumn<QString>("status");
    const QString oneCard = "cards: 1\ncard 0: inputs 0x0000  lvttl 0x00  direction 0x00\n"
                            "writes recorded: 0\n";
    const QString twoCards = "cards: 2\ncard 0: inputs 0x0000  lvttl 0x00  direction 0x00\n"
                             "card 1: inputs 0x0000  lvttl 0x00  direction 0x00\n"
                             "writes recorded: 0\n";
    QTest::newRow("tool, stderr closed, card refused")
        << false << QStringList{"inputs", "1", "--card", "3"} << "2>&-" << false << oneCard;
    QTest::newRow("tool, stderr closed, damaged file")
        << false << QStringList{"cards", "2"} << "2>&-" << true << twoCards;
    QTest::newRow("tool, all three closed, damaged file")
        << false << QStringList{"cards", "2"} << "<&- >&- 2>&-" << true << twoCards;
    QTest::newRow("tool, all three closed, status")
        << false << QStringList{"status"} << "<&- >&- 2>&-" << true << oneCard;
    QTest::newRow("program, stderr closed, damaged file")
        << true << QStringList{"--child-three-writes"} << "2>&-" << true
        << "cards: 1\ncard 0: inputs 0x0000  lvttl 0x02  direction 0x03\nwrites recorded: 3\n";
    QTest::newRow("program, all three closed, damaged file")
        << true << QStringList{"--child-three-writes"} << "<&- >&- 2>&-" << true
        << "cards: 1\ncard 0: inputs 0x0000  lvttl 0x02  direction 0x03\nwrites recorded: 3\n";
}

void TestSim::closedStandardDescriptorsNeverReceiveTheFile() {
    QFETCH(bool, library);
    QFETCH(QStringList, args);
    QFETCH(QString, redirections);
    QFETCH(bool, damaged);
    QFETCH(QString, status);
    QCOMPARE(tool({"reset"}).exitCode, 0);
    const QByteArray damage = damagedImage(m_state);
    if (damaged)
        QVERIFY(writeFile(m_state, damage));

    // The result is not looked at, because the messages have nowhere to go. What counts is the
    // state of the file, read next by a tool that has its three descriptors open.
    runRedirected(library ? QCoreApplication::applicationFilePath()
                          : QStringLiteral(ORVANE_SIM_TOOL),
                  args, redirections);
    const ToolResult after = tool({"status"});
    QCOMPARE(after.out, status);
    QCOMPARE(after.exitCode, 0);
    // Handled apart because the file is still damaged after a mere status: the next one prints its
    // notice again, so the check for empty standard error further down would not hold.
    if (args.first() == "status") { // a reader leaves the damaged file as it is
        QCOMPARE(readAll(m_state), damage);
        return;
    }
    QCOMPARE(after.err, QString());
    QCOMPARE(QFileInfo(m_state).size(), kStateSize);
    if (damaged)
        QCOMPARE(readAll(m_state + QStringLiteral(".corrupt")), damage);
}

void TestSim::anotherNameRacedInIsNeverWritten() {
    // Another card's file, which another process links in turn as this
    // card's name and removes again.
    const QString other = m_dir->filePath(QStringLiteral("other.state"));
    qputenv("ORVANE_SIM_STATE", other.toLocal8Bit());
    // An unusual value, so that a write landing in this file instead of the card's own is sure to
    // change the bytes compared in each round.
    QCOMPARE(tool({"inputs", "0xCAFE"}).exitCode, 0);
    qputenv("ORVANE_SIM_STATE", m_state.toLocal8Bit());
    const QByteArray before = readAll(other);
    QCOMPARE(before.size(), kStateSize);

    std::atomic<bool> stop{false};
    const QByteArray from = other.toLocal8Bit();
    const QByteArray to = m_state.toLocal8Bit();
    // For a moment in each turn the card's name is a second hard link to the other card's file. A
    // writer that checks the name first and opens or writes it afterwards can hit that moment. The
    // lambda captures by reference, so the thread must be joined before these variables go.
    std::thread racer([&] {
        while (!stop) {
            ::unlink(to.constData());
            ::link(from.constData(), to.constData());
            ::unlink(to.constData());
        }
    });
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    bool untouched = true;
    while (clock.elapsed() < 3000 && untouched) {
        // Results are ignored on purpose: being refused because of the second link is a proper
        // outcome here. The one thing that must hold is that the other card's file keeps its
        // bytes.
        tool({"reset"});
        for (int i = 0; i < 20; ++i)
            RelOutPortB(0, 16, std::uint8_t(i));
        untouched = readAll(other) == before;
        ++rounds;
    }
    // Stopping and joining come before the checks, because a failed QVERIFY returns at once, and
    // destroying a std::thread that is still joinable ends the whole program.
    stop = true;
    racer.join();
    QVERIFY2(untouched,
             qPrintable(QStringLiteral("written through the raced name in round %1").arg(rounds)));
    // Too few rounds would mean that the race was hardly tried, and an untouched file would then
    // prove little.
    QVERIFY(rounds > 5);
}

void TestSim::largeDamagedFileIsKeptWhole() {
    QCOMPARE(tool({"inputs", "0x1234"}).exitCode, 0);
    QByteArray bytes = readAll(m_state);
    // Appends 3 MiB after a valid image, far more than an image needs. As 7 is odd, the pattern
    // runs through all 256 byte values before it repeats. A copy cut to the image's size, or to
    // one buffer, would differ from the original.
    for (int i = 0; i < 3 * 1024 * 1024; ++i)
        bytes.append(char(i * 7));
    QVERIFY(writeFile(m_state, bytes));

    QCOMPARE(tool({"reset"}).exitCode, 0);
    QCOMPARE(readAll(m_state + QStringLiteral(".corrupt")), bytes);
    QCOMPARE(QFileInfo(m_state).size(), kStateSize);
    QCOMPARE(tool({"status"}).out.left(9), QStringLiteral("cards: 1\n"));
}

void TestSim::noNameLeftForADamagedCopyIsSaid() {
    QCOMPARE(tool({"reset"}).exitCode, 0);
    const QByteArray damage = damagedImage(m_state);
    QVERIFY(writeFile(m_state, damage));
    // Takes the ten names a damaged copy could have: n = 0 gives .corrupt and 1 to 9 give
    // .corrupt.1 to .corrupt.9. Each file has its own contents, so a copy that replaced one of
    // them could be found.
    for (int n = 0; n < 10; ++n)
        QVERIFY(writeFile(m_state + QStringLiteral(".corrupt") +
                              (n ? QStringLiteral(".%1").arg(n) : QString()),
                          QByteArray("kept ") + QByteArray::number(n)));
    const auto entries = [this] { return QDir(m_dir->path()).entryList(QDir::Files); };
    const QStringList entriesBefore = entries();

    const QString line =
        QStringLiteral("%1: is damaged, and no name is left in %2 to keep it by (state.corrupt to "
                       "state.corrupt.9 are taken; left as it is)")
            .arg(m_state, m_dir->path());
    // Reading says so too, instead of naming a copy that no change can make.
    QCOMPARE(tool({"status"}).err,
             QStringLiteral("orvane-sim: %1: damaged state image; the defaults stand in, but no "
                            "name is left in %2 to keep it by (state.corrupt to state.corrupt.9 "
                            "are taken)\n")
                 .arg(m_state, m_dir->path()));
    // With no name left, the change has to be refused: going on would destroy the damaged bytes. A
    // program that uses the library gets no card for the same reason, and its three writes bring
    // just one message.
    const ToolResult change = tool({"cards", "2"});
    QCOMPARE(change.exitCode, 2);
    QCOMPARE(change.err, QStringLiteral("orvane-sim: ") + line + u'\n');
    const ToolResult program =
        run(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-three-writes")});
    QCOMPARE(program.err, QStringLiteral("libORVANE: ") + line + QStringLiteral("; no card\n"));
    QCOMPARE(readAll(m_state), damage);
    QCOMPARE(entries(), entriesBefore);
    QCOMPARE(readAll(m_state + QStringLiteral(".corrupt.9")), QByteArray("kept 9"));
}

void TestSim::pathsThatCannotBeTheCardsAreRefused_data() {
    QTest::addColumn<QString>("name"); // below the test's folder
    QTest::addColumn<bool>("usable");
    QTest::newRow("slash after a document") << "notes.txt/" << false;
    QTest::newRow("slash after a state file") << "image/" << false;
    QTest::newRow("slash after nothing") << "absent/" << false;
    QTest::newRow("document as a folder") << "notes.txt/state" << false;
    QTest::newRow("missing folder") << "missing/state" << false;
    // File names on the usual Linux file systems may have up to 255 bytes, so this one cannot
    // exist there. The 250-byte name below fits, although a suffix such as .corrupt would take it
    // to 258; saving must therefore not depend on longer names beside it.
    QTest::newRow("300-byte name") << QString(300, u'a') << false;
    QTest::newRow("the folder itself") << "./" << false;
    // Long, but a name the file system takes: it can be the card's.
    QTest::newRow("250-byte name") << QString(250, u'b') << true;
}

void TestSim::pathsThatCannotBeTheCardsAreRefused() {
    QFETCH(QString, name);
    QFETCH(bool, usable);
    const QString image = m_dir->filePath(QStringLiteral("image"));
    qputenv("ORVANE_SIM_STATE", image.toLocal8Bit());
    QCOMPARE(tool({"cards", "3"}).exitCode, 0);
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("notes.txt")), "Meeting at ten.\n"));
    const QString path = m_dir->path() + u'/' + name;
    qputenv("ORVANE_SIM_STATE", path.toLocal8Bit());
    // Describes each entry of the folder by name and facts, so one comparison covers files that
    // were added, removed or changed.
    const auto facts = [this] {
        QStringList all;
        for (const QString& entry :
             QDir(m_dir->path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            all << entry + u' ' + fileFacts(m_dir->filePath(entry));
        return all;
    };
    const QStringList before = facts();

    for (const QStringList& args : {QStringList{"status"}, QStringList{"cards", "2"},
                                    QStringList{"inputs", "0x10"}, QStringList{"status"}}) {
        const ToolResult result = tool(args);
        if (usable) {
            QCOMPARE(result.err, QString());
            QCOMPARE(result.exitCode, 0);
            continue;
        }
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err.count(u'\n'), 1);
        QVERIFY2(result.err.startsWith(QStringLiteral("orvane-sim: ") + path + u':'),
                 qPrintable(result.err));
    }
    const ToolResult library = libraryChild();
    if (usable) {
        // The count of 2 and the inputs come from the loop's own commands: 0x10 is 16 in the
        // child's decimal output. This proves that the changes reached the file with the long
        // name.
        QCOMPARE(library.out, QStringLiteral("2 16\n"));
        return;
    }
    QCOMPARE(library.out, QStringLiteral("0 0\n"));
    QCOMPARE(facts(), before);
}

void TestSim::firstCountWaitsForABusyFile() {
    // A program started beside a busy file finds its card: its first count
    // waits as long as the tool would.
    QCOMPARE(tool({"cards", "3"}).exitCode, 0);
    LockHolder holder(m_state);
    QVERIFY(holder.start());
    QProcess program;
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-counter")});
    QVERIFY(program.waitForStarted());
    // Much longer than the 25 ms a poll may wait and well within the 2 s the tool allows. A first
    // count that gave up as early as a poll would print something other than 3.
    QThread::msleep(500);
    holder.release();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.readAllStandardOutput(), QByteArray("3 0\n"));
    QCOMPARE(program.readAllStandardError(), QByteArray());
}

void TestSim::writesWaitingAtExitLandOrAreNamed_data() {
    QTest::addColumn<int>("holdMs");      // -1: until the program has ended
    QTest::addColumn<bool>("replaced");   // a document takes the file's name meanwhile
    QTest::addColumn<QString>("lostWhy"); // empty: the writes land
    QTest::newRow("file free again soon after the end") << 300 << false << QString();
    QTest::newRow("file busy past the last chance")
        << -1 << false << "busy: another process held its lock for 2 s";
    QTest::newRow("file replaced by a document meanwhile")
        << 300 << true << "is not a state file of the simulated card (left as it is)";
}

void TestSim::writesWaitingAtExitLandOrAreNamed() {
    QFETCH(int, holdMs);
    QFETCH(bool, replaced);
    QFETCH(QString, lostWhy);
    QCOMPARE(tool({"reset"}).exitCode, 0);
    LockHolder holder(m_state);
    QVERIFY(holder.start());
    QProcess program;
    QElapsedTimer clock;
    clock.start();
    // The lock is already held when the program starts, so its three writes can only wait. It then
    // ends at once, and what is tested is the last attempt made at its end.
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child-three-writes")});
    QVERIFY(program.waitForStarted());
    if (holdMs >= 0) {
        QThread::msleep(holdMs);
        const QString document = m_dir->filePath(QStringLiteral("notes.txt"));
        if (replaced) {
            QVERIFY(writeFile(document, "Meeting at ten.\n"));
            // rename swaps the name in one step while the lock is held. The lock stays with the
            // old file, which has no name any more; the document now found at the path is not
            // locked, and the library must look at what is there before it writes.
            QVERIFY(::rename(document.toLocal8Bit().constData(),
                             m_state.toLocal8Bit().constData()) == 0);
        }
        holder.release();
    }
    QVERIFY(program.waitForFinished(10000));
    const qint64 tookMs = clock.elapsed();
    // In the row with -1 the lock is still held here, and the tool commands below would find the
    // file busy. In the other rows it is already free and the call does nothing.
    holder.release();
    const QString err = QString::fromUtf8(program.readAllStandardError());
    if (lostWhy.isEmpty()) {
        QCOMPARE(tool({"writes"}).out, QStringLiteral("0 16 0x01\n0 16 0x02\n0 17 0x03\n"));
        QVERIFY2(!err.contains(QStringLiteral("not made")), qPrintable(err));
        return;
    }
    if (replaced)
        QCOMPARE(readAll(m_state), QByteArray("Meeting at ten.\n"));
    else
        QCOMPARE(tool({"writes"}).out, QString());
    // Only the end is compared, as the library may have said something else earlier. The number
    // counts the single writes, including the 0x01 that a later one replaced.
    QVERIFY2(err.endsWith(QStringLiteral("libORVANE: 3 writes to the card were not made: %1: %2\n")
                              .arg(m_state, lostWhy)),
             qPrintable(err));
    // Each of the three writes and the attempt at the end must have a limit. Together they stay
    // below 6 s even when the lock is never given up.
    QVERIFY2(tookMs < 6000, qPrintable(QString::number(tookMs)));
}

void TestSim::manyWaitingWritesKeepEveryRegister() {
    // More writes wait for a busy file than the trace keeps: the trace shows
    // the last 256, and a register written only before them keeps its value.
    QCOMPARE(tool({"reset"}).exitCode, 0);
    // Lets the library see the card before the lock is taken, so the writes below are accepted for
    // a card it knows.
    QCOMPARE(RelInPort(0, 0), std::uint16_t(0));
    LockHolder holder(m_state);
    QVERIFY(holder.start());
    // The first of 257 waiting writes, and so the one that drops out of a trace of 256. If the
    // library kept only the waiting trace and replayed that, the direction register would come out
    // as 0x00 instead of 0x02.
    RelOutPortB(0, 17, 0x02);
    for (int i = 0; i < 256; ++i)
        RelOutPortB(0, 16, std::uint8_t(i));
    QCOMPARE(RelInPortB(0, 17), std::uint8_t(0x02));
    holder.release();
    QCOMPARE(GetNumCards(), 1u); // hands the waiting writes over

    QCOMPARE(tool({"status"}).out,
             QStringLiteral("cards: 1\ncard 0: inputs 0x0000  lvttl 0xFF  direction 0x02\n"
                            "writes recorded: 256\n"));
    const QStringList lines = tool({"writes"}).out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 256);
    // The oldest line kept is the first write of the loop; the direction write before it is gone
    // from the trace, although the status above still shows its value.
    QCOMPARE(lines.first(), QStringLiteral("0 16 0x00"));
    QCOMPARE(lines.last(), QStringLiteral("0 16 0xFF"));
}

// In the first row the tool sets the data register to 0x22 after the program last read it. The
// waiting 0x11 is then older than that change and is dropped with a message, while the 0x03 for
// the direction register lands. In the second row only the inputs changed, so both writes land
// without a word.
void TestSim::waitingWriteNeverUndoesALaterChange_data() {
    QTest::addColumn<QStringList>("meanwhile"); // the tool's command while the writes wait
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("said"); // empty: nothing is said
    QTest::newRow("the same register changed: that write is dropped")
        << QStringList{"lvttl", "0x22"} << "0x22 0x03"
        << "0 17 0x03\n"
        << "libORVANE: 1 write to the card was not made: %1: another program changed card 0's "
           "LVTTL data meanwhile, after this one last read it\n";
    QTest::newRow("another register changed: both land")
        << QStringList{"inputs", "0x5"} << "0x11 0x03"
        << "0 16 0x11\n0 17 0x03\n"
        << QString();
}

void TestSim::waitingWriteNeverUndoesALaterChange() {
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, readBack);
    QFETCH(QString, trace);
    QFETCH(QString, said);
    QCOMPARE(tool({"reset"}).exitCode, 0);
    QProcess program;
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child-write-then-read")});
    // Waits until a complete line is there, since a pipe may deliver it in pieces, and gives up
    // after 10 s without data. Each line read confirms that the child has reached the next step,
    // so the order of events does not depend on sleeps.
    const auto await = [&program](const QByteArray& line) {
        while (!program.canReadLine())
            if (!program.waitForReadyRead(10000))
                return false;
        return program.readLine() == line;
    };
    QVERIFY(await("seen\n"));
    LockHolder holder(m_state);
    QVERIFY(holder.start());
    program.write("\n");
    QVERIFY(await("written\n")); // both wait: the file is held
    // The tool needs the lock for its own change, so it must be free again. The writes stay where
    // they are all the same, because the child is blocked on its input and makes no library call.
    holder.release();
    QCOMPARE(tool(meanwhile).exitCode, 0); // a later change, made while they wait
    program.write("\n");
    QVERIFY(program.waitForFinished(10000));
    // The lines "seen" and "written" were taken out by await(), so only the child's final line is
    // left here.
    QCOMPARE(QString::fromLatin1(program.readAllStandardOutput()), readBack + u'\n');
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
             said.isEmpty() ? QString() : said.arg(m_state));
    QCOMPARE(tool({"writes"}).out, trace);
}

// The span is chosen for each program: a single tool command gets kills within 4 ms, while the
// library client with its 150 writes gets them within 40 ms.
void TestSim::killedWritersLeaveNoImageBehind_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("kills");
    QTest::addColumn<int>("withinUs"); // kills come at a random moment of this span
    QTest::newRow("the tool") << QStringLiteral(ORVANE_SIM_TOOL) << QStringList{"lvttl", "0x5A"}
                              << 250 << 4000;
    QTest::newRow("a library client")
        << QCoreApplication::applicationFilePath() << QStringList{"--child-writer"} << 100 << 40000;
}

void TestSim::killedWritersLeaveNoImageBehind() {
    // Writers killed at any moment of their saves: the file is whole after
    // each, and once a later save succeeds no image of theirs is left.
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, kills);
    QFETCH(int, withinUs);
    QCOMPARE(tool({"reset"}).exitCode, 0);
    // A fixed seed gives the same row of delays in each run. The moment a kill hits the writer
    // still varies with the machine, and the many rounds make up for that.
    QRandomGenerator random(35);
    for (int i = 0; i < kills; ++i) {
        QProcess writer;
        writer.start(program, args);
        QVERIFY(writer.waitForStarted());
        ::usleep(useconds_t(random.bounded(withinUs)));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(10000));
        // Empty standard error is part of the check: a half-written image would be reported as
        // damaged although status still exits with 0.
        const ToolResult status = tool({"status"});
        QVERIFY2(status.exitCode == 0 && status.err.isEmpty(),
                 qPrintable(QStringLiteral("after kill %1: %2").arg(i).arg(status.err)));
    }
    // A killed writer may leave an unfinished image beside the file, and that is allowed until the
    // next save succeeds. After this one the folder must hold the state file alone, hidden entries
    // included.
    QCOMPARE(tool({"lvttl", "0x33"}).exitCode, 0);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("state")});
}

void TestSim::writersStoppedByAFileSizeLimitLeaveOneImageAtMost() {
    // A file-size limit stops each writer halfway through its image: what it
    // leaves is taken over by the next, so a small folder never fills up.
    QCOMPARE(tool({"reset"}).exitCode, 0);
    for (int i = 0; i < 20; ++i) {
        QProcess writer;
        // Runs in the child between fork and exec, so the limit holds for the tool and not for the
        // test. At 1000 bytes the image of 3168 cannot be completed: going past the limit raises
        // SIGXFSZ or makes the write fail, which is why both endings are accepted.
        writer.setChildProcessModifier([] {
            const struct rlimit limit { 1000, 1000 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        writer.start(QStringLiteral(ORVANE_SIM_TOOL),
                     {QStringLiteral("lvttl"), QStringLiteral("1")});
        QVERIFY(writer.waitForFinished(10000));
        QVERIFY(writer.exitStatus() == QProcess::CrashExit || writer.exitCode() != 0);
    }
    const auto entries = [this] {
        return QDir(m_dir->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // The state file and at most one unfinished image. If each of the 20 writers left its own,
    // there would be 21 entries.
    QVERIFY2(entries().size() <= 2, qPrintable(entries().join(u' ')));
    // The second line of the status shows card 0. Its data is still 0x00, so none of the stopped
    // writers' values came through.
    QCOMPARE(tool({"status"}).out.section(u'\n', 1, 1),
             QStringLiteral("card 0: inputs 0x0000  lvttl 0x00  direction 0x00"));
    QCOMPARE(tool({"lvttl", "2"}).exitCode, 0);
    QCOMPARE(entries(), QStringList{QStringLiteral("state")});
}

void TestSim::savesKeepTheFilesMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("umask"); // the writers'
    QTest::newRow("0640") << 0640 << 022;
    QTest::newRow("0644") << 0644 << 022;
    // A umask of 0277 takes 0200 and the bits of group and others away, so a file created with
    // 0600 comes out as 0400. A save that makes a new file must therefore set the mode itself;
    // otherwise the next writer would find a file it may not write.
    QTest::newRow("0600 under a umask that takes the owner's writing") << 0600 << 0277;
}

void TestSim::savesKeepTheFilesMode() {
    QFETCH(int, mode);
    QFETCH(int, umask);
    QCOMPARE(tool({"reset"}).exitCode, 0);
    const QByteArray path = m_state.toLocal8Bit();
    QVERIFY(::chmod(path.constData(), mode_t(mode)) == 0);
    // Compares the set-ID and sticky bits as well as the permissions. A missing file gives -1,
    // which matches none of the rows.
    const auto modeNow = [&path] {
        struct stat info {};
        return ::stat(path.constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    // The tool saves once and the library child makes 150 writes, so the mode has to survive both
    // a single save and a long series of them.
    for (const QStringList& args : {QStringList{"lvttl", "0x01"}, QStringList{"--child-writer"}}) {
        QProcess writer;
        writer.setChildProcessModifier([umask] { ::umask(mode_t(umask)); });
        writer.start(args.first() == "lvttl" ? QStringLiteral(ORVANE_SIM_TOOL)
                                             : QCoreApplication::applicationFilePath(),
                     args);
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(writer.readAllStandardError(), QByteArray());
        QCOMPARE(modeNow(), mode);
    }
    static_assert(kChildWrites == 150); // its last write: 149
    // The child's last value is 149, or 0x95, which shows that its writes followed the tool's 0x01
    // and reached the file under this mode and umask.
    QCOMPARE(tool({"status"}).out.section(u'\n', 1, 1),
             QStringLiteral("card 0: inputs 0x0000  lvttl 0x95  direction 0x00"));
}

// The tests start this binary again with one of these words to get a second process, so the child
// modes come first and return before any Qt object is made. The number of arguments must match
// too; anything else goes to QtTest, which takes test names and its own options.
int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--child-writer") == 0)
        return runChildWriter();
    if (argc == 2 && std::strcmp(argv[1], "--child-counter") == 0)
        return runChildCounter();
    if (argc == 2 && std::strcmp(argv[1], "--child-three-writes") == 0)
        return runChildThreeWrites();
    if (argc == 2 && std::strcmp(argv[1], "--child-write-then-read") == 0)
        return runChildWriteThenRead();
    if (argc == 3 && std::strcmp(argv[1], "--hold-lock") == 0)
        return runChildLockHolder(argv[2]);
    // Must exist before the tests run, since they ask QCoreApplication for the path of this
    // program to start their children.
    QCoreApplication app(argc, argv);
    TestSim test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sim.moc"
