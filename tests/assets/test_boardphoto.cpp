// The stored board photograph: its JPEG structure is read marker by marker,
// so the test does not depend on any decoder's leniency.

#include "BoardPhoto.h"
#include "JpegDecoder.h"

#include <QColorSpace>
#include <QtEndian>
#include <QtTest>

namespace {

// Tests the stored photograph at two levels, first as a list of marker segments and then as
// decoded pixels. parseJpeg cuts the bytes into segments, and the tests compare single payload
// bytes with the expected frame, scan, density and colour profile fields. Qt Test calls
// initTestCase before the test functions, and it fills the two members that the later tests only
// read. The last test puts the sequential copy through the same parser, then decodes both images
// and compares them.
struct Segment {
    quint8 marker;
    QByteArray payload; // without the length field
};

// Splits a JPEG into its marker segments; entropy-coded data after each SOS
// is skipped up to the next marker that is not a restart marker.
struct JpegStructure {
    bool valid = false;
    bool endsWithEoi = false;
    QList<Segment> segments;

    QList<Segment> all(quint8 marker) const {
        QList<Segment> out;
        for (const Segment& s : segments)
            if (s.marker == marker)
                out << s;
        return out;
    }
};

// Malformed input returns early with valid still false, but the segments found so far stay in the
// list, so callers check valid first. Data that simply ends without an EOI marker is still valid;
// only endsWithEoi tells that case apart.
JpegStructure parseJpeg(const QByteArray& data) {
    JpegStructure result;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return result;
    qsizetype i = 2;
    while (i + 1 < n) {
        if (p[i] != 0xFF)
            return result;
        // A marker may follow several 0xFF bytes: for FF FF DA the index moves to the second FF,
        // so that p[i + 1] is the marker code.
        while (i + 1 < n && p[i + 1] == 0xFF) // fill bytes
            ++i;
        const quint8 marker = p[i + 1];
        i += 2;
        if (marker == 0xD9) {
            // The index is already past the marker, so bytes after EOI leave endsWithEoi false.
            result.endsWithEoi = i == n;
            break;
        }
        if (i + 2 > n)
            return result;
        // The length counts its own two bytes but not the marker. A length of 17 therefore gives
        // 15 payload bytes, and anything below 2 is impossible.
        const int length = qFromBigEndian<quint16>(p + i);
        if (length < 2 || i + length > n)
            return result;
        result.segments.append({marker, data.mid(i + 2, length - 2)});
        i += length;
        if (marker == 0xDA) {
            // In scan data a literal FF byte is stored as FF 00, and FF D0 to FF D7 are restart
            // markers, so these are stepped over. FF C4 would stop the loop with the index on its
            // FF byte, where the outer loop expects it.
            while (i + 1 < n &&
                   !(p[i] == 0xFF && p[i + 1] != 0x00 && (p[i + 1] < 0xD0 || p[i + 1] > 0xD7)))
                ++i;
        }
    }
    result.valid = true;
    return result;
}

quint16 be16(const QByteArray& b, int at) {
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

} // namespace

class TestBoardPhoto : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_jpeg = boardPhotoJpeg();
        QVERIFY2(!m_jpeg.isEmpty(), "resource :/assets/board.jpg is missing");
        m_structure = parseJpeg(m_jpeg);
        QVERIFY(m_structure.valid);
        QVERIFY(m_structure.endsWithEoi);
    }

    void isProgressive600x435WithFullResolutionChroma() {
        QCOMPARE(m_structure.all(0xC0).size() + m_structure.all(0xC1).size(), 0);
        const QList<Segment> frames = m_structure.all(0xC2);
        QCOMPARE(frames.size(), 1);
        const QByteArray& sof = frames.front().payload;
        QCOMPARE(quint8(sof[0]), quint8(8)); // sample precision
        // The frame header stores the height before the width.
        QCOMPARE(be16(sof, 1), quint16(435));
        QCOMPARE(be16(sof, 3), quint16(600));
        QCOMPARE(quint8(sof[5]), quint8(3));
        QCOMPARE(sof.size(), 6 + 3 * 3);
        // Each component takes three bytes with the sampling factors in the middle, so offsets 7,
        // 10 and 13 are read.
        for (int c = 0; c < 3; ++c)
            QCOMPARE(quint8(sof[6 + 3 * c + 1]), quint8(0x11)); // 1 x 1 sampling
    }

    void hasTenScansStartingWithDc() {
        const QList<Segment> scans = m_structure.all(0xDA);
        QCOMPARE(scans.size(), 10);
        // First scan: DC of all three components (Ss = Se = 0).
        const QByteArray& first = scans.front().payload;
        // The scan header is a component count, two bytes for each component, then Ss and Se,
        // which puts them at offsets 7 and 8 here.
        QCOMPARE(quint8(first[0]), quint8(3));
        QCOMPARE(quint8(first[1 + 2 * 3]), quint8(0));
        QCOMPARE(quint8(first[1 + 2 * 3 + 1]), quint8(0));
    }

    void jfifHeaderIs101At72Dpi() {
        const QList<Segment> app0 = m_structure.all(0xE0);
        QVERIFY(!app0.isEmpty());
        QCOMPARE(m_structure.segments.front().marker, quint8(0xE0));
        const QByteArray& jfif = app0.front().payload;
        QVERIFY(jfif.startsWith(QByteArray("JFIF\0", 5)));
        QCOMPARE(quint8(jfif[5]), quint8(1));
        QCOMPARE(quint8(jfif[6]), quint8(1));
        QCOMPARE(quint8(jfif[7]), quint8(1)); // dots per inch
        QCOMPARE(be16(jfif, 8), quint16(72));
        QCOMPARE(be16(jfif, 10), quint16(72));
    }

    void embedsAnSrgbIccProfile() {
        // The explicit length keeps the closing null as part of the tag.
        const QByteArray tag("ICC_PROFILE\0", 12);
        QByteArray profile;
        int chunks = 0;
        for (const Segment& s : m_structure.all(0xE2)) {
            if (!s.payload.startsWith(tag))
                continue;
            ++chunks;
            // The tag is followed by a sequence number and a chunk count, so profile data starts
            // at offset 14. The chunks are joined in file order, which is only right if they are
            // numbered 1, 2, 3 in that order.
            QCOMPARE(quint8(s.payload[12]), quint8(chunks)); // sequence number
            profile += s.payload.mid(14);
        }
        QVERIFY(chunks > 0);
        // An ICC profile begins with its own size, so a lost chunk shows here.
        QCOMPARE(qFromBigEndian<quint32>(profile.constData()), quint32(profile.size()));
        QVERIFY(profile.contains("sRGB IEC61966-2.1"));
        const QColorSpace space = QColorSpace::fromIccProfile(profile);
        QVERIFY(space.isValid());
        QCOMPARE(space.primaries(), QColorSpace::Primaries::SRgb);
        QCOMPARE(space.transferFunction(), QColorSpace::TransferFunction::SRgb);
    }

    // The program shows the sequential copy made at build time: one scan,
    // the same markers, and exactly the same decoded pixels.
    void sequentialCopyDecodesToTheSamePixels() {
        const QByteArray copy = boardPhotoSequentialJpeg();
        const JpegStructure structure = parseJpeg(copy);
        QVERIFY(structure.valid);
        QVERIFY(structure.endsWithEoi);
        QCOMPARE(structure.all(0xC2).size(), 0);
        QCOMPARE(structure.all(0xC0).size(), 1);
        QCOMPARE(structure.all(0xDA).size(), 1);
        for (const quint8 marker : {quint8(0xE0), quint8(0xE2)}) {
            QList<QByteArray> original, copied;
            for (const Segment& s : m_structure.all(marker))
                original << s.payload;
            for (const Segment& s : structure.all(marker))
                copied << s.payload;
            QCOMPARE(copied, original);
        }

        const formats::JpegDecodeResult progressive = formats::JpegDecoder().decode(m_jpeg);
        const formats::JpegDecodeResult sequential = formats::JpegDecoder().decode(copy);
        QVERIFY2(progressive.ok(), qPrintable(progressive.error));
        QVERIFY2(sequential.ok(), qPrintable(sequential.error));
        QCOMPARE(sequential.image.size(), QSize(600, 435));
        QVERIFY(sequential.image == progressive.image);
        // QImage's equality does not cover the resolution, so it needs its own comparison.
        QCOMPARE(sequential.image.dotsPerMeterX(), progressive.image.dotsPerMeterX());
    }

private:
    QByteArray m_jpeg;
    JpegStructure m_structure;
};

QTEST_GUILESS_MAIN(TestBoardPhoto)
#include "test_boardphoto.moc"
