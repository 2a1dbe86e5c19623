#include "JpegDecoder.h"

#include <QFile>
#include <QSysInfo>

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include <jerror.h>
#include <jpeglib.h>

namespace formats {
namespace {

// Everything the libjpeg calls touch lives in this plain struct, and the two
// functions that call setjmp own no C++ objects: a longjmp out of libjpeg
// unwinds only C frames and lands where no destructor is skipped.
struct DecodeState {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool created;
};
static_assert(std::is_trivially_destructible_v<DecodeState>);

DecodeState* stateOf(j_common_ptr cinfo) {
    return static_cast<DecodeState*>(cinfo->client_data);
}

[[noreturn]] void failWith(DecodeState* state, const char* text) {
    std::snprintf(state->message, sizeof state->message, "%s", text);
    std::longjmp(state->jump, 1);
}

// Replaces libjpeg's handler, which prints and calls exit().
[[noreturn]] void onError(j_common_ptr cinfo) {
    DecodeState* const state = stateOf(cinfo);
    (*cinfo->err->format_message)(cinfo, state->message);
    std::longjmp(state->jump, 1);
}

// These warnings concern metadata only; every other one means pixels were
// lost or made up (truncated file, corrupt entropy data, broken progression).
bool isHarmlessWarning(int code) {
    return code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC;
}

void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace output
    ++cinfo->err->num_warnings;
    if (!isHarmlessWarning(cinfo->err->msg_code))
        onError(cinfo);
}

void onProgress(j_common_ptr cinfo) {
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > JpegDecoder::kMaxScans)
        failWith(stateOf(cinfo), "Too many scans");
}

// Fills the output size; false with state->message set on failure.
bool readHeader(DecodeState* state, const unsigned char* data, unsigned long size,
                long memoryLimit) {
    if (setjmp(state->jump))
        return false;
    state->cinfo.err = jpeg_std_error(&state->errors);
    state->errors.error_exit = onError;
    state->errors.emit_message = onMessage;
    state->created = true;
    jpeg_create_decompress(&state->cinfo);
    state->cinfo.client_data = state;
    state->progress.progress_monitor = onProgress;
    state->cinfo.progress = &state->progress;
    state->cinfo.mem->max_memory_to_use = memoryLimit;
    jpeg_mem_src(&state->cinfo, data, size);
    jpeg_read_header(&state->cinfo, TRUE);
    switch (state->cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        break;
    default:
        failWith(state, "Only grayscale and colour (YCbCr) images are supported");
    }
    // Four bytes per pixel, laid out as QImage::Format_RGB32 (0xffRRGGBB).
    state->cinfo.out_color_space =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_calc_output_dimensions(&state->cinfo);
    return true;
}

bool readPixels(DecodeState* state, unsigned char* bits, qsizetype stride, JDIMENSION width,
                JDIMENSION height) {
    if (setjmp(state->jump))
        return false;
    j_decompress_ptr const cinfo = &state->cinfo;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != width || cinfo->output_height != height ||
        cinfo->output_components != 4)
        failWith(state, "Unexpected output layout");
    while (cinfo->output_scanline < height) {
        JSAMPROW row = bits + qsizetype(cinfo->output_scanline) * stride;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1)
            failWith(state, "Image data ended early");
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

JpegDecodeResult failure(const QString& error) {
    return {QImage(), error};
}

QString libjpegFailure(const DecodeState& state) {
    return QStringLiteral("Cannot decode JPEG image: %1").arg(QString::fromLatin1(state.message));
}

// JFIF density to the image's resolution, so the picture keeps its dpi.
void applyDensity(QImage& image, const jpeg_decompress_struct& cinfo) {
    if (cinfo.X_density == 0 || cinfo.Y_density == 0)
        return;
    double perMetre = 0;
    if (cinfo.density_unit == 1)
        perMetre = 1.0 / 0.0254;
    else if (cinfo.density_unit == 2)
        perMetre = 100.0;
    else
        return;
    image.setDotsPerMeterX(qRound(cinfo.X_density * perMetre));
    image.setDotsPerMeterY(qRound(cinfo.Y_density * perMetre));
}

} // namespace

JpegDecodeResult JpegDecoder::decode(QByteArrayView data) const {
    if (data.isEmpty())
        return failure(QStringLiteral("Cannot decode JPEG image: no data"));
    if (quint64(data.size()) > ULONG_MAX)
        return failure(QStringLiteral("Cannot decode JPEG image: data too large"));

    DecodeState state{};
    struct Release {
        DecodeState& state;
        ~Release() {
            if (state.created)
                jpeg_destroy_decompress(&state.cinfo);
        }
    } release{state};

    // libjpeg's own buffers (progressive coefficients, colour conversion)
    // stay within a generous multiple of the pixel budget.
    const long memoryLimit = long(qMin<qint64>(m_maxPixels, LONG_MAX / 16) * 16);
    if (!readHeader(&state, reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<unsigned long>(data.size()), memoryLimit))
        return failure(libjpegFailure(state));

    const JDIMENSION width = state.cinfo.output_width;
    const JDIMENSION height = state.cinfo.output_height;
    if (qint64(width) * qint64(height) > m_maxPixels)
        return failure(QStringLiteral("Cannot decode JPEG image: %1 × %2 pixels is too large")
                           .arg(width)
                           .arg(height));

    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return failure(QStringLiteral("Cannot decode JPEG image: not enough memory for %1 × %2 "
                                      "pixels")
                           .arg(width)
                           .arg(height));
    if (!readPixels(&state, image.bits(), image.bytesPerLine(), width, height))
        return failure(libjpegFailure(state));
    applyDensity(image, state.cinfo);
    return {image, QString()};
}

JpegDecodeResult JpegDecoder::decodeFile(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    // A JPEG within the pixel budget is far smaller than this; don't read more.
    const qint64 maxBytes = m_maxPixels * 8 + 1024 * 1024;
    if (file.size() > maxBytes)
        return failure(QStringLiteral("Cannot decode %1: file too large").arg(path));
    return decode(file.readAll());
}

} // namespace formats
