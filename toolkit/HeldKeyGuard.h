#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace tk {

// Esc and Enter press a window's buttons (WindowKey). A key held down goes on
// repeating into whichever window takes the focus once its first press has
// closed the window it was pressed in: there each repeat would press the new
// window's Start, Done or Close the moment it appears. The guard lets the
// repeats of Esc and Enter reach only the window that had the key's fresh
// press. One per application.
class HeldKeyGuard : public QObject {
    Q_OBJECT
public:
    // Installs the application's guard, when it has none yet.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HeldKeyGuard(QObject* application);

    // Where the last Esc or Enter was freshly pressed, and which it was.
    QPointer<QWindow> m_pressedIn;
    int m_key = 0;
};

} // namespace tk
