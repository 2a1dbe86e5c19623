/*
 * Checks formats::JpegDecoder against fixtures that JpegFixture encodes on the fly. The helpers
 * find a marker in the encoded bytes and patch or cut the stream there, which turns one good JPEG
 * into a damaged, truncated or oversized one. Table rows pair such bytes with either the expected
 * size and quadrant colours or a part of the expected error message, and the test functions decode
 * them and compare. Separate tests cover reading from a file and turning the JFIF density into
 * dots per metre.
 */
#include "JpegDecoder.h"
#include "JpegEncoder.h"

#include <QTemporaryDir>
#include <QTest>

using Colour = JpegFixture::Colour;

namespace {

// Offset of the first 0xFF <marker> pair; entropy data stuffs 0xFF as FF 00,
// so a marker byte there is a real marker.
qsizetype markerAt(const QByteArray& bytes, uchar marker) {
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i)
        if (uchar(bytes[i]) == 0xFF && uchar(bytes[i + 1]) == marker)
            return i;
    return -1;
}

// Looks for a baseline frame header (0xC0) first, then a progressive one (0xC2); -1 if there is
// neither.
qsizetype frameMarker(const QByteArray& bytes) {
    const qsizetype baseline = markerAt(bytes, 0xC0);
    return baseline >= 0 ? baseline : markerAt(bytes, 0xC2);
}

// The frame header holds marker (2 bytes), length (2) and precision (1), then height at +5 and
// width at +7, both big-endian: 65000 is stored as FD E8. The array is taken by value, so the
// caller's fixture stays as it was.
QByteArray withFrameSize(QByteArray bytes, int width, int height) {
    const qsizetype sof = frameMarker(bytes);
    bytes[sof + 5] = char(height >> 8);
    bytes[sof + 6] = char(height);
    bytes[sof + 7] = char(width >> 8);
    bytes[sof + 8] = char(width);
    return bytes;
}

// Offset into the entropy-coded data of the first scan, `fraction` of the way
// to the next marker.
qsizetype intoScanData(const QByteArray& bytes, double fraction) {
    const qsizetype sos = markerAt(bytes, 0xDA);
    // The segment length counts its own two bytes but not the marker, hence the extra 2. With
    // three components it is 12, so the data starts at sos + 14.
    const qsizetype start = sos + 2 + ((uchar(bytes[sos + 2]) << 8) | uchar(bytes[sos + 3]));
    qsizetype end = start;
    // A stuffed FF 00 and the restart markers D0 to D7 belong to the scan, so the search steps
    // over them. Without another marker it stops at the last byte.
    while (end + 1 < bytes.size() &&
           !(uchar(bytes[end]) == 0xFF && uchar(bytes[end + 1]) != 0 &&
             (uchar(bytes[end + 1]) < 0xD0 || uchar(bytes[end + 1]) > 0xD7)))
        ++end;
    return start + qsizetype((end - start) * fraction);
}

// The JFIF segment's density: unit (0 none, 1 per inch, 2 per cm), then X and Y.
QByteArray withDensity(QByteArray bytes, int unit, int x, int y) {
    const qsizetype app0 = markerAt(bytes, 0xE0);
    const qsizetype fields = app0 + 4 + 5 + 2; // marker, length, "JFIF\0", version
    bytes[fields] = char(unit);
    bytes[fields + 1] = char(x >> 8);
    bytes[fields + 2] = char(x);
    bytes[fields + 3] = char(y >> 8);
    bytes[fields + 4] = char(y);
    return bytes;
}

JpegFixture fixture(Colour colour, bool progressive, int h = 1, int v = 1, QSize size = {64, 48}) {
    JpegFixture f;
    f.colour = colour;
    f.progressive = progressive;
    f.hSampling = h;
    f.vSampling = v;
    f.size = size;
    return f;
}

} // namespace

// Qt Test runs each private slot as a test, once per row of the _data slot with the same name if
// there is one.
class TestJpeg : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void decodeFile();
    void density_data();
    void density();
};

void TestJpeg::decode_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("maxPixels");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QRgb>>("quadrants");
    QTest::addColumn<QString>("error"); // part of the message; empty: decodes

    // The encoded fixtures are shared by many rows; those that damage one work on a copy.
    const qint64 budget = formats::JpegDecoder::kDefaultMaxPixels;
    const QList<QRgb> colours = JpegFixture::quadrantColours(Colour::Rgb);
    const QList<QRgb> grays = JpegFixture::quadrantColours(Colour::Gray);
    const QByteArray baseline = fixture(Colour::Rgb, false).encode();
    const QByteArray progressive = fixture(Colour::Rgb, true, 2, 2).encode();
    const QSize size(64, 48);

    QTest::newRow("baseline 4:4:4") << baseline << budget << size << colours << QString();
    QTest::newRow("baseline 4:2:0")
        << fixture(Colour::Rgb, false, 2, 2).encode() << budget << size << colours << QString();
    QTest::newRow("baseline 4:2:2")
        << fixture(Colour::Rgb, false, 2, 1).encode() << budget << size << colours << QString();
    QTest::newRow("progressive 4:4:4")
        << fixture(Colour::Rgb, true).encode() << budget << size << colours << QString();
    QTest::newRow("progressive 4:2:0") << progressive << budget << size << colours << QString();
    // With 2 × 2 sampling a coded unit covers 16 × 16 pixels, so 37 × 23 leaves partial units at
    // the right and bottom edges, which the decoder has to crop.
    QTest::newRow("progressive 4:2:0, size not a whole number of blocks")
        << fixture(Colour::Rgb, true, 2, 2, {37, 23}).encode() << budget << QSize(37, 23) << colours
        << QString();
    QTest::newRow("grayscale baseline")
        << fixture(Colour::Gray, false).encode() << budget << size << grays << QString();
    QTest::newRow("grayscale progressive")
        << fixture(Colour::Gray, true).encode() << budget << size << grays << QString();
    QTest::newRow("grown: bytes after the end marker")
        << baseline + QByteArray(1000, 'x') << budget << size << colours << QString();
    // 64 × 48 = 3072 pixels are accepted with a budget of 3072; the row "over the pixel budget"
    // lowers it to 3071 and is refused.
    QTest::newRow("exactly the pixel budget")
        << baseline << qint64(64 * 48) << size << colours << QString();

    // The rows from here on fail to decode, so decode() returns before it looks at their size and
    // quadrants.
    const QList<QRgb> none;
    QTest::newRow("empty") << QByteArray() << budget << QSize() << none << "no data";
    QTest::newRow("not a JPEG") << QByteArray("\x89PNG\r\n\x1a\n0000IHDR", 16) << budget << QSize()
                                << none << "Not a JPEG file";
    QTest::newRow("cut: headers only") << baseline.left(frameMarker(baseline)) << budget << QSize()
                                       << none << "Premature end of JPEG file";
    QTest::newRow("cut: half of the scan data")
        << baseline.left(intoScanData(baseline, 0.5)) << budget << QSize() << none
        << "Premature end of JPEG file";
    // A fraction of 1.0 lands on the marker after the first scan, so that scan is complete and the
    // later ones are gone.
    QTest::newRow("cut: progressive after its first scan")
        << progressive.left(intoScanData(progressive, 1.0)) << budget << QSize() << none
        << "Premature end of JPEG file";
    QTest::newRow("cut: only the end marker missing")
        << baseline.left(baseline.size() - 2) << budget << QSize() << none
        << "Premature end of JPEG file";

    QByteArray markerInScan = baseline;
    markerInScan.replace(intoScanData(baseline, 0.3), 2, "\xFF\xD9", 2);
    QTest::newRow("corrupt: end marker inside the scan data")
        << markerInScan << budget << QSize() << none << "Corrupt JPEG data";
    // The four bytes of "junk" go in front of the first scan header, hence the count of 4 in the
    // message.
    QByteArray junk = progressive;
    junk.insert(markerAt(progressive, 0xDA), "junk");
    QTest::newRow("corrupt: bytes before a marker")
        << junk << budget << QSize() << none << "Corrupt JPEG data: 4 extraneous bytes";
    // Marker, length and table id take 5 bytes; then come 16 counts of codes by length. Setting
    // each to 255 claims 4080 codes, while a table can hold at most 256.
    QByteArray badTable = baseline;
    badTable.replace(markerAt(baseline, 0xC4) + 5, 16, QByteArray(16, '\xFF'));
    QTest::newRow("corrupt: Huffman table")
        << badTable << budget << QSize() << none << "Bogus Huffman table definition";
    QTest::newRow("corrupt: zero width")
        << withFrameSize(baseline, 0, 48) << budget << QSize() << none << "Empty JPEG image";
    QTest::newRow("grown: frame twice as high as its data")
        << withFrameSize(baseline, 64, 96) << budget << QSize() << none
        << "premature end of data segment";
    // 65000 fits the 16-bit size fields, but 65000 × 65000 = 4,225,000,000 does not fit a signed
    // 32-bit int, so the row also covers the width of the budget arithmetic.
    QTest::newRow("grown: absurd frame size")
        << withFrameSize(progressive, 65000, 65000) << budget << QSize() << none
        << "65000 × 65000 pixels is too large";
    QTest::newRow("over the pixel budget")
        << baseline << qint64(64 * 48 - 1) << QSize() << none << "64 × 48 pixels is too large";
    QTest::newRow("CMYK") << fixture(Colour::Cmyk, false).encode() << budget << QSize() << none
                          << "Only grayscale and colour";
    // Grayscale because the scan script lists just one component; 16 × 16 keeps the 694 scans
    // small.
    JpegFixture manyScans = fixture(Colour::Gray, true, 1, 1, {16, 16});
    manyScans.bitPlaneScans = true;
    QTest::newRow("694 scans") << manyScans.encode() << budget << QSize() << none
                               << "Too many scans";
}

void TestJpeg::decode() {
    QFETCH(QByteArray, data);
    QFETCH(qint64, maxPixels);
    QFETCH(QSize, size);
    QFETCH(QList<QRgb>, quadrants);
    QFETCH(QString, error);

    const formats::JpegDecodeResult result = formats::JpegDecoder(maxPixels).decode(data);
    if (!error.isEmpty()) {
        // A failure must leave no partial picture behind, even where half of the data was
        // readable.
        QVERIFY(!result.ok());
        QVERIFY(result.image.isNull());
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        return;
    }
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.image.size(), size);
    QCOMPARE(result.image.format(), QImage::Format_RGB32);
    const int w = size.width();
    const int h = size.height();
    // In the order of quadrantColours(). For 37 × 23 the points are (9, 5), (27, 5), (9, 17) and
    // (27, 17), well away from the borders at x = 18 and y = 11, where compression blurs the
    // colours.
    const QPoint centres[] = {
        {w / 4, h / 4}, {w * 3 / 4, h / 4}, {w / 4, h * 3 / 4}, {w * 3 / 4, h * 3 / 4}};
    for (int i = 0; i < 4; ++i) {
        // Read the stored word, not pixel(), so an unset alpha byte shows.
        const QRgb got = reinterpret_cast<const QRgb*>(
            result.image.constScanLine(centres[i].y()))[centres[i].x()];
        const QRgb want = quadrants[i];
        // JPEG is lossy, so each colour channel may be off by up to 6; alpha must be exact.
        QVERIFY2(qAlpha(got) == 255 && qAbs(qRed(got) - qRed(want)) <= 6 &&
                     qAbs(qGreen(got) - qGreen(want)) <= 6 && qAbs(qBlue(got) - qBlue(want)) <= 6,
                 qPrintable(QStringLiteral("quadrant %1: got %2, want %3")
                                .arg(i)
                                .arg(got, 8, 16, QLatin1Char('0'))
                                .arg(want, 8, 16, QLatin1Char('0'))));
    }
}

void TestJpeg::decodeFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("board.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fixture(Colour::Rgb, true).encode());
    file.close();

    const formats::JpegDecodeResult result = formats::JpegDecoder().decodeFile(path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.image.size(), QSize(64, 48));
    QCOMPARE(result.image.dotsPerMeterX(), 2835); // 72 dpi
    QCOMPARE(result.image.dotsPerMeterY(), 2835);

    // Nothing was written under this name, and the error has to tell the user which path failed.
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    const formats::JpegDecodeResult none = formats::JpegDecoder().decodeFile(missing);
    QVERIFY(!none.ok());
    QVERIFY2(none.error.contains(missing), qPrintable(none.error));
}

void TestJpeg::density_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QSize>("dotsPerMetre"); // width: X, height: Y; empty: the default
    // 300 / 0.0254 = 11811.02 and 150 / 0.0254 = 5905.5, rounded to the nearest whole number.
    QTest::newRow("300 x 150 per inch") << 1 << 300 << 150 << QSize(11811, 5906);
    QTest::newRow("40 x 80 per cm") << 2 << 40 << 80 << QSize(4000, 8000);
    QTest::newRow("no unit: an aspect ratio only") << 0 << 1 << 2 << QSize();
    // One zero axis discards both: the valid 72 for Y is not used either.
    QTest::newRow("zero density") << 1 << 0 << 72 << QSize();
}

void TestJpeg::density() {
    QFETCH(int, unit);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QSize, dotsPerMetre);
    const QByteArray data = withDensity(fixture(Colour::Rgb, false).encode(), unit, x, y);
    const formats::JpegDecodeResult result = formats::JpegDecoder().decode(data);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QImage plain(1, 1, QImage::Format_RGB32);
    // The default is read from a fresh QImage instead of being written down as a number. QSize()
    // counts as empty because its sides are -1.
    const QSize expected =
        dotsPerMetre.isEmpty() ? QSize(plain.dotsPerMeterX(), plain.dotsPerMeterY()) : dotsPerMetre;
    QCOMPARE(QSize(result.image.dotsPerMeterX(), result.image.dotsPerMeterY()), expected);
}

QTEST_GUILESS_MAIN(TestJpeg)
#include "test_jpeg.moc"
