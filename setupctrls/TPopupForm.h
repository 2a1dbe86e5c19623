#pragma once

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TBoardHighlight;

// The small stay-on-top tool window that a highlight opens: its radio panel
// (moved in for good), the panel's instruction lines, Previous, Next and Done,
// and an empty status bar. Built once, afterwards only hidden and shown.
class TPopupForm : public QWidget {
    Q_OBJECT
public:
    // Builds the popup for `highlight`, its owner, and places it; the caller shows it.
    explicit TPopupForm(TBoardHighlight* highlight);

    QStatusBar* PopupStatus = nullptr;
    TBoardHighlight* Highlight = nullptr;
    bool CloseOnLeave = false;

    QPushButton* PreviousButton() const { return m_previous; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* DoneButton() const { return m_done; }
    QPlainTextEdit* StatusMemo() const { return m_memo; }

    // Shows the popup and puts the keyboard focus on the panel, or on Done.
    void ShowAndFocus();

    static constexpr int kMinimumWidth = 194;
    static constexpr int kMinimumHeight = 122;
    static constexpr int kDefaultMemoHeight = 58;

protected:
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void createControls(int memoHeight);
    void placeOnScreen(int left, int top);
    void watchLeaving(QObject* object);
    void MouseLeft();

    QPointer<QWidget> m_panel;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_done = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    // Where the frame's top-left corner must stand, until the window system
    // has told the frame and the popup could be put there.
    QPoint m_placement;
    QBasicTimer m_placementCheck;
    int m_placementChecks = 0;
};
