// When an entering is taken for one no hand made: where the window system
// lost the pointer's position (under XWayland: the X server's last position
// as the pointer went over a native Wayland window), until it moves from there.
#include "EnteringCheck.h"

#include <QTest>
#include <QWidget>

namespace {

enum class Told { Lost, Moved, EnteredAt };

struct Step {
    Told told;
    QPoint at;
    bool byNoHand; // for EnteredAt
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestEnteringCheck : public QObject {
    Q_OBJECT
private slots:
    void byNoHand_data();
    void byNoHand();
    void toolkitsOwnIdeaNeverLeftAgain();
};

void TestEnteringCheck::byNoHand_data() {
    QTest::addColumn<QList<Step>>("steps");
    const QPoint lost(300, 200);
    const QPoint elsewhere(301, 200);
    QTest::newRow("nothing lost") << QList<Step>{{Told::EnteredAt, lost, false}};
    QTest::newRow("entered where it was lost, again and again") << QList<Step>{
        {Told::Lost, lost, false}, {Told::EnteredAt, lost, true}, {Told::EnteredAt, lost, true}};
    QTest::newRow("a pixel off: moved, and settled for good")
        << QList<Step>{{Told::Lost, lost, false},
                       {Told::EnteredAt, elsewhere, false},
                       {Told::EnteredAt, lost, false}};
    QTest::newRow("a motion heard") << QList<Step>{
        {Told::Lost, lost, false}, {Told::Moved, {}, false}, {Told::EnteredAt, lost, false}};
    QTest::newRow("lost again elsewhere") << QList<Step>{{Told::Lost, lost, false},
                                                         {Told::Lost, elsewhere, false},
                                                         {Told::EnteredAt, lost, false},
                                                         {Told::Lost, elsewhere, false},
                                                         {Told::EnteredAt, elsewhere, true}};
}

void TestEnteringCheck::byNoHand() {
    QFETCH(QList<Step>, steps);
    ws::EnteringCheck check;
    for (qsizetype n = 0; n < steps.size(); ++n) {
        const Step& step = steps[n];
        switch (step.told) {
        case Told::Lost:
            check.positionLost(step.at);
            break;
        case Told::Moved:
            check.moved();
            break;
        case Told::EnteredAt:
            QVERIFY2(check.byNoHand(step.at) == step.byNoHand,
                     qPrintable(QStringLiteral("step %1").arg(n + 1)));
            break;
        }
    }
}

// Where only the toolkit's idea of the pointer is known (here offscreen), it
// is no evidence that the pointer left: every entering counts.
void TestEnteringCheck::toolkitsOwnIdeaNeverLeftAgain() {
    QWidget widget;
    widget.setGeometry(100, 100, 40, 40);
    QCursor::setPos(600, 600);
    QVERIFY(!ws::EnteringCheck::afterLeaving(&widget));
    ws::EnteringCheck check;
    QVERIFY(!check.byNoHand());
}

QTEST_MAIN(TestEnteringCheck)
#include "test_enteringcheck.moc"
