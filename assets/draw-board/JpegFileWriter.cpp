/*
 * Compresses an image in memory with libjpeg and returns the bytes. The calls follow the library's
 * fixed order: set up, destination, parameters, start, profile, rows, finish. Two small deleters
 * release the compressor and the buffer the library allocated.
 */
#include "JpegFileWriter.h"

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <memory>

namespace {

// The library's own memory must be released before the struct that refers to it.
struct CompressDeleter {
    void operator()(jpeg_compress_struct* c) const {
        jpeg_destroy_compress(c);
        delete c;
    }
};

struct MallocDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};

} // namespace

JpegFileWriter::JpegFileWriter(int quality, QByteArray iccProfile)
    : m_quality(quality), m_iccProfile(std::move(iccProfile)) {}

QByteArray JpegFileWriter::encode(const QImage& image) const {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);

    // libjpeg's default error handler reports and exits; for a generator
    // that runs by hand this is the right failure mode.
    jpeg_error_mgr errors{};
    // Declared after errors, so it is destroyed first and its pointer to errors stays valid.
    std::unique_ptr<jpeg_compress_struct, CompressDeleter> cinfo(new jpeg_compress_struct{});
    cinfo->err = jpeg_std_error(&errors);
    jpeg_create_compress(cinfo.get());

    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    jpeg_mem_dest(cinfo.get(), &buffer, &bufferSize);

    cinfo->image_width = JDIMENSION(rgb.width());
    cinfo->image_height = JDIMENSION(rgb.height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo.get());
    jpeg_set_quality(cinfo.get(), m_quality, TRUE);
    for (int i = 0; i < cinfo->num_components; ++i) {
        // Equal factors for all components turn off the chroma subsampling that
        // jpeg_set_defaults() chooses.
        cinfo->comp_info[i].h_samp_factor = 1;
        cinfo->comp_info[i].v_samp_factor = 1;
    }
    cinfo->write_JFIF_header = TRUE;
    cinfo->JFIF_major_version = 1;
    cinfo->JFIF_minor_version = 1;
    cinfo->density_unit = 1; // dots per inch
    cinfo->X_density = 72;
    cinfo->Y_density = 72;
    jpeg_simple_progression(cinfo.get());

    jpeg_start_compress(cinfo.get(), TRUE);
    // Only valid after the start and before the first row.
    jpeg_write_icc_profile(cinfo.get(), reinterpret_cast<const JOCTET*>(m_iccProfile.constData()),
                           unsigned(m_iccProfile.size()));
    while (cinfo->next_scanline < cinfo->image_height) {
        // QImage pads its rows, so each row is fetched by number.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo.get(), &row, 1);
    }
    jpeg_finish_compress(cinfo.get());

    // The library may replace the buffer while writing; only after finishing is the pointer final.
    // QByteArray copies it before it is freed.
    const std::unique_ptr<unsigned char, MallocDeleter> owned(buffer);
    return QByteArray(reinterpret_cast<const char*>(owned.get()), qsizetype(bufferSize));
}
