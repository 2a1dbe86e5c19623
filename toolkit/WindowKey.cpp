#include "WindowKey.h"

#include <QKeyEvent>

namespace tk {

WindowKey WindowKey::of(const QKeyEvent& event) {
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return {};
    switch (event.key()) {
    case Qt::Key_Escape:
        return {Cancel, event.isAutoRepeat()};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {Accept, event.isAutoRepeat()};
    default:
        return {};
    }
}

} // namespace tk
