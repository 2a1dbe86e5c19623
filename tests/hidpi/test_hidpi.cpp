// Both programs where a pixel is more than one device pixel (QT_SCALE_FACTOR
// set by the test's registration): the board shows the photograph's
// high-density form pixel for pixel, the rings are blended at device pixels,
// and the small drawings stay crisp and clear of their frames.

#include "BoardPhoto.h"
#include "Color.h"
#include "Fonts.h"
#include "JpegDecoder.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TPaintBox.h"
#include "TTwoJumper.h"
#include "Unit1.h"
#include "template.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A widget's pixels, addressed in device pixels.
QImage grabbed(QWidget* widget) {
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    return image;
}

QSet<QRgb> coloursOf(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return colours;
}

QRgb rgbOf(TColor color) {
    return tk::toQColor(color).rgb() & 0xFFFFFF;
}

// The first pixel (x, y) where the two images differ, or an empty string.
QString firstDifference(const QImage& a, const QImage& b, const QRect& skip = {}) {
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!skip.contains(x, y) && (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return QStringLiteral("at %1, %2").arg(x).arg(y);
    return {};
}

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void boardShowsTheHighDensityPhotograph();
    void ringsAreBlendedAtDevicePixels();
    void jumperIsCrisp();
    void lampsAndLabelsStayClearOfTheirFrames();

private:
    TMainForm& shownSettings();

    qreal m_ratio = 1.0;
    QImage m_photo2x;
    std::unique_ptr<TMainForm> m_settings;
    QTemporaryDir m_dir;
};

void TestHiDpi::initTestCase() {
    QVERIFY(m_dir.isValid());
    tk::installDesignFonts(); // the faces the programs draw with, substitutes included
    qputenv("ORVANE_SIM_STATE", m_dir.filePath(QStringLiteral("state")).toLocal8Bit());
    QWidget probe;
    m_ratio = probe.devicePixelRatio();
    QVERIFY2(m_ratio > 1.0, "runs with QT_SCALE_FACTOR above 1");
    m_photo2x = formats::JpegDecoder()
                    .decode(boardPhotoJpeg2x())
                    .image.convertToFormat(QImage::Format_RGB32);
}

void TestHiDpi::cleanup() {
    m_settings.reset();
}

TMainForm& TestHiDpi::shownSettings() {
    m_settings = std::make_unique<TMainForm>();
    m_settings->show();
    if (!QTest::qWaitForWindowExposed(m_settings.get()))
        qFatal("window not shown");
    return *m_settings;
}

void TestHiDpi::boardShowsTheHighDensityPhotograph() {
    if (m_ratio != 2.0)
        QSKIP("the photograph's high-density form is for a ratio of 2");
    TMainForm& form = shownSettings();
    const QImage& photo2x = m_photo2x;
    QCOMPARE(photo2x.size(), QSize(1200, 870));
    // The same scene as the 96 dpi photograph: halved, it differs only by the
    // sensor noise of each (a picture shifted by a few pixels is far off).
    const QImage photo = formats::JpegDecoder().decode(boardPhotoJpeg()).image;
    const QImage halved =
        photo2x.scaled(photo.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double difference = 0;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            const QRgb a = photo.pixel(x, y), b = halved.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
        }
    QVERIFY2(difference / (3.0 * photo.width() * photo.height()) < 5.0,
             qPrintable(QString::number(difference / (3.0 * photo.width() * photo.height()))));

    const QImage board = grabbed(form.BoardImage1);
    QCOMPARE(board.size(), QSize(1200, 870));
    // Everywhere but under the hot spots, which blend their rings in.
    QImage expected = photo2x;
    QImage shown = board;
    for (const TBoardHighlight* spot : form.BoardImage1->findChildren<TBoardHighlight*>()) {
        const QRect area(spot->geometry().topLeft() * 2, spot->size() * 2);
        QPainter(&expected).fillRect(area, Qt::black);
        QPainter(&shown).fillRect(area, Qt::black);
    }
    QCOMPARE(firstDifference(shown, expected), QString());
}

void TestHiDpi::ringsAreBlendedAtDevicePixels() {
    if (m_ratio != 2.0)
        QSKIP("compared with the photograph's high-density form");
    TMainForm& form = shownSettings();
    const QImage& photo2x = m_photo2x;
    const QImage board = grabbed(form.BoardImage1);
    for (const char* name : {"FilterHighlight1", "ConnectorHighlight"}) {
        auto* spot = form.BoardImage1->findChild<TBoardHighlight*>(QLatin1String(name));
        QTRY_VERIFY(spot->Built());
        const QRect area(spot->geometry().topLeft() * 2, spot->size() * 2);
        QImage expected = photo2x.copy(area);
        TBoardHighlight::RenderRing(expected, spot->RingColor(), spot->RestIntensity(), false);
        QCOMPARE(spot->RestImage().size(), area.size());
        QCOMPARE(spot->RestImage().devicePixelRatio(), 2.0);
        QCOMPARE(firstDifference(spot->RestImage(), expected), QString());
        QCOMPARE(firstDifference(board.copy(area), expected), QString()); // as shown
    }
}

// Only the drawing's own colours: nothing blurred by scaling a small picture.
void TestHiDpi::jumperIsCrisp() {
    QWidget parent;
    auto* jumper = new TTwoJumper(&parent);
    jumper->setGeometry(0, 0, 32, 16);
    jumper->setClosed(true);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const QImage image = grabbed(jumper);
    QCOMPARE(image.size(), (QSizeF(32, 16) * m_ratio).toSize());
    const QSet<QRgb> drawn{rgbOf(clBlack), rgbOf(clMaroon), rgbOf(clYellow), rgbOf(clBtnFace)};
    QVERIFY(drawn.contains(coloursOf(image)));
    // The outline lies inside the box, a whole pixel thick, on every side.
    const int mid = image.height() / 2;
    const int thick = int(m_ratio); // device pixels that lie wholly in the first pixel
    for (int d = 0; d < thick; ++d) {
        QCOMPARE(image.pixel(d, mid) & 0xFFFFFF, rgbOf(clBlack));
        QCOMPARE(image.pixel(image.width() - 1 - d, mid) & 0xFFFFFF, rgbOf(clBlack));
    }
    QCOMPARE(image.pixel(std::ceil(m_ratio) + 1, mid) & 0xFFFFFF, rgbOf(clMaroon));
    if (m_ratio == 2.0) {
        // Drawn at device pixels, not a 96 dpi picture doubled: the pins'
        // round edges cut through some 2 x 2 block of device pixels.
        bool finer = false;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                finer = finer || image.pixel(x, y) != image.pixel(x + 1, y + 1) ||
                        image.pixel(x + 1, y) != image.pixel(x, y + 1);
        QVERIFY(finer);
    }
}

void TestHiDpi::lampsAndLabelsStayClearOfTheirFrames() {
    TForm1 form(nullptr, [](const QString&) {});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRgb face = form.palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    for (QFrame* panel : {form.IOGroupPanel0, form.ioGroupPanel1, form.IsolatedInputPanel}) {
        const QImage image = grabbed(panel);
        // The two pixel columns just inside the frame's right edge show only
        // the panel's face: no label reaches them.
        const int inner = panel->contentsRect().right();
        const int x0 = int(std::ceil((inner - 1) * m_ratio));
        const int x1 = int(std::floor((inner + 1) * m_ratio)) - 1;
        const QRect inside = panel->contentsRect();
        for (const QLabel* label : panel->findChildren<QLabel*>()) {
            // Whole: not cut short by its own width either.
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
            const int y0 = int(std::ceil(std::max(label->y(), inside.top()) * m_ratio));
            const int y1 = int((std::min(label->y() + 13, inside.bottom() + 1)) * m_ratio) - 1;
            for (int x = x0; x <= x1; ++x)
                for (int y = y0; y <= y1; ++y)
                    QVERIFY2(
                        (image.pixel(x, y) & 0xFFFFFF) == face,
                        qPrintable(label->text() + QStringLiteral(" at %1, %2").arg(x).arg(y)));
        }
    }
    // A lamp is drawn in its own colours only, green and white when lit.
    form.lvttlSetButton[0]->click();
    form.InputReadTimerTimer(form.InputReadTimer);
    QTRY_COMPARE(form.lvttlPaintBox[0]->accessibleName(), QStringLiteral("LVTTL 0: 1"));
    const QImage lamp = form.grab(QRect(form.lvttlPaintBox[0]->mapTo(&form, QPoint()),
                                        form.lvttlPaintBox[0]->size()))
                            .toImage();
    const QSet<QRgb> drawn{rgbOf(clGreen), rgbOf(clWhite), rgbOf(clBtnShadow), face};
    QVERIFY(drawn.contains(coloursOf(lamp)));
}

QTEST_MAIN(TestHiDpi)
#include "test_hidpi.moc"
