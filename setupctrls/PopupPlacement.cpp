#include "PopupPlacement.h"

#include "ScreenArea.h"

QPoint PopupPlacement::designOffset(std::optional<QPoint> boardOrigin, QPoint panelAt) {
    // The panel's place on the main window, less where the board was laid
    // out: added to where the board stands now, it is where the panel was,
    // moved as far as the board moved.
    return boardOrigin ? panelAt - *boardOrigin : QPoint();
}

QPoint PopupPlacement::designOffsetWithoutPanel(int parentHeight) {
    return QPoint(0, parentHeight + kBelowBoard);
}

PopupPlacement::PopupPlacement(QPoint designOffset, QPoint boardAt)
    : m_offset(designOffset), m_boardAt(boardAt) {}

QPoint PopupPlacement::outerTopLeft(QSize outer, const QRect& area) const {
    return ws::ScreenArea::keptInside(m_boardAt + m_offset, outer, area);
}

void PopupPlacement::placed(QPoint outer, const QMargins& frame) {
    m_placedClient = outer + QPoint(frame.left(), frame.top());
}

void PopupPlacement::closed(QPoint client, const QMargins& frame) {
    m_closed = Closed{client, frame};
}

bool PopupPlacement::reopen(QPoint boardAt) {
    // Client corners are compared: the frame read at closing can differ from
    // the one the placement was made with.
    if (m_closed && (m_closed->client - m_placedClient).manhattanLength() > 1)
        m_offset =
            m_closed->client - QPoint(m_closed->frame.left(), m_closed->frame.top()) - m_boardAt;
    m_closed.reset();
    if (boardAt == m_boardAt)
        return false;
    m_boardAt = boardAt;
    return true;
}
