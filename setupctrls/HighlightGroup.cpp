#include "HighlightGroup.h"

#include "ClassName.h"
#include "HighlightMenu.h"
#include "PopupHoverWatch.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TPopupForm.h"
#include "Tag.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>

#include <algorithm>

HighlightGroup::HighlightGroup(TBoardImage* board, const QString& title, THighlightType type)
    : m_board(board), m_title(title), m_type(type) {}

HighlightGroup::HighlightGroup(TBoardHighlight* alone) : m_alone(alone) {}

bool HighlightGroup::admits(const QObject* candidate) const {
    if (!tk::isExactClass(candidate, "TBoardHighlight"))
        return false;
    const auto* highlight = static_cast<const TBoardHighlight*>(candidate);
    if (!m_board)
        return highlight == m_alone;
    return highlight->parent() == m_board && isKey(highlight->Title(), highlight->HighlightType());
}

QList<TBoardHighlight*> HighlightGroup::members() const {
    if (!m_board)
        return {m_alone};
    QList<TBoardHighlight*> members;
    for (QObject* child : m_board->children())
        if (child->isWidgetType() && admits(child))
            members << static_cast<TBoardHighlight*>(child);
    return members;
}

TPopupForm* HighlightGroup::popup() const {
    return m_popup;
}

TPopupForm* HighlightGroup::popupOf(const TBoardHighlight* highlight) const {
    return m_popup && m_popup->Highlight == highlight ? m_popup.data() : nullptr;
}

const PopupMode& HighlightGroup::mode() const {
    // A popup destroyed with the highlight that built it shows nothing.
    static const PopupMode kNoPopup;
    return m_popup ? m_mode : kNoPopup;
}

QAction* HighlightGroup::menuEntry() const {
    for (const TBoardHighlight* member : members())
        if (member->BoardMenu())
            return HighlightMenu::findEntry(member->BoardMenu(), member->HighlightType(),
                                            member->Title());
    return nullptr;
}

void HighlightGroup::enter(TBoardHighlight* from, bool forwarded) {
    if (!from->lightUp())
        return;
    if (from->CreatePopup())
        showPopup(from);
    if (!forwarded && m_board)
        for (TBoardHighlight* member : members())
            enter(member, true);
}

void HighlightGroup::leave(TBoardHighlight* from, bool forwarded) {
    if (!from->Lit())
        return;
    TPopupForm* own = popupOf(from);
    if (own && mode().state() == PopupMode::Hover && !own->hoverWatch()->byPositions()) {
        // Neither the pointer's place nor the popup's is known: the crossing
        // of surfaces decides.
        own->hoverWatch()->groupLeftSurface();
    } else if (own && mode().state() == PopupMode::Hover) {
        // Left, top inside; right, bottom outside: QRect::contains says the same.
        const QPoint at = QCursor::pos();
        if (own->outerRect().contains(at)) {
            // Onto the popup; its frame may hide the way out, so the pointer
            // is followed from here.
            pinUntilLeave();
            own->hoverWatch()->follow();
        } else {
            // Closed at once unless the pointer is on its way to the popup.
            own->hoverWatch()->groupLeft(at);
        }
    }
    if (!forwarded && m_board)
        for (TBoardHighlight* member : members())
            leave(member, true);
}

void HighlightGroup::showPopup(TBoardHighlight* from) {
    if (TPopupForm* own = popupOf(from)) {
        if (own->isHidden())
            m_mode.opened();
        own->show();
        own->raise();
        own->activateWindow();
        return;
    }
    // Any window of the program with the group's caption and tag is its
    // popup: a linked highlight built it, and the forwarded enter shows it.
    const int tag = int(from->HighlightType());
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->windowTitle() == from->DisplayTitle() && tk::tag(window) == tag)
            return;
    m_popup = new TPopupForm(from);
    m_mode.opened();
    m_popup->showAndFocus();
}

void HighlightGroup::popupShown(const TPopupForm* popup) {
    // Also a popup that someone showed directly is open.
    if (popup == m_popup && !m_mode.shown())
        m_mode.opened();
}

void HighlightGroup::pin() {
    if (!mode().shown())
        return;
    m_mode.pin();
    pinned();
}

void HighlightGroup::pinUntilLeave() {
    m_mode.movedOntoPopup();
    pinned();
}

void HighlightGroup::pinned() {
    showMenuCheck();
    if (m_board && m_popup) {
        m_popup->activateWindow();
        m_popup->setFocus();
    }
}

void HighlightGroup::backOnGroup() {
    m_mode.backOnGroup();
    showMenuCheck();
}

void HighlightGroup::setPinned(bool pinned) {
    if (pinned)
        m_mode.pin();
    else
        m_mode.unpin();
    showMenuCheck();
}

void HighlightGroup::popupClosed() {
    m_mode.closed();
    showMenuCheck();
    for (TBoardHighlight* member : members())
        member->unlight();
}

void HighlightGroup::closePopup() {
    if (m_popup)
        m_popup->close();
}

void HighlightGroup::setActive(TBoardHighlight* initiator, bool active) {
    const QList<TBoardHighlight*> group = members(); // before raising changes the order
    initiator->setActiveLook(active);
    for (TBoardHighlight* member : group)
        if (member != initiator)
            member->setActiveLook(active);
}

void HighlightGroup::openPinned(TBoardHighlight* from) {
    enter(from, false);
    // Lit already, with the page gone (hidden by other means than closing):
    // the page comes back all the same.
    if (m_popup && m_popup->isHidden() && m_popup->Highlight)
        showPopup(m_popup->Highlight);
    pin();
    leave(from, false);
}

void HighlightGroup::toggleFromMenu(TBoardHighlight* from) {
    if (mode().pinned())
        closePopup();
    else
        openPinned(from);
    showMenuCheck(); // also where the menu flipped the mark itself
}

void HighlightGroup::step(TBoardHighlight* from, int direction) {
    if (!from->BoardMenu())
        return;
    QAction* entry =
        HighlightMenu::findEntry(from->BoardMenu(), from->HighlightType(), from->Title());
    if (!entry)
        return;
    const QList<QAction*> items = static_cast<QMenu*>(entry->parent())->actions();
    const int n = int(items.size());
    const int p = int(items.indexOf(entry));
    if (TPopupForm* own = popupOf(from))
        own->close();
    // Items that no highlight made are passed over; with none but the starting
    // entry the walk comes round to it and opens it again.
    for (int k = 1; k <= n; ++k) {
        const int index = ((p + direction * k) % n + n) % n;
        if (TBoardHighlight* target = HighlightMenu::highlightOf(items[index])) {
            target->group().openPinned(target);
            return;
        }
    }
}

bool HighlightGroup::contains(QPoint global) const {
    const QList<TBoardHighlight*> group = members();
    return std::any_of(group.cbegin(), group.cend(), [global](const TBoardHighlight* member) {
        return member->isVisible() && member->rect().contains(member->mapFromGlobal(global));
    });
}

void HighlightGroup::handOver(const TBoardHighlight* from, HighlightGroup& to) {
    if (&to == this || !popupOf(from) || to.m_popup)
        return;
    to.m_popup = m_popup;
    to.m_mode = m_mode;
    m_popup = nullptr;
    m_mode.closed();
}

void HighlightGroup::showMenuCheck() {
    HighlightMenu::setChecked(menuEntry(), mode().pinned());
}
