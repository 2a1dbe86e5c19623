#include "TPopupForm.h"

#include "AccessibleRole.h"
#include "Anchors.h"
#include "ClassName.h"
#include "Fonts.h"
#include "FrameExtents.h"
#include "HeldKeyGuard.h"
#include "ScreenArea.h"
#include "TRadioPanel.h"
#include "Tag.h"
#include "ToolkitFrame.h"
#include "WindowKey.h"
#include "WithdrawGuard.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QWindow>

namespace {

// The layout is in fixed pixels: the toolkit's default font, whatever the desktop's.
QFont popupFont() {
    return tk::designFont(QStringLiteral("MS Sans Serif"), 11);
}

// The page's instructions: read-only, its scroll bar always there.
QPlainTextEdit* newMemo(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

} // namespace

TPopupForm::TPopupForm(QWidget* owner, TRadioPanel* panel, const QString& title, int tag,
                       QPoint designOffset)
    : QWidget(owner, kWindowFlags) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Closed on a busy desktop before the manager has shown it, it must not
    // be shown by the manager afterwards.
    ws::WithdrawGuard::install();
    // Where the compositor would draw the frame beside the popup's surface,
    // the toolkit draws it in: the frame is then the popup's to the pointer.
    new ws::ToolkitFrame(this);
    tk::HeldKeyGuard::install(); // a key held since another window presses nothing here
    a11y::setAccessibleRole(this, QAccessible::Dialog); // titled with the hot spot's title
    setFont(popupFont());
    // Sized and placed by the outer rectangle, so the frame is known before
    // showing: from the question asked ahead, or else asked now.
    m_frame = ws::FrameExtents::waitForFrame(this, owner->window(), kWindowFlags);
    const int memoHeight = panel ? panel->MemoHeight() : kDefaultMemoHeight;
    resize(PopupLayout::wanted(panel ? std::optional(panel->size()) : std::nullopt, memoHeight,
                               m_frame));
    if (panel) {
        // Moved in for good: the panel never goes back to the main window.
        panel->setParent(this);
        panel->move(0, 0);
        panel->setVisible(true);
        // Anchored in the size it asks for, then grown with the popup.
        tk::Anchors::set(panel, panel->FinalAnchors());
        panel->setAnchorsFinal(true);
        m_panel = panel;
    }

    setWindowTitle(title);
    resize(PopupLayout::client(size(), m_frame));
    setMinimumSize(size()); // it can only grow
    tk::setTag(this, tag);
    m_placement = PopupPlacement(designOffset, parentOnScreen().topLeft());

    createControls(memoHeight);
    if (panel)
        m_memo->setPlainText(panel->Lines().join(QLatin1Char('\n')));
    // Whoever focuses the popup itself (activation, the highlight's pinning)
    // reaches the first control, which a screen reader then announces.
    m_firstControl = findFirstControl();
    setFocusProxy(m_firstControl);
    if (QWindow* window = windowHandle()) // made when the frame was asked now; else on showing
        window->installEventFilter(this);
    placeOnScreen(m_frame);
}

TPopupForm::~TPopupForm() {
    m_going = true;
    emit going();
}

void TPopupForm::askFrameAhead(QWidget* window, QObject* context, std::function<void()> then) {
    ws::FrameExtents::askAhead(window, kWindowFlags);
    ws::FrameExtents::whenAsked(window, kWindowFlags, context, std::move(then));
}

void TPopupForm::holdAhead() {
    m_heldAhead = true;
    // The toolkit's first use of the controls (their style, the memo's
    // glyphs, the jumper drawings) is paid now too, on a picture nobody
    // sees, not at the first showing.
    const qreal ratio = devicePixelRatioF();
    QImage picture(size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    render(&picture);
}

TPopupForm* TPopupForm::heldAheadFor(const QString& title, int tag, const TRadioPanel* panel) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* popup = qobject_cast<TPopupForm*>(window);
        if (popup && popup->m_heldAhead && popup->m_panel == panel &&
            popup->windowTitle() == title && tk::tag(popup) == tag)
            return popup;
    }
    return nullptr;
}

void TPopupForm::takeOver(QWidget* owner) {
    m_heldAhead = false;
    if (owner == parentWidget())
        return;
    // Hidden, a window stays one under its new parent, its platform window kept.
    setParent(owner, windowFlags());
}

void TPopupForm::createControls(int memoHeight) {
    const PopupLayout layout(size(), memoHeight);

    PopupStatus = new QStatusBar(this);
    PopupStatus->setObjectName(QStringLiteral("PopupStatus"));
    PopupStatus->setGeometry(layout.status());
    tk::Anchors::set(PopupStatus, akLeft | akRight | akBottom);

    const auto makeButton = [this](const char* name, const QString& caption, const QRect& place,
                                   TAnchors anchors) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(place);
        tk::Anchors::set(button, anchors);
        return button;
    };
    m_previous = makeButton("PreviousButton", QStringLiteral("Previous"), layout.previous(),
                            akLeft | akBottom);
    m_next = makeButton("NextButton", QStringLiteral("Next"), layout.next(), akBottom);
    m_done = makeButton("DoneButton", QStringLiteral("Done"), layout.done(), akRight | akBottom);
    connect(m_previous, &QPushButton::clicked, this, &TPopupForm::previousRequested);
    connect(m_next, &QPushButton::clicked, this, &TPopupForm::nextRequested);
    connect(m_done, &QPushButton::clicked, this, &QWidget::close);
    // Enter clicks the focused button, or Done from anywhere else; Esc is Done.
    m_previous->setAutoDefault(true);
    m_next->setAutoDefault(true);
    m_done->setDefault(true);
    // Reachable without tabbing through the page's controls.
    m_previous->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    m_next->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));

    m_memo = newMemo(this);
    m_memo->setObjectName(QStringLiteral("StatusMemo"));
    m_memo->setAccessibleName(QStringLiteral("Instructions"));
    m_memo->setGeometry(layout.memo());
    tk::Anchors::set(m_memo, akLeft | akTop | akRight | akBottom);

    watchLeaving(this);
}

QRect TPopupForm::parentOnScreen() const {
    const QWidget* owner = parentWidget();
    const QWidget* parent = owner ? owner->parentWidget() : nullptr;
    return parent ? QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size()) : QRect();
}

void TPopupForm::placeOnScreen(const QMargins& frame) {
    // Beside the board, kept on the monitor that shows it, clear of panels and docks.
    const QWidget* owner = parentWidget();
    const QRect area = ws::ScreenArea::around(parentOnScreen(), owner ? owner->window() : nullptr);
    ws::FrameExtents::place(this, frame, [this, rule = m_placement, area](const QMargins& real) {
        const QPoint outer = rule.outerTopLeft(size().grownBy(real), area);
        m_placement.placed(outer, real);
        return outer;
    });
}

QPoint TPopupForm::clientOnScreen() const {
    // The window system's word: the toolkit hears of the manager's moves later.
    return ws::FrameExtents::clientOnServer(this).value_or(geometry().topLeft());
}

void TPopupForm::followParent() {
    // While the board stays put the popup shows where it was. Once the main
    // window moved (or the board re-centred), it comes back beside the board,
    // on the board's monitor.
    if (m_placement.reopen(parentOnScreen().topLeft()))
        placeOnScreen(m_frame);
}

QRect TPopupForm::outerRect() const {
    // The window system is asked where it can say: the toolkit's own idea
    // can stand a frame off for a while, as it follows the manager's notices
    // in the order they come.
    const QWindow* handle = windowHandle();
    if (isVisible() && handle && handle->isExposed()) {
        if (!m_outerOnServer)
            m_outerOnServer = ws::FrameExtents::outerOnServer(this, m_frame);
        if (m_outerOnServer)
            return *m_outerOnServer;
    }
    // Until the toolkit has heard of the frame, the one asked for stands in.
    const QRect told = frameGeometry();
    return told != geometry() ? told : geometry().marginsAdded(m_frame);
}

QWidget* TPopupForm::findFirstControl() const {
    if (!m_panel)
        return m_done;
    // The panel's control that Tab reaches first (its own focus order
    // survived the move into the popup); a page without controls keeps the
    // focus on the panel itself, where Esc and Enter still reach Done.
    for (QWidget* w = m_panel->nextInFocusChain(); w != m_panel; w = w->nextInFocusChain()) {
        if (m_panel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(m_panel))
            return w;
    }
    return m_panel;
}

void TPopupForm::showAndFocus() {
    show();
    raise();
    activateWindow();
    m_firstControl->setFocus();
}

void TPopupForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || m_going)
        return;
    const bool active = isActiveWindow();
    emit activeChanged(active);
    if (const auto* panel = qobject_cast<const TRadioPanel*>(m_panel.data())) {
        if (active && panel->OnActivate)
            panel->OnActivate(this);
        else if (!active && panel->OnDeactivate)
            panel->OnDeactivate(this);
    }
}

void TPopupForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit shown();
    if (event->spontaneous())
        return;
    followParent();
    // Every opening starts on the first control, with its focus frame drawn
    // as after a Tab: a page opened from the menu or by Previous and Next
    // must show where the keys go.
    setAttribute(Qt::WA_KeyboardFocusChange);
    m_firstControl->setFocus();
    // A platform window made again keeps its QWindow; installing twice keeps one filter.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
}

void TPopupForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_outerOnServer.reset();
    emit hidden();
}

void TPopupForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    m_outerOnServer.reset();
}

void TPopupForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_outerOnServer.reset();
}

void TPopupForm::closeEvent(QCloseEvent* event) {
    // Reached only by a close that bypassed the window filter below. Never
    // refused: the application's quit closes every shown window and gives up
    // at the first that says no, leaving the process running.
    closeAsHide();
    event->accept();
}

void TPopupForm::closeAsHide() {
    // Read while the window is still shown: once hidden, where a window
    // manager leaves it says nothing of where the person saw it, and a
    // manager that let go of the window may leave a zero frame on it.
    if (isVisible()) {
        m_frame = ws::FrameExtents::reported(this).value_or(m_frame);
        m_placement.closed(clientOnScreen(), m_frame);
    }
    if (!m_going)
        emit closed();
    hide();
}

void TPopupForm::keyPressEvent(QKeyEvent* event) {
    // Esc and Enter both close the page, when pressed here.
    const tk::WindowKey key = tk::WindowKey::of(*event);
    if (key.kind != tk::WindowKey::Other) {
        if (!key.repeat)
            m_done->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TPopupForm::watchLeaving(QObject* object) {
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) {
            child->installEventFilter(this);
            watchLeaving(child);
        }
    }
}

void TPopupForm::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

// The pointer left the popup or one of its controls: moving between the
// popup's own controls, or onto its frame, is not leaving it.
bool TPopupForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle()) {
        // Every close (Done, the close box, the application's quit) ends
        // here, before the window would destroy its native window: the popup
        // hides and keeps it, so showing it again needs no new frame from the
        // window manager, and the close is reported as done.
        if (event->type() == QEvent::Close) {
            closeAsHide();
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::Leave)
        emit pointerLeft();
    return QWidget::eventFilter(watched, event);
}

void TPopupForm::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit pointerLeft();
}
