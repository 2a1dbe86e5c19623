#include "TBoardHighlight.h"

#include "AccessibleFactory.h"
#include "ClassName.h"
#include "EnteringCheck.h"
#include "HighlightAccessible.h"
#include "HighlightGroup.h"
#include "HighlightMenu.h"
#include "PopupPlacement.h"
#include "TBoardImage.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"

#include <QAction>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool isIdentStart(QChar c) {
    return c == QLatin1Char('_') || (c.unicode() < 128 && c.isLetter());
}
bool isIdentChar(QChar c) {
    return isIdentStart(c) || (c.unicode() < 128 && c.isDigit());
}

QList<QWidget*> childWidgets(const QWidget* parent) {
    QList<QWidget*> widgets;
    for (QObject* child : parent->children())
        if (child && child->isWidgetType())
            widgets << static_cast<QWidget*>(child);
    return widgets;
}

} // namespace

TBoardHighlight::TBoardHighlight(QWidget* parent) : tk::Control(parent) {
    a11y::AccessibleFactory<HighlightAccessible>::install();
    resize(65, 65);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight() {
    // The popup must not report its closing or deactivation to a highlight
    // that is already half destroyed.
    if (TPopupForm* popup = ownPopup()) {
        popup->Highlight = nullptr;
        delete popup;
    }
}

TPopupForm* TBoardHighlight::ownPopup() const {
    return findChild<TPopupForm*>(QString(), Qt::FindDirectChildrenOnly);
}

TPopupForm* TBoardHighlight::Popup() const {
    return group().popupOf(this);
}

HighlightGroup& TBoardHighlight::group() const {
    if (TBoardImage* board = parentBoard())
        return board->groupOf(m_title, m_highlightType);
    if (!m_aloneGroup)
        m_aloneGroup = std::make_unique<HighlightGroup>(const_cast<TBoardHighlight*>(this));
    return *m_aloneGroup;
}

void TBoardHighlight::changeKey(const std::function<void()>& change) {
    // A popup already built keeps serving this highlight in its new group.
    HighlightGroup* before = ownPopup() ? &group() : nullptr;
    change();
    if (before)
        before->handOver(this, group());
}

bool TBoardHighlight::event(QEvent* event) {
    // Likewise when it moves to another parent, onto a board or off one.
    if (event->type() == QEvent::ParentAboutToChange)
        m_groupBeforeMove = ownPopup() ? &group() : nullptr;
    else if (event->type() == QEvent::ParentChange && m_groupBeforeMove)
        std::exchange(m_groupBeforeMove, nullptr)->handOver(this, group());
    return tk::Control::event(event);
}

void TBoardHighlight::setHighlightType(THighlightType type) {
    if (type == m_highlightType)
        return;
    // Images made at the first paint keep the look of the type they were made
    // for, including the ones still waiting to be made.
    buildLookImages();
    changeKey([this, type] { m_highlightType = type; });
    const HighlightKind& kind = HighlightKind::of(type);
    m_ringColor = kind.ringColor;
    m_restIntensity = kind.restIntensity;
    m_litIntensity = kind.litIntensity;
    m_focusIntensity = kind.focusIntensity;
    update();
}

void TBoardHighlight::setTitle(const QString& title) {
    if (title == m_title)
        return;
    changeKey([this, &title] { m_title = title; });
    m_displayTitle = displayTitleOf(title);
    m_identTitle = identTitleOf(title);
}

QString TBoardHighlight::displayTitleOf(const QString& title) {
    QString display = title;
    display.remove(QLatin1Char('&'));
    return display;
}

QString TBoardHighlight::identTitleOf(const QString& title) {
    if (title.isEmpty())
        return title;
    bool valid = isIdentStart(title.front());
    for (qsizetype i = 1; valid && i < title.size(); ++i)
        valid = isIdentChar(title[i]);
    if (valid)
        return title;
    qsizetype start = 0;
    while (start < title.size() && !isIdentStart(title[start]))
        ++start;
    QString ident;
    for (qsizetype i = start; i < title.size(); ++i)
        if (i == start || isIdentChar(title[i]))
            ident += title[i];
    return ident;
}

TBoardImage* TBoardHighlight::parentBoard() const {
    QWidget* parent = parentWidget();
    return tk::isExactClass(parent, "TBoardImage") ? static_cast<TBoardImage*>(parent) : nullptr;
}

bool TBoardHighlight::isLinkedWith(const QObject* other) const {
    return parentBoard() && group().admits(other);
}

QList<TBoardHighlight*> TBoardHighlight::linkedHighlights() const {
    QList<TBoardHighlight*> linked;
    if (parentBoard())
        for (GroupMember* member : group().members())
            linked << static_cast<TBoardHighlight*>(member);
    return linked;
}

void TBoardHighlight::RenderRing(QImage& image, TColor color, float intensity, bool whiteCore) {
    RingLooks::render(image, color, intensity, whiteCore);
}

void TBoardHighlight::BuildImages() {
    // At device pixels: on a high-density screen the ring is blended into the
    // photograph's own pixels there, not drawn small and enlarged.
    const qreal ratio = devicePixelRatio();
    QImage background(std::ceil(width() * ratio), std::ceil(height() * ratio),
                      QImage::Format_RGB32);
    background.setDevicePixelRatio(ratio);
    background.fill(tk::toQColor(clBtnFace));
    {
        QPainter painter(&background);
        if (const TBoardImage* board = parentBoard())
            board->renderArea(painter, geometry());
        else if (QWidget* parent = parentWidget())
            parent->render(&painter, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
    m_looks = RingLooks(background, m_ringColor, m_restIntensity, m_litIntensity, m_focusIntensity);
}

void TBoardHighlight::buildLookImages() const {
    m_looks.makeAll();
}

void TBoardHighlight::paintEvent(QPaintEvent*) {
    if (!Built()) {
        BuildImages();
        const TBoardImage* board = parentBoard();
        m_boardMenu = board ? board->Menu() : nullptr;
        if (board)
            RegisterMenu();
        // The first frame shows only the rest look; the others are made as
        // soon as it is on screen, well before a hover needs them.
        QTimer::singleShot(0, this, &TBoardHighlight::buildLookImages);
        // Likewise the popup is built then, hidden, once the window manager
        // has told its frame: the first hover only shows it.
        if (m_createPopup)
            QTimer::singleShot(0, this, [this] {
                TPopupForm::askFrameAhead(window(), this, [this] { group().buildAhead(this); });
            });
    } else if (m_looks.devicePixelRatio() != devicePixelRatio()) {
        // The window moved to a screen of another density: rings made for the
        // old one would show blurred or blocky.
        BuildImages();
    }
    const QImage& image = m_active && m_lit   ? FocusImage()
                          : m_active || m_lit ? LitImage()
                                              : m_looks.rest();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
}

void TBoardHighlight::enterEvent(QEnterEvent* event) {
    tk::Control::enterEvent(event);
    if (enteredByNoHand()) {
        // The toolkit now takes the pointer for inside the hot spot and will
        // tell of no other entering when it really comes: its first motion
        // here counts as the entering.
        m_enterAwaitsMotion = true;
        setMouseTracking(true);
        return;
    }
    MouseEnter(false);
}

bool TBoardHighlight::enteredByNoHand() const {
    // Where a window that went away left the pointer's last known place, or
    // on a busy machine where the toolkit tells of the entering only after
    // the pointer has left again: the page would open for a hot spot that no
    // hand is on, and close a moment later (or, closed before the window
    // manager showed it, be shown by the manager afterwards).
    TBoardImage* board = parentBoard();
    return (board && board->entering().byNoHand()) || ws::EnteringCheck::afterLeaving(this);
}

void TBoardHighlight::mouseMoveEvent(QMouseEvent* event) {
    tk::Control::mouseMoveEvent(event);
    if (!m_enterAwaitsMotion)
        return;
    m_enterAwaitsMotion = false;
    setMouseTracking(false);
    if (TBoardImage* board = parentBoard())
        board->entering().moved();
    MouseEnter(false);
}

void TBoardHighlight::leaveEvent(QEvent* event) {
    tk::Control::leaveEvent(event);
    if (m_enterAwaitsMotion) {
        m_enterAwaitsMotion = false;
        setMouseTracking(false);
    }
    MouseLeave(false);
}

bool TBoardHighlight::lightUp() {
    if (m_lit)
        return false;
    m_lit = true;
    update();
    return true;
}

void TBoardHighlight::unlight() {
    m_lit = false;
    update();
}

void TBoardHighlight::setActiveLook(bool active) {
    m_active = active;
    raise();
    update();
}

void TBoardHighlight::MouseEnter(bool forwarded) {
    if (forwarded)
        group().enterAlone(this);
    else
        group().enter(this);
}

void TBoardHighlight::MouseLeave(bool forwarded) {
    if (forwarded)
        group().leaveAlone(this);
    else
        group().leave(this);
}

void TBoardHighlight::startGuide(int param) {
    // As if the user moved onto it, clicked it and moved away.
    MouseEnter(param);
    Click();
    MouseLeave(param);
}

TPopupForm* TBoardHighlight::makePopup() {
    TRadioPanel* panel = RadioPanel();
    // Held ahead for this page and caption, by this hot spot or a linked
    // one: the same window, placed for the same page.
    if (TPopupForm* held = TPopupForm::heldAheadFor(DisplayTitle(), int(m_highlightType), panel)) {
        held->takeOver(this);
        held->Highlight = this;
        return held;
    }
    // With a panel on a board image the popup stands where the panel was laid
    // out, shifted as far as the image moved when it centred itself: a place
    // in the main window's client area, which is wherever the window stands.
    std::optional<QPoint> boardOrigin;
    if (const TBoardImage* board = parentBoard())
        boardOrigin = QPoint(board->OriginLeft(), board->OriginTop());
    const QWidget* parent = parentWidget();
    const QPoint designOffset =
        panel ? PopupPlacement::designOffset(boardOrigin, panel->pos())
              : PopupPlacement::designOffsetWithoutPanel(parent ? parent->height() : 0);
    auto* popup = new TPopupForm(this, panel, DisplayTitle(), int(m_highlightType), designOffset);
    popup->Highlight = this;
    return popup;
}

void TBoardHighlight::Click() {
    tk::Control::Click();
    // Always leaves the page shown and pinned, also when it closed while the
    // pointer rested here.
    group().openPinned(this);
}

bool TBoardHighlight::Pinned() const {
    return group().mode().pinned();
}

void TBoardHighlight::setPinned(bool pinned) {
    group().setPinned(pinned);
}

void TBoardHighlight::PinGroup() {
    group().pin();
}

void TBoardHighlight::pinUntilLeave() {
    group().pinUntilLeave();
}

void TBoardHighlight::unpinGroup() {
    group().backOnGroup();
}

bool TBoardHighlight::groupContains(QPoint global) const {
    return group().contains(global);
}

void TBoardHighlight::SetActive(bool active, bool propagate) {
    if (propagate)
        group().setActive(this, active);
    else
        setActiveLook(active);
}

void TBoardHighlight::PopupClosed() {
    group().popupClosed();
}

void TBoardHighlight::setRadioPanel(TRadioPanel* panel) {
    if (panel == m_radioPanel)
        return;
    if (!panel) {
        m_radioPanel = nullptr;
        return;
    }
    // One panel is shared only by linked highlights.
    if (QWidget* parent = parentWidget()) {
        for (QWidget* child : childWidgets(parent)) {
            if (child == this || !tk::isExactClass(child, "TBoardHighlight"))
                continue;
            const auto* other = static_cast<const TBoardHighlight*>(child);
            if (other->m_radioPanel == panel &&
                (other->m_title != m_title || other->m_highlightType != m_highlightType))
                return;
        }
    }
    m_radioPanel = panel;
}

void TBoardHighlight::ShowPopup() {
    group().showPopup(this);
}

void TBoardHighlight::RegisterMenu() {
    QAction* entry =
        HighlightMenu::registerEntry(m_boardMenu, m_highlightType, m_title, m_identTitle);
    if (!entry)
        return;
    HighlightMenu::setHighlight(entry, this);
    connect(entry, &QAction::triggered, this, [this] { group().toggleFromMenu(this); });
}

void TBoardHighlight::SetMenuCheck(bool checked) {
    HighlightMenu::setChecked(HighlightMenu::findEntry(m_boardMenu, m_highlightType, m_title),
                              checked);
}

void TBoardHighlight::MenuClick(QObject* sender) {
    // The menu's one rule, whichever way the entry is wired: chosen while the
    // page is pinned, it closes it; otherwise it opens it pinned. A highlight
    // passed by Previous or Next opens it. (The check mark cannot decide:
    // a checkable entry unticks itself before it says it was triggered.)
    if (tk::isExactClass(sender, "QAction"))
        group().toggleFromMenu(this);
    else
        group().openPinned(this);
}

void TBoardHighlight::ShowPrevious() {
    group().step(this, -1);
}

void TBoardHighlight::ShowNext() {
    group().step(this, +1);
}
