#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace formats {

// What a decode gives: the picture, or an empty image and the reason.
struct JpegDecodeResult {
    QImage image;
    QString error;

    bool ok() const { return !image.isNull(); }
};

// Decodes JPEG data held in memory with libjpeg-turbo into a Format_RGB32
// image: baseline and progressive, three-component YCbCr and grayscale, any
// sampling. Damaged data is an error, never a partly decoded picture: a
// warning from libjpeg that means lost data (premature end, corrupt entropy
// data) fails the decode, as do sizes or scan counts beyond the limits below.
class JpegDecoder {
public:
    // 64 megapixels is 256 MB as RGB32, far above any picture the controls show.
    static constexpr qint64 kDefaultMaxPixels = qint64(64) * 1024 * 1024;
    // Real encoders write about ten scans; a stream of thousands of tiny scans
    // would make decoding take minutes.
    static constexpr int kMaxScans = 500;

    explicit JpegDecoder(qint64 maxPixels = kDefaultMaxPixels) : m_maxPixels(maxPixels) {}

    JpegDecodeResult decode(QByteArrayView data) const;
    // Reads the whole file first (Qt resource paths work too).
    JpegDecodeResult decodeFile(const QString& path) const;

private:
    qint64 m_maxPixels;
};

} // namespace formats
