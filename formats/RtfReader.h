#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <QTextCursor>

class QTextCharFormat;
class QTextDocument;
class QTextEdit;

namespace formats {

// Reads the RTF that the programs' own texts are written in into a
// QTextDocument for a read-only QTextEdit: groups, the font and colour
// tables, bold, italic, underline, size, colour and font of the text,
// paragraphs and their alignment, tabs, the common typographic characters,
// \uN with its \ucN fallback, and \'hh bytes in the document's code page
// (\ansicpg, or \mac, \pc, \pca), double-byte ones included; a code page
// the platform cannot decode reads as Windows-1252. Ignorable {\*...}
// destinations and the usual non-text ones (stylesheet, info, pictures) are
// left out; other unknown control words are skipped.
//
// Any input is safe: work is linear in the input, nesting and the tables are
// capped, numbers are clamped, and whatever was read before the input went
// wrong (or ended early) stays in the document.
class RtfReader {
public:
    static constexpr int kMaxGroupDepth = 256;
    static constexpr int kMaxTableEntries = 1024;
    static constexpr int kMaxFontNameLength = 128;
    static constexpr int kMinHalfPoints = 2;    // \fs counts half points: 1 pt ...
    static constexpr int kMaxHalfPoints = 3276; // ... to 1638 pt
    static constexpr int kDefaultHalfPoints = 24;

    // Replaces the document's content with what the RTF text says.
    static void read(QStringView rtf, QTextDocument& document);
    // The same for the document of a text box, which then shows the text from
    // its start (its cursor would otherwise follow the insertions to the end).
    static void read(QStringView rtf, QTextEdit& edit);

private:
    enum class Destination { Text, FontTable, ColorTable, Skip };

    struct State {
        Destination destination = Destination::Text;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int halfPoints = kDefaultHalfPoints;
        int font = 0;
        int colour = 0;
        int unicodeSkip = 1;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    RtfReader(QStringView rtf, QTextDocument& document);

    void run();
    void openGroup();
    void closeGroup();
    void readControl();
    void controlWord(QStringView word, bool hasParameter, qint64 parameter);
    void character(char16_t c);
    void deliver(char16_t c);
    void byte(int value);
    void flushBytes();
    void setCodePage(qint64 codePage);
    void appendText(char16_t c);
    void endTableEntry();
    void paragraph();
    void flushText();
    void resetCharacterFormat();
    QTextCharFormat charFormat(const State& state) const;
    static bool sameCharFormat(const State& a, const State& b);

    QStringView m_in;
    qsizetype m_pos = 0;
    bool m_done = false;

    QTextCursor m_cursor;
    State m_state;
    QList<State> m_stack;
    qsizetype m_overflowDepth = 0; // groups opened beyond kMaxGroupDepth
    int m_charsToSkip = 0;         // \uN fallback characters still to drop

    QByteArray m_bytes; // \'hh bytes in a row, decoded together
    int m_codePage = 1252;
    int m_decoderCodePage = 0; // the code page m_decoder was made for
    QStringDecoder m_decoder;

    QString m_pending; // text not yet in the document, all in m_pendingState
    State m_pendingState;

    QHash<int, QString> m_fonts;
    int m_defaultFont = 0;
    int m_fontNumber = -1;
    QString m_fontName;

    QList<QColor> m_colours; // an invalid colour is "automatic"
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colourGiven = false;
};

} // namespace formats
