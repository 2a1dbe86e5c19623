#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where a highlight's popup opens, as a value: no windows, the window
// system's answers passed in. A popup with a panel opens where the panel was
// laid out on the main window, shifted as far as the board moved when it
// centred itself; without a panel it opens below the board, at its left. The
// place follows the board wherever it stands on the screen, kept inside the
// work area of the monitor that shows it. Once the person has moved the popup,
// their place beside the board is kept instead.
//
// Places are outer corners (frame included) unless named client corners.
class PopupPlacement {
public:
    // How far below the board's bottom edge a popup without a panel opens.
    static constexpr int kBelowBoard = 38;

    // The popup's corner relative to the board's: a panel laid out at
    // `panelAt` (main-window client coordinates) on a board that stood at
    // `boardOrigin` at its first paint; none when the highlight is not on a
    // board image.
    static QPoint designOffset(std::optional<QPoint> boardOrigin, QPoint panelAt);
    // Without a panel, whatever the parent: below a parent `parentHeight` high.
    static QPoint designOffsetWithoutPanel(int parentHeight);

    PopupPlacement() = default;
    // Starts from `designOffset` with the board's corner at `boardAt` on the screen.
    PopupPlacement(QPoint designOffset, QPoint boardAt);

    // Where the popup's outer corner goes for a window of `outer` size on a
    // monitor whose work area is `area`: beside the board, moved inside the
    // area one axis at a time.
    QPoint outerTopLeft(QSize outer, const QRect& area) const;

    // The last placement put the outer corner at `outer`, for `frame`.
    void placed(QPoint outer, const QMargins& frame);
    // The popup closed while the window system showed its client corner at
    // `client`, with `frame` around it.
    void closed(QPoint client, const QMargins& frame);
    // Before the popup shows again, with the board's corner now at `boardAt`:
    // a popup the person moved (more than the pixel a frame's rounding
    // gives) keeps its new place beside the board; one only pushed onto a
    // monitor does not. True when the board moved, so the popup must be
    // placed anew; false while it stays where it was shown.
    bool reopen(QPoint boardAt);

    QPoint offset() const { return m_offset; }
    QPoint boardAt() const { return m_boardAt; }

private:
    QPoint m_offset;
    QPoint m_boardAt;
    QPoint m_placedClient;
    struct Closed {
        QPoint client;
        QMargins frame;
    };
    std::optional<Closed> m_closed;
};
