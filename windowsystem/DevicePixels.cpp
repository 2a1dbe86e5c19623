#include "DevicePixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtGlobal>

#include <cmath>

namespace ws {

QPoint DevicePixels::toLogical(QPoint device) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        const QRect onServer(logical.topLeft(), logical.size() * ratio);
        if (onServer.contains(device)) {
            const QPointF inside = QPointF(device - onServer.topLeft()) / ratio;
            return logical.topLeft() +
                   QPoint(int(std::floor(inside.x())), int(std::floor(inside.y())));
        }
    }
    return device;
}

QMargins DevicePixels::toLogical(const QMargins& device, const QWindow* window) {
    const qreal ratio = window ? window->devicePixelRatio() : 1.0;
    return QMargins(qRound(device.left() / ratio), qRound(device.top() / ratio),
                    qRound(device.right() / ratio), qRound(device.bottom() / ratio));
}

} // namespace ws
