// The hover rule where only surfaces are known (a native Wayland client):
// crossings and times, no window system.
#include "SurfaceCrossing.h"

#include <QTest>

namespace {

using Verdict = SurfaceCrossing::Verdict;

// One crossing heard: L left the group, M moved over the board's window,
// P entered the popup, G entered the group, X left the popup, T a tick;
// S the popup came on screen, N the pointer moved on the popup.
struct Step {
    // The letter that heard() turns into a call on the rule.
    char what;
    // The rule is handed its times and the test never waits; a row's times only have to fit one
    // another.
    qint64 ms;
    Verdict verdict;
};

// Groups entered and popups left take no time, so ms is then used only in the failure message.
// shown() gives no verdict, so an 'S' step must expect Stay. Any letter without a case counts as a
// tick.
Verdict heard(SurfaceCrossing& rule, const Step& step) {
    switch (step.what) {
    case 'L':
        return rule.groupLeft(step.ms);
    case 'M':
        return rule.moved(step.ms);
    case 'P':
        return rule.popupEntered(step.ms);
    case 'G':
        return rule.groupEntered();
    case 'X':
        return rule.popupLeft();
    case 'S':
        rule.shown(step.ms);
        return Verdict::Stay;
    case 'N':
        return rule.movedOnPopup(step.ms);
    default:
        return rule.tick(step.ms);
    }
}

constexpr Verdict S = Verdict::Stay;
constexpr Verdict C = Verdict::Close;
// The limits come from the rule, so boundary rows move with it. Plain times in the rows do not:
// the wandering row moves every 150 ms, which has to stay within kGrace.
constexpr int kGrace = SurfaceCrossing::kGraceMilliseconds;
constexpr int kLongest = SurfaceCrossing::kLongestMilliseconds;
constexpr int kAppearing = SurfaceCrossing::kAppearingMilliseconds;
constexpr Verdict O = Verdict::OntoPopup;

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestSurfaceCrossing : public QObject {
    Q_OBJECT
private slots:
    void crossings_data();
    void crossings();
};

void TestSurfaceCrossing::crossings_data() {
    QTest::addColumn<QList<Step>>("steps");
    QTest::newRow("reached at a hand's pace, then rests on it")
        << QList<Step>{{'L', 0, S},   {'M', 120, S}, {'M', 260, S},
                       {'M', 400, S}, {'T', 440, S}, {'P', 480, Verdict::OntoPopup},
                       {'T', 5000, S}};
    QTest::newRow("reached across a frame with no motion heard")
        << QList<Step>{{'L', 0, S}, {'T', kGrace, S}, {'P', kGrace, Verdict::OntoPopup}};
    // The grace includes its last millisecond: Stay at kGrace, Close at kGrace + 1. Close is given
    // once, and later ticks get Stay.
    QTest::newRow("left for elsewhere and rests there")
        << QList<Step>{{'L', 0, S}, {'T', kGrace, S}, {'T', kGrace + 1, C}, {'T', 3000, S}};
    // Each motion starts the grace again, so it ends at 100 + kGrace, not at kGrace.
    QTest::newRow("rests on the way after moving")
        << QList<Step>{{'L', 0, S}, {'M', 100, S}, {'T', 100 + kGrace, S}, {'T', 101 + kGrace, C}};
    QTest::newRow("a motion after the grace brings nothing back")
        << QList<Step>{{'L', 0, S}, {'M', kGrace + 1, C}, {'M', kGrace + 20, S}, {'T', 3000, S}};
    // Motion keeps renewing the grace, but the whole way is also limited, counted from leaving the
    // group at 0.
    QTest::newRow("wanders over the board, never arriving") << QList<Step>{
        {'L', 0, S},   {'M', 150, S}, {'M', 300, S},  {'M', 450, S},      {'M', 600, S},
        {'M', 750, S}, {'M', 900, S}, {'M', 1050, S}, {'M', kLongest, S}, {'M', kLongest + 1, C}};
    QTest::newRow("back on the hot spots ends the way")
        << QList<Step>{{'L', 0, S}, {'G', 80, Verdict::BackOnGroup}, {'T', 3000, S}};
    QTest::newRow("reached, then left")
        << QList<Step>{{'L', 0, S}, {'P', 90, Verdict::OntoPopup}, {'T', 2000, S}, {'X', 2100, C}};
    // Leaving the popup closes at once, without a grace. The second way is timed from 1500, with
    // nothing left over from the first.
    QTest::newRow("left again after coming back")
        << QList<Step>{{'L', 0, S},    {'P', 90, Verdict::OntoPopup},
                       {'X', 900, C},  {'G', 950, Verdict::BackOnGroup},
                       {'L', 1500, S}, {'T', 1500 + kGrace + 1, C}};
    // A pointer that passed over the hot spot and on, before the popup came.
    QTest::newRow("passed by; the popup came under the pointer at rest")
        << QList<Step>{{'L', 20, S},
                       {'M', 60, S},
                       {'M', 100, S},
                       {'S', 110, S},
                       {'P', 110 + kAppearing - 1, S},
                       {'T', 100 + kGrace, S},
                       {'T', 101 + kGrace, C}};
    // The early entering is remembered: the first motion on the popup at 70 + kAppearing or later
    // counts as the arrival.
    QTest::newRow("passed by into the popup as it came; moves on it later")
        << QList<Step>{{'L', 20, S},
                       {'M', 60, S},
                       {'S', 70, S},
                       {'P', 80, S},
                       {'N', 90, S},
                       {'N', 70 + kAppearing - 1, S},
                       {'N', 70 + kAppearing, O},
                       {'T', 5000, S}};
    // Neither the entering at 80 nor the motion at 90 renews the grace, so it runs out counted
    // from 60.
    QTest::newRow("passed by into the popup as it came, and rests")
        << QList<Step>{{'L', 20, S}, {'M', 60, S}, {'S', 70, S},
                       {'P', 80, S}, {'N', 90, S}, {'T', 60 + kGrace + 1, C}};
    QTest::newRow("reached once it was on screen long enough")
        << QList<Step>{{'S', 0, S}, {'L', 20, S}, {'M', 60, S}, {'P', kAppearing, O}};
    // The popup came over the pointer resting on its hot spot: the group was
    // left with no motion. It stays, or it would flash.
    QTest::newRow("came over the pointer on its hot spot")
        << QList<Step>{{'S', 0, S}, {'L', 5, S}, {'P', 10, O}, {'T', 3000, S}};
    QTest::newRow("a motion on the popup without an entering changes nothing")
        << QList<Step>{{'L', 0, S}, {'N', 50, S}, {'T', kGrace + 1, C}};
    // Without an 'L' no way has begun, so no time can run out.
    QTest::newRow("nothing left, nothing lost")
        << QList<Step>{{'T', 0, S}, {'M', 10000, S}, {'T', 20000, S}};
}

void TestSurfaceCrossing::crossings() {
    QFETCH(QList<Step>, steps);
    // One rule lives through the whole row, as each verdict depends on the steps before it.
    SurfaceCrossing rule;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        // A failure ends the row, and the message names the step, counted from 0.
        QVERIFY2(heard(rule, step) == step.verdict,
                 qPrintable(QStringLiteral("step %1 ('%2' at %3 ms)")
                                .arg(i)
                                .arg(QLatin1Char(step.what))
                                .arg(step.ms)));
    }
}

QTEST_APPLESS_MAIN(TestSurfaceCrossing)
#include "test_surfacecrossing.moc"
