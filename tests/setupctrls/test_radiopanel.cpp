/*
 * Exercises a panel that can run its TTwoJumper children as a radio group. Some cases call the
 * setters or SelectJumper directly and need no window; the click cases expose a window and send
 * mouse events, so control passes from the jumper through its panel to OnRadioChange and then to
 * the jumper's OnClick. The rule they check is that the chosen jumper ends closed, its sibling of
 * the exact class ends open, and one event reports the change. Methods ending in _data supply the
 * rows that the method of the same name fetches.
 */
#include "TRadioPanel.h"
#include "TTwoJumper.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

namespace {

// Derived classes must not take part: partners are found by exact class.
class DerivedJumper : public TTwoJumper {
    Q_OBJECT
public:
    using TTwoJumper::TTwoJumper;
};

// Gives the panel itself another exact class. Without Q_OBJECT its metaObject() would still report
// TRadioPanel, and a check by meta-object could not tell the two apart.
class DerivedPanel : public TRadioPanel {
    Q_OBJECT
public:
    using TRadioPanel::TRadioPanel;
};

} // namespace

class TestRadioPanel : public QObject {
    Q_OBJECT
private slots:
    void newPanelDefaults();
    void finalAnchorsApplyOnlyOnceFinal();
    void selectJumper_data();
    void selectJumper();
    void clickOnRadioGroup_data();
    void clickOnRadioGroup();
    void withoutRadioEachJumperToggles();
    void bevel_data();
    void bevel();
};

void TestRadioPanel::newPanelDefaults() {
    QWidget window;
    TRadioPanel panel(&window);
    // A child of a hidden window is never visible, so the visibility check below tells something
    // only once the parent is shown: the panel must have hidden itself.
    window.show();
    QCOMPARE(panel.size(), QSize(194, 100));
    QVERIFY(!panel.isVisible());
    QCOMPARE(panel.BevelOuter(), bvNone);
    QCOMPARE(panel.Color(), clBtnFace);
    QCOMPARE(panel.MemoHeight(), 58);
    QVERIFY(panel.Lines().isEmpty());
    QCOMPARE(panel.RadioEnabled(), false);
    QCOMPARE(panel.FinalAnchors(), TAnchors(akLeft | akTop));
    QCOMPARE(panel.AnchorsFinal(), false);
    QCOMPARE(tk::Anchors::of(&panel), TAnchors(akLeft | akTop));
    QVERIFY(!panel.OnRadioChange && !panel.OnActivate && !panel.OnDeactivate);
}

void TestRadioPanel::finalAnchorsApplyOnlyOnceFinal() {
    TRadioPanel panel;
    const TAnchors all = akLeft | akTop | akRight | akBottom;
    // Before the final flag is set, the value is merely stored; the live anchors stay at left and
    // top.
    panel.setFinalAnchors(all);
    QCOMPARE(tk::Anchors::of(&panel), TAnchors(akLeft | akTop));
    QCOMPARE(panel.FinalAnchors(), all);

    panel.setAnchorsFinal(true);
    // With the flag set, the same setter reaches the live anchors at once. The value differs from
    // both the default and the stored one, so neither can pass for it.
    panel.setFinalAnchors(akRight | akBottom);
    QCOMPARE(tk::Anchors::of(&panel), TAnchors(akRight | akBottom));
}

void TestRadioPanel::selectJumper_data() {
    QTest::addColumn<bool>("jClosed");
    QTest::addColumn<bool>("kClosed");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<int>("expectedEvents");
    // Two jumpers change here, yet one event is expected: it counts calls that changed something,
    // not jumpers.
    QTest::newRow("J open, K closed") << false << true << true << 1;
    QTest::newRow("J closed, K closed") << true << true << true << 1;
    QTest::newRow("J open, K open") << false << false << true << 1;
    QTest::newRow("J closed, K open: nothing changes") << true << false << true << 0;
    QTest::newRow("no handler still sets") << false << true << false << 0;
}

void TestRadioPanel::selectJumper() {
    QFETCH(bool, jClosed);
    QFETCH(bool, kClosed);
    QFETCH(bool, handler);
    QFETCH(int, expectedEvents);

    TRadioPanel panel;
    // The label and the check box put children of other classes between the jumpers, which the
    // search for partners has to pass over.
    new QLabel(QStringLiteral("FLT0"), &panel);
    auto* J = new TTwoJumper(&panel);
    new QCheckBox(&panel);
    auto* K = new TTwoJumper(&panel);
    auto* derived = new DerivedJumper(&panel);
    // The jumper inside this nested panel is a grandchild of the outer one. It starts closed and
    // must stay so, which shows that partners are direct children.
    auto* nested = new TRadioPanel(&panel);
    auto* deep = new TTwoJumper(nested);
    J->setClosed(jClosed);
    K->setClosed(kClosed);
    derived->setClosed(true);
    deep->setClosed(true);

    QList<QObject*> senders;
    if (handler)
        panel.OnRadioChange = [&](QObject* sender) { senders << sender; };
    panel.SelectJumper(J);

    QCOMPARE(J->Closed(), true);
    QCOMPARE(K->Closed(), false);
    QCOMPARE(derived->Closed(), true);
    QCOMPARE(deep->Closed(), true);
    QCOMPARE(senders.size(), expectedEvents);
    for (QObject* sender : senders)
        QCOMPARE(sender, J);
}

void TestRadioPanel::clickOnRadioGroup_data() {
    QTest::addColumn<bool>("jClosed");
    QTest::addColumn<int>("expectedEvents");
    // An open jumper closes and the closed sibling opens.
    QTest::newRow("click open J") << false << 1;
    // A click on the closed one toggles it open first; the rule closes it
    // again, and that change counts.
    QTest::newRow("click closed J") << true << 1;
}

void TestRadioPanel::clickOnRadioGroup() {
    QFETCH(bool, jClosed);
    QFETCH(int, expectedEvents);
    QWidget window;
    window.resize(200, 100);
    TRadioPanel panel(&window);
    panel.setRadioEnabled(true);
    // A new panel starts hidden, and showing the window does not undo that, so it is shown
    // explicitly before it is clicked.
    panel.show();
    // The jumpers are declared after their parent, so they are destroyed first and detach
    // themselves before the panel would delete its children.
    TTwoJumper J(&panel);
    TTwoJumper K(&panel);
    K.move(0, 40);
    J.setClosed(jClosed);
    K.setClosed(!jClosed);
    int events = 0;
    bool closedInOnClick = false;
    panel.OnRadioChange = [&](QObject*) { ++events; };
    // Records the state at the moment of the call. It starts false, so a handler that is never
    // called fails the check too.
    J.OnClick = [&](QObject*) { closedInOnClick = J.Closed(); };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(&J, Qt::LeftButton, {}, QPoint(10, 9));
    QCOMPARE(J.Closed(), true);
    QCOMPARE(K.Closed(), false);
    QCOMPARE(events, expectedEvents);
    QCOMPARE(closedInOnClick, true); // OnClick follows the radio rule

    // On a panel of a derived class the rule does not apply.
    DerivedPanel derived(&window);
    derived.setRadioEnabled(true);
    derived.show();
    TTwoJumper A(&derived);
    TTwoJumper B(&derived);
    B.move(0, 40);
    B.setClosed(true);
    QTest::mouseClick(&A, Qt::LeftButton, {}, QPoint(10, 9));
    QCOMPARE(A.Closed(), true);
    // Had the rule applied, closing A would have opened B.
    QCOMPARE(B.Closed(), true);
}

void TestRadioPanel::withoutRadioEachJumperToggles() {
    QWidget window;
    TRadioPanel panel(&window);
    panel.show();
    TTwoJumper A(&panel);
    TTwoJumper B(&panel);
    B.move(0, 40);
    B.setClosed(true);
    int events = 0;
    panel.OnRadioChange = [&](QObject*) { ++events; };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(&A, Qt::LeftButton, {}, QPoint(10, 9));
    QTest::mouseClick(&B, Qt::LeftButton, {}, QPoint(10, 9));
    QCOMPARE(A.Closed(), true);
    QCOMPARE(B.Closed(), false);
    QCOMPARE(events, 0);
}

void TestRadioPanel::bevel_data() {
    // The enum travels as an int and bevel() casts it back.
    QTest::addColumn<int>("bevel");
    QTest::addColumn<TColor>("topLeft");
    QTest::addColumn<TColor>("bottomRight");
    QTest::newRow("none: the panel colour throughout") << int(bvNone) << clYellow << clYellow;
    QTest::newRow("raised: light above and left") << int(bvRaised) << clBtnHighlight << clBtnShadow;
    QTest::newRow("lowered: shadow above and left")
        << int(bvLowered) << clBtnShadow << clBtnHighlight;
}

void TestRadioPanel::bevel() {
    QFETCH(int, bevel);
    QFETCH(TColor, topLeft);
    QFETCH(TColor, bottomRight);
    TRadioPanel panel;
    panel.setColor(clYellow);
    panel.setBevelOuter(TBevelCut(bevel));
    const QImage image = panel.grab().toImage();
    // Index of the last pixel. For an image of 194 by 100, r is 193 and b is 99, so the top edge
    // is sampled at x 96; the middles keep clear of the corners, where two edge colours meet.
    const int r = image.width() - 1;
    const int b = image.height() - 1;
    // Each edge at its middle, and the inside.
    QCOMPARE(image.pixelColor(r / 2, 0).rgb(), tk::toQColor(topLeft).rgb());
    QCOMPARE(image.pixelColor(0, b / 2).rgb(), tk::toQColor(topLeft).rgb());
    QCOMPARE(image.pixelColor(r, b / 2).rgb(), tk::toQColor(bottomRight).rgb());
    QCOMPARE(image.pixelColor(r / 2, b).rgb(), tk::toQColor(bottomRight).rgb());
    QCOMPARE(image.pixelColor(r / 2, b / 2).rgb(), tk::toQColor(clYellow).rgb());
}

QTEST_MAIN(TestRadioPanel)
#include "test_radiopanel.moc"
