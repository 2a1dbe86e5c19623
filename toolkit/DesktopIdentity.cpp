/*
 * Sets the desktop file name, then gathers the program's compiled-in pictures of all sizes into
 * one default window icon.
 */
#include "DesktopIdentity.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>

namespace tk {

void setDesktopIdentity(const QString& applicationId) {
    QGuiApplication::setDesktopFileName(applicationId);
    // One folder per size, the hicolor theme's layout.
    const QDir sizes(QStringLiteral(":/icons"));
    QIcon icon;
    for (const QString& size : sizes.entryList(QDir::Dirs)) {
        const QString path = sizes.filePath(size + QStringLiteral("/apps/") + applicationId +
                                            QStringLiteral(".png"));
        // A size folder without a picture for this program is passed over.
        if (QFile::exists(path))
            icon.addFile(path);
    }
    QGuiApplication::setWindowIcon(icon);
}

} // namespace tk
