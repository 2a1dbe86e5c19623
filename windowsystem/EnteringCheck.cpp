#include "EnteringCheck.h"

#include "PointerState.h"

namespace tk {

bool EnteringCheck::byNoHand(QPoint now) {
    if (!m_leftAt)
        return false;
    if (now == *m_leftAt)
        return true;
    m_leftAt.reset(); // the pointer has moved since
    return false;
}

bool EnteringCheck::byNoHand() {
    return m_leftAt && byNoHand(PointerState::now().position);
}

} // namespace tk
