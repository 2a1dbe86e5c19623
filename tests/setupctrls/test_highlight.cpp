/*
 * Checks the highlights that lie on a board image: their defaults and type table, the ring blended
 * into an image, the names derived from a title, and the way highlights act as a group. The ring
 * is tested on plain images without a window. The image test needs a shown window, since the three
 * looks are built from the board's picture some time after showing. Highlights on one board with
 * the same title and type are linked, so an action on one must reach its partners and leave the
 * others alone.
 */
#include "PlacedBoard.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TPopupForm.h"
#include "TopLevelWindows.h"

#include <QApplication>
#include <QTest>

namespace {

QImage flat(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Returns red, green, blue, despite the name. A 32-bit pixel lies in memory as blue, green, red
// and a fourth byte on a little-endian machine, so the indexes run backwards.
QList<int> bgr(const QImage& image, int x, int y) {
    const uchar* p = image.constScanLine(y) + 4 * x;
    return {p[2], p[1], p[0]};
}

// Reads the raw byte, because QImage::pixel() reports full alpha for Format_RGB32 whatever is
// stored there.
int fourthByte(const QImage& image, int x, int y) {
    return image.constScanLine(y)[4 * x + 3];
}

// Neighbouring pixels differ in each channel's pattern, so a misplaced copy shows up as a wrong
// colour.
QImage photo(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x ^ y) % 256));
    return image;
}

// A board with a picture, and highlights on it, in a shown window.
struct Board {
    // Must stay ahead of image: the constructor passes its address as the parent, and as parent it
    // deletes the image.
    QWidget window;
    TBoardImage* image;

    Board() : image(new TBoardImage(&window)) {
        window.resize(640, 480);
        // The board is as large as the picture set below, so picture and board coordinates agree
        // without scaling.
        support::placeBoard(image, QRect(0, 0, 600, 435));
        image->setStretch(true);
        image->setPicture(photo(600, 435));
    }
    TBoardHighlight* add(const QString& title, THighlightType type, QRect bounds,
                         bool createPopup = false) {
        TBoardHighlight* highlight = support::addHighlight(image, title, type, bounds);
        // A new highlight has CreatePopup on. Here it is off unless asked for, so tests of
        // lighting and grouping run without popups.
        highlight->setCreatePopup(createPopup);
        return highlight;
    }
};

} // namespace

class TestHighlight : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void newHighlightDefaults();
    void typeTable_data();
    void typeTable();
    void renderRing_data();
    void renderRing();
    void renderRingLeavesOutsideAndThinImages();
    void titles_data();
    void titles();
    void imagesComeFromTheBoardAndAreBuiltOnce();
    void linkingAndForwarding();
    void parentNotABoardLinksNothing();
    void setActiveRaisesTheWholeGroup();
};

// Qt Test calls this after each test function and each data row, also after a failure, so windows
// left showing do not reach the next one.
void TestHighlight::cleanup() {
    support::hideTopLevelWindows();
}

void TestHighlight::newHighlightDefaults() {
    TBoardHighlight highlight;
    QCOMPARE(highlight.size(), QSize(65, 65));
    QCOMPARE(highlight.HighlightType(), htSettings);
    QCOMPARE(highlight.RingColor(), clYellow);
    QVERIFY(highlight.CreatePopup());
    QVERIFY(!highlight.Lit() && !highlight.Built() && !highlight.Pinned() && !highlight.Active());
    QVERIFY(!highlight.Popup() && !highlight.RadioPanel() && !highlight.BoardMenu());
}

void TestHighlight::typeTable_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<uint>("ring");
    QTest::addColumn<float>("rest");
    QTest::addColumn<float>("lit");
    QTest::newRow("options") << int(htOptions) << uint(clBlue) << 0.25f << 0.5f;
    QTest::newRow("settings") << int(htSettings) << uint(clYellow) << 0.5f << 0.75f;
    QTest::newRow("calibration") << int(htCalibration) << uint(clRed) << 0.5f << 0.75f;
}

void TestHighlight::typeTable() {
    QFETCH(int, type);
    QFETCH(uint, ring);
    QFETCH(float, rest);
    QFETCH(float, lit);
    TBoardHighlight highlight;
    highlight.setHighlightType(THighlightType(type));
    QCOMPARE(highlight.RingColor(), ring);
    QCOMPARE(highlight.RestIntensity(), rest);
    QCOMPARE(highlight.LitIntensity(), lit);
    // The focus look has full intensity for all three types; only the rest and lit looks depend on
    // the type.
    QCOMPARE(highlight.FocusIntensity(), 1.0f);
}

void TestHighlight::renderRing_data() {
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<float>("intensity");
    QTest::addColumn<bool>("whiteCore");
    QTest::addColumn<QList<int>>("rgb");
    QTest::addColumn<int>("fourth");
    // A 17 × 17 image of grey 100 with a yellow ring; expected values worked
    // out by hand from the blend formula in single precision.
    // Centre, inner disc: w = 0.16 in all three images.
    QTest::newRow("centre, rest") << QPoint(8, 8) << 0.5f << false << QList<int>{112, 112, 92}
                                  << 255;
    // Weight times intensity is the share of yellow: 0.16 × 0.75 = 0.12. Red and green become 100
    // + 0.12 × 155 = 118.6, so 119, and blue 100 − 12 = 88.
    QTest::newRow("centre, lit") << QPoint(8, 8) << 0.75f << false << QList<int>{119, 119, 88}
                                 << 255;
    // whiteCore is on, yet the centre gets only the yellow blend: 100 + 0.16 × 155 = 124.8, so
    // 125. The fourth byte stays 255 as well.
    QTest::newRow("centre, focus")
        << QPoint(8, 8) << 1.0f << true << QList<int>{125, 125, 84} << 255;
    // Exactly 0.875 of the radius (x = 0.875, y = 0): the band's peak. 177.5
    // rounds to the even 178; the focus image turns white there.
    QTest::newRow("peak, rest") << QPoint(15, 8) << 0.5f << false << QList<int>{178, 178, 50}
                                << 255;
    // The weight is 1 at the peak, so the share is the intensity itself: 100 + 0.75 × 155 = 216.25
    // gives 216, and blue falls to 25.
    QTest::newRow("peak, lit") << QPoint(15, 8) << 0.75f << false << QList<int>{216, 216, 25}
                               << 255;
    QTest::newRow("peak, focus white")
        << QPoint(15, 8) << 1.0f << true << QList<int>{255, 255, 255} << 0;
    // In the band, d = 0.703125: w = 0.708197.
    QTest::newRow("band, rest") << QPoint(14, 11) << 0.5f << false << QList<int>{155, 155, 65}
                                << 255;
    // The distance d is a sum of squares, with 8 pixels as the radius: (6/8)² + (3/8)² = 0.5625 +
    // 0.140625 = 0.703125. The share is 0.708197 × 0.75 = 0.531, so red is 182.3 and blue 46.9.
    QTest::newRow("band, lit") << QPoint(14, 11) << 0.75f << false << QList<int>{182, 182, 47}
                               << 255;
    // Yellow alone would leave blue at about 29; the white core lifts it to 106 without reaching
    // full white. The fourth byte is 0 here as at the peak.
    QTest::newRow("band, focus") << QPoint(14, 11) << 1.0f << true << QList<int>{255, 255, 106}
                                 << 0;
}

void TestHighlight::renderRing() {
    QFETCH(QPoint, pixel);
    QFETCH(float, intensity);
    QFETCH(bool, whiteCore);
    QFETCH(QList<int>, rgb);
    QFETCH(int, fourth);
    // qRgb sets the fourth byte to 255, so a 0 found afterwards was written by the rendering.
    QImage image = flat(17, 17, qRgb(100, 100, 100));
    TBoardHighlight::RenderRing(image, clYellow, intensity, whiteCore);
    QCOMPARE(bgr(image, pixel.x(), pixel.y()), rgb);
    QCOMPARE(fourthByte(image, pixel.x(), pixel.y()), fourth);
}

void TestHighlight::renderRingLeavesOutsideAndThinImages() {
    // An even width puts the centre between pixels, at x = 19.5, y = 72. Pixel (0, 72) then has d
    // = 1 exactly and must stay untouched, while (20, 72) lies next to the centre and must change.
    const QImage original = photo(40, 145);
    QImage ring = original;
    TBoardHighlight::RenderRing(ring, clBlue, 1.0f, true);
    // d >= 1: the corners and the points where the ellipse touches the edges.
    for (const QPoint p : {QPoint(0, 0), QPoint(39, 144), QPoint(0, 72), QPoint(39, 0)})
        QCOMPARE(ring.pixel(p), original.pixel(p));
    QVERIFY(ring.pixel(20, 72) != original.pixel(20, 72));

    // One pixel wide or high: no ring fits, the image stays as it is.
    for (const QSize size : {QSize(1, 30), QSize(30, 1), QSize(1, 1)}) {
        // With a side of one pixel the radius (1 − 1) / 2 is 0, so the distance formula would
        // divide by zero.
        const QImage thin = photo(size.width(), size.height());
        QImage rendered = thin;
        TBoardHighlight::RenderRing(rendered, clRed, 1.0f, true);
        QCOMPARE(rendered, thin);
    }
}

void TestHighlight::titles_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("ident");
    QTest::newRow("filter") << "Manual &Filter Selection"
                            << "Manual Filter Selection"
                            << "ManualFilterSelection";
    QTest::newRow("connector") << "&Connector"
                               << "Connector"
                               << "Connector";
    // Both ampersands go, unlike in Qt menu texts, where a doubled one shows a single ampersand.
    QTest::newRow("two ampersands") << "&&"
                                    << ""
                                    << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("already an identifier") << "Jumper_2"
                                           << "Jumper_2"
                                           << "Jumper_2";
    // Only the digit is dropped from the front; the letters after it stay, hence ndPort.
    QTest::newRow("leading digits go") << "2nd &Port"
                                       << "2nd Port"
                                       << "ndPort";
    QTest::newRow("underscore may lead") << "_a-b c"
                                         << "_a-b c"
                                         << "_abc";
    // Removing the ampersand leaves the spaces on both its sides, so the display title has two in
    // a row.
    QTest::newRow("digits kept after the first") << "Port 1 & 2"
                                                 << "Port 1  2"
                                                 << "Port12";
    // No letter or underscore comes before the digits, so each counts as leading and the
    // identifier ends up empty.
    QTest::newRow("no letters") << "12 & 3"
                                << "12  3"
                                << "";
    QTest::newRow("non-ASCII letters go")
        << QString::fromUtf8("Ölfilter") << QString::fromUtf8("Ölfilter") << "lfilter";
}

void TestHighlight::titles() {
    QFETCH(QString, title);
    QFETCH(QString, display);
    QFETCH(QString, ident);
    TBoardHighlight highlight;
    highlight.setTitle(title);
    QCOMPARE(highlight.DisplayTitle(), display);
    QCOMPARE(highlight.IdentTitle(), ident);
}

void TestHighlight::imagesComeFromTheBoardAndAreBuiltOnce() {
    Board board;
    TBoardHighlight* ring = board.add("&Connector", htOptions, QRect(64, 0, 465, 161));
    board.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board.window));
    // Being exposed is not enough: the images are built later, and reading them before that would
    // compare nothing useful.
    QTRY_VERIFY(ring->Built());

    // Outside the ellipse the images hold the photograph exactly as shown.
    const QImage shown = board.window.grab(QRect(64, 0, 465, 161)).toImage();
    const QImage picture = board.image->Picture();
    for (const QPoint p : {QPoint(0, 0), QPoint(464, 160), QPoint(3, 150)}) {
        // The highlight starts at x = 64 on the board, so its pixel p is the picture's pixel p +
        // (64, 0).
        QCOMPARE(QColor(ring->RestImage().pixel(p)), QColor(picture.pixel(p + QPoint(64, 0))));
        QCOMPARE(QColor(ring->FocusImage().pixel(p)), QColor(picture.pixel(p + QPoint(64, 0))));
    }
    // And the screen shows the rest look, pixel for pixel.
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
             ring->RestImage()
                 .convertToFormat(QImage::Format_ARGB32)
                 .convertToFormat(QImage::Format_RGB32));

    // A QImage's cache key changes when its pixels are altered or it is replaced, so equal keys
    // later mean that nothing was rendered again.
    const qint64 keys[3] = {ring->RestImage().cacheKey(), ring->LitImage().cacheKey(),
                            ring->FocusImage().cacheKey()};
    ring->MouseEnter(false);
    ring->SetActive(true, true);
    // Gives the event loop time to paint the new look, the moment at which a needless rebuild
    // could happen.
    QTest::qWait(30);
    QCOMPARE(ring->RestImage().cacheKey(), keys[0]);
    QCOMPARE(ring->LitImage().cacheKey(), keys[1]);
    QCOMPARE(ring->FocusImage().cacheKey(), keys[2]);
}

void TestHighlight::linkingAndForwarding() {
    Board board;
    TBoardHighlight* left =
        board.add("Manual &Filter Selection", htSettings, QRect(0, 192, 40, 145));
    TBoardHighlight* other = board.add("&Connector", htOptions, QRect(64, 0, 465, 161));
    TBoardHighlight* right =
        board.add("Manual &Filter Selection", htSettings, QRect(560, 192, 40, 145));
    TBoardHighlight* otherType =
        board.add("Manual &Filter Selection", htCalibration, QRect(100, 200, 40, 40));
    // Differs from the first title only in the small f: titles are compared with case.
    TBoardHighlight* otherCase =
        board.add("Manual &filter Selection", htSettings, QRect(200, 200, 40, 40));

    // The list includes the highlight that was asked and follows the order of creation, so both
    // partners return the same one.
    QCOMPARE(left->linkedHighlights(), (QList<TBoardHighlight*>{left, right}));
    QCOMPARE(right->linkedHighlights(), (QList<TBoardHighlight*>{left, right}));
    QCOMPARE(other->linkedHighlights(), QList<TBoardHighlight*>{other});

    right->MouseEnter(false);
    QVERIFY(left->Lit() && right->Lit());
    QVERIFY(!other->Lit() && !otherType->Lit() && !otherCase->Lit());

    // Leaving never unlights by itself; only a closing popup does.
    left->MouseLeave(false);
    QVERIFY(left->Lit() && right->Lit());
    // Closing is reported to one partner only, and the light must go out on both.
    right->PopupClosed();
    QVERIFY(!left->Lit() && !right->Lit());
}

void TestHighlight::parentNotABoardLinksNothing() {
    QWidget plain;
    // Both children are declared after plain and so destroyed before it; otherwise the parent
    // would delete objects on the stack.
    TBoardHighlight a(&plain);
    TBoardHighlight b(&plain);
    a.setTitle("Same");
    b.setTitle("Same");
    a.setCreatePopup(false);
    b.setCreatePopup(false);
    // Without a board the list does not even hold the highlight itself, yet MouseEnter must still
    // light it. Code that only walks the list would miss that case.
    QVERIFY(a.linkedHighlights().isEmpty());
    a.MouseEnter(false);
    QVERIFY(a.Lit());
    QVERIFY(!b.Lit());
    QVERIFY(!a.parentBoard());
}

void TestHighlight::setActiveRaisesTheWholeGroup() {
    Board board;
    TBoardHighlight* a = board.add("Group", htSettings, QRect(0, 0, 30, 30));
    TBoardHighlight* x = board.add("Other", htSettings, QRect(40, 0, 30, 30));
    TBoardHighlight* b = board.add("Group", htSettings, QRect(80, 0, 30, 30));
    TBoardHighlight* y = board.add("Other", htOptions, QRect(120, 0, 30, 30));
    TBoardHighlight* c = board.add("Group", htSettings, QRect(160, 0, 30, 30));

    // The middle one is asked on purpose. The children start as a, x, b, y, c; raising b, then a,
    // then c gives x, y, b, a, c, with the two others keeping their order.
    b->SetActive(true, true);
    QList<QObject*> order;
    // The children of a QWidget are kept in stacking order, and raising one moves it to the end.
    // Objects that are not widgets share the list and are skipped.
    for (QObject* child : board.image->children())
        if (child->isWidgetType())
            order << child;
    // The group ends above the others: painted last, found first by the mouse.
    QCOMPARE(order, (QList<QObject*>{x, y, b, a, c}));
    QVERIFY(a->Active() && b->Active() && c->Active());
    QVERIFY(!x->Active() && !y->Active());
}

QTEST_MAIN(TestHighlight)
#include "test_highlight.moc"
