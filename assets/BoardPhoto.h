#pragma once

#include <QByteArray>

// The Tarvik-16 board photograph as stored: a progressive JFIF JPEG,
// 600 x 435, for the settings program's board image.
QByteArray boardPhotoJpeg();
