/*
 * Compresses a picture of four flat colour quadrants to JPEG bytes in memory with libjpeg.
 * quadrantColours() supplies the colours to encode() and to tests that check decoded pixels
 * against them. encode() sets up a fresh compressor from the fixture's fields, writes the picture
 * row by row and returns a copy of the output.
 */
#include "JpegEncoder.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

QList<QRgb> JpegFixture::quadrantColours(Colour colour) {
    if (colour == Colour::Gray)
        return {qRgb(30, 30, 30), qRgb(100, 100, 100), qRgb(170, 170, 170), qRgb(240, 240, 240)};
    return {qRgb(220, 40, 40), qRgb(40, 200, 60), qRgb(40, 60, 220), qRgb(230, 220, 40)};
}

QByteArray JpegFixture::encode() const {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // Given a null buffer, libjpeg allocates the output itself; pointer and size are final only
    // after jpeg_finish_compress().
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    jpeg_mem_dest(&cinfo, &buffer, &bufferSize);

    const int components = colour == Colour::Gray ? 1 : colour == Colour::Cmyk ? 4 : 3;
    cinfo.image_width = JDIMENSION(size.width());
    cinfo.image_height = JDIMENSION(size.height());
    cinfo.input_components = components;
    cinfo.in_color_space = colour == Colour::Gray   ? JCS_GRAYSCALE
                           : colour == Colour::Cmyk ? JCS_CMYK
                                                    : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also reset the sampling
    // factors, density and scan script, so those follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    cinfo.density_unit = 1;
    cinfo.X_density = 72;
    cinfo.Y_density = 72;
    if (components > 1) {
        cinfo.comp_info[0].h_samp_factor = hSampling;
        cinfo.comp_info[0].v_samp_factor = vSampling;
    }

    std::vector<jpeg_scan_info> scans;
    if (bitPlaneScans) {
        // One DC scan, then 11 scans for each of 63 AC coefficients (bit 10, then refinements down
        // to bit 0): 1 + 63 × 11 = 694. Component 0 alone is listed, so the script suits
        // grayscale. The vector must outlive compression, as cinfo points into it.
        scans.push_back({1, {0}, 0, 0, 0, 0});
        for (int k = 1; k < 64; ++k) {
            scans.push_back({1, {0}, k, k, 0, 10});
            for (int al = 9; al >= 0; --al)
                scans.push_back({1, {0}, k, k, al + 1, al});
        }
        cinfo.scan_info = scans.data();
        cinfo.num_scans = int(scans.size());
    } else if (progressive) {
        jpeg_simple_progression(&cinfo);
    }

    jpeg_start_compress(&cinfo, TRUE);
    const QList<QRgb> colours = quadrantColours(colour);
    std::vector<unsigned char> row(std::size_t(size.width() * components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const bool bottom = int(cinfo.next_scanline) >= size.height() / 2;
        for (int x = 0; x < size.width(); ++x) {
            const QRgb c = colours[(bottom ? 2 : 0) + (x >= size.width() / 2 ? 1 : 0)];
            unsigned char* px = &row[std::size_t(x * components)];
            if (colour == Colour::Gray) {
                px[0] = qRed(c);
            } else if (colour == Colour::Cmyk) {
                px[0] = 255 - qRed(c);
                px[1] = 255 - qGreen(c);
                px[2] = 255 - qBlue(c);
                px[3] = 0;
            } else {
                px[0] = qRed(c);
                px[1] = qGreen(c);
                px[2] = qBlue(c);
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    // The QByteArray copies the data, so the malloc'ed buffer is freed here.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(bufferSize));
    std::free(buffer);
    return bytes;
}
