// The sample program's window against the simulated card: each test has its
// own state file, prepared and read back with the orvane-sim tool.

#include "Color.h"
#include "DriverDiagnosis.h"
#include "Fonts.h"
#include "TPaintBox.h"
#include "TSpeedButton.h"
#include "Unit1.h"

#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// Drives the sample's main window against a simulated card and checks both ends: what the window
// shows and what the card has recorded. A test prepares the card's registers through the
// command-line tool, builds the form, then clicks, types or runs the poll handler, and compares
// lamps, register getters and the tool's write log. Window and tool meet in the state file named
// by ORVANE_SIM_STATE, so that variable must be set before either of them runs. The number of
// cards must also be set before the form is built, because the form settles on its card while it
// is being constructed.
const QString kZeroCards = QStringLiteral(
    "This Tarvik Family sample expects a single Tarvik Family device to be installed, but Zero "
    "(0) were detected. Check Device Manager for issues.  The sample's GUI will now open, but "
    "will be non-functional.");

// Runs the tool to its end, so its change to the state file is complete when the call returns. The
// child inherits this process's environment and so finds the file that init() named. A failure
// ends the whole run through qFatal, since later checks would rest on a card that was never
// prepared.
QString sim(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral(ORVANE_SIM_TOOL), args);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        qFatal("orvane-sim %s failed", qPrintable(args.join(' ')));
    return QString::fromLatin1(tool.readAllStandardOutput());
}

// The window's pixels under one lamp, over the panel face it sits on.
QImage lampImage(TForm1& form, TPaintBox* lamp) {
    // Grabs from the form, not from the lamp, so that what lies behind the lamp is in the picture;
    // mapTo turns the lamp's origin, which is relative to its panel, into form coordinates.
    return form.grab(QRect(lamp->mapTo(&form, QPoint()), lamp->size())).toImage();
}

// Drops the alpha byte, as rgbOf() does, so that a grabbed pixel and a named colour compare equal
// whatever alpha the image format reports.
QRgb rgbAt(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}
QRgb rgbOf(const QColor& color) {
    return color.rgb() & 0xFFFFFF;
}

// Judges by one pixel, (3, 8): inside the outline at x = 1 and to the left of the digit.
// lampPixels() checks that this same pixel is green on a lit lamp and panel face on an unlit one.
bool looksLit(TForm1& form, TPaintBox* lamp) {
    return rgbAt(lampImage(form, lamp), 3, 8) == rgbOf(QColor(0, 128, 0));
}

} // namespace

// Qt Test calls the private slots in the order declared here. A slot ending in _data fills the
// table for its namesake, which then runs once per row, with init() and cleanup() around each row,
// so rows don't share a state file or a form.
class TestTarvik16 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cardCount_data();
    void cardCount();
    void startedBesideABusyFileFindsItsCard();
    void withoutCardLampsSimulateLvttl();
    void withoutCardAPollLeavesTheLamps();
    void driversReasonIsReadWithinItsBuffer_data();
    void driversReasonIsReadWithinItsBuffer();
    void noCardMessageGivesTheDriversReason_data();
    void noCardMessageGivesTheDriversReason();
    void lampsShowPolledRegisters_data();
    void lampsShowPolledRegisters();
    void directionButtonsWriteBothGroups_data();
    void directionButtonsWriteBothGroups();
    void lineButtonsStartFromTheLastWrite_data();
    void lineButtonsStartFromTheLastWrite();
    void lampPixels();
    void windowLayout();
    void labelsShowWholeClearOfTheirFrames();
    void directionButtonsByKeyboard();

private:
    TForm1& createForm();

    // Replaced by init(), which deletes the previous test's folder with its state file; cleanup()
    // has destroyed the form by then.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm1> m_form;
    // Filled by the callback that createForm() hands to the form; stays empty for a form built
    // without that callback.
    QStringList m_messages;
};

// The fonts must be in place before the first form is built, since label widths and the digits in
// the lamps are measured with them.
void TestTarvik16::initTestCase() {
    tk::installDesignFonts();
}

void TestTarvik16::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Names the file without creating it. noCardMessageGivesTheDriversReason() relies on the path
    // still being free, to put a folder, a link or a document there.
    qputenv("ORVANE_SIM_STATE", m_dir->filePath(QStringLiteral("state")).toLocal8Bit());
    m_messages.clear();
}

void TestTarvik16::cleanup() {
    m_form.reset();
}

// Gives the form a callback that collects its messages, because the message box it shows otherwise
// would block the constructor until someone confirms it. Waits until the window is exposed, so
// that grabs and key presses reach a window that is really shown. Uses qFatal because QVERIFY
// returns without a value and can't stand in a function that returns a reference.
TForm1& TestTarvik16::createForm() {
    m_form = std::make_unique<TForm1>(nullptr, [this](const QString& text) { m_messages << text; });
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        qFatal("window not shown");
    return *m_form;
}

void TestTarvik16::cardCount_data() {
    QTest::addColumn<int>("cards");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<quint32>("cardIndex");
    // Zero cards in a readable state file give this plain text. When the driver has a reason to
    // report, the text is the longer one expected in noCardMessageGivesTheDriversReason().
    QTest::newRow("none") << 0 << QStringList{kZeroCards} << quint32(0xFFFFFFFF);
    QTest::newRow("one") << 1 << QStringList{} << quint32(0);
    QTest::newRow("three") << 3
                           << QStringList{QStringLiteral(
                                  "This Tarvik Family sample expects a single Tarvik Family "
                                  "device to be installed, but 3 were detected. Using first "
                                  "device.")}
                           << quint32(0);
}

void TestTarvik16::cardCount() {
    QFETCH(int, cards);
    QFETCH(QStringList, messages);
    QFETCH(quint32, cardIndex);
    // Two cards exist while the inputs are written, so that card 1 can be given a value of its
    // own. With 1 on card 0 and 2 on card 1, the value polled below tells which card was read. The
    // row's own count is set last, and the stored inputs outlive that change.
    sim({"cards", "2"});
    sim({"inputs", "0x0001", "--card", "0"});
    sim({"inputs", "0x0002", "--card", "1"});
    sim({"cards", QString::number(cards)});

    TForm1& form = createForm();
    QCOMPARE(m_messages, messages);
    QCOMPARE(CardIndex, cardIndex);
    QVERIFY(form.InputReadTimer->isActive());
    QCOMPARE(form.InputReadTimer->interval(), 1000);
    QCOMPARE(form.Inputs(), std::uint16_t(0)); // the first poll is a second away

    // Calls the timer's handler directly, which polls at once instead of after the 1000 ms
    // interval.
    form.InputReadTimerTimer(form.InputReadTimer);
    QCOMPARE(form.Inputs(), std::uint16_t(cards > 0 ? 0x0001 : 0)); // card 0 is the one polled
}

void TestTarvik16::startedBesideABusyFileFindsItsCard() {
    // Another process (here another open file of this one) holds the card's
    // file for a moment as the program starts: it asks once, so it must wait.
    sim({"inputs", "0x0005"});
    // The sim call above has created the file, which this open needs as it doesn't pass O_CREAT. A
    // flock lock belongs to the open file, not to the process, so it also holds off another open
    // of the same file from within this program. O_CLOEXEC keeps the descriptor out of child
    // processes, which would otherwise go on holding the lock.
    const int fd = ::open(qgetenv("ORVANE_SIM_STATE").constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX), 0);
    // Closing the descriptor after 300 ms gives up the lock while the main thread is still
    // building the form.
    std::thread releaser([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::close(fd);
    });
    TForm1& form = createForm();
    // Joined before the first check: a failing QCOMPARE returns from the test, and destroying a
    // thread that is still joinable ends the program.
    releaser.join();
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(CardIndex, 0u);
    form.InputReadTimerTimer(form.InputReadTimer);
    QCOMPARE(form.Inputs(), std::uint16_t(0x0005));
}

void TestTarvik16::withoutCardLampsSimulateLvttl() {
    // All sixteen inputs are high on the stored card, so a poll that read it despite the count of
    // zero would light every IN lamp.
    sim({"inputs", "0xFFFF"});
    sim({"cards", "0"});
    TForm1& form = createForm();
    form.InputReadTimerTimer(form.InputReadTimer);
    QCOMPARE(form.Inputs(), std::uint16_t(0));
    for (TPaintBox* lamp : form.IIPaintBox)
        QVERIFY(!looksLit(form, lamp));

    QTest::mouseClick(form.lvttlSetButton[2], Qt::LeftButton);
    QCOMPARE(form.Lvttl(), std::uint8_t(0x10));
    QVERIFY(looksLit(form, form.lvttlPaintBox[2]));
    QCOMPARE(form.lvttlPaintBox[2]->accessibleName(), QStringLiteral("LVTTL 2: 1"));
    QVERIFY(!looksLit(form, form.lvttlPaintBox[3]));
    QTest::mouseClick(form.lvttlClearButton[2], Qt::LeftButton);
    QCOMPARE(form.Lvttl(), std::uint8_t(0));
    QVERIFY(!looksLit(form, form.lvttlPaintBox[2]));
    QCOMPARE(form.lvttlPaintBox[2]->accessibleName(), QStringLiteral("LVTTL 2: 0"));

    // Direction buttons change only their own looks.
    QTest::mouseClick(form.IOGroupOutputButton[0], Qt::LeftButton);
    QTest::mouseClick(form.IOGroupOutputButton[1], Qt::LeftButton);
    QVERIFY(form.IOGroupOutputButton[0]->isChecked() && !form.IOGroupInputButton[0]->isChecked());
    // An empty log shows that neither the line buttons nor the direction buttons wrote to the card
    // that isn't there.
    QCOMPARE(sim({"writes"}), QString());
}

void TestTarvik16::withoutCardAPollLeavesTheLamps() {
    sim({"lvttl", "0xFF"}); // on the card a poll would read
    sim({"cards", "0"});
    TForm1& form = createForm();
    QTest::mouseClick(form.lvttlSetButton[1], Qt::LeftButton);
    QTest::mouseClick(form.lvttlSetButton[3], Qt::LeftButton);
    QTest::mouseClick(form.lvttlClearButton[3], Qt::LeftButton);
    // The timer's own tick, as the running program gets it.
    QSignalSpy ticks(form.InputReadTimer, &QTimer::timeout);
    QVERIFY(ticks.wait(10000));
    QCOMPARE(form.Lvttl(), std::uint8_t(0x02));
    QVERIFY(looksLit(form, form.lvttlPaintBox[1]));
    QVERIFY(!looksLit(form, form.lvttlPaintBox[3]));
    QCOMPARE(form.lvttlPaintBox[1]->accessibleName(), QStringLiteral("LVTTL 1: 1"));
    // A card that appears meanwhile is not used: the choice was made at start.
    sim({"cards", "1"});
    // Waits for a fresh tick after the count has changed, so at least one poll runs while a card
    // is present.
    QVERIFY(ticks.wait(10000));
    QCOMPARE(form.Lvttl(), std::uint8_t(0x02));
    QVERIFY(looksLit(form, form.lvttlPaintBox[1]));
    QCOMPARE(sim({"writes"}), QString());
}

void TestTarvik16::driversReasonIsReadWithinItsBuffer_data() {
    QTest::addColumn<QByteArray>("buffer"); // what the driver left there
    QTest::addColumn<QString>("reason");
    // The lengths are given because QByteArray would otherwise stop at the first zero byte and
    // lose what follows it. Here 24 is 18 letters of reason, the zero, "junk" and the literal's
    // own closing zero.
    QTest::newRow("terminated") << QByteArray("state: is a folder\0junk", 24)
                                << "state: is a folder";
    QTest::newRow("blanks around") << QByteArray("  state: busy \n\0", 17) << "state: busy";
    // Sixteen bytes and no zero among them, so the length passed in is the only thing that ends
    // the text.
    QTest::newRow("full, unterminated") << QByteArray(16, 'A') << QString(16, u'A');
    // Another driver's text is shown as the simulated card's is: what moves
    // the cursor or reorders the line is escaped by its bytes.
    QTest::newRow("override") << QByteArray("card\xE2\x80\xAEgpj.state\0", 18)
                              << "card\\xE2\\x80\\xAEgpj.state";
    // The literal is split before "b" and "c" because both are hexadecimal digits: written in one
    // piece, \x8Bb would be read as a single, longer escape.
    QTest::newRow("zero-width space and BOM") << QByteArray("a\xE2\x80\x8B"
                                                            "b\xEF\xBB\xBF"
                                                            "c\0",
                                                            10)
                                              << "a\\xE2\\x80\\x8Bb\\xEF\\xBB\\xBFc";
    // Just the escape byte 0x1B is replaced; the "[2J" after it is printable and stays.
    QTest::newRow("escape sequence") << QByteArray("a\x1B[2Jb\0", 8) << "a\\x1B[2Jb";
    QTest::newRow("letters stay") << QByteArray("Zust\xC3\xA4nde\0", 10) << "Zust\u00e4nde";
}

void TestTarvik16::driversReasonIsReadWithinItsBuffer() {
    QFETCH(QByteArray, buffer);
    QFETCH(QString, reason);
    // The buffer sits inside a larger one whose bytes after it must not be read.
    QByteArray memory = buffer + QByteArray(64, 'B');
    // Passes the length of the inner buffer alone. A read past it would bring some of the 64 B's
    // into the result, which shows most clearly in the unterminated row.
    QCOMPARE(DriverDiagnosis::decodeReason(memory.constData(), std::size_t(buffer.size())), reason);
}

// The kind picks what the test puts at the state path; the reason is the driver's wording expected
// after that path.
void TestTarvik16::noCardMessageGivesTheDriversReason_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder") << "folder"
                            << "is a folder";
    QTest::newRow("symbolic link") << "symlink"
                                   << "is a symbolic link (not followed)";
    QTest::newRow("a document") << "document"
                                << "is not a state file of the simulated card (left as it is)";
    // The reason's bytes are UTF-8: letters beyond ASCII stay as they are.
    QTest::newRow("folder named with é and ü") << "accented folder"
                                               << "is a folder";
    // A right-to-left override in the name would show the rest reversed.
    QTest::newRow("folder named with an override") << "override folder"
                                                   << "is a folder";
}

void TestTarvik16::noCardMessageGivesTheDriversReason() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString state = QString::fromLocal8Bit(qgetenv("ORVANE_SIM_STATE"));
    // Set only where the message must show the path differently from how it is spelt on disk; left
    // empty, the path itself is expected.
    QString shownState;
    if (kind == "override folder") {
        // U+202E is the bytes E2 80 AE in UTF-8, which is how the escaped form below spells it.
        // The variable is set again with toUtf8(), so the driver gets these bytes whatever the
        // locale's encoding.
        state = m_dir->filePath(QStringLiteral("card\u202Egpj.state"));
        shownState = m_dir->filePath(QStringLiteral("card\\xE2\\x80\\xAEgpj.state"));
        QVERIFY(QDir().mkpath(state));
        qputenv("ORVANE_SIM_STATE", state.toUtf8());
    } else if (kind == "accented folder") {
        state = m_dir->filePath(QStringLiteral("Zustände/état"));
        QVERIFY(QDir().mkpath(state));
        qputenv("ORVANE_SIM_STATE", state.toUtf8());
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(state));
    } else if (kind == "symlink") {
        // The reset creates a real state file, which is then moved aside and linked to. The target
        // is therefore a valid card, and the link alone is the reason for refusing it.
        sim({"reset"});
        QVERIFY(QFile::rename(state, state + QStringLiteral(".real")));
        QVERIFY(QFile::link(state + QStringLiteral(".real"), state));
    } else {
        // The file is closed and its text flushed when this branch ends, before the form looks at
        // it.
        QFile document(state);
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.write("Meeting at ten.\n");
    }
    // The message box itself, as the person sees it: read, then confirmed.
    QString shown;
    // The box opens inside the form's constructor and runs its own event loop there, so code after
    // the constructor can't reach it. This timer ticks in that loop, copies the text and confirms
    // the box, which lets the constructor return. It has to be started first. If no box appears,
    // the text stays empty and the comparison below fails.
    QTimer reader;
    connect(&reader, &QTimer::timeout, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    reader.start(20);
    // Built without a message callback, unlike in createForm(), so the form shows its real message
    // box.
    m_form = std::make_unique<TForm1>();
    reader.stop();

    // Both values go in with one arg() call, so a percent sign in the path isn't taken for a place
    // marker.
    const QString expected =
        QStringLiteral("This Tarvik Family sample expects a single Tarvik Family device to be "
                       "installed, but Zero (0) were detected. The driver library reports: %1: "
                       "%2. Check the simulated card's state file; orvane-sim status reports on "
                       "it.  The sample's GUI will now open, but will be non-functional.")
            .arg(shownState.isEmpty() ? state : shownState, reason);
    QCOMPARE(shown, expected);
    QCOMPARE(CardIndex, kNoCard);
}

void TestTarvik16::lampsShowPolledRegisters_data() {
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("lvttl");
    QTest::addColumn<QList<int>>("litInputs");
    QTest::addColumn<QList<int>>("litLines");
    QTest::newRow("IN 0 and IN 15") << "0x8001"
                                    << "0" << QList<int>{0, 15} << QList<int>{};
    QTest::newRow("LVTTL 2 and 3") << "0"
                                   << "0x30" << QList<int>{} << QList<int>{2, 3};
    // 0x0C is bits 2 and 3, which have no lamp, so nothing may light.
    QTest::newRow("unshown LVTTL bits") << "0"
                                        << "0x0C" << QList<int>{} << QList<int>{};
    QTest::newRow("LVTTL 0 and 1") << "0x0100"
                                   << "0xC3" << QList<int>{8} << QList<int>{0, 1};
}

void TestTarvik16::lampsShowPolledRegisters() {
    QFETCH(QString, inputs);
    QFETCH(QString, lvttl);
    QFETCH(QList<int>, litInputs);
    QFETCH(QList<int>, litLines);
    sim({"inputs", inputs});
    sim({"lvttl", lvttl});
    TForm1& form = createForm();
    form.InputReadTimerTimer(form.InputReadTimer);

    // Goes through all the lamps, not just the lit ones, so a bit that reaches a wrong lamp is
    // caught too.
    for (int n = 0; n < 16; ++n) {
        const bool lit = litInputs.contains(n);
        QVERIFY2(looksLit(form, form.IIPaintBox[n]) == lit, qPrintable(QString::number(n)));
        QCOMPARE(form.IIPaintBox[n]->accessibleName(),
                 QStringLiteral("IN %1: %2").arg(n).arg(int(lit)));
    }
    for (int line = 0; line < 4; ++line) {
        const bool lit = litLines.contains(line);
        QVERIFY2(looksLit(form, form.lvttlPaintBox[line]) == lit,
                 qPrintable(QString::number(line)));
        QCOMPARE(form.lvttlPaintBox[line]->accessibleName(),
                 QStringLiteral("LVTTL %1: %2").arg(line).arg(int(lit)));
    }
    QCOMPARE(sim({"writes"}), QString()); // polling only reads
}

void TestTarvik16::directionButtonsWriteBothGroups_data() {
    // Clicks: O0/I0 = "Set as Output"/"Set As Input" of group 0, O1/I1 of group 1.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("writes");
    QTest::addColumn<QString>("registers"); // the card's status line afterwards
    // Bit 0 stands for group 0 as output and bit 1 for group 1, and each click writes the byte for
    // both groups to register 17. From both as input, O0 gives 0x01, O1 adds bit 1 for 0x03, and
    // I0 clears bit 0 and leaves 0x02.
    QTest::newRow("both output, then group 0 input")
        << QStringList{"O0", "O1", "I0"} << "0 17 0x01\n0 17 0x03\n0 17 0x02\n"
        << "lvttl 0x5A  direction 0x02";
    QTest::newRow("both input, group 1 output, then group 0 output")
        << QStringList{"O1", "O0"} << "0 17 0x02\n0 17 0x03\n"
        << "lvttl 0x5A  direction 0x03";
    QTest::newRow("button already down still writes")
        << QStringList{"I0", "O1", "O1"} << "0 17 0x00\n0 17 0x02\n0 17 0x02\n"
        << "lvttl 0x5A  direction 0x02";
    QTest::newRow("group 0 output") << QStringList{"O0"} << "0 17 0x01\n"
                                    << "lvttl 0x5A  direction 0x01";
}

void TestTarvik16::directionButtonsWriteBothGroups() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, writes);
    QFETCH(QString, registers);
    sim({"lvttl", "0x5A"}); // the data register keeps its lines
    TForm1& form = createForm();
    QCOMPARE(sim({"writes"}), QString()); // nothing at start-up
    for (const QString& click : clicks) {
        // A click such as "O1" is a letter for the button of the pair and a digit for the group.
        const int group = click.at(1).digitValue();
        QToolButton* button =
            click.at(0) == 'O' ? form.IOGroupOutputButton[group] : form.IOGroupInputButton[group];
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());
        QToolButton* other = button == form.IOGroupOutputButton[group]
                                 ? form.IOGroupInputButton[group]
                                 : form.IOGroupOutputButton[group];
        QVERIFY(!other->isChecked());
    }
    QCOMPARE(sim({"writes"}), writes);
    // The second line of the status output is the one for card 0.
    QCOMPARE(sim({"status"}).section(u'\n', 1, 1),
             QStringLiteral("card 0: inputs 0x0000  ") + registers);
}

void TestTarvik16::lineButtonsStartFromTheLastWrite_data() {
    // Clicks: S/C = the "1"/"0" button, then the LVTTL line.
    QTest::addColumn<QString>("polled");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("writes");
    QTest::addColumn<int>("last"); // the register after the clicks
    QTest::addColumn<QList<int>>("litLines");
    QTest::newRow("two lines set within one poll")
        << "0x00" << QStringList{"S0", "S1"} << "0 16 0x01\n0 16 0x03\n"
        << 0x03 << QList<int>{0, 1};
    QTest::newRow("set LVTTL 1 from 0x81") << "0x81" << QStringList{"S1"} << "0 16 0x83\n"
                                           << 0x83 << QList<int>{0, 1};
    QTest::newRow("clear LVTTL 0 from 0x81") << "0x81" << QStringList{"C0"} << "0 16 0x80\n"
                                             << 0x80 << QList<int>{};
    // 0x81 with bit 1 set is 0x83, and with bit 0 then cleared 0x82. Bit 7 has no lamp or button
    // here and must come through both writes unchanged.
    QTest::newRow("set then clear within one poll")
        << "0x81" << QStringList{"S1", "C0"} << "0 16 0x83\n0 16 0x82\n"
        << 0x82 << QList<int>{1};
    QTest::newRow("a line of an input group") << "0x80" << QStringList{"S3"} << "0 16 0xA0\n"
                                              << 0xA0 << QList<int>{3};
}

void TestTarvik16::lineButtonsStartFromTheLastWrite() {
    QFETCH(QString, polled);
    QFETCH(QStringList, clicks);
    QFETCH(QString, writes);
    QFETCH(int, last);
    QFETCH(QList<int>, litLines);
    // With three cards present, the log must still name card 0 alone. The form's message about the
    // count goes to m_messages and holds nothing up.
    sim({"cards", "3"});
    sim({"lvttl", polled});
    TForm1& form = createForm();
    // Loads the card's register into the form, which the first click then starts from.
    form.InputReadTimerTimer(form.InputReadTimer);
    QCOMPARE(form.Lvttl(), std::uint8_t(polled.toUInt(nullptr, 16)));

    for (const QString& click : clicks) {
        const int line = click.at(1).digitValue();
        QTest::mouseClick(click.at(0) == 'S' ? form.lvttlSetButton[line]
                                             : form.lvttlClearButton[line],
                          Qt::LeftButton);
    }
    QCOMPARE(sim({"writes"}), writes);
    QCOMPARE(form.Lvttl(), std::uint8_t(last));
    auto lampsShow = [&form, &litLines] {
        for (int line = 0; line < 4; ++line)
            if (looksLit(form, form.lvttlPaintBox[line]) != litLines.contains(line))
                return false;
        return true;
    };
    QVERIFY(lampsShow()); // at once, not at the next poll

    // The card holds every click's line; the poll reads it back.
    QCOMPARE(sim({"status"}).section(u'\n', 1, 1),
             QString::asprintf("card 0: inputs 0x0000  lvttl 0x%02X  direction 0x00", last));
    // Reads the register back over the form's own copy, so a write that the card didn't keep would
    // show here as a changed value.
    form.InputReadTimerTimer(form.InputReadTimer);
    QCOMPARE(form.Lvttl(), std::uint8_t(last));
    QVERIFY(lampsShow());
}

void TestTarvik16::lampPixels() {
    sim({"inputs", "0x0001"});
    TForm1& form = createForm();
    form.InputReadTimerTimer(form.InputReadTimer);
    const QColor face = tk::toQColor(clBtnFace);
    const QColor shadow = tk::toQColor(clBtnShadow);
    const QColor green(0, 128, 0);

    const QImage lit = lampImage(form, form.IIPaintBox[0]);
    const QImage unlit = lampImage(form, form.IIPaintBox[1]);
    // The grab is in device pixels, so this size and the coordinates below hold at a device pixel
    // ratio of 1.
    QCOMPARE(lit.size(), QSize(17, 17));
    for (const QImage* image : {&lit, &unlit}) {
        QCOMPARE(rgbAt(*image, 0, 8), rgbOf(face));    // the 1-pixel margin
        QCOMPARE(rgbAt(*image, 1, 8), rgbOf(shadow));  // outline, left edge
        QCOMPARE(rgbAt(*image, 15, 8), rgbOf(shadow)); // outline, right edge
        QCOMPARE(rgbAt(*image, 8, 1), rgbOf(shadow));  // top edge
        QCOMPARE(rgbAt(*image, 8, 15), rgbOf(shadow)); // bottom edge
        QCOMPARE(rgbAt(*image, 1, 1), rgbOf(face));    // rounded corner
        QCOMPARE(rgbAt(*image, 16, 16), rgbOf(face));
    }
    QCOMPARE(rgbAt(lit, 3, 8), rgbOf(green));
    QCOMPARE(rgbAt(lit, 13, 13), rgbOf(green));
    QCOMPARE(rgbAt(unlit, 3, 8), rgbOf(face));
    QCOMPARE(rgbAt(unlit, 13, 13), rgbOf(face));

    // The white digit inside, its text cell placed by the integer formula:
    // x = 17 div 2 - w div 2 + 1, y = 17 div 2 - h div 2 - 1.
    auto whitePixels = [](const QImage& image) {
        // Collected row by row, so two images with the same white pixels give equal lists and can
        // be compared directly.
        QList<QPoint> white;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (rgbAt(image, x, y) == 0xFFFFFF)
                    white << QPoint(x, y);
        return white;
    };
    // Draws the digit by itself on black, in the lamp's own font, as the picture to compare with.
    // Antialiasing is off because blended edges wouldn't be pure white and would drop out of the
    // list.
    auto digitAlone = [&form](const QString& text) {
        QFont font = form.IIPaintBox[0]->font();
        font.setStyleStrategy(QFont::NoAntialias);
        const QFontMetrics metrics(font);
        QImage image(17, 17, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // drawText() wants the baseline, so the ascent is added to the top of the cell. With a
        // digit 6 wide in a font 13 high, the integer divisions give x = 8 - 3 + 1 = 6 and a top
        // of 8 - 6 - 1 = 1.
        painter.drawText(17 / 2 - metrics.horizontalAdvance(text) / 2 + 1,
                         17 / 2 - metrics.height() / 2 - 1 + metrics.ascent(), text);
        return image;
    };
    // Makes sure a digit was drawn at all; two empty lists would also compare equal.
    QVERIFY(whitePixels(lit).size() > 3);
    QCOMPARE(whitePixels(lit), whitePixels(digitAlone(QStringLiteral("1"))));
    QCOMPARE(whitePixels(unlit), whitePixels(digitAlone(QStringLiteral("0"))));
}

void TestTarvik16::windowLayout() {
    TForm1& form = createForm();
    QCOMPARE(form.windowTitle(), QStringLiteral("Tarvik Family Sample Program"));
    QCOMPARE(form.size(), QSize(346, 322));
    QCOMPARE(form.IOGroupPanel0->geometry(), QRect(168, 10, 169, 92));
    QCOMPARE(form.ioGroupPanel1->geometry(), QRect(168, 106, 169, 92));
    QCOMPARE(form.IsolatedInputPanel->geometry(), QRect(8, 10, 153, 303));
    QCOMPARE(form.lvttlPaintBox[3]->geometry(), QRect(37, 32, 17, 17));
    QCOMPARE(form.lvttlPaintBox[3]->parentWidget(), form.ioGroupPanel1);
    QCOMPARE(form.IOGroupInputButton[1]->geometry(), QRect(88, 56, 75, 25));
    QCOMPARE(form.IIPaintBox[8]->geometry(), QRect(8, 160, 17, 17));
    QCOMPARE(form.IILabel[0]->text(), QStringLiteral("IN 0 [pins 8 & 27]"));
    QCOMPARE(form.IILabel[15]->geometry().topLeft(), QPoint(40, 272));
    QCOMPARE(form.IILabel[15]->height(), 13);
    QVERIFY(form.IOGroupInputButton[0]->isChecked() && form.IOGroupInputButton[1]->isChecked());

    // Focus moves over set a, clear a, set b, clear b of group 0, then group 1,
    // then the direction buttons of group 0 and group 1.
    QList<QWidget*> expected;
    for (int line = 0; line < 4; ++line)
        expected << form.lvttlSetButton[line] << form.lvttlClearButton[line];
    for (int group = 0; group < 2; ++group)
        expected << form.IOGroupOutputButton[group] << form.IOGroupInputButton[group];
    form.lvttlSetButton[0]->setFocus();
    QList<QWidget*> visited{QApplication::focusWidget()};
    // Sends each Tab to whichever widget has the focus at that moment, so the list records the
    // real path, including any widget that shouldn't be on it.
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), expected.first()); // and round again
    QCOMPARE(form.IIPaintBox[0]->focusPolicy(), Qt::NoFocus);
}

// Every label shows its whole text, and two columns of the panel's face stand
// between it and the frame, whatever face stands in for the design's.
void TestTarvik16::labelsShowWholeClearOfTheirFrames() {
    TForm1& form = createForm();
    const QRgb face = form.palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    for (QFrame* panel : {form.IOGroupPanel0, form.ioGroupPanel1, form.IsolatedInputPanel}) {
        const QImage image = panel->grab().toImage();
        // The last column inside the frame, as QRect::right() is left + width - 1. With 166 here,
        // a label may end at 164, and columns 165 and 166 are then read for the panel's face.
        const int inner = panel->contentsRect().right();
        for (const QLabel* label : panel->findChildren<QLabel*>()) {
            const int drawn = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(drawn <= label->width(), qPrintable(QStringLiteral("%1: %2 px of text in %3")
                                                             .arg(label->text())
                                                             .arg(drawn)
                                                             .arg(label->width())));
            QVERIFY2(label->geometry().right() <= inner - 2, qPrintable(label->text()));
            for (int x = inner - 1; x <= inner; ++x)
                for (int y = label->y(); y < label->y() + label->height(); ++y)
                    QVERIFY2(
                        (image.pixel(x, y) & 0xFFFFFF) == face,
                        qPrintable(label->text() + QStringLiteral(" at %1, %2").arg(x).arg(y)));
        }
    }
}

void TestTarvik16::directionButtonsByKeyboard() {
    TForm1& form = createForm();
    const auto key = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    form.lvttlSetButton[0]->setFocus();
    // Eight Tabs pass the four pairs of line buttons and land on the first direction button, in
    // the order that windowLayout() checks.
    for (int i = 0; i < 8; ++i)
        key(Qt::Key_Tab);
    TSpeedButton* output = form.IOGroupOutputButton[0];
    QCOMPARE(QApplication::focusWidget(), output);
    // The focus shows, on a button that is up and on one that is down.
    const QImage focused = output->grab().toImage();
    // Moving the focus on is the only change between the two grabs, so a difference between them
    // is the focus mark. The output button is up at this point and the input button after it is
    // down, which covers both looks.
    key(Qt::Key_Tab);
    QVERIFY(focused != output->grab().toImage());
    TSpeedButton* input = form.IOGroupInputButton[0];
    const QImage downFocused = input->grab().toImage();
    key(Qt::Key_Tab);
    QVERIFY(downFocused != input->grab().toImage());
    QVERIFY(input->isChecked());

    // Space presses the focused button; the pair and the card follow as for a click.
    key(Qt::Key_Space); // group 1 output
    QVERIFY(form.IOGroupOutputButton[1]->isChecked() && !form.IOGroupInputButton[1]->isChecked());
    key(Qt::Key_Space); // already down: stays down, written again
    QVERIFY(form.IOGroupOutputButton[1]->isChecked());
    key(Qt::Key_Tab);
    key(Qt::Key_Space); // group 1 input
    QVERIFY(form.IOGroupInputButton[1]->isChecked() && !form.IOGroupOutputButton[1]->isChecked());
    QVERIFY(form.IOGroupInputButton[0]->isChecked()); // the other group keeps its pair
    // Group 0 stays input throughout, so bit 0 is never set: output for group 1 writes 0x02, the
    // repeated press writes 0x02 again, and input writes 0x00.
    QCOMPARE(sim({"writes"}), QStringLiteral("0 17 0x02\n0 17 0x02\n0 17 0x00\n"));

    // The mouse leaves the focus where it was, as it always did.
    QTest::mouseClick(form.IOGroupOutputButton[0], Qt::LeftButton);
    // The last Tab above left the focus on this button, and a click on a button of the other group
    // must not take it away.
    QCOMPARE(QApplication::focusWidget(), form.IOGroupInputButton[1]);
    QVERIFY(form.IOGroupOutputButton[0]->isChecked() && !form.IOGroupInputButton[0]->isChecked());
}

QTEST_MAIN(TestTarvik16)
#include "test_tarvik16.moc"
