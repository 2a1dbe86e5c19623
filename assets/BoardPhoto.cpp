#include "BoardPhoto.h"

#include <QFile>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initBoardPhotoResource() {
    Q_INIT_RESOURCE(boardphoto);
}

static QByteArray readResource(const QString& path) {
    // A static library's resources are not registered until asked for.
    initBoardPhotoResource();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray boardPhotoJpeg() {
    return readResource(QStringLiteral(":/assets/board.jpg"));
}

QByteArray boardPhotoJpeg2x() {
    return readResource(QStringLiteral(":/assets/board@2x.jpg"));
}
