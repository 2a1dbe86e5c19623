/*
 * Builds the profile in two buffers. The tag contents are written first, while begin and end note
 * each one's offset and size; then come the header and the tag table, which need those numbers,
 * and the two buffers are joined. Offsets count from the start of the finished profile, so they
 * hold only while header and table fill exactly the space reserved for them.
 */
#include "SrgbIccProfile.h"

#include <QtEndian>

#include <array>
#include <cmath>

namespace {

// Big-endian writer for the profile's fields.
class IccBuffer {
public:
    void u8(quint8 v) { m_data.append(char(v)); }
    void u16(quint16 v) {
        u8(quint8(v >> 8));
        u8(quint8(v));
    }
    void u32(quint32 v) {
        u16(quint16(v >> 16));
        u16(quint16(v));
    }
    // Takes a four-character literal and leaves out its terminating zero.
    void sig(const char (&s)[5]) { m_data.append(s, 4); }
    // Signed fixed point with 16 fraction bits: 0.9642 becomes 63190, or 0xF6D6.
    void s15f16(double v) { u32(quint32(qint32(std::lround(v * 65536.0)))); }
    void zeros(int n) { m_data.append(n, '\0'); }
    void pad4() {
        while (m_data.size() % 4 != 0)
            u8(0);
    }
    qsizetype size() const { return m_data.size(); }
    // Empties the buffer, so it has to be the last call on it.
    QByteArray take() { return std::move(m_data); }

private:
    QByteArray m_data;
};

struct Xyz {
    double x, y, z;
};

// sRGB primaries and white, Bradford-adapted to the D50 connection space.
constexpr Xyz kRed{0.4360747, 0.2225045, 0.0139322};
constexpr Xyz kGreen{0.3850649, 0.7168786, 0.0971045};
constexpr Xyz kBlue{0.1430804, 0.0606169, 0.7141733};
constexpr Xyz kD50{0.9642, 1.0, 0.8249};

constexpr int kCurvePoints = 1024;

double srgbToLinear(double v) {
    // A short straight piece near black, then a power curve; both map 0 to 0 and 1 to 1 at the
    // ends of the range.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

QByteArray SrgbIccProfile::bytes() {
    const char description[] = "sRGB IEC61966-2.1";
    const char copyright[] = "No copyright, use freely";

    IccBuffer tagData;
    struct Tag {
        const char* signature;
        quint32 offset;
        quint32 size;
    };
    std::array<Tag, 9> tags{};
    std::size_t tagCount = 0;
    // Header, tag count and 12 bytes per table entry: 128 + 4 + 108 = 240. This uses the array's
    // size, so the array must have exactly as many entries as there are tags, or every offset is
    // wrong.
    const int tagTableEnd = 128 + 4 + 12 * int(tags.size());
    auto begin = [&](const char* sig) {
        tagData.pad4();
        tags[tagCount] = {sig, quint32(tagTableEnd + tagData.size()), 0};
    };
    // Moves on to the next entry, so each begin needs its end before another begin.
    auto end = [&]() {
        Tag& t = tags[tagCount++];
        t.size = quint32(tagTableEnd + tagData.size()) - t.offset;
    };

    begin("desc");
    tagData.sig("desc");
    tagData.u32(0);
    // The length counts the terminating zero, 18 in all, and the loop below writes that zero as
    // well.
    tagData.u32(sizeof description);
    for (const char c : description)
        tagData.u8(quint8(c));
    tagData.u32(0); // Unicode language code
    tagData.u32(0); // Unicode count
    tagData.u16(0); // ScriptCode code
    tagData.u8(0);  // ScriptCode count
    // This text field has a fixed length and is present even with a count of 0.
    tagData.zeros(67);
    end();

    begin("cprt");
    tagData.sig("text");
    tagData.u32(0);
    for (const char c : copyright)
        tagData.u8(quint8(c));
    end();

    auto xyzTag = [&](const char* sig, const Xyz& v) {
        begin(sig);
        tagData.sig("XYZ ");
        tagData.u32(0);
        tagData.s15f16(v.x);
        tagData.s15f16(v.y);
        tagData.s15f16(v.z);
        end();
    };
    xyzTag("wtpt", kD50);
    xyzTag("rXYZ", kRed);
    xyzTag("gXYZ", kGreen);
    xyzTag("bXYZ", kBlue);

    // The three curves are identical, so the three tags share one block.
    begin("rTRC");
    tagData.sig("curv");
    tagData.u32(0);
    tagData.u32(kCurvePoints);
    for (int i = 0; i < kCurvePoints; ++i) {
        // Dividing by kCurvePoints - 1 makes the last sample exactly 1, which is stored as 65535.
        const double linear = srgbToLinear(double(i) / (kCurvePoints - 1));
        tagData.u16(quint16(std::lround(linear * 65535.0)));
    }
    end();
    const Tag curve = tags[tagCount - 1];
    // Same offset and size as the red curve; these entries skip begin and end because they add no
    // data.
    tags[tagCount++] = {"gTRC", curve.offset, curve.size};
    tags[tagCount++] = {"bTRC", curve.offset, curve.size};
    tagData.pad4();

    IccBuffer profile;
    profile.u32(0); // size, patched below
    profile.u32(0); // preferred CMM: none
    profile.u32(0x02100000);
    profile.sig("mntr");
    profile.sig("RGB ");
    profile.sig("XYZ ");
    // Fixed creation date keeps the output reproducible.
    for (const quint16 v : {2024, 1, 1, 0, 0, 0})
        profile.u16(v);
    profile.sig("acsp");
    profile.zeros(4 + 4 + 4 + 4 + 8); // platform, flags, manufacturer, model, attributes
    profile.u32(0);                   // perceptual intent
    profile.s15f16(kD50.x);
    profile.s15f16(kD50.y);
    profile.s15f16(kD50.z);
    // Brings the header to the 128 bytes that tagTableEnd assumes.
    profile.zeros(4 + 16 + 28); // creator, profile ID (v4 only), reserved

    profile.u32(quint32(tagCount));
    for (std::size_t i = 0; i < tagCount; ++i) {
        // Reads the four characters as a big-endian number, which u32 writes back in the same
        // order.
        profile.u32(qFromBigEndian<quint32>(tags[i].signature));
        profile.u32(tags[i].offset);
        profile.u32(tags[i].size);
    }
    QByteArray result = profile.take() + tagData.take();
    // The total is known only now; it replaces the four zero bytes at the front.
    qToBigEndian(quint32(result.size()), result.data());
    return result;
}
