/*
 * Checks that formats::RtfReader turns RTF into the right paragraphs and character formats, and
 * that formats::rtfEscaped() writes text which survives such a reader. Most tests go through
 * readRuns(), which reads RTF into a document and lets runs() flatten it to a list of strings;
 * run(), body() and bold() build the expected strings in the same notation, so a plain list
 * comparison covers text, style, size, colour and font at once. The rows range from a complete
 * help text through single control words to truncated, oversized and malformed input.
 */
#include "RtfEscape.h"
#include "RtfReader.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

// The slots helpText(), read() and escaped() each have their own meaning here. Inside the class
// helpText hides the free function of that name, so the tests call the text builder as
// ::helpText().
class TestRtf : public QObject {
    Q_OBJECT
private slots:
    void helpText();
    void helpTextVariants_data();
    void helpTextVariants();
    void read_data();
    void read();
    void textBoxShowsTheStart();
    void escaped_data();
    void escaped();
};

namespace {

// One entry per paragraph ("¶", with c, r or j for its alignment) and one per
// run: text|style|points|colour|font, where style is b, i and u or "-".
QStringList runs(const QTextDocument& document) {
    QStringList out;
    // An empty paragraph has no fragments and yields a bare "¶". Qt merges neighbouring text of
    // equal format into one fragment, so expected lists must merge it too.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment alignment = block.blockFormat().alignment();
        out << QStringLiteral("¶") + (alignment & Qt::AlignHCenter   ? QStringLiteral("c")
                                      : alignment & Qt::AlignRight   ? QStringLiteral("r")
                                      : alignment & Qt::AlignJustify ? QStringLiteral("j")
                                                                     : QString());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QString style;
            if (format.fontWeight() >= QFont::Bold)
                style += u'b';
            if (format.fontItalic())
                style += u'i';
            if (format.fontUnderline())
                style += u'u';
            // Without the property, foreground() returns a default brush whose colour is black;
            // "auto" keeps unset apart from explicit black.
            const QString colour = format.hasProperty(QTextFormat::ForegroundBrush)
                                       ? format.foreground().color().name()
                                       : QStringLiteral("auto");
            const QString family =
                format.fontFamilies().toStringList().value(0, QStringLiteral("default"));
            // The multi-argument arg() fills all places in one pass, so a "%1" inside the text is
            // not replaced.
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(it.fragment().text(), style.isEmpty() ? QStringLiteral("-") : style,
                            QString::number(format.fontPointSize()), colour, family);
        }
    }
    return out;
}

// Must use the same layout as runs(). The defaults describe text with no formatting: 12 points,
// automatic colour, no font named.
QString run(const QString& text, const QString& style = QStringLiteral("-"), int points = 12,
            const QString& colour = QStringLiteral("auto"),
            const QString& family = QStringLiteral("default")) {
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(text, style, QString::number(points), colour, family);
}

// The document starts with other content, so each test also proves that reading replaces what was
// there.
QStringList readRuns(const QString& rtf) {
    QTextDocument document;
    document.setPlainText(QStringLiteral("previous content"));
    formats::RtfReader::read(rtf, document);
    return runs(document);
}

// The help window's text for the card "Tarvik-16" of the company "Velmora".
QString helpText(bool bSeries, bool multiPort, bool provider) {
    const QString company = QStringLiteral("Velmora");
    const QString card = QStringLiteral("Tarvik-16");
    const QString crlf = QStringLiteral("\r\n");
    // The colour table has no leading semicolon, so \cf0 is the first entry, 64/64/64, and not the
    // automatic colour. \fs counts half-points: 32 gives the 16-point heading, 24 the 12-point
    // text. The line breaks between the pieces are not text; just \par ends a paragraph.
    QString text =
        QStringLiteral(
            R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Verdana;}})"
            R"({\colortbl\red64\green64\blue64;\red255\green255\blue64;\red64\green64\blue255;\red255\green64\blue64;})"
            R"(\viewkind4\uc1\pard\f0\fs32\cf0)") +
        crlf + QStringLiteral(R"({\b )") + company + u' ' + card +
        (bSeries ? QStringLiteral(" Series") : QString()) +
        QStringLiteral(R"( Settings Program}\par\par\fs24)") + crlf +
        QStringLiteral(
            R"(This program will help you configure the option jumpers and settings associated with this product. You should have the product in-hand when first using this program.\par\par)") +
        crlf +
        QStringLiteral(
            R"({\cf1\fs24\b Yellow circles} provide information on configuring jumpers and switches.\par\par)") +
        crlf +
        QStringLiteral(
            R"({\cf2\fs24\b Blue circles} are informational only. They provide information on standard and optional features of the product family.\par\par)") +
        crlf +
        QStringLiteral(
            R"({\cf3\fs24\b Red circles} handle calibration and types of configuration that require actually controlling the hardware device. Run this settings program again once the card is installed. )") +
        QStringLiteral(
            R"(Repeat the {\cf1 setup circles} (using the same settings) to configure this program, then perform the {\cf3 calibration circles}.\par\par)") +
        crlf +
        QStringLiteral(
            R"(Mouse over the highlight circles to see configuration or information popups for {\cf1 setup}, {\cf2 features}, and {\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. )") +
        QStringLiteral(
            R"(You can have all or as many of these popups onscreen at the same time as you desire.\par\par)") +
        crlf;
    // Of the two spaces after \emdash the first ends the control word and the second is text, so
    // the dash has a space on both sides. The \fs32 ends with its group, and the text after
    // "Note:" is back at 12 points.
    if (multiPort)
        text +=
            QStringLiteral(
                R"({\fs32\b Note:} Make sure to set the jumpers for each option group \emdash  the configuration options for each port are handled identically; )") +
            QStringLiteral(
                R"(this program only shows the setup once, but you need to perform this setup for each group of options on your device.\par\par)") +
            crlf;
    if (provider)
        text += QStringLiteral("To see a list of ") + card +
                QStringLiteral(" cards installed, click \"Display ") + card +
                QStringLiteral(R"( Cards Installed" under the File menu.\par\par)") + crlf;
    // Closes the group opened by {\rtf1 at the start.
    return text + u'}';
}

// The entries of the colour table in ::helpText(), as QColor::name() prints them: 64 is 40 in hex,
// 255 is ff.
const QString grey = QStringLiteral("#404040");
const QString yellow = QStringLiteral("#ffff40");
const QString blue = QStringLiteral("#4040ff");
const QString red = QStringLiteral("#ff4040");
const QString verdana = QStringLiteral("Verdana");

QString body(const QString& text, const QString& colour = grey) {
    return run(text, QStringLiteral("-"), 12, colour, verdana);
}
QString bold(const QString& text, int points, const QString& colour = grey) {
    return run(text, QStringLiteral("b"), points, colour, verdana);
}

} // namespace

void TestRtf::helpText() {
    const QString p = QStringLiteral("¶");
    // Each \par starts a new paragraph, so \par\par gives an empty one between two texts and the
    // last pair leaves two bare marks at the end. Text that continues over a line break in the
    // source, as in "installed. Repeat the ", stays one run.
    const QStringList expected = {
        p,
        bold(QStringLiteral("Velmora Tarvik-16 Settings Program"), 16),
        p,
        p,
        body(QStringLiteral("This program will help you configure the option jumpers and settings "
                            "associated with this product. You should have the product in-hand "
                            "when first using this program.")),
        p,
        p,
        bold(QStringLiteral("Yellow circles"), 12, yellow),
        body(QStringLiteral(" provide information on configuring jumpers and switches.")),
        p,
        p,
        bold(QStringLiteral("Blue circles"), 12, blue),
        body(QStringLiteral(" are informational only. They provide information on standard and "
                            "optional features of the product family.")),
        p,
        p,
        bold(QStringLiteral("Red circles"), 12, red),
        body(QStringLiteral(" handle calibration and types of configuration that require actually "
                            "controlling the hardware device. Run this settings program again "
                            "once the card is installed. Repeat the ")),
        body(QStringLiteral("setup circles"), yellow),
        body(QStringLiteral(" (using the same settings) to configure this program, then perform "
                            "the ")),
        body(QStringLiteral("calibration circles"), red),
        body(QStringLiteral(".")),
        p,
        p,
        body(QStringLiteral("Mouse over the highlight circles to see configuration or information "
                            "popups for ")),
        body(QStringLiteral("setup"), yellow),
        body(QStringLiteral(", ")),
        body(QStringLiteral("features"), blue),
        body(QStringLiteral(", and ")),
        body(QStringLiteral("calibration"), red),
        body(QStringLiteral(". Click a highlight circle to make its popup remain on-screen. You "
                            "can have all or as many of these popups onscreen at the same time "
                            "as you desire.")),
        p,
        p,
    };
    QCOMPARE(readRuns(::helpText(false, false, false)), expected);
}

// Each row switches on one option and lists just the runs which that option adds or changes;
// helpText() compares the whole list for the basic text.
void TestRtf::helpTextVariants_data() {
    QTest::addColumn<bool>("bSeries");
    QTest::addColumn<bool>("multiPort");
    QTest::addColumn<bool>("provider");
    QTest::addColumn<QStringList>("contained");

    QTest::newRow("series")
        << true << false << false
        << QStringList{bold(QStringLiteral("Velmora Tarvik-16 Series Settings Program"), 16)};
    QTest::newRow("multi-port") << false << true << false
                                << QStringList{
                                       bold(QStringLiteral("Note:"), 16),
                                       body(QStringLiteral(
                                           " Make sure to set the jumpers for each option group "
                                           "\u2014 the configuration options for each port are "
                                           "handled identically; this program only shows the "
                                           "setup once, but you need to perform this setup for "
                                           "each group of options on your device.")),
                                   };
    QTest::newRow("card list") << false << false << true
                               << QStringList{body(QStringLiteral(
                                      "To see a list of Tarvik-16 cards installed, click "
                                      "\"Display Tarvik-16 Cards Installed\" under the File "
                                      "menu."))};
}

void TestRtf::helpTextVariants() {
    QFETCH(bool, bSeries);
    QFETCH(bool, multiPort);
    QFETCH(bool, provider);
    QFETCH(QStringList, contained);
    const QStringList got = readRuns(::helpText(bSeries, multiPort, provider));
    // Entries are compared whole, format included, and the message prints everything that was
    // read.
    for (const QString& entry : contained)
        QVERIFY2(got.contains(entry),
                 qPrintable(entry + QStringLiteral("\nnot in:\n") + got.join(u'\n')));
}

void TestRtf::read_data() {
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QStringList>("expected");
    const QString p = QStringLiteral("¶");
    const QString b = QStringLiteral("b");
    const QString plain = QStringLiteral("-");
    const QString automatic = QStringLiteral("auto");
    // 100,000 levels: a reader that called itself for each group would risk running out of stack.
    const QString opened = QStringLiteral("{").repeated(100000);
    const QString closed = QStringLiteral("}").repeated(100000);

    // A QTextDocument keeps at least one block, so even no input gives one bare mark.
    QTest::newRow("empty") << QString() << QStringList{p};
    // The space after a control word ends it and is not text, so the runs are "a", "b" and "c"
    // without spaces.
    QTest::newRow("bold on and off") << QStringLiteral(R"({\rtf1 a\b b\b0 c})")
                                     << QStringList{p, run("a"), run("b", b), run("c")};
    QTest::newRow("group restores the state")
        << QStringLiteral(R"({\rtf1 a{\b\i\fs40 b}c})")
        << QStringList{p, run("a"), run("b", "bi", 20), run("c")};
    QTest::newRow("plain resets character format")
        << QStringLiteral(R"({\rtf1\b\i\ul\fs40 x\plain y})")
        << QStringList{p, run("x", "biu", 20), run("y")};
    // \f7 is not in the table, so "c" falls back to the \deff0 font, Verdana.
    QTest::newRow("font table, one group per font")
        << QStringLiteral(
               R"({\rtf1\deff0{\fonttbl{\f0\fswiss Verdana;}{\f1\fnil\fcharset0 Courier New;}}a\f1 b\f7 c})")
        << QStringList{p, run("a", plain, 12, automatic, "Verdana"),
                       run("b", plain, 12, automatic, "Courier New"),
                       run("c", plain, 12, automatic, "Verdana")};
    QTest::newRow("font table, flat")
        << QStringLiteral(R"({\rtf1{\fonttbl\f0 Tahoma;\f1 Arial;}\f1 x})")
        << QStringList{p, run("x", plain, 12, automatic, "Arial")};
    // The leading semicolon makes entry 0 automatic. \cf2 lies past the end of the table and
    // counts as automatic too, so "c" and "d" merge into one run.
    QTest::newRow("colour table with an automatic first entry")
        << QStringLiteral(R"({\rtf1{\colortbl;\red255\green0\blue0;}a\cf1 b\cf0 c\cf2 d})")
        << QStringList{p, run("a"), run("b", plain, 12, "#ff0000"), run("cd")};
    QTest::newRow("paragraphs") << QStringLiteral(R"({\rtf1 a\par b\par})")
                                << QStringList{p, run("a"), p, run("b"), p};
    // Alignment belongs to the paragraph: \pard resets the second one to the default, and \qr then
    // applies to the third alone.
    QTest::newRow("alignment and pard")
        << QStringLiteral(R"({\rtf1\qc a\par\pard b\par\qr c})")
        << QStringList{p + "c", run("a"), p, run("b"), p + "r", run("c")};
    QTest::newRow("tab and typographic characters")
        << QStringLiteral(
               R"({\rtf1 a\tab b\emdash c\endash d\bullet\lquote e\rquote\ldblquote f\rdblquote})")
        << QStringList{p,
                       run(QStringLiteral("a\tb\u2014c\u2013d\u2022\u2018e\u2019\u201Cf\u201D"))};
    QTest::newRow("escaped characters") << QStringLiteral(R"({\rtf1 \\\{\}\~x})")
                                        << QStringList{p, run(QStringLiteral("\\{}\u00A0x"))};
    // \'41 is plain "A": hex escapes may also stand for ASCII bytes.
    QTest::newRow("Windows-1252 bytes")
        << QStringLiteral(R"({\rtf1 \'80\'e9\'93q\'94\'41})")
        << QStringList{p, run(QStringLiteral("\u20AC\u00E9\u201Cq\u201DA"))};
    // Byte 80 is U+0402 in code page 1251 but the euro sign in 1252, so the last character shows
    // which table was used.
    QTest::newRow("Cyrillic in code page 1251")
        << QStringLiteral(R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2, \'80})")
        << QStringList{p, run(QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442, \u0402"))};
    // The line break falls between the two bytes of the second character (82 F1). Line breaks are
    // not text, so the reader has to keep the lead byte until its partner arrives.
    QTest::newRow("Japanese double-byte characters in code page 932")
        << QStringLiteral("{\\rtf1\\ansi\\ansicpg932 \\'82\\'b1\\'82\r\n\\'f1\\'82\\'c9A})")
        << QStringList{p, run(QStringLiteral("\u3053\u3093\u306BA"))};
    QTest::newRow("Mac Roman") << QStringLiteral(R"({\rtf1\mac \'8e\'d2q\'d3})")
                               << QStringList{p, run(QStringLiteral("\u00E9\u201Cq\u201D"))};
    QTest::newRow("unknown code page reads as Windows-1252")
        << QStringLiteral(R"({\rtf1\ansi\ansicpg99999 \'80\'e9})")
        << QStringList{p, run(QStringLiteral("\u20AC\u00E9"))};
    QTest::newRow("each byte of a double-byte fallback counts once")
        << QStringLiteral(R"({\rtf1\ansicpg932\uc2\u12371\'82\'b1 x})")
        << QStringList{p, run(QStringLiteral("\u3053 x"))};
    QTest::newRow("outside text escaped shows literally")
        << QStringLiteral("{\\rtf1\\uc1 ") +
               formats::rtfEscaped(QStringLiteral("A{\\b B}\\C Soci\u00E9t\u00E9 \U0001F600\t.")) +
               QStringLiteral("}")
        << QStringList{p, run(QStringLiteral("A{\\b B}\\C Soci\u00E9t\u00E9 \U0001F600\t."))};
    QTest::newRow("unicode with one fallback character")
        << QStringLiteral(R"({\rtf1\uc1 caf\u233e and \u8364\'80 euro})")
        << QStringList{p, run(QStringLiteral("caf\u00E9 and \u20AC euro"))};
    QTest::newRow("unicode with no and with two fallback characters")
        << QStringLiteral(R"({\rtf1\uc0\u233e\uc2\u8364XYz})")
        << QStringList{p, run(QStringLiteral("\u00E9e\u20ACz"))};
    QTest::newRow("unicode surrogate pair as negative numbers")
        << QStringLiteral(R"({\rtf1\u-10179?\u-8704?})")
        << QStringList{p, run(QStringLiteral("\U0001F600"))};
    // Three fallback characters are due, but the opening brace cancels them, so "x" and "y" are
    // both shown.
    QTest::newRow("fallback skipping ends at a group boundary")
        << QStringLiteral(R"({\rtf1\uc3\u233{x}y})")
        << QStringList{p, run(QStringLiteral("\u00E9xy"))};
    // \* marks a destination that may be skipped if unknown; the skipping has to include nested
    // groups and end with the right brace.
    QTest::newRow("ignorable destinations")
        << QStringLiteral(R"({\rtf1 a{\*\generator Riched20 10.0;}b{\*\unknown{nested}text}c})")
        << QStringList{p, run("abc")};
    QTest::newRow("non-text destinations")
        << QStringLiteral(
               R"({\rtf1{\info{\title T}}{\stylesheet{\s0 Normal;}}a{\pict\pngblip 8950}b})")
        << QStringList{p, run("ab")};
    // In \zz9x the number ends at "x", which is therefore text.
    QTest::newRow("unknown control words")
        << QStringLiteral(R"({\rtf1 a\foo b\bar-12 c\zz9x})") << QStringList{p, run("abcx")};
    // The three characters after the delimiter, {}}, are data. Read as braces they would close the
    // document before "b".
    QTest::newRow("binary data") << QStringLiteral(R"({\rtf1 a\bin3 {}}b})")
                                 << QStringList{p, run("ab")};
    QTest::newRow("text after the document's group")
        << QStringLiteral(R"({\rtf1 a}b)") << QStringList{p, run("a")};

    // From here on the input is cut off or malformed. The reader is expected to keep the text it
    // has understood so far.
    QTest::newRow("missing closing brace")
        << QStringLiteral(R"({\rtf1\b bold)") << QStringList{p, run("bold", b)};
    QTest::newRow("stray closing braces")
        << QStringLiteral(R"(}}{\rtf1 a}}})") << QStringList{p, run("a")};
    QTest::newRow("truncated: backslash")
        << QStringLiteral(R"({\rtf1 a\)") << QStringList{p, run("a")};
    QTest::newRow("truncated: hex escape")
        << QStringLiteral(R"({\rtf1 a\'4)") << QStringList{p, run("a")};
    QTest::newRow("truncated: control word")
        << QStringLiteral(R"({\rtf1 a\fs)") << QStringList{p, run("a")};
    QTest::newRow("truncated: font table")
        << QStringLiteral(R"({\rtf1{\fonttbl{\f0 Verd)") << QStringList{p};
    // Without hex digits only the \' is dropped, and the letters after it are shown.
    QTest::newRow("hex escape without digits")
        << QStringLiteral(R"({\rtf1 \'zz})") << QStringList{p, run("zz")};
    // Sizes are limited to 1 to 1638 points. -40 and 0 both end at 1, so "b" and "c" share a run.
    QTest::newRow("huge and negative font sizes")
        << QStringLiteral(R"({\rtf1\fs99999999999999999999 a\fs-40 b\fs0 c})")
        << QStringList{p, run("a", plain, 1638), run("bc", plain, 1)};
    // The first index overflows an int and the second is negative; both mean automatic. \red
    // outside a colour table changes nothing, so all the text is one run.
    QTest::newRow("huge and negative colour indexes")
        << QStringLiteral(
               R"({\rtf1{\colortbl;\red255\green0\blue0;}\cf99999999999 a\cf-1 b\red300 c})")
        << QStringList{p, run("abc")};
    // Each channel is limited to 0 to 255: 999 becomes ff, -5 becomes 00 and 128 is 80.
    QTest::newRow("colour values out of range")
        << QStringLiteral(R"({\rtf1{\colortbl\red999\green-5\blue128;}x})")
        << QStringList{p, run("x", plain, 12, "#ff0080")};
    // Closing the groups must undo \b as well. The space before "after" follows a brace, not a
    // control word, so it is text.
    QTest::newRow("deep nesting") << QStringLiteral(R"({\rtf1)") + opened +
                                         QStringLiteral(R"(\b deep)") + closed +
                                         QStringLiteral(" after}")
                                  << QStringList{p, run("deep", b), run(" after")};
    QTest::newRow("deep nesting never closed")
        << QStringLiteral(R"({\rtf1)") + opened + QStringLiteral("x") << QStringList{p, run("x")};
    // The count exceeds both the input and 32 bits; the rest of the input is taken as data.
    QTest::newRow("binary data longer than the input")
        << QStringLiteral(R"({\rtf1 a\bin999999999999 xyz})") << QStringList{p, run("a")};
    QTest::newRow("over-long control word")
        << QStringLiteral(R"({\rtf1 a\)") + QString(100000, u'b') + QStringLiteral(" c}")
        << QStringList{p, run("ac")};
    // The limit comes from the reader's own constant, so the row follows a change of it.
    QTest::newRow("over-long font name")
        << QStringLiteral(R"({\rtf1{\fonttbl{\f0 )") + QString(100000, u'x') +
               QStringLiteral(";}}a}")
        << QStringList{p, run("a", plain, 12, automatic,
                              QString(formats::RtfReader::kMaxFontNameLength, u'x'))};
    // Half of a surrogate pair and a number beyond 16 bits each turn into one replacement
    // character, U+FFFD.
    QTest::newRow("lone surrogate and out-of-range code")
        << QStringLiteral(R"({\rtf1\uc0\u-10179 x\u99999 y})")
        << QStringList{p, run(QStringLiteral("\uFFFDx\uFFFDy"))};
    // Control characters are dropped, except the tab. The literal is split after \x7F because the
    // "b" would otherwise be read as another hex digit.
    QTest::newRow("control characters") << QStringLiteral("{\\rtf1 a\x01\x7F"
                                                          "b\u0085c\tz}")
                                        << QStringList{p, run(QStringLiteral("abc\tz"))};
}

void TestRtf::read() {
    QFETCH(QString, rtf);
    QFETCH(QStringList, expected);
    QCOMPARE(readRuns(rtf), expected);
}

void TestRtf::textBoxShowsTheStart() {
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("previous content"));
    // Moves the cursor away from the start first; otherwise position 0 would prove nothing about
    // read().
    edit.moveCursor(QTextCursor::End);
    formats::RtfReader::read(::helpText(false, false, false), edit);
    QCOMPARE(edit.textCursor().position(), 0);
    QVERIFY(edit.toPlainText().startsWith(QStringLiteral("Velmora Tarvik-16 Settings Program\n")));
}

void TestRtf::escaped_data() {
    // What other RTF readers get too: \uN with N the signed 16-bit code unit
    // and one "?" after it (as \uc1 counts); printable ASCII as it is.
    QTest::addColumn<QString>("text");
    // The exact output is compared, as a round trip through RtfReader alone would not show whether
    // other readers can follow it.
    QTest::addColumn<QString>("rtf");
    QTest::newRow("printable ASCII")
        << QStringLiteral(" Tarvik-16 (rev. 2)~") << QStringLiteral(" Tarvik-16 (rev. 2)~");
    // Braces and backslashes get a backslash in front, so the text cannot open a group or start a
    // control word.
    QTest::newRow("group and control word")
        << QStringLiteral("{\\b}") << QStringLiteral("\\{\\\\b\\}");
    // These are written as numbers, even the tab, for which RTF also has a control word.
    QTest::newRow("tab, DEL and a C1 control")
        << QStringLiteral("\t\u007F\u0085") << QStringLiteral("\\u9?\\u127?\\u133?");
    QTest::newRow("Latin-1 and beyond")
        << QStringLiteral("\u00E9\u20AC") << QStringLiteral("\\u233?\\u8364?");
    // 0x8000 is 32768 - 65536 = -32768, and 0xFF34 is 65332 - 65536 = -204.
    QTest::newRow("above 0x7FFF is negative")
        << QStringLiteral("\u8000\uFF34") << QStringLiteral("\\u-32768?\\u-204?");
    // Written as two code units, each with its own "?" fallback.
    QTest::newRow("surrogate pair")
        << QStringLiteral("\U0001F600") << QStringLiteral("\\u-10179?\\u-8704?");
}

void TestRtf::escaped() {
    QFETCH(QString, text);
    QFETCH(QString, rtf);
    QCOMPARE(formats::rtfEscaped(text), rtf);
}

// QTEST_MAIN creates the QApplication that the QTextEdit test needs. The moc file is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestRtf)
#include "test_rtf.moc"
