/*
 * Checks the look and the clicks of the two-pin jumper by painting it into an image and reading
 * single pixels. A grab paints without a shown window, so the drawing tests need none; those that
 * count repaints or click show a host first. Painting is also what carries out a change of axis:
 * after a quarter turn the widget keeps its size until the next paint, so the order of turning,
 * resizing and rendering decides the result.
 */
#include "TRadioPanel.h"
#include "TTwoJumper.h"

#include <QTest>

#include <functional>

namespace {

// QColor built from the raw pixel value drops the alpha and is opaque, so it can be compared
// directly with the colours below.
QColor pixel(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

// More than a read: the paint may exchange the jumper's width and height after a turn, which is
// why some tests call this and ignore the image.
QImage render(TTwoJumper& jumper) {
    return jumper.grab().toImage();
}

// Counts exact matches only; a pixel blended with its neighbour is left out.
int countColor(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += pixel(image, x, y) == color ? 1 : 0;
    return n;
}

const QColor kGray(128, 128, 128);
const QColor kMaroon(128, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kBlack(0, 0, 0);

// Counts the paint events that reach the widget and then draws as usual, so a test can tell
// whether a setter asked for a repaint.
class CountingJumper : public TTwoJumper {
public:
    using TTwoJumper::TTwoJumper;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        TTwoJumper::paintEvent(event);
    }
};

} // namespace

class TestJumper : public QObject {
    Q_OBJECT
private slots:
    void newJumperDefaults();
    void pixels_data();
    void pixels();
    void backgroundFromRadioPanel();
    void changeAfterPaintShows_data();
    void changeAfterPaintShows();
    void turnedAfterFirstPaintExchangesSize();
    void createdTurnedKeepsStoredSize();
    void halfTurnKeepsSize();
    void tinySurfacesShowNoPins_data();
    void tinySurfacesShowNoPins();
    void repaintOnlyOnRealChange();
    void userClicks();
    void disabledIgnoresClicksButDrawsAsUsual();
};

void TestJumper::newJumperDefaults() {
    TTwoJumper jumper;
    QCOMPARE(jumper.size(), QSize(34, 18));
    QCOMPARE(jumper.Closed(), false);
    QCOMPARE(jumper.BaseColor(), clGray);
    QCOMPARE(jumper.PinColor(), clYellow);
    QCOMPARE(jumper.JumperColor(), clMaroon);
    QCOMPARE(jumper.Orientation(), otUp);
    QCOMPARE(jumper.BorderStyle(), bsSingle);
    // The 34 × 18 geometry: pins on (8, 6, 14, 12) and (20, 6, 26, 12).
    const QImage image = render(jumper);
    QCOMPARE(pixel(image, 10, 8), kYellow);
    QCOMPARE(pixel(image, 23, 9), kYellow);
    // x 17 lies in the gap between the pins, which covers 14 to 19.
    QCOMPARE(pixel(image, 17, 9), kGray);
    QCOMPARE(pixel(image, 1, 9), kBlack);
    QCOMPARE(pixel(image, 32, 9), kBlack);
}

void TestJumper::pixels_data() {
    QTest::addColumn<bool>("closed");
    // The border style travels as an int and is cast back in pixels().
    QTest::addColumn<int>("border");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("outline");
    QTest::newRow("open") << false << int(bsSingle) << kGray << kBlack;
    QTest::newRow("closed") << true << int(bsSingle) << kMaroon << kBlack;
    // Without a border the shape still covers the same pixels, so those of the outline take the
    // fill colour.
    QTest::newRow("open, no border") << false << int(bsNone) << kGray << kGray;
    QTest::newRow("closed, no border") << true << int(bsNone) << kMaroon << kMaroon;
}

void TestJumper::pixels() {
    QFETCH(bool, closed);
    QFETCH(int, border);
    QFETCH(QColor, fill);
    QFETCH(QColor, outline);
    TTwoJumper jumper;
    jumper.resize(32, 16);
    jumper.setClosed(closed);
    jumper.setBorderStyle(TBorderStyle(border));
    const QImage image = render(jumper);
    QCOMPARE(image.size(), QSize(32, 16));
    const QColor face = tk::toQColor(clBtnFace);

    // Base or shunt between and around the pins.
    QCOMPARE(pixel(image, 16, 8), fill);
    QCOMPARE(pixel(image, 4, 8), fill);
    // Pins without outline on (7, 5, 13, 11) and (19, 5, 25, 11).
    for (const QPoint p : {QPoint(9, 7), QPoint(10, 8), QPoint(21, 7), QPoint(22, 8)})
        QCOMPARE(pixel(image, p.x(), p.y()), kYellow);
    // The right edge of a pin's rectangle is not part of it: 13 is the first pixel past the left
    // pin, and 18 the last one before the right pin.
    QCOMPARE(pixel(image, 13, 8), fill);
    QCOMPARE(pixel(image, 18, 8), fill);
    if (closed) {
        // The shunt covers the whole area, its outline on the outermost pixels.
        QCOMPARE(pixel(image, 0, 0), outline);
        QCOMPARE(pixel(image, 31, 15), outline);
        QCOMPARE(pixel(image, 0, 8), outline);
        QCOMPARE(pixel(image, 1, 8), fill);
    } else {
        // The rounded base on (1, 1, 31, 15): background outside, outline on it.
        QCOMPARE(pixel(image, 0, 8), face);
        QCOMPARE(pixel(image, 31, 8), face);
        QCOMPARE(pixel(image, 0, 0), face);
        QCOMPARE(pixel(image, 1, 1), face); // cut away by the 8 × 8 corner
        // Right and bottom edges are exclusive here too, so the outline runs on x 1 and 30 and on
        // y 1 and 14, and x 31 and y 15 show the background.
        QCOMPARE(pixel(image, 1, 8), outline);
        QCOMPARE(pixel(image, 30, 8), outline);
        QCOMPARE(pixel(image, 16, 1), outline);
        QCOMPARE(pixel(image, 16, 14), outline);
        QCOMPARE(pixel(image, 16, 15), face);
    }
}

void TestJumper::backgroundFromRadioPanel() {
    // Declared before the jumper, its child, so that the jumper is destroyed first and the panel
    // does not delete an object on the stack.
    TRadioPanel panel;
    panel.setColor(clWhite);
    TTwoJumper jumper(&panel);
    jumper.resize(32, 16);
    QCOMPARE(pixel(render(jumper), 0, 0), QColor(Qt::white));
}

// The drawing is kept between paints: each change of what it shows must
// reach the next paint, (16, 8) between the pins and (9, 7) on a pin.
void TestJumper::changeAfterPaintShows_data() {
    // Each row brings its change as a function. The panel is handed in as well because the last
    // row changes the parent and leaves the jumper alone.
    QTest::addColumn<std::function<void(TRadioPanel&, TTwoJumper&)>>("change");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("shown");
    using Change = std::function<void(TRadioPanel&, TTwoJumper&)>;
    // The lambda is wrapped in Change because the value must have exactly the type of the column.
    QTest::newRow("closed") << Change([](TRadioPanel&, TTwoJumper& j) { j.setClosed(true); })
                            << QPoint(16, 8) << kMaroon;
    QTest::newRow("base colour") << Change([](TRadioPanel&, TTwoJumper& j) {
        j.setBaseColor(clBlue);
    }) << QPoint(16, 8) << QColor(Qt::blue);
    QTest::newRow("pin colour") << Change([](TRadioPanel&, TTwoJumper& j) { j.setPinColor(clRed); })
                                << QPoint(9, 7) << QColor(Qt::red);
    QTest::newRow("border") << Change([](TRadioPanel&, TTwoJumper& j) { j.setBorderStyle(bsNone); })
                            << QPoint(1, 8) << kGray;
    QTest::newRow("panel colour") << Change([](TRadioPanel& p, TTwoJumper&) {
        p.setColor(clWhite);
    }) << QPoint(0, 0) << QColor(Qt::white);
}

void TestJumper::changeAfterPaintShows() {
    QFETCH(std::function<void(TRadioPanel&, TTwoJumper&)>, change);
    QFETCH(QPoint, at);
    QFETCH(QColor, shown);
    TRadioPanel panel;
    TTwoJumper jumper(&panel);
    jumper.resize(32, 16);
    // This render must come before the change: it fills the kept drawing, and it proves that the
    // pixel does not have the expected colour already.
    QVERIFY(pixel(render(jumper), at.x(), at.y()) != shown);
    change(panel, jumper);
    QCOMPARE(pixel(render(jumper), at.x(), at.y()), shown);
}

void TestJumper::turnedAfterFirstPaintExchangesSize() {
    TTwoJumper jumper;
    jumper.resize(32, 16);
    render(jumper);
    jumper.setOrientation(otLeft);
    QCOMPARE(jumper.size(), QSize(32, 16)); // only the next paint exchanges
    render(jumper);
    QCOMPARE(jumper.size(), QSize(16, 32));
    // One more paint leaves the size alone: the exchange happens once for each turn, not at each
    // paint.
    const QImage image = render(jumper);
    QCOMPARE(image.size(), QSize(16, 32));
    // Pins one above the other: drawing pixel (x, y) lands at (y, 31 − x).
    QCOMPARE(pixel(image, 8, 21), kYellow);
    QCOMPARE(pixel(image, 8, 10), kYellow);
    QCOMPARE(pixel(image, 8, 16), kGray);
    QCOMPARE(pixel(image, 8, 1), kBlack);
    QCOMPARE(pixel(image, 1, 16), kBlack);
    // Back to the other axis: exchanged again.
    jumper.setOrientation(otDown);
    render(jumper);
    QCOMPARE(jumper.size(), QSize(32, 16));
}

void TestJumper::createdTurnedKeepsStoredSize() {
    TTwoJumper jumper;
    // Turned before the first paint, the jumper takes the size set next as already turned, so 16 ×
    // 32 must survive this paint and the one after.
    jumper.setOrientation(otLeft);
    jumper.resize(16, 32);
    const QImage image = render(jumper);
    QCOMPARE(jumper.size(), QSize(16, 32));
    QCOMPARE(pixel(image, 8, 21), kYellow);
    render(jumper);
    QCOMPARE(jumper.size(), QSize(16, 32));
}

void TestJumper::halfTurnKeepsSize() {
    TTwoJumper jumper;
    jumper.resize(40, 16);
    jumper.setClosed(true);
    const QImage up = render(jumper);
    // Up to down stays on the same axis, so width and height are not exchanged. Pixel (0, 0) moves
    // to (39, 15).
    jumper.setOrientation(otDown);
    const QImage down = render(jumper);
    QCOMPARE(jumper.size(), QSize(40, 16));
    // Every pixel sits at its half-turned place.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x)
            QCOMPARE(pixel(down, 39 - x, 15 - y), pixel(up, x, y));
}

void TestJumper::tinySurfacesShowNoPins_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("8 wide") << QSize(8, 16);
    QTest::newRow("2 high") << QSize(32, 2);
}

void TestJumper::tinySurfacesShowNoPins() {
    QFETCH(QSize, size);
    TTwoJumper jumper;
    jumper.resize(size);
    // The whole image is searched, so a pin drawn at an unexpected place would be found too.
    QCOMPARE(countColor(render(jumper), kYellow), 0);
}

void TestJumper::repaintOnlyOnRealChange() {
    QWidget host;
    host.resize(100, 50);
    CountingJumper jumper(&host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QTRY_VERIFY(jumper.paints > 0);
    // Lets paints that follow the first one arrive, so that the count taken next is steady.
    QTest::qWait(20);
    const int before = jumper.paints;

    // These six calls set the values a new jumper already has, and none may lead to a paint.
    jumper.setClosed(false);
    jumper.setBaseColor(clGray);
    jumper.setPinColor(clYellow);
    jumper.setJumperColor(clMaroon);
    jumper.setBorderStyle(bsSingle);
    jumper.setOrientation(otUp);
    QTest::qWait(30);
    QCOMPARE(jumper.paints, before);

    jumper.setClosed(true);
    QTRY_VERIFY(jumper.paints > before);
}

void TestJumper::userClicks() {
    QWidget host;
    host.resize(100, 50);
    TTwoJumper jumper(&host);
    jumper.resize(32, 16);
    QList<bool> seen;
    jumper.OnClick = [&](QObject* sender) {
        // A failed comparison leaves only this handler, not the test function, but the test still
        // counts as failed.
        QCOMPARE(sender, &jumper);
        seen << jumper.Closed(); // the handler already sees the new state
    };
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    QTest::mouseClick(&jumper, Qt::LeftButton, {}, QPoint(16, 8));
    QCOMPARE(seen, QList<bool>{true});
    QTest::mouseClick(&jumper, Qt::LeftButton, {}, QPoint(16, 8));
    QCOMPARE(seen, (QList<bool>{true, false}));

    // A double click toggles once: the second press is not a click. Qt
    // delivers it as press, release, double-click, release.
    QTest::mouseClick(&jumper, Qt::LeftButton, {}, QPoint(16, 8));
    QTest::mouseDClick(&jumper, Qt::LeftButton, {}, QPoint(16, 8));
    QTest::mouseRelease(&jumper, Qt::LeftButton, {}, QPoint(16, 8));
    QCOMPARE(jumper.Closed(), true);
    // Two entries from the single clicks above and one from the double click.
    QCOMPARE(seen.size(), 3);

    // Pressed inside, released outside: no click.
    QTest::mousePress(&jumper, Qt::LeftButton, {}, QPoint(16, 8));
    // (60, 30) is outside the 32 × 16 jumper. The press alone must neither toggle it nor call the
    // handler.
    QTest::mouseRelease(&jumper, Qt::LeftButton, {}, QPoint(60, 30));
    QCOMPARE(seen.size(), 3);
}

void TestJumper::disabledIgnoresClicksButDrawsAsUsual() {
    QWidget host;
    host.resize(100, 50);
    TTwoJumper jumper(&host);
    jumper.resize(32, 16);
    // Taken while still enabled, as the pattern for the comparison at the end.
    const QImage enabledLook = render(jumper);
    jumper.setEnabled(false);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QTest::mouseClick(&jumper, Qt::LeftButton, {}, QPoint(16, 8));
    QCOMPARE(jumper.Closed(), false);
    // Compares the whole image, so a greyed look would fail here as well as a toggled state.
    QCOMPARE(render(jumper), enabledLook);
}

QTEST_MAIN(TestJumper)
#include "test_jumper.moc"
