#include "BoardPhoto.h"

#include <QFile>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initBoardPhotoResource() {
    Q_INIT_RESOURCE(boardphoto);
}

QByteArray boardPhotoJpeg() {
    // A static library's resources are not registered until asked for.
    initBoardPhotoResource();
    QFile file(QStringLiteral(":/assets/board.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
