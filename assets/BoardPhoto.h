#pragma once

#include <QByteArray>

// The Tarvik-16 board photograph as stored: a progressive JFIF JPEG,
// 600 x 435, for the settings program's board image.
QByteArray boardPhotoJpeg();

// The same picture rewritten at build time as a sequential JPEG with the same
// coefficients: it decodes to the same pixels in about half the time.
QByteArray boardPhotoSequentialJpeg();

// The same photograph at 1200 x 870, for screens of twice the pixel density.
QByteArray boardPhotoJpeg2x();
