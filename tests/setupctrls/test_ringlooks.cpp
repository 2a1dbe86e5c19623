// A hot spot's three looks as values: made from one patch of the photograph
// at its device pixel ratio, each with its kind's strength, the focus look
// with the white core; the lit and focus looks on first need.
#include "HighlightKinds.h"
#include "RingLooks.h"

#include <QTest>

class TestRingLooks : public QObject {
    Q_OBJECT
private slots:
    void looks_data();
    void looks();
    void noPatchNoLooks();
};

namespace {

// A patch of the photograph: a gradient, so that a look taken from the
// wrong place or mirrored shows.
QImage patch(QSize logical, qreal ratio) {
    QImage image((QSizeF(logical) * ratio).toSize(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 + x % 200, 60 + y % 180, 90));
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage rendered(QImage image, TColor color, float intensity, bool whiteCore) {
    RingLooks::render(image, color, intensity, whiteCore);
    return image;
}

} // namespace

void TestRingLooks::looks_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<qreal>("ratio");
    for (const THighlightType type : {htOptions, htSettings, htCalibration})
        for (const qreal ratio : {1.0, 1.5, 2.0})
            QTest::addRow("%s at %.1f", qPrintable(HighlightKind::of(type).menuCaption()), ratio)
                << int(type) << ratio;
}

void TestRingLooks::looks() {
    QFETCH(int, type);
    QFETCH(qreal, ratio);
    const HighlightKind& kind = HighlightKind::of(THighlightType(type));
    const QImage background = patch(QSize(65, 40), ratio);
    const QImage untouched = background.copy();
    const RingLooks looks(background, kind.ringColor, kind.restIntensity, kind.litIntensity,
                          kind.focusIntensity);
    QVERIFY(!looks.isNull());
    QCOMPARE(looks.devicePixelRatio(), ratio);
    QVERIFY(!looks.hasAll()); // made on first need
    const qint64 rest = looks.rest().cacheKey();

    QCOMPARE(looks.rest(), rendered(untouched, kind.ringColor, kind.restIntensity, false));
    QCOMPARE(looks.lit(), rendered(untouched, kind.ringColor, kind.litIntensity, false));
    QVERIFY(looks.hasAll());
    QCOMPARE(looks.focus(), rendered(untouched, kind.ringColor, kind.focusIntensity, true));
    for (const QImage* look : {&looks.rest(), &looks.lit(), &looks.focus()}) {
        QCOMPARE(look->size(), background.size());
        QCOMPARE(look->devicePixelRatio(), ratio);
        // Outside the ellipse: the photograph itself.
        QCOMPARE(look->pixel(0, 0), untouched.pixel(0, 0));
    }
    // The three differ, and the patch they came from is left as it was.
    QVERIFY(looks.rest() != looks.lit() && looks.lit() != looks.focus());
    QCOMPARE(background, untouched);
    QCOMPARE(looks.rest().cacheKey(), rest);
}

void TestRingLooks::noPatchNoLooks() {
    const RingLooks none;
    QVERIFY(none.isNull());
    QVERIFY(none.lit().isNull() && none.focus().isNull());
}

QTEST_APPLESS_MAIN(TestRingLooks)
#include "test_ringlooks.moc"
