#pragma once

#include <QByteArrayList>
#include <QString>

namespace ws {

// Whether any of the platforms the toolkit will try can open a window, asked
// before the application object exists: where none can, the toolkit would
// end the program with an abort and a hint about reinstalling it.
class DisplayCheck {
public:
    // Empty when a window can be opened (or the platforms are ones this
    // check does not know, which the toolkit judges itself); otherwise why
    // not, in one line naming each display that was tried.
    static QString problem(const QByteArrayList& platforms);
};

} // namespace ws
