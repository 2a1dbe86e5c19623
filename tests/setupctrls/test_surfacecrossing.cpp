// The hover rule where only surfaces are known (a native Wayland client):
// crossings and times, no window system.
#include "SurfaceCrossing.h"

#include <QTest>

namespace {

using Verdict = SurfaceCrossing::Verdict;

// One crossing heard: L left the group, M moved over the board's window,
// P entered the popup, G entered the group, X left the popup, T a tick.
struct Step {
    char what;
    qint64 ms;
    Verdict verdict;
};

Verdict heard(SurfaceCrossing& rule, const Step& step) {
    switch (step.what) {
    case 'L':
        return rule.groupLeft(step.ms);
    case 'M':
        return rule.moved(step.ms);
    case 'P':
        return rule.popupEntered();
    case 'G':
        return rule.groupEntered();
    case 'X':
        return rule.popupLeft();
    default:
        return rule.tick(step.ms);
    }
}

constexpr Verdict S = Verdict::Stay;
constexpr Verdict C = Verdict::Close;
constexpr int kGrace = SurfaceCrossing::kGraceMilliseconds;
constexpr int kLongest = SurfaceCrossing::kLongestMilliseconds;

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
    QTest::newRow("left for elsewhere and rests there")
        << QList<Step>{{'L', 0, S}, {'T', kGrace, S}, {'T', kGrace + 1, C}, {'T', 3000, S}};
    QTest::newRow("rests on the way after moving")
        << QList<Step>{{'L', 0, S}, {'M', 100, S}, {'T', 100 + kGrace, S}, {'T', 101 + kGrace, C}};
    QTest::newRow("a motion after the grace brings nothing back")
        << QList<Step>{{'L', 0, S}, {'M', kGrace + 1, C}, {'M', kGrace + 20, S}, {'T', 3000, S}};
    QTest::newRow("wanders over the board, never arriving") << QList<Step>{
        {'L', 0, S},   {'M', 150, S}, {'M', 300, S},  {'M', 450, S},      {'M', 600, S},
        {'M', 750, S}, {'M', 900, S}, {'M', 1050, S}, {'M', kLongest, S}, {'M', kLongest + 1, C}};
    QTest::newRow("back on the hot spots ends the way")
        << QList<Step>{{'L', 0, S}, {'G', 80, Verdict::BackOnGroup}, {'T', 3000, S}};
    QTest::newRow("reached, then left")
        << QList<Step>{{'L', 0, S}, {'P', 90, Verdict::OntoPopup}, {'T', 2000, S}, {'X', 2100, C}};
    QTest::newRow("left again after coming back")
        << QList<Step>{{'L', 0, S},    {'P', 90, Verdict::OntoPopup},
                       {'X', 900, C},  {'G', 950, Verdict::BackOnGroup},
                       {'L', 1500, S}, {'T', 1500 + kGrace + 1, C}};
    QTest::newRow("nothing left, nothing lost")
        << QList<Step>{{'T', 0, S}, {'M', 10000, S}, {'T', 20000, S}};
}

void TestSurfaceCrossing::crossings() {
    QFETCH(QList<Step>, steps);
    SurfaceCrossing rule;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        QVERIFY2(heard(rule, step) == step.verdict,
                 qPrintable(QStringLiteral("step %1 ('%2' at %3 ms)")
                                .arg(i)
                                .arg(QLatin1Char(step.what))
                                .arg(step.ms)));
    }
}

QTEST_APPLESS_MAIN(TestSurfaceCrossing)
#include "test_surfacecrossing.moc"
