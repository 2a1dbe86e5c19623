// The way from a hot spot to its popup, as the pointer watch judges it:
// pointer positions and times, no window system.
#include "HoverIntent.h"

#include <QTest>

namespace {

// The popup stands right of the hot spot, 160 px away: x 200 … 399, y 100 … 349.
const QRect kPopup(200, 100, 200, 250);

// One report to the watch: where the pointer is, when, and the answer keep() must give.
struct Sample {
    QPoint at;
    qint64 ms;
    bool onItsWay;
};

} // namespace

// Lets a test data column hold the list. It has to stand outside the unnamed namespace because the
// macro specialises a template of Qt's.
Q_DECLARE_METATYPE(QList<Sample>)

class TestHoverIntent : public QObject {
    Q_OBJECT
private slots:
    void leaving_data();
    void leaving();
    void onTheWay_data();
    void onTheWay();
};

void TestHoverIntent::leaving_data() {
    QTest::addColumn<QPoint>("previous");
    QTest::addColumn<QPoint>("leave");
    QTest::addColumn<bool>("heading");
    QTest::newRow("straight at it") << QPoint(30, 220) << QPoint(40, 220) << true;
    QTest::newRow("at its near top corner") << QPoint(30, 227) << QPoint(40, 220) << true;
    // Carried on for the 160 px to the popup, the motion (10, −11) arrives at y 220 − 176 = 44, 56
    // px above the top edge, and still counts. The next row, (10, −15), arrives at y −20, 120 px
    // above it, and does not.
    QTest::newRow("a little past that corner") << QPoint(30, 231) << QPoint(40, 220) << true;
    QTest::newRow("well past that corner") << QPoint(30, 235) << QPoint(40, 220) << false;
    QTest::newRow("at its near bottom corner") << QPoint(30, 213) << QPoint(40, 220) << true;
    QTest::newRow("well past that corner, downward") << QPoint(30, 204) << QPoint(40, 220) << false;
    QTest::newRow("away from it") << QPoint(50, 220) << QPoint(40, 220) << false;
    QTest::newRow("across its way") << QPoint(40, 210) << QPoint(40, 220) << false;
    QTest::newRow("no motion heard") << QPoint(40, 220) << QPoint(40, 220) << false;
    // The pointer is already inside the popup, so there is no way left to watch.
    QTest::newRow("left onto the popup") << QPoint(190, 220) << QPoint(210, 220) << false;
    // The side that counts depends on where the pointer leaves: here it is the bottom edge.
    QTest::newRow("from below it, upward") << QPoint(300, 420) << QPoint(300, 400) << true;
}

void TestHoverIntent::leaving() {
    QFETCH(QPoint, previous);
    QFETCH(QPoint, leave);
    QFETCH(bool, heading);
    HoverIntent intent;
    QCOMPARE(intent.begin(previous, leave, kPopup, 1000), heading);
    QCOMPARE(intent.active(), heading);
}

// Each row leaves at (40, 220) from (30, 220) at 0 ms, heading for the popup,
// then reports the samples in turn.
void TestHoverIntent::onTheWay_data() {
    QTest::addColumn<QList<Sample>>("samples");
    // Taken from the class, so the rows at the limit follow when the constant changes.
    const int grace = HoverIntent::kGraceMilliseconds;
    QTest::newRow("steady progress")
        << QList<Sample>{{{60, 220}, 40, true}, {{100, 215}, 80, true}, {{150, 225}, 120, true}};
    QTest::newRow("slow drift, 100 px/s") << [] {
        QList<Sample> drift;
        // 4 px per 40 ms, up to x 160 after 1200 ms. Steady progress keeps the watch going however
        // slow it is.
        for (int tick = 1; tick <= 30; ++tick)
            drift.append({{40 + 4 * tick, 220}, 40 * tick, true});
        return drift;
    }();
    QTest::newRow("rests: the grace runs from the last progress") << QList<Sample>{
        {{60, 220}, 40, true}, {{60, 220}, 40 + grace, true}, {{60, 220}, 41 + grace, false}};
    // Judged from where it left, not from where it came from: no progress.
    QTest::newRow("rests at the leave point") << QList<Sample>{
        {{40, 220}, 40, true}, {{40, 220}, grace, true}, {{40, 220}, grace + 1, false}};
    QTest::newRow("turns back at the leave point") << QList<Sample>{{{30, 220}, 40, false}};
    // The pixel won by trembling, x 60 to 61, is no progress: the grace still runs from 40 ms and
    // is over at 41 + grace.
    QTest::newRow("trembles at rest") << QList<Sample>{
        {{60, 220}, 40, true},  {{61, 221}, 80, true},  {{60, 219}, 120, true},
        {{61, 220}, 160, true}, {{60, 220}, 200, true}, {{61, 221}, 41 + grace, false}};
    QTest::newRow("turns out of the triangle")
        << QList<Sample>{{{60, 220}, 40, true}, {{70, 120}, 80, false}};
    QTest::newRow("wobbles sideways near the hot spot, inside the wide apex")
        << QList<Sample>{{{50, 230}, 40, true}, {{56, 212}, 80, true}};
    QTest::newRow("wobbles back a little")
        << QList<Sample>{{{90, 220}, 40, true}, {{84, 220}, 80, true}, {{120, 220}, 120, true}};
    // 10 px back from the farthest point is too much, while the 6 px of the row above are
    // forgiven.
    QTest::newRow("turns back") << QList<Sample>{{{90, 220}, 40, true}, {{80, 220}, 80, false}};
    // The last sample lies straight ahead and is refused all the same: once lost, the way is not
    // taken up again.
    QTest::newRow("lost stays lost")
        << QList<Sample>{{{90, 220}, 40, true}, {{60, 220}, 80, false}, {{150, 220}, 120, false}};
}

void TestHoverIntent::onTheWay() {
    QFETCH(QList<Sample>, samples);
    HoverIntent intent;
    QVERIFY(intent.begin(QPoint(30, 220), QPoint(40, 220), kPopup, 0));
    // One HoverIntent sees all samples of the row in order, since each answer depends on the ones
    // before.
    for (const Sample& sample : samples) {
        QVERIFY2(intent.keep(sample.at, sample.ms) == sample.onItsWay,
                 qPrintable(QStringLiteral("at %1,%2 after %3 ms")
                                .arg(sample.at.x())
                                .arg(sample.at.y())
                                .arg(sample.ms)));
    }
}

// Only points, rectangles and numbers are used, so no application object is needed.
QTEST_APPLESS_MAIN(TestHoverIntent)
#include "test_hoverintent.moc"
