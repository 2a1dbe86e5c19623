#pragma once

#include "PopupPlacement.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class PopupHoverWatch;
class TBoardHighlight;

// The small stay-on-top tool window that a highlight opens: its radio panel
// (moved in for good), the panel's instruction lines, Previous, Next and Done,
// and an empty status bar. Built once, afterwards only hidden and shown.
class TPopupForm : public QWidget {
    Q_OBJECT
public:
    // Builds the popup for `highlight`, its owner, and places it; the caller shows it.
    explicit TPopupForm(TBoardHighlight* highlight);
    // The pointer watch stops before the window goes: destroying a widget
    // sends events, which the watch must not read off a half-destroyed popup.
    ~TPopupForm() override;

    QStatusBar* PopupStatus = nullptr;
    TBoardHighlight* Highlight = nullptr;
    // The popup closes as soon as the pointer leaves it: read from the mode
    // of its highlight's link group.
    bool CloseOnLeave() const;

    QPushButton* PreviousButton() const { return m_previous; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* DoneButton() const { return m_done; }
    QPlainTextEdit* StatusMemo() const { return m_memo; }

    // Shows the popup and puts the keyboard focus on the panel's first
    // control, on a panel without controls itself, or on Done without a panel.
    void showAndFocus();

    // The outer rectangle on the screen, frame included.
    QRect outerRect() const;
    // Follows the pointer while hovering keeps the popup open.
    PopupHoverWatch* hoverWatch() const { return m_hoverWatch; }

    // Readies, ahead of the first hover, what building `highlight`'s popup
    // would otherwise wait for: the window manager is asked for the frame of
    // the popups on its window, and the toolkit's first use of the popup's
    // controls (their code, style and the memo's glyphs) is paid on a copy
    // that is never shown. Once per window; changes nothing that shows.
    static void prepareAhead(TBoardHighlight* highlight);

    static constexpr Qt::WindowFlags kWindowFlags = Qt::Tool | Qt::WindowStaysOnTopHint |
                                                    Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowCloseButtonHint;
    static constexpr int kMinimumWidth = 194;
    static constexpr int kMinimumHeight = 122;
    static constexpr int kDefaultMemoHeight = 58;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void createControls(int memoHeight);
    // The highlight's parent (the board) on the screen.
    QRect parentOnScreen() const;
    // Puts the popup's outer top-left corner beside the board, kept on its monitor.
    void placeOnScreen(const QMargins& frame);
    // Where the window system shows the client area's corner.
    QPoint clientOnScreen() const;
    void followParent();
    void watchLeaving(QObject* object);
    QWidget* findFirstControl() const;
    void closeAsHide();

    QPointer<QWidget> m_panel;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_done = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QWidget* m_firstControl = nullptr;
    PopupHoverWatch* m_hoverWatch = nullptr;
    // The window system's frame, as asked before the first showing, and as
    // reported while shown once the popup has been closed.
    QMargins m_frame;
    // Where the popup goes beside the board: first where the panel was laid
    // out, later where the person moved it.
    PopupPlacement m_placement;
    // Where the X server shows the popup, frame included: asked once per
    // place while shown, forgotten when the toolkit hears of a move.
    mutable std::optional<QRect> m_outerOnServer;
};
