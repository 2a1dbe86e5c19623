// The link group's popup mode without windows: each way in and out, in order.
#include "HighlightKinds.h"
#include "PopupMode.h"

#include <QTest>

#include <functional>

namespace {

using Event = std::function<void(PopupMode&)>;

// Maps the names used in the test rows to calls on a PopupMode. The table is built once, on the
// first call. A name missing from it yields an empty function, and calling that throws
// std::bad_function_call, so a misspelt event cannot pass unnoticed.
const QMap<QString, Event>& events() {
    static const QMap<QString, Event> table{
        {"open", [](PopupMode& m) { m.opened(); }},
        {"pin", [](PopupMode& m) { m.pin(); }},
        {"onto popup", [](PopupMode& m) { m.movedOntoPopup(); }},
        {"back on group", [](PopupMode& m) { m.backOnGroup(); }},
        {"unpin", [](PopupMode& m) { m.unpin(); }},
        {"close", [](PopupMode& m) { m.closed(); }},
    };
    return table;
}

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope.
Q_DECLARE_METATYPE(PopupMode::State)

class TestPopupMode : public QObject {
    Q_OBJECT
private slots:
    void transitions_data();
    void transitions();
    void derivedFlags_data();
    void derivedFlags();
    void kindsInTheMenuBar_data();
    void kindsInTheMenuBar();
};

// Each row starts from a fresh PopupMode, applies its events from left to right and names the
// state expected after the last one. States in between are not checked, so a step that matters
// needs a shorter row of its own.
void TestPopupMode::transitions_data() {
    QTest::addColumn<QStringList>("sequence");
    QTest::addColumn<PopupMode::State>("end");
    using S = PopupMode;
    QTest::newRow("start") << QStringList{} << S::Closed;
    QTest::newRow("hover") << QStringList{"open"} << S::Hover;
    QTest::newRow("nothing shown, nothing to pin") << QStringList{"pin"} << S::Closed;
    QTest::newRow("onto a closed popup") << QStringList{"onto popup"} << S::Closed;
    QTest::newRow("click") << QStringList{"open", "pin"} << S::Pinned;
    // This pin came from the pointer, not from a click, so going back on the group undoes it; the
    // rows below show that a clicked pin outlasts both moves.
    QTest::newRow("onto the popup") << QStringList{"open", "onto popup"} << S::PinnedUntilLeave;
    QTest::newRow("back on the group")
        << QStringList{"open", "onto popup", "back on group"} << S::Hover;
    QTest::newRow("a click while pinned until leave pins for good")
        << QStringList{"open", "onto popup", "pin"} << S::Pinned;
    QTest::newRow("coming back does not unpin a click")
        << QStringList{"open", "pin", "back on group"} << S::Pinned;
    QTest::newRow("moving onto the popup keeps a click")
        << QStringList{"open", "pin", "onto popup"} << S::Pinned;
    // Unpinning falls back to Hover and does not close: the popup stays shown.
    QTest::newRow("unpinned") << QStringList{"open", "pin", "unpin"} << S::Hover;
    QTest::newRow("unpin while hover") << QStringList{"open", "unpin"} << S::Hover;
    QTest::newRow("unpin while closed") << QStringList{"unpin"} << S::Closed;
    for (const char* from : {"open", "pin", "onto popup"}) {
        QStringList path{"open"};
        // Compares the text; == on two const char pointers would compare addresses. "open" already
        // begins the path and is not added twice.
        if (QLatin1String(from) != QLatin1String("open"))
            path << from;
        // The << changes path itself, so the row after this one continues from "close": for "pin"
        // it runs open, pin, close, open. Swapping the two statements would change both sequences.
        QTest::addRow("closed from after %s", from) << (path << "close") << S::Closed;
        // Shown again: unpinned, whatever it was when it closed.
        QTest::addRow("shown again after %s", from) << (path << "open") << S::Hover;
    }
    // Opening resets a pin even with no close in between.
    QTest::newRow("shown again while pinned") << QStringList{"open", "pin", "open"} << S::Hover;
}

void TestPopupMode::transitions() {
    QFETCH(QStringList, sequence);
    QFETCH(PopupMode::State, end);
    PopupMode mode;
    for (const QString& event : sequence)
        events().value(event)(mode);
    QCOMPARE(mode.state(), end);
}

// Covers each of the four states, then a close from the state that has all flags set, to show that
// none of them lingers.
void TestPopupMode::derivedFlags_data() {
    QTest::addColumn<QStringList>("sequence");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("pinned"); // also the menu entry's check mark
    QTest::addColumn<bool>("closeOnLeave");
    QTest::addColumn<bool>("followsPointer");
    QTest::newRow("closed") << QStringList{} << false << false << false << false;
    QTest::newRow("hover") << QStringList{"open"} << true << false << false << true;
    // The only state here with closeOnLeave set. It counts as pinned yet still follows the
    // pointer, unlike a pin made by a click.
    QTest::newRow("pinned until leave")
        << QStringList{"open", "onto popup"} << true << true << true << true;
    QTest::newRow("pinned") << QStringList{"open", "pin"} << true << true << false << false;
    QTest::newRow("closed after pinned until leave")
        << QStringList{"open", "onto popup", "close"} << false << false << false << false;
}

void TestPopupMode::derivedFlags() {
    QFETCH(QStringList, sequence);
    QFETCH(bool, shown);
    QFETCH(bool, pinned);
    QFETCH(bool, closeOnLeave);
    QFETCH(bool, followsPointer);
    PopupMode mode;
    for (const QString& event : sequence)
        events().value(event)(mode);
    QCOMPARE(mode.shown(), shown);
    QCOMPARE(mode.pinned(), pinned);
    QCOMPARE(mode.closeOnLeave(), closeOnLeave);
    QCOMPARE(mode.followsPointer(), followsPointer);
}

void TestPopupMode::kindsInTheMenuBar_data() {
    // The kind travels as an int, as no metatype is declared here for its enum; the test casts it
    // back.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("before");
    // The captions are compared in order. Each kind lists those that come after it, so Settings
    // names Calibration first and Options is left with Help alone.
    QTest::newRow("settings") << int(htSettings) << "&Settings"
                              << QStringList{"&Calibration", "&Options", "&Help"};
    QTest::newRow("calibration") << int(htCalibration) << "&Calibration"
                                 << QStringList{"&Options", "&Help"};
    QTest::newRow("options") << int(htOptions) << "&Options" << QStringList{"&Help"};
}

void TestPopupMode::kindsInTheMenuBar() {
    QFETCH(int, type);
    QFETCH(QString, caption);
    QFETCH(QStringList, before);
    const HighlightKind& kind = HighlightKind::of(THighlightType(type));
    // Makes sure the lookup returned the entry for the kind asked for, before its captions are
    // compared.
    QCOMPARE(int(kind.type), type);
    QCOMPARE(kind.menuCaption(), caption);
    QCOMPARE(kind.menuInsertBefore(), before);
}

QTEST_APPLESS_MAIN(TestPopupMode)
#include "test_popupmode.moc"
