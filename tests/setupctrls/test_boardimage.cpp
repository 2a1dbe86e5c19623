/*
 * Checks how the board image sizes itself, where it draws its picture, and how it centres itself
 * in its parent. Geometry is compared with hand-worked rectangles, and painting with pixels
 * grabbed from the widget. Tests that need a fixed size turn AutoSize off before they resize,
 * because it is on in a new image and setting a picture would then change the size. Centring and
 * repainting happen through the event loop, so those tests show a window and wait.
 */
#include "Color.h"
#include "StartGuideEvent.h"
#include "TBoardImage.h"

#include <QMainWindow>
#include <QTest>

namespace {

// The channels follow x, y and x + y, so a picture drawn shifted by a pixel no longer compares
// equal. Values wrap at 256: x = 300 gives red 44.
QImage gradient(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    return image;
}

class CountingBoard : public TBoardImage {
public:
    using TBoardImage::TBoardImage;
    // Counts paint events delivered, raised before the base class draws.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        TBoardImage::paintEvent(event);
    }
};

} // namespace

class TestBoardImage : public QObject {
    Q_OBJECT
private slots:
    void newImageDefaults();
    void destination_data();
    void destination();
    void showsThePicture();
    void autoSize();
    void centresOnParentAndKeepsOrigin();
    void centresOnTheMainWindowsOuterSize();
    void unchangedSettingDoesNotRepaint();
    void startMessageWithoutFirstDoesNothing();
};

void TestBoardImage::newImageDefaults() {
    TBoardImage board;
    QCOMPARE(board.size(), QSize(105, 105));
    QVERIFY(board.AutoSize());
    QVERIFY(!board.Stretch() && !board.Center() && !board.Transparent());
    QVERIFY(board.Scale() && board.CenterOnForm());
    QVERIFY(!board.First() && !board.Menu());
    QCOMPARE(board.aspectRatio(), 1.0);
    QCOMPARE(QPoint(board.OriginLeft(), board.OriginTop()), QPoint(0, 0));
    // Start at 1 so that the zeros below can only have been written by the call.
    int w = 1, h = 1;
    QVERIFY(board.CanAutoSize(w, h));
    QCOMPARE(QSize(w, h), QSize(0, 0)); // no picture: automatic sizing gives 0 × 0
}

void TestBoardImage::destination_data() {
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("stretch") << true << false << QSize(300, 200) << QRect(0, 0, 600, 435);
    QTest::newRow("stretch wins over center")
        << true << true << QSize(700, 400) << QRect(0, 0, 600, 435);
    // (600 − 700) / 2 = −50, and (435 − 400) / 2 = 17.5, which is cut to 17.
    QTest::newRow("center, larger picture")
        << false << true << QSize(700, 400) << QRect(-50, 17, 700, 400);
    // (600 − 603) / 2 = −1.5 must give −1; rounding down would give −2. The height, (435 − 437) /
    // 2, is exactly −1.
    QTest::newRow("center truncates toward zero")
        << false << true << QSize(603, 437) << QRect(-1, -1, 603, 437);
    QTest::newRow("neither: top-left") << false << false << QSize(100, 50) << QRect(0, 0, 100, 50);
}

void TestBoardImage::destination() {
    QFETCH(bool, stretch);
    QFETCH(bool, center);
    QFETCH(QSize, picture);
    QFETCH(QRect, expected);
    TBoardImage board;
    board.setAutoSize(false);
    board.resize(600, 435);
    board.setStretch(stretch);
    board.setCenter(center);
    board.setPicture(gradient(picture.width(), picture.height()));
    QCOMPARE(board.destinationRect(), expected);
}

void TestBoardImage::showsThePicture() {
    TBoardImage board;
    board.setAutoSize(false);
    board.resize(600, 435);
    board.setStretch(true);
    board.setCenterOnForm(false);
    const QImage photo = gradient(600, 435);
    board.setPicture(photo);
    // A grabbed pixmap may come back in another format, and QImage compares formats too, so it is
    // converted before the comparison.
    QCOMPARE(board.grab().toImage().convertToFormat(QImage::Format_RGB32), photo);
    // A part painted alone (an expose, a hot spot gone from over it) shows
    // the same part of the picture, not the picture's corner.
    const QRect part(100, 80, 60, 40);
    QCOMPARE(board.grab(part).toImage().convertToFormat(QImage::Format_RGB32), photo.copy(part));

    // A smaller picture without Stretch sits at the top-left; the rest is button face.
    board.setStretch(false);
    board.setPicture(gradient(100, 50));
    const QImage shown = board.grab().toImage();
    // (99, 49) is the picture's last pixel and (100, 49) the first one beside it, which pins the
    // edge exactly.
    QCOMPARE(QColor(shown.pixel(99, 49)), QColor(gradient(100, 50).pixel(99, 49)));
    QCOMPARE(QColor(shown.pixel(100, 49)), tk::toQColor(clBtnFace));
    QCOMPARE(QColor(shown.pixel(300, 300)), tk::toQColor(clBtnFace));
}

void TestBoardImage::autoSize() {
    TBoardImage board;
    board.move(10, 20);
    board.setPicture(gradient(600, 435));
    QCOMPARE(board.geometry(), QRect(10, 20, 600, 435));
    // The ratio is height over width: 435 / 600 = 0.725.
    QCOMPARE(board.aspectRatio(), 435.0 / 600.0);

    TBoardImage fixed;
    fixed.setAutoSize(false);
    fixed.resize(300, 300);
    fixed.setPicture(gradient(600, 435));
    QCOMPARE(fixed.size(), QSize(300, 300));
}

void TestBoardImage::centresOnParentAndKeepsOrigin() {
    QWidget parent;
    parent.resize(1032, 776);
    // Declared after its parent, so it is destroyed first and the parent never tries to delete an
    // object on the stack.
    TBoardImage board(&parent);
    board.setAutoSize(false);
    board.setGeometry(150, 74, 600, 435);
    board.setStretch(true);
    board.setPicture(gradient(600, 435));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // The parent's outer size, frame included, is what counts.
    const QSize frame = parent.frameGeometry().size() - parent.size();
    // Takes the frame off the client size, so the outer size is 1032 × 776 with whatever frame the
    // platform adds.
    parent.resize(QSize(1032, 776) - frame);
    board.update();
    // (1032 − 600) / 2 = 216 and (776 − 435) / 2 = 170.5, cut to 170.
    QTRY_COMPARE(board.pos(), QPoint(216, 170));
    // The origin keeps the place given by setGeometry, although centring has moved the widget.
    QCOMPARE(QPoint(board.OriginLeft(), board.OriginTop()), QPoint(150, 74));

    // Narrower than the image: a negative Left. The origin stays.
    parent.resize(QSize(500, 776) - frame);
    board.update();
    QTRY_COMPARE(board.pos(), QPoint(-50, 170));
    QCOMPARE(QPoint(board.OriginLeft(), board.OriginTop()), QPoint(150, 74));
}

void TestBoardImage::centresOnTheMainWindowsOuterSize() {
    QMainWindow window;
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    window.resize(1032, 776);
    TBoardImage board(client);
    board.setAutoSize(false);
    board.setGeometry(150, 74, 600, 435);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Left and Top count in the client area, the size is the window's outer one.
    const QSize outer = window.frameGeometry().size();
    QTRY_COMPARE(board.pos(), QPoint((outer.width() - 600) / 2, (outer.height() - 435) / 2));
}

void TestBoardImage::unchangedSettingDoesNotRepaint() {
    QWidget parent;
    parent.resize(700, 500);
    CountingBoard board(&parent);
    board.setAutoSize(false);
    board.setCenterOnForm(false);
    board.resize(600, 435);
    board.setPicture(gradient(600, 435));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTRY_VERIFY(board.paints > 0);
    // Lets paints still pending from the show arrive before the count is taken; a late one would
    // look like a repaint caused by a setter.
    QTest::qWait(20);
    const int before = board.paints;
    // These four calls repeat the values the image already has, as newImageDefaults shows.
    board.setStretch(false);
    board.setCenter(false);
    board.setTransparent(false);
    board.setScale(true);
    QTest::qWait(30);
    QCOMPARE(board.paints, before);
    // A real change must still repaint, which also proves that the counter would have noticed one
    // above.
    board.setStretch(true);
    QTRY_VERIFY(board.paints > before);
}

void TestBoardImage::startMessageWithoutFirstDoesNothing() {
    TBoardImage board;
    tk::StartGuideEvent start;
    // First() is null in a new image. The event must still be reported as handled, which is what
    // the true result says.
    QVERIFY(QCoreApplication::sendEvent(&board, &start));
}

QTEST_MAIN(TestBoardImage)
#include "test_boardimage.moc"
