#include "EnteringCheck.h"

#include "Pointer.h"

#include <QMargins>
#include <QWidget>

namespace ws {

bool EnteringCheck::byNoHand(QPoint now) {
    if (!m_leftAt)
        return false;
    if (now == *m_leftAt)
        return true;
    m_leftAt.reset(); // the pointer has moved since
    return false;
}

bool EnteringCheck::byNoHand() {
    return m_leftAt && byNoHand(Pointer::now().position);
}

bool EnteringCheck::afterLeaving(const QWidget* widget) {
    const PointerReport pointer = Pointer::now();
    if (!pointer.seenOverAWindow())
        return false;
    return !widget->rect()
                .marginsAdded(QMargins(1, 1, 1, 1))
                .contains(widget->mapFromGlobal(pointer.position));
}

} // namespace ws
