#pragma once

#include "PopupLayout.h"
#include "PopupPlacement.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TBoardHighlight;
class TRadioPanel;

// The small stay-on-top tool window that a hot spot opens: its radio panel
// (moved in for good), the panel's instruction lines, Previous, Next and Done,
// and an empty status bar. Built once, afterwards only hidden and shown. A
// view: it tells what happens to it by signals and is told its mode.
class TPopupForm : public QWidget {
    Q_OBJECT
public:
    // Builds the popup for `owner`, the hot spot that is its parent, with
    // `panel` (or none) as its page, and places it `designOffset` from the
    // hot spot's parent; the caller shows it.
    TPopupForm(QWidget* owner, TRadioPanel* panel, const QString& title, int tag,
               QPoint designOffset);
    // Reports that it goes before the window does: destroying a widget sends
    // events, which the pointer watch must not read off a half-destroyed popup.
    ~TPopupForm() override;

    QStatusBar* PopupStatus = nullptr;
    // The hot spot that built it, set by that one; the popup never reads it.
    TBoardHighlight* Highlight = nullptr;
    // The popup closes as soon as the pointer leaves it: its link group's mode says.
    bool CloseOnLeave() const { return m_closeOnLeave; }
    void setCloseOnLeave(bool closeOnLeave) { m_closeOnLeave = closeOnLeave; }

    QPushButton* PreviousButton() const { return m_previous; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* DoneButton() const { return m_done; }
    QPlainTextEdit* StatusMemo() const { return m_memo; }

    // Shows the popup and puts the keyboard focus on the panel's first
    // control, on a panel without controls itself, or on Done without a panel.
    void showAndFocus();

    // The outer rectangle on the screen, frame included.
    QRect outerRect() const;

    // Asks the window manager now for the frame of the popups on `window`,
    // and runs `then` in `context` from the event loop once it is known or
    // waited for no more: a popup built then waits for no manager.
    static void askFrameAhead(QWidget* window, QObject* context, std::function<void()> then);

    // Built at an idle moment ahead of its first use, hidden, nobody's yet:
    // the first hover then only shows it. Held popups are no form of the
    // program's to the rule of one window per caption and tag, until a hot
    // spot takes one over.
    void holdAhead();
    bool heldAhead() const { return m_heldAhead; }
    // The popup held ahead with this caption, tag and page, if any.
    static TPopupForm* heldAheadFor(const QString& title, int tag, const TRadioPanel* panel);
    // Becomes the popup of `owner`, the hot spot that built it or one linked
    // with it (same caption, tag and page, so the same place).
    void takeOver(QWidget* owner);

    static constexpr Qt::WindowFlags kWindowFlags = Qt::Tool | Qt::WindowStaysOnTopHint |
                                                    Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowCloseButtonHint;
    static constexpr int kMinimumWidth = PopupLayout::kMinimumWidth;
    static constexpr int kMinimumHeight = PopupLayout::kMinimumHeight;
    static constexpr int kDefaultMemoHeight = PopupLayout::kDefaultMemoHeight;

signals:
    // Made visible, however that came about.
    void shown();
    void hidden();
    // Closed, whichever way (Done, Esc, Enter, the close box, the program).
    void closed();
    // The pointer left the popup or one of its controls.
    void pointerLeft();
    void activeChanged(bool active);
    void previousRequested();
    void nextRequested();
    // The popup is being destroyed.
    void going();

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
    // The hot spot's parent (the board) on the screen.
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
    bool m_closeOnLeave = false;
    bool m_going = false;
    bool m_heldAhead = false;
    // The window system's frame, as asked before the first showing, and as
    // reported while shown once the popup has been closed.
    QMargins m_frame;
    // Where the popup goes beside the board: first where the panel was laid
    // out, later where the person moved it.
    PopupPlacement m_placement;
    // Where the window system shows the popup, frame included: asked once per
    // place while shown, forgotten when the toolkit hears of a move.
    mutable std::optional<QRect> m_outerOnServer;
};
