#pragma once

#include "TBoardHighlight.h"

#include <QRect>
#include <QString>

class TBoardImage;

// Boards as the tests lay them out: where the test puts them, not sized by
// their picture or centred on their window as the program's board is.
namespace support {

// Takes the board's automatic size and centring away and puts it at `bounds`.
void placeBoard(TBoardImage* board, QRect bounds);
// A highlight on `board`, with its title and kind, at `bounds` in board pixels.
TBoardHighlight* addHighlight(TBoardImage* board, const QString& title, THighlightType type,
                              QRect bounds);

} // namespace support
