/*
 * Turns RTF into document content in a single pass, inserting through a cursor as it goes. Groups
 * save and restore a state, whose destination decides whether a decoded character becomes text,
 * part of a font name, a table separator or nothing. Characters can wait in two buffers: \'hh
 * bytes until their run ends, to be decoded together, and text until its format changes or its
 * paragraph ends. Both have to be emptied before the state they depend on is lost, which sets the
 * order of many calls below.
 */
#include "RtfReader.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <utility>

namespace formats {
namespace {

constexpr int kMaxWordLength = 32; // RTF control words are at most 32 letters
// Caps a parameter while its digits are read: ten times this plus nine still fits in a qint64, so
// a long row of digits cannot overflow.
constexpr qint64 kParameterCeiling = 1'000'000'000'000LL;

// Windows-1252 bytes 0x80..0x9F; the rest agree with Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Expects 0 to 255: 0x80 picks entry 0, the euro sign U+20AC, while 0xE9 comes back unchanged as
// U+00E9.
char16_t fromWindows1252(int byte) {
    return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[std::size_t(byte - 0x80)]
                                        : char16_t(byte);
}

constexpr int kWindows1252 = 1252;
constexpr int kMacRoman = 10000;
constexpr int kUtf8 = 65001;

// A decoder for a Windows code page number; invalid when the platform has
// none, and for Windows-1252, which the table above decodes without one.
QStringDecoder decoderFor(int codePage) {
    constexpr auto flags = QStringConverter::Flag::Stateless;
    if (codePage == kWindows1252)
        return QStringDecoder();
    if (codePage == kUtf8)
        return QStringDecoder(QStringConverter::Utf8, flags);
    if (codePage == kMacRoman)
        return QStringDecoder("macintosh", flags);
    // Converter names differ between platforms, so page 932 is tried as windows-932, cp932 and
    // ibm-932 until one is valid.
    for (const char* prefix : {"windows-", "cp", "ibm-"}) {
        QStringDecoder decoder((prefix + QByteArray::number(codePage)).constData(), flags);
        if (decoder.isValid())
            return decoder;
    }
    // The invalid decoder makes flushBytes() fall back to the Windows-1252 table.
    return QStringDecoder();
}

bool isAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
// ASCII digits alone, because callers subtract u'0' to get the value; QChar::isDigit() would
// accept digits of other scripts.
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The -1 for anything else is what ends the digit loop in readControl().
int hexValue(char16_t c) {
    if (isDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

int clampToInt(qint64 value, int low, int high) {
    return int(std::clamp<qint64>(value, low, high));
}

struct NamedCharacter {
    std::u16string_view word;
    char16_t character;
};

// Control words that stand for one character of the text.
constexpr std::array<NamedCharacter, 13> kNamedCharacters = {{
    {u"tab", u'\t'},
    {u"cell", u'\t'},
    {u"line", 0x2028},
    {u"emdash", 0x2014},
    {u"endash", 0x2013},
    {u"bullet", 0x2022},
    {u"lquote", 0x2018},
    {u"rquote", 0x2019},
    {u"ldblquote", 0x201C},
    {u"rdblquote", 0x201D},
    {u"emspace", 0x2003},
    {u"enspace", 0x2002},
    {u"qmspace", 0x2005},
}};

// Destinations whose content is never text to show.
constexpr std::array<std::u16string_view, 21> kSkippedDestinations = {
    u"stylesheet",        u"info",   u"pict",    u"object",  u"header",  u"headerl",  u"headerr",
    u"headerf",           u"footer", u"footerl", u"footerr", u"footerf", u"footnote", u"listtable",
    u"listoverridetable", u"revtbl", u"rsidtbl", u"fldinst", u"falt",    u"filetbl",  u"xmlnstbl",
};

// Returns 0 for an unknown word, which controlWord() tests as false, so no entry of the table may
// stand for U+0000.
char16_t characterFor(QStringView word) {
    for (const NamedCharacter& named : kNamedCharacters)
        if (word == QStringView(named.word))
            return named.character;
    return 0;
}

bool isSkippedDestination(QStringView word) {
    return std::any_of(
        kSkippedDestinations.begin(), kSkippedDestinations.end(),
        [word](std::u16string_view skipped) { return word == QStringView(skipped); });
}

} // namespace

void RtfReader::read(QStringView rtf, QTextDocument& document) {
    RtfReader reader(rtf, document);
    reader.run();
}

void RtfReader::read(QStringView rtf, QTextEdit& edit) {
    read(rtf, *edit.document());
    edit.moveCursor(QTextCursor::Start);
}

RtfReader::RtfReader(QStringView rtf, QTextDocument& document) : m_in(rtf), m_cursor(&document) {
    m_pendingState = m_state;
}

void RtfReader::run() {
    QTextDocument& document = *m_cursor.document();
    // A read-only text needs no undo history; keeping one would double the memory.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    m_cursor = QTextCursor(&document);
    // Groups the insertions into one edit, so the document reports its changes once at
    // endEditBlock() instead of after each piece of text.
    m_cursor.beginEditBlock();

    // Each turn consumes at least one code unit, so the loop ends with the input at the latest.
    // m_done ends it sooner, and what follows the outermost group is ignored.
    while (!m_done && m_pos < m_in.size()) {
        const char16_t c = m_in[m_pos++].unicode();
        // Bytes in a row are one text in the code page: a double-byte
        // character comes as two \'hh. Line breaks between them don't count.
        const bool nextByte = c == u'\\' && m_pos < m_in.size() && m_in[m_pos] == u'\'';
        // Must run before the token takes effect: in \'e9} the byte belongs to the group being
        // closed, and handling the brace first would deliver it under the outer state. The same
        // goes for a change of code page.
        if (!nextByte && c != u'\r' && c != u'\n')
            flushBytes();
        switch (c) {
        case u'{':
            openGroup();
            break;
        case u'}':
            closeGroup();
            break;
        case u'\\':
            readControl();
            break;
        case u'\r':
        case u'\n':
            break;
        default:
            character(c);
        }
    }
    // Bytes go first, since decoding them can add to the pending text that flushText() writes.
    flushBytes();
    flushText();
    m_cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

void RtfReader::openGroup() {
    m_charsToSkip = 0;
    // Deeper groups share the innermost saved state instead of growing the stack.
    if (m_stack.size() < kMaxGroupDepth)
        m_stack.append(m_state);
    else
        ++m_overflowDepth;
}

void RtfReader::closeGroup() {
    m_charsToSkip = 0;
    // Groups beyond the cap are the innermost, so they close first. With 258 open, 256 states are
    // saved and 2 are counted; the first two closing braces just count down and restore nothing.
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.isEmpty())
        return; // a stray closing brace before anything opened
    // Keeps a last font name that lacks its semicolon. It has to precede the restore below,
    // because endTableEntry() looks at the current destination.
    if (m_state.destination == Destination::FontTable)
        endTableEntry();
    if (m_stack.size() == 1) {
        // The document's own group ends: its last paragraph keeps the
        // paragraph format it had inside.
        flushText();
        m_done = true;
    }
    m_state = m_stack.takeLast();
}

// Starts with m_pos just after the backslash; a backslash that ends the input is dropped.
void RtfReader::readControl() {
    if (m_pos >= m_in.size())
        return;
    const char16_t c = m_in[m_pos].unicode();
    if (!isAsciiLetter(c)) {
        ++m_pos;
        switch (c) {
        case u'\'': {
            int value = 0;
            int digits = 0;
            // Takes at most two digits: \'e9 gives 14 * 16 + 9 = 233, \'4g gives 4 and leaves the
            // g as text, and \'zz gives no byte at all.
            while (digits < 2 && m_pos < m_in.size() && hexValue(m_in[m_pos].unicode()) >= 0) {
                value = value * 16 + hexValue(m_in[m_pos++].unicode());
                ++digits;
            }
            if (digits > 0)
                byte(value);
            break;
        }
        case u'\\':
        case u'{':
        case u'}':
            character(c);
            break;
        case u'~':
            character(0x00A0);
            break;
        case u'_':
            character(0x2011);
            break;
        case u'*':
            // Skips the rest of the group whatever word follows, even a known one; the destination
            // comes back with the saved state.
            m_state.destination = Destination::Skip;
            break;
        case u'\r':
        case u'\n':
            // Of a CR LF pair this consumes the CR, and run() drops the LF, so the pair ends one
            // paragraph, not two.
            controlWord(u"par", false, 0);
            break;
        default:
            break; // optional hyphen, index marks and the like
        }
        return;
    }

    const qsizetype start = m_pos;
    while (m_pos < m_in.size() && isAsciiLetter(m_in[m_pos].unicode()))
        ++m_pos;
    // Longer words are unknown by definition; cutting keeps them unknown.
    const QStringView word =
        m_in.mid(start, std::min<qsizetype>(m_pos - start, kMaxWordLength + 1));

    bool hasParameter = false;
    bool negative = false;
    qint64 parameter = 0;
    // A minus sign belongs to the word just when a digit follows; otherwise it stays in the input
    // as text.
    if (m_pos + 1 < m_in.size() && m_in[m_pos] == u'-' && isDigit(m_in[m_pos + 1].unicode())) {
        negative = true;
        ++m_pos;
    }
    while (m_pos < m_in.size() && isDigit(m_in[m_pos].unicode())) {
        hasParameter = true;
        parameter = std::min(parameter * 10 + (m_in[m_pos++].unicode() - u'0'), kParameterCeiling);
    }
    if (negative)
        parameter = -parameter;
    // One space is swallowed and no more: a second one is text.
    if (m_pos < m_in.size() && m_in[m_pos] == u' ')
        ++m_pos; // the delimiter belongs to the word

    controlWord(word, hasParameter, parameter);
}

void RtfReader::controlWord(QStringView word, bool hasParameter, qint64 parameter) {
    // Comes before the skipping below because skipped groups such as pictures can hold binary data
    // too, and its bytes could pass for braces or backslashes.
    if (word == u"bin") {
        // Raw bytes follow; they are never text.
        m_pos += std::clamp<qint64>(parameter, 0, m_in.size() - m_pos);
        return;
    }
    if (m_charsToSkip > 0) {
        --m_charsToSkip; // a control word stands for one fallback character
        return;
    }
    if (m_state.destination == Destination::Skip)
        return;

    // For switches such as \b: \b and \b1 turn bold on, \b0 turns it off.
    const bool on = !hasParameter || parameter != 0;
    if (word == u"ansicpg") {
        setCodePage(parameter);
    } else if (word == u"ansi") {
        setCodePage(kWindows1252);
    } else if (word == u"mac") {
        setCodePage(kMacRoman);
    } else if (word == u"pc") {
        setCodePage(437);
    } else if (word == u"pca") {
        setCodePage(850);
    } else if (word == u"fonttbl") {
        // The destination is part of the saved state, so closing the table's group leads back to
        // the text.
        m_state.destination = Destination::FontTable;
    } else if (word == u"colortbl") {
        m_state.destination = Destination::ColorTable;
    } else if (isSkippedDestination(word)) {
        m_state.destination = Destination::Skip;
    } else if (m_state.destination == Destination::FontTable) {
        // Other words in the font table, such as \fswiss, end in this branch without effect and so
        // don't change the format of the text.
        if (word == u"f") {
            m_fontNumber = clampToInt(parameter, 0, INT_MAX);
            m_fontName.clear();
        }
    } else if (m_state.destination == Destination::ColorTable) {
        const int value = clampToInt(parameter, 0, 255);
        if (word == u"red")
            m_red = value;
        else if (word == u"green")
            m_green = value;
        else if (word == u"blue")
            m_blue = value;
        else
            return;
        // Tells an entry that names a component, even \red0, from an empty one, which means the
        // automatic colour.
        m_colourGiven = true;
    } else if (word == u"par" || word == u"row" || word == u"page" || word == u"sect") {
        // Tables are not laid out: \cell gives a tab and \row ends the line like \par.
        paragraph();
    } else if (word == u"pard") {
        // Alignment is the one paragraph property kept, so it is all there is to reset; character
        // formatting stays.
        m_state.alignment = Qt::AlignLeft;
    } else if (word == u"ql") {
        m_state.alignment = Qt::AlignLeft;
    } else if (word == u"qc") {
        m_state.alignment = Qt::AlignHCenter;
    } else if (word == u"qr") {
        m_state.alignment = Qt::AlignRight;
    } else if (word == u"qj") {
        m_state.alignment = Qt::AlignJustify;
    } else if (word == u"plain") {
        resetCharacterFormat();
    } else if (word == u"b") {
        m_state.bold = on;
    } else if (word == u"i") {
        m_state.italic = on;
    } else if (word == u"ul") {
        m_state.underline = on;
    } else if (word == u"ulnone") {
        m_state.underline = false;
    } else if (word == u"fs") {
        // \fs25 means 12.5 pt, \fs0 is raised to the minimum, and a bare \fs gives the default.
        m_state.halfPoints = hasParameter ? clampToInt(parameter, kMinHalfPoints, kMaxHalfPoints)
                                          : kDefaultHalfPoints;
    } else if (word == u"cf") {
        // An index without a colour in the table is accepted here; charFormat() then sets no
        // foreground.
        m_state.colour = clampToInt(parameter, -1, kMaxTableEntries);
    } else if (word == u"f") {
        m_state.font = clampToInt(parameter, -1, INT_MAX);
    } else if (word == u"deff") {
        // Just the number is stored and the name is looked up when text is written, so \deff may
        // come before the font table.
        m_defaultFont = clampToInt(parameter, -1, INT_MAX);
        m_state.font = m_defaultFont;
    } else if (word == u"uc") {
        m_state.unicodeSkip = clampToInt(parameter, 0, 16);
    } else if (word == u"u") {
        // A signed 16-bit number; negative values stand for the upper half.
        qint64 code = parameter < 0 ? parameter + 0x10000 : parameter;
        if (code < 0 || code > 0xFFFF)
            code = 0xFFFD;
        if (code != 0)
            character(char16_t(code));
        m_charsToSkip = m_state.unicodeSkip;
    } else if (const char16_t c = characterFor(word)) {
        character(c);
    }
}

// Changes the number alone; flushBytes() makes the matching decoder when bytes in that page turn
// up.
void RtfReader::setCodePage(qint64 codePage) {
    m_codePage = clampToInt(codePage, 0, 0xFFFF);
}

void RtfReader::byte(int value) {
    if (m_charsToSkip > 0) {
        --m_charsToSkip; // each byte is one fallback character
        return;
    }
    if (m_state.destination != Destination::Skip)
        m_bytes.append(char(value));
}

void RtfReader::flushBytes() {
    if (m_bytes.isEmpty())
        return;
    // The page number is stored even if no decoder was found, so a failed lookup isn't repeated
    // for every run of bytes.
    if (m_decoderCodePage != m_codePage) {
        m_decoder = decoderFor(m_codePage);
        m_decoderCodePage = m_codePage;
    }
    if (m_decoder.isValid()) {
        const QString text = m_decoder.decode(m_bytes);
        // Half a double-byte character at the end of a run must not affect how the next run is
        // decoded.
        m_decoder.resetState();
        for (const QChar c : text)
            deliver(c.unicode());
    } else {
        // The cast matters where char is signed: byte 0x80 would arrive as -128 and miss the
        // table.
        for (const char b : std::as_const(m_bytes))
            deliver(fromWindows1252(static_cast<unsigned char>(b)));
    }
    m_bytes.clear();
}

// Fallback characters are counted here and in byte(), not in deliver(): decoded bytes have been
// counted already and would otherwise be counted twice.
void RtfReader::character(char16_t c) {
    if (m_charsToSkip > 0) {
        --m_charsToSkip;
        return;
    }
    deliver(c);
}

void RtfReader::deliver(char16_t c) {
    switch (m_state.destination) {
    case Destination::Text:
        appendText(c);
        break;
    case Destination::FontTable:
        // The semicolon ends the entry; characters beyond the length limit are dropped, so a long
        // name is cut rather than rejected.
        if (c == u';')
            endTableEntry();
        else if (m_fontName.size() < kMaxFontNameLength)
            m_fontName.append(QChar(c));
        break;
    case Destination::ColorTable:
        // Other characters between colour entries, such as spaces, have no meaning and are
        // ignored.
        if (c == u';')
            endTableEntry();
        break;
    case Destination::Skip:
        break;
    }
}

void RtfReader::appendText(char16_t c) {
    // Control characters (C0 and C1) show nothing; tabs are kept.
    if ((c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F))
        return;
    // Keeps the pending text in a single character format, so that it can go into the document
    // with one insertion.
    if (!m_pending.isEmpty() && !sameCharFormat(m_pendingState, m_state))
        flushText();
    if (m_pending.isEmpty())
        m_pendingState = m_state;
    m_pending.append(QChar(c));
}

void RtfReader::endTableEntry() {
    if (m_state.destination == Destination::FontTable) {
        // -1 means no \f has opened an entry. With the table full, a number already in it can
        // still be given a new name.
        if (m_fontNumber >= 0 &&
            (m_fonts.size() < kMaxTableEntries || m_fonts.contains(m_fontNumber)))
            m_fonts.insert(m_fontNumber, m_fontName.trimmed());
        // Keeps the closing brace after "Arial;" from storing an empty name over the one just
        // saved.
        m_fontNumber = -1;
        m_fontName.clear();
    } else if (m_state.destination == Destination::ColorTable) {
        // \cf finds colours by position, so an empty entry has to take its place too: in
        // \colortbl;\red255; index 0 is automatic and index 1 is red.
        if (m_colours.size() < kMaxTableEntries)
            m_colours.append(m_colourGiven ? QColor(m_red, m_green, m_blue) : QColor());
        m_red = m_green = m_blue = 0;
        m_colourGiven = false;
    }
}

void RtfReader::paragraph() {
    // The text must be written before insertBlock() moves the cursor on, or it would land in the
    // next paragraph.
    flushText();
    QTextBlockFormat block = m_cursor.blockFormat();
    // Repeats what flushText() does because that returns early when nothing is pending, as in an
    // empty paragraph.
    block.setAlignment(m_state.alignment);
    m_cursor.setBlockFormat(block);
    // The new block starts with a default block format; its alignment is set once its text or its
    // end arrives. The character format gives an empty line the current font size.
    m_cursor.insertBlock(QTextBlockFormat(), charFormat(m_state));
}

void RtfReader::flushText() {
    if (m_pending.isEmpty())
        return;
    // \uN pairs make surrogate pairs; a lone half would be an invalid string.
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        // A valid pair such as D83D DE00 is stepped over whole, while D83D alone becomes U+FFFD.
        // Pairs are sought within one flush, so halves with different formats are both replaced.
        const QChar c = m_pending[i];
        if (c.isHighSurrogate() && i + 1 < m_pending.size() && m_pending[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            m_pending[i] = QChar::ReplacementCharacter;
    }
    QTextBlockFormat block = m_cursor.blockFormat();
    // Alignment comes from the current state, as it applies to the whole paragraph, but the
    // characters below use m_pendingState, since m_state may already hold the format of what
    // follows.
    block.setAlignment(m_state.alignment);
    m_cursor.setBlockFormat(block);
    m_cursor.insertText(m_pending, charFormat(m_pendingState));
    m_pending.clear();
}

void RtfReader::resetCharacterFormat() {
    m_state.bold = false;
    m_state.italic = false;
    m_state.underline = false;
    m_state.halfPoints = kDefaultHalfPoints;
    m_state.font = m_defaultFont;
    m_state.colour = 0;
}

QTextCharFormat RtfReader::charFormat(const State& state) const {
    QTextCharFormat format;
    format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.italic);
    format.setFontUnderline(state.underline);
    format.setFontPointSize(state.halfPoints / 2.0);
    // An unknown or unnamed font falls back to the default one; if that has no name either, no
    // family is set.
    QString family = m_fonts.value(state.font);
    if (family.isEmpty())
        family = m_fonts.value(m_defaultFont);
    if (!family.isEmpty())
        format.setFontFamilies(QStringList{family});
    if (state.colour >= 0 && state.colour < m_colours.size() && m_colours[state.colour].isValid())
        format.setForeground(m_colours[state.colour]);
    return format;
}

// Has to compare every field that charFormat() reads: with one left out, differently formatted
// text would be merged and take the format of its first character.
bool RtfReader::sameCharFormat(const State& a, const State& b) {
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.halfPoints == b.halfPoints && a.font == b.font && a.colour == b.colour;
}

} // namespace formats
