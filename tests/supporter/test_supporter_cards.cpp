// The card listing against the simulated card library, found through this
// test's RUNPATH; its state file is a temporary one of this test, and the
// simulator's tool sets the card count.

#include "Application.h"
#include "LLORVANE.h"
#include "RtfReader.h"
#include "THelpForm.h"
#include "TPCIForm.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"
#include "TopLevelWindows.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdint>
#include <stdexcept>

namespace {

// The main window and supporter that the tests share. The order of use is: construct, change the
// supporter's properties, provide(), complete(), and only then read the forms and the header.
// `window` is declared first because the two members after it take it as their parent, which also
// deletes them.
struct MainWindow {
    QMainWindow window;
    QWidget* client = new QWidget(&window);
    TSetupSupporter* setSup = new TSetupSupporter(&window);
    QList<qint32> asked;

    // `fileCaption` empty: no menu bar at all.
    explicit MainWindow(const QString& fileCaption = QStringLiteral("&File")) {
        window.setCentralWidget(client);
        // QMainWindow::menuBar() makes a bar when there is none, so an empty caption must not
        // reach it; menuEntry() checks that the window still has none.
        if (!fileCaption.isEmpty()) {
            window.menuBar()->addMenu(fileCaption)->addAction(QStringLiteral("&Exit"));
            window.menuBar()->addMenu(QStringLiteral("&Help"));
        }
        window.resize(800, 560);
        setSup->setCompanyName(QStringLiteral("Velmora"));
        setSup->setCardNameA(QStringLiteral("Tarvik-16"));
        setSup->setCardNameB(QStringLiteral("Tarvik-16"));
        setSup->setbSeries(false);
        window.show();
    }
    // A provider answering from `strings`, recording what it was asked.
    void provide(const QStringList& strings) {
        setSup->OnGetCardString = [this, strings](QObject* sender, qint32 index) {
            // An exception thrown here ends the completion and reaches m_errors through the error
            // reporter, so a wrong sender fails the test.
            if (sender != setSup)
                throw std::logic_error("wrong sender");
            asked << index;
            // value() gives an empty string for an index past the end of the list, so a short list
            // acts like cards that have nothing to show.
            return strings.value(index);
        };
    }
    // Runs the supporter's idle step at once instead of waiting for the event loop, so that a test
    // can check the results on its next line.
    void complete() {
        bool done = true;
        setSup->AppIdle(qApp, done);
    }
    QString lines() const { return setSup->PCIForm->PCIMemo->toPlainText(); }
    QString header() const { return setSup->HeaderLabel->text(); }
};

// Takes the place of the driver's count function. With all 32 bits set, the result is -1 when read
// as a signed number.
std::uint32_t minusOneCards() {
    return 0xFFFFFFFFu;
}

} // namespace

// Every data row runs between init() and cleanup(): it starts with one simulated card and an empty
// error list, and must end with that list empty. A test that needs another count calls setCards()
// before it completes the supporter.
class TestSupporterCards : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listing_data();
    void listing();
    void negativeCountListsNothing();
    void menuEntry_data();
    void menuEntry();
    void cardListShownBeforeItsLines();
    void cardNameB();
    void providerErrorEndsTheCompletion();
    void outsideTextsShowLiterally_data();
    void outsideTextsShowLiterally();

private:
    void setCards(int count);

    QTemporaryDir m_dir;
    QStringList m_errors;
};

void TestSupporterCards::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Set before init() first runs the tool. The tool inherits this environment, so it works on
    // the same state file as the library in this process.
    qputenv("ORVANE_SIM_STATE", m_dir.filePath(QStringLiteral("state")).toLocal8Bit());
}

void TestSupporterCards::init() {
    m_errors.clear();
    // The reporter turns errors that the application would report into entries that a test can
    // compare.
    tk::Application::instance().setErrorReporter(
        [this](const QString& message) { m_errors << message; });
    setCards(1);
}

void TestSupporterCards::cleanup() {
    // A test that expects an error has to clear the list itself, as
    // providerErrorEndsTheCompletion() does.
    QVERIFY(m_errors.isEmpty());
    support::hideTopLevelWindows();
}

// Waits until the tool has exited, so the new count is in place before the test goes on.
void TestSupporterCards::setCards(int count) {
    QProcess tool;
    tool.start(QStringLiteral(ORVANE_SIM_TOOL), {QStringLiteral("cards"), QString::number(count)});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 0);
}

// The lines and the header depend on the strings that come back and not on the count alone; the
// rows with empty strings separate the two.
void TestSupporterCards::listing_data() {
    QTest::addColumn<int>("cards");
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<bool>("series");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("header");
    QTest::newRow("no card") << 0 << QStringList{} << false << "No Card Found"
                             << "No Tarvik-16 Found";
    QTest::newRow("no card, series") << 0 << QStringList{} << true << "No Card Found"
                                     << "No Tarvik-16 Series Card Found";
    QTest::newRow("one card") << 1 << QStringList{"Tarvik-16 at bus 2"} << false
                              << "Tarvik-16 at bus 2"
                              << "Tarvik-16 Settings Program";
    QTest::newRow("one card, series")
        << 1 << QStringList{"Tarvik-16 at bus 2"} << true << "Tarvik-16 at bus 2"
        << "Tarvik-16 Series Settings Program";
    // Card 1 is asked for like the others, but its empty answer leaves no blank line: three cards
    // give two lines.
    QTest::newRow("three cards, card 1 empty")
        << 3 << QStringList{"card zero", "", "card two"} << false << "card zero\ncard two"
        << "Tarvik-16 Settings Program";
    // Two cards are counted, yet with nothing to list the window reads as if there were none.
    QTest::newRow("every string empty") << 2 << QStringList{"", ""} << false << "No Card Found"
                                        << "No Tarvik-16 Found";
}

void TestSupporterCards::listing() {
    QFETCH(int, cards);
    QFETCH(QStringList, strings);
    QFETCH(bool, series);
    QFETCH(QString, lines);
    QFETCH(QString, header);

    setCards(cards);
    MainWindow main;
    main.setSup->setbSeries(series);
    main.provide(strings);
    main.complete();

    // Shows that the library was found, so the rows without a card rest on a count of zero and not
    // on a failed load.
    QVERIFY(LLORVANE::ORVANELoaded);
    // Each index is asked for once and in rising order: 0, 1, 2 for three cards, and nothing for a
    // count of zero.
    QList<qint32> everyCard;
    for (qint32 i = 0; i < cards; ++i)
        everyCard << i;
    QCOMPARE(main.asked, everyCard);
    QCOMPARE(main.lines(), lines);
    QCOMPARE(main.header(), header);
    QVERIFY(main.setSup->PCIForm->isVisible());
    // At this point the help window is still due to be shown, although its text is already in
    // place.
    QVERIFY(main.setSup->HelpPending());
    QVERIFY(main.setSup->HelpForm->HelpRich->toPlainText().contains(QStringLiteral(
        "To see a list of Tarvik-16 cards installed, click \"Display Tarvik-16 Cards "
        "Installed\" under the File menu.")));
}

void TestSupporterCards::negativeCountListsNothing() {
    // A count with the top bit set is negative: no card is asked for.
    LLORVANE::LoadORVANE();
    QVERIFY(LLORVANE::ORVANELoaded);
    // Loading comes first, so that there is a driver function to keep here and replace.
    const LLORVANE::TGetNumCards driver = LLORVANE::GetNumCards;
    LLORVANE::GetNumCards = minusOneCards;
    MainWindow main;
    main.provide({"card zero"});
    main.complete();
    // The pointer is shared by all tests in this process. It is put back before the checks, since
    // a failed check returns from the function at once.
    LLORVANE::GetNumCards = driver;

    // The provider does have a string for card 0, so an empty list means that it was never called,
    // not that its answer was empty.
    QVERIFY(main.asked.isEmpty());
    QCOMPARE(main.lines(), QStringLiteral("No Card Found"));
    QCOMPARE(main.header(), QStringLiteral("No Tarvik-16 Found"));
}

// Only the exact caption "&File" gets the entry: a missing ampersand or a small letter is no
// match, and the last row builds no menu bar.
void TestSupporterCards::menuEntry_data() {
    QTest::addColumn<QString>("fileCaption");
    QTest::addColumn<bool>("entry");
    QTest::newRow("&File") << "&File" << true;
    QTest::newRow("File without ampersand") << "File" << false;
    QTest::newRow("&file in lower case") << "&file" << false;
    QTest::newRow("no menu bar") << "" << false;
}

void TestSupporterCards::menuEntry() {
    QFETCH(QString, fileCaption);
    QFETCH(bool, entry);

    MainWindow main(fileCaption);
    main.provide({"card zero"});
    main.complete();

    // Found by its object name; the result is null when no entry was added, which three of the
    // rows expect.
    auto* displayPCI = main.window.findChild<QAction*>(QStringLiteral("DisplayPCI"));
    QCOMPARE(displayPCI != nullptr, entry);
    // The rest of the listing runs either way.
    QCOMPARE(main.lines(), QStringLiteral("card zero"));
    QVERIFY(main.setSup->PCIForm->isVisible());
    if (fileCaption.isEmpty())
        QVERIFY(!main.window.menuWidget()); // the search makes no menu bar
    if (!entry)
        return;

    // The entry's parent is the menu it stands in, which leads from the action to the menu without
    // a search by caption.
    auto* file = qobject_cast<QMenu*>(displayPCI->parent());
    QVERIFY(file);
    QCOMPARE(file->menuAction()->text(), QStringLiteral("&File"));
    QCOMPARE(file->actions().size(), 2);
    // The entry goes in front of the "&Exit" that the window had before.
    QCOMPARE(file->actions().first(), displayPCI);
    QCOMPARE(file->actions().at(1)->text(), QStringLiteral("&Exit"));
    QCOMPARE(displayPCI->text(), QStringLiteral("Display Tarvik-16 Cards Installed"));

    // Hidden first, so that only the trigger can account for the window being visible again. The
    // count below shows that the entry reuses the form and makes no second one.
    main.setSup->PCIForm->hide();
    displayPCI->trigger();
    QVERIFY(main.setSup->PCIForm->isVisible());
    QCOMPARE(main.window.findChildren<TPCIForm*>().size(), 1);
}

// The state between showing the list and filling it can be seen only from inside the provider, so
// it is looked at there and kept in a flag. The flag starts false, so a provider that is never
// called fails the test too. With the single card from init() it is written once.
void TestSupporterCards::cardListShownBeforeItsLines() {
    MainWindow main;
    bool visibleWhenAsked = false;
    main.setSup->OnGetCardString = [&](QObject*, qint32) {
        visibleWhenAsked = main.setSup->PCIForm && main.setSup->PCIForm->isVisible() &&
                           main.setSup->PCIForm->PCIMemo->toPlainText().isEmpty();
        return QStringLiteral("card zero");
    };
    main.complete();
    QVERIFY(visibleWhenAsked);
}

void TestSupporterCards::cardNameB() {
    MainWindow main;
    // Names A and B differ here, and "Tarvik-8" is no part of "Tarvik-16 Pro", so a text that
    // still used name A would show up in the checks below.
    main.setSup->setCardNameA(QStringLiteral("Tarvik-8"));
    main.setSup->setCardNameB(QStringLiteral("Tarvik-16 Pro"));
    main.setSup->setUseCardNameB(true);
    main.provide({"card zero"});
    main.complete();

    QCOMPARE(main.header(), QStringLiteral("Tarvik-16 Pro Settings Program"));
    QCOMPARE(main.setSup->HelpForm->HelpRich->document()->toPlainText().section('\n', 0, 0),
             QStringLiteral("Velmora Tarvik-16 Pro Settings Program"));
    QCOMPARE(main.window.findChild<QAction*>(QStringLiteral("DisplayPCI"))->text(),
             QStringLiteral("Display Tarvik-16 Pro Cards Installed"));
    QCOMPARE(main.setSup->PCIForm->windowTitle(), QStringLiteral("Tarvik-16 Pro Cards installed"));
    QVERIFY(!main.setSup->HelpForm->HelpRich->toPlainText().contains(QStringLiteral("Tarvik-8")));
}

void TestSupporterCards::providerErrorEndsTheCompletion() {
    // With two cards, the single message expected below shows that the second card was not asked
    // for after the first one failed.
    setCards(2);
    MainWindow main;
    main.setSup->OnGetCardString = [](QObject*, qint32) -> QString {
        throw std::runtime_error("card string failed");
    };
    main.complete();
    QCOMPARE(m_errors, QStringList{QStringLiteral("card string failed")});
    // Ended where it failed: no header text, no tick; not tried again.
    QVERIFY(main.header().isEmpty());
    QVERIFY(!main.setSup->HelpPending());
    QVERIFY(!main.setSup->tickRunning());
    // With no idle handler left, the application has nothing that would start the completion
    // again.
    QVERIFY(!tk::Application::instance().hasOnIdle());
    // The expected error is taken out, because cleanup() requires an empty list.
    m_errors.clear();
}

void TestSupporterCards::outsideTextsShowLiterally_data() {
    // Names that would be markup in RTF (or in a rich-text label) and ones
    // outside ASCII, some beyond 0x7FFF, whose \uN is negative.
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("callHow");
    // Chooses between a card that answers with its name and one that answers with an empty string,
    // so both forms of the header meet these names.
    QTest::addColumn<bool>("found");
    QTest::newRow("group and control word in the card")
        << "Velmora" << QStringLiteral("A{\\b B}\\C <i>x</i>") << "at +49 {0} \\ext" << true;
    QTest::newRow("group in the company, no card")
        << QStringLiteral("{\\b Bold} Ltd") << "Tarvik-16"
        << "" << false;
    QTest::newRow("unbalanced braces")
        << "Velmora}" << QStringLiteral("{Tarvik-16") << "}{" << true;
    QTest::newRow("trailing backslashes")
        << QStringLiteral("Velmora\\") << QStringLiteral("Tarvik\\") << "\\" << false;
    QTest::newRow("escapes and paragraph marks")
        << QStringLiteral("\\'e9tude \\par Co") << QStringLiteral("\\u233? 16\\line") << "\\tab now"
        << true;
    QTest::newRow("Latin-1 letters") << QStringLiteral("Soci\u00E9t\u00E9 \u00C9lan")
                                     << QStringLiteral("T\u00E4rvik-16") << "" << true;
    QTest::newRow("beyond Latin-1 and beyond 0x7FFF")
        << QStringLiteral("\u0141\u00F3d\u017A \u20AC") << QStringLiteral("\uFF34\uFF41 \uD55C")
        << QStringLiteral("\u00BB24/7\u00AB") << false;
    // Each of these symbols takes two UTF-16 units, and both are negative in RTF: U+1F600 is D83D
    // DE00, or -10179 and -8704.
    QTest::newRow("outside the basic plane")
        << QStringLiteral("Velmora \U0001F600") << QStringLiteral("Tarvik \U0001D7D9\U0001D7DE")
        << "" << true;
}

void TestSupporterCards::outsideTextsShowLiterally() {
    QFETCH(QString, company);
    QFETCH(QString, card);
    QFETCH(QString, callHow);
    QFETCH(bool, found);

    MainWindow main;
    main.setSup->setCompanyName(company);
    main.setSup->setCardNameA(card);
    main.setSup->setCallHow(callHow);
    // init() has set one card, so the provider is asked once; an empty answer then stands for no
    // card.
    main.provide({found ? card + QStringLiteral(" at bus 1") : QString()});
    main.complete();

    // The help window: the text it shows for plain names, with these names.
    QTextEdit plain;
    // The expected text is read with placeholders made of plain letters, and the names go in
    // afterwards, so they never pass through the RTF reader on this side. The placeholders must
    // not occur elsewhere in the help text, or those places would be replaced as well.
    formats::RtfReader::read(THelpForm::helpText(QStringLiteral("Qcompanyq"),
                                                 QStringLiteral("Qcardq"), false, false, true),
                             plain);
    const QString expected = plain.toPlainText()
                                 .replace(QStringLiteral("Qcompanyq"), company)
                                 .replace(QStringLiteral("Qcardq"), card);
    const QTextDocument& help = *main.setSup->HelpForm->HelpRich->document();
    QCOMPARE(help.toPlainText(), expected);
    // The title is one bold run; the name ends no group early and opens none.
    const QTextBlock title = help.firstBlock();
    QCOMPARE(title.text(), company + u' ' + card + QStringLiteral(" Settings Program"));
    // Checks every fragment, since a name that closed the group early would split the title into a
    // bold run and a normal one.
    for (auto it = title.begin(); !it.atEnd(); ++it)
        QCOMPARE(it.fragment().charFormat().fontWeight(), int(QFont::Bold));
    // The text after the title must be back at normal weight and 12 points; a brace left open by a
    // name could carry the title's format on to here.
    const QTextCursor after = help.find(QStringLiteral("This program will help you"));
    QVERIFY(!after.isNull());
    QCOMPARE(after.charFormat().fontWeight(), int(QFont::Normal));
    QCOMPARE(after.charFormat().fontPointSize(), 12.0);

    // The header line on the main window, shown as plain text.
    QCOMPARE(main.header(), found ? card + QStringLiteral(" Settings Program")
                                  : QStringLiteral("No ") + card + QStringLiteral(" Found"));
    // The comparison above cannot show this: text() returns the string as it was set, even where
    // the label would draw it as markup.
    QCOMPARE(main.setSup->HeaderLabel->textFormat(), Qt::PlainText);

    // The card list: its window title, its lines and the File menu's entry.
    QCOMPARE(main.setSup->PCIForm->windowTitle(), card + QStringLiteral(" Cards installed"));
    QCOMPARE(main.lines(),
             found ? card + QStringLiteral(" at bus 1") : QStringLiteral("No Card Found"));
    QCOMPARE(main.window.findChild<QAction*>(QStringLiteral("DisplayPCI"))->text(),
             QStringLiteral("Display ") + card + QStringLiteral(" Cards Installed"));

    // The technical support window names the company twice.
    QCOMPARE(main.setSup->TechForm->TechMemo->toPlainText(),
             TTechForm::supportText(company, callHow)
                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(main.setSup->TechForm->TechMemo->toPlainText().count(company), 2);
}

QTEST_MAIN(TestSupporterCards)
#include "test_supporter_cards.moc"
