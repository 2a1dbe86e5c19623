#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>

// Makes the test's JPEG fixtures with libjpeg: a picture of four flat
// quadrants, so decoded colours can be checked at the quadrant centres.
struct JpegFixture {
    enum class Colour { Rgb, Gray, Cmyk };

    QSize size{64, 48};
    Colour colour = Colour::Rgb;
    bool progressive = false;
    int hSampling = 1; // luma sampling factors: 1 × 1 is 4:4:4, 2 × 2 is 4:2:0
    int vSampling = 1;
    // Progressive scan script with one single-coefficient scan per bit plane
    // of every AC coefficient: a legal stream of 694 scans.
    bool bitPlaneScans = false;

    // Top-left, top-right, bottom-left, bottom-right.
    static QList<QRgb> quadrantColours(Colour colour);

    QByteArray encode() const;
};
