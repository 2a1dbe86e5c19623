// A window moved between screens of different pixel density (the offscreen
// platform with two screens, two-densities.json): the images that the
// controls keep follow the new density instead of showing the old one
// stretched.
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TTwoJumper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

// Needs a platform with at least two screens whose first two differ in pixel ratio; anywhere else
// its test is skipped and does not fail.
class TestDensityChange : public QObject {
    Q_OBJECT
private slots:
    void imagesFollowTheScreen();
};

void TestDensityChange::imagesFollowTheScreen() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
        QSKIP("needs two screens of different density (offscreen:configfile=two-densities.json)");
    QWidget window;
    window.setGeometry(QRect(screens[0]->geometry().topLeft() + QPoint(50, 50), QSize(300, 200)));
    auto* board = new TBoardImage(&window);
    board->setAutoSize(false);
    board->setGeometry(0, 0, 300, 200);
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(qRgb(30, 90, 40));
    board->setPicture(picture);
    // A child of the board, because the highlight takes its images from the board's picture.
    auto* ring = new TBoardHighlight(board);
    ring->setGeometry(20, 20, 60, 40);
    auto* jumper = new TTwoJumper(&window);
    jumper->setGeometry(150, 150, 36, 18);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(ring->Built());

    struct Case {
        QScreen* screen;
        qreal ratio;
    };
    // Goes to the second screen and back again, so the images have to follow the density in both
    // directions.
    for (const Case& c : {Case{screens[1], screens[1]->devicePixelRatio()},
                          Case{screens[0], screens[0]->devicePixelRatio()}}) {
        window.move(c.screen->geometry().topLeft() + QPoint(50, 50));
        // The window learns of its new screen through events, so this waits before anything that
        // depends on the ratio is read.
        QTRY_COMPARE(window.windowHandle()->screen(), c.screen);
        QCOMPARE(ring->devicePixelRatio(), c.ratio);
        // Paints at once, where update() would only queue it, so the images read next belong to
        // the new ratio.
        ring->repaint();
        const QImage& rest = ring->RestImage();
        QCOMPARE(rest.devicePixelRatio(), c.ratio);
        // Image sizes count device pixels and widget sizes do not: at a ratio of 2 the 60 × 40
        // ring needs images of 120 × 80.
        QCOMPARE(rest.size(), ring->size() * c.ratio);
        QCOMPARE(ring->LitImage().size(), ring->size() * c.ratio);
        const QImage drawn = jumper->grab().toImage();
        QCOMPARE(drawn.size(), jumper->size() * c.ratio);
    }
}

QTEST_MAIN(TestDensityChange)
#include "test_densitychange.moc"
