/*
 * Gives a board a fixed place for a test and puts highlights on it.
 */
#include "PlacedBoard.h"

#include "TBoardImage.h"

namespace support {

void placeBoard(TBoardImage* board, QRect bounds) {
    // Both automatic modes go off first, so neither is on when the geometry arrives.
    board->setAutoSize(false);
    board->setCenterOnForm(false);
    board->setGeometry(bounds);
}

TBoardHighlight* addHighlight(TBoardImage* board, const QString& title, THighlightType type,
                              QRect bounds) {
    auto* highlight = new TBoardHighlight(board);
    highlight->setTitle(title);
    highlight->setHighlightType(type);
    highlight->setGeometry(bounds);
    return highlight;
}

} // namespace support
