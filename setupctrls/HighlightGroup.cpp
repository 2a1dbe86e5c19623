/*
 * Runs the life of one popup shared by linked hot spots: a pointer entry lights the members and
 * builds or shows the popup, a leave passes the decision to the hover watch, and pinning, closing
 * and stepping change m_mode. attach() sets m_popup, m_builder and m_popupLinks together and
 * detach() clears them together. The popup's signals lead back here, so a close is completed in
 * popupClosed() and not where it was requested. The popup and the menu's check mark don't watch
 * m_mode; they are told through modeChanged() and showMenuCheck().
 */
#include "HighlightGroup.h"

#include "ClassName.h"
#include "EnteringCheck.h"
#include "GroupMember.h"
#include "HighlightMenu.h"
#include "PopupHoverWatch.h"
#include "TPopupForm.h"
#include "Tag.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QWindow>

#include <algorithm>

HighlightGroup::HighlightGroup(QWidget* board, ws::EnteringCheck* entering, const QString& title,
                               THighlightType type)
    : m_board(board), m_entering(entering), m_title(title), m_type(type) {}

HighlightGroup::HighlightGroup(GroupMember* alone) : m_alone(alone) {}

HighlightGroup::~HighlightGroup() {
    detach();
}

bool HighlightGroup::admits(const QObject* candidate) const {
    if (!tk::isExactClass(candidate, "TBoardHighlight"))
        return false;
    // GroupMember is no QObject, so this casts across to another base. It gives null once the hot
    // spot's own destructor has run, while its QObject part is still a child of the board.
    const auto* member = dynamic_cast<const GroupMember*>(candidate);
    if (!member)
        return false;
    if (!m_board)
        return member == m_alone;
    return candidate->parent() == m_board && isKey(member->Title(), member->HighlightType());
}

QList<GroupMember*> HighlightGroup::members() const {
    if (!m_board)
        return {m_alone};
    // Collected from the board's children at each call, so a hot spot that is added, renamed or
    // destroyed needs no registration here.
    QList<GroupMember*> members;
    for (QObject* child : m_board->children())
        if (child->isWidgetType() && admits(child))
            members << dynamic_cast<GroupMember*>(child);
    return members;
}

TPopupForm* HighlightGroup::popup() const {
    return m_popup;
}

TPopupForm* HighlightGroup::popupOf(const GroupMember* member) const {
    return m_popup && m_builder == member ? m_popup.data() : nullptr;
}

const PopupMode& HighlightGroup::mode() const {
    // A popup destroyed with the hot spot that built it shows nothing.
    static const PopupMode kNoPopup;
    return m_popup ? m_mode : kNoPopup;
}

PopupHoverWatch& HighlightGroup::hoverWatch() {
    // Made on first use. Code that only stops or queries the watch tests m_watch itself, so that
    // it doesn't create one.
    if (!m_watch)
        m_watch = std::make_unique<PopupHoverWatch>(*this);
    return *m_watch;
}

QAction* HighlightGroup::menuEntry() const {
    // Members share title and type, so the first one that has a menu can look up the entry for the
    // whole group.
    for (const GroupMember* member : members())
        if (member->BoardMenu())
            return HighlightMenu::findEntry(member->BoardMenu(), member->HighlightType(),
                                            member->Title());
    return nullptr;
}

bool HighlightGroup::light(GroupMember* member) {
    // A member that is lit already ends the matter here, so repeated entries don't show the popup
    // again.
    if (!member->lightUp())
        return false;
    if (member->CreatePopup())
        showPopup(member);
    return true;
}

void HighlightGroup::enter(GroupMember* from) {
    if (!light(from) || !m_board)
        return;
    // Linked members that make popups reach showPopup() too; the window that `from` has just built
    // keeps them from making a second.
    for (GroupMember* member : members())
        if (member != from)
            light(member);
}

void HighlightGroup::enterAlone(GroupMember* from) {
    light(from);
}

void HighlightGroup::leave(GroupMember* from) {
    if (!from->Lit())
        return;
    // The popup's builder decides, if it is lit and is `from` or linked with it.
    if (m_builder && m_builder->Lit() &&
        (m_builder == from || (m_board && members().contains(m_builder))))
        decideLeft(m_builder);
}

void HighlightGroup::leaveAlone(GroupMember* from) {
    if (from->Lit() && from == m_builder)
        decideLeft(from);
}

void HighlightGroup::decideLeft(GroupMember* from) {
    // Only a popup in the Hover state is handed to the watch; a pinned one stays whatever the
    // pointer does.
    if (popupOf(from) && mode().state() == PopupMode::Hover)
        hoverWatch().groupLeft(QCursor::pos());
}

void HighlightGroup::showPopup(GroupMember* from) {
    if (TPopupForm* own = popupOf(from)) {
        if (own->isHidden()) {
            m_mode.opened();
            modeChanged();
        }
        own->show();
        own->raise();
        own->activateWindow();
        return;
    }
    // Any window of the program with the group's caption and tag is its
    // popup: a linked hot spot built it, and its lighting shows it.
    if (formExists(from, false))
        return;
    // The signals are connected before the popup is shown, because popupShown() starts the hover
    // watch. A popup held ahead did not stop us above, since makePopup() takes it over.
    attach(from->makePopup(), from);
    m_mode.opened();
    modeChanged();
    m_popup->showAndFocus();
}

void HighlightGroup::buildAhead(GroupMember* from) {
    if (m_popup || !from->CreatePopup() || formExists(from, true))
        return;
    // The popup is not attached yet: m_popup stays null, and the group counts as having none until
    // showPopup() asks makePopup() for it.
    from->makePopup()->holdAhead();
}

bool HighlightGroup::formExists(const GroupMember* from, bool heldToo) {
    const int tag = int(from->HighlightType());
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        // Null for windows of other classes, which therefore count by caption and tag alone.
        const auto* popup = qobject_cast<const TPopupForm*>(window);
        if (window->windowTitle() == from->DisplayTitle() && tk::tag(window) == tag &&
            (heldToo || !popup || !popup->heldAhead()))
            return true;
    }
    return false;
}

void HighlightGroup::attach(TPopupForm* popup, GroupMember* builder) {
    // Drops the links to an earlier popup first, so that its signals can't act on the new one.
    detach();
    m_popup = popup;
    m_builder = builder;
    const auto check = [this] { hoverWatch().check(); };
    m_popupLinks = {
        QObject::connect(popup, &TPopupForm::shown, popup, [this] { popupShown(); }),
        QObject::connect(popup, &TPopupForm::hidden, popup, check), // stops following
        QObject::connect(popup, &TPopupForm::pointerLeft, popup, check),
        QObject::connect(popup, &TPopupForm::closed, popup, [this] { popupClosed(); }),
        QObject::connect(popup, &TPopupForm::activeChanged, popup,
                         [this](bool active) {
                             if (m_builder)
                                 setActive(m_builder, active);
                         }),
        QObject::connect(popup, &TPopupForm::previousRequested, popup,
                         [this] {
                             if (m_builder)
                                 step(m_builder, -1);
                         }),
        QObject::connect(popup, &TPopupForm::nextRequested, popup,
                         [this] {
                             if (m_builder)
                                 step(m_builder, +1);
                         }),
        QObject::connect(popup, &TPopupForm::going, popup, [this] { popupGoing(); }),
    };
    modeChanged();
}

void HighlightGroup::detach() {
    // The connected lambdas hold `this`, and a popup may outlive its tie to this group, after
    // handOver() for instance, so the links are cut explicitly and not left to the popup's
    // destruction.
    for (const QMetaObject::Connection& link : m_popupLinks)
        QObject::disconnect(link);
    m_popupLinks.clear();
    m_popup = nullptr;
    m_builder = nullptr;
}

void HighlightGroup::popupShown() {
    // Also a popup that someone showed directly is open.
    if (!m_mode.shown()) {
        m_mode.opened();
        modeChanged();
    }
    hoverWatch().follow();
}

void HighlightGroup::popupGoing() {
    // Destroying a widget sends events, which the watch must not read off a
    // half-destroyed popup.
    if (m_watch)
        m_watch->stop();
    // Kept for comparison only, as detach() clears m_builder; the loop below must not call into a
    // hot spot that is being destroyed.
    const GroupMember* builder = m_builder;
    detach();
    // The hot spot that built it goes too: the ones left are closed, unlit,
    // and open a popup of their own at the next hover. (The menu bar may be
    // going with the window, so the check mark is left to the next change.)
    m_mode.closed();
    for (GroupMember* member : members())
        if (member != builder)
            member->unlight();
}

void HighlightGroup::modeChanged() {
    if (m_popup)
        m_popup->setCloseOnLeave(m_mode.closeOnLeave());
}

void HighlightGroup::pin() {
    // mode() and not m_mode: a popup that is gone counts as not shown, so there is nothing to pin.
    if (!mode().shown())
        return;
    m_mode.pin();
    modeChanged();
    pinned();
}

void HighlightGroup::pinUntilLeave() {
    m_mode.movedOntoPopup();
    modeChanged();
    pinned();
}

void HighlightGroup::ontoPopup() {
    // A popup pinned already keeps its mode; otherwise crossing it with the pointer would turn a
    // lasting pin into one that ends on leaving.
    if (!mode().pinned())
        pinUntilLeave();
}

void HighlightGroup::pinned() {
    showMenuCheck();
    // The keyboard focus moves only for a group on a board; a lone hot spot's popup is pinned
    // without taking it.
    if (m_board && m_popup) {
        m_popup->activateWindow();
        m_popup->setFocus();
    }
}

void HighlightGroup::backOnGroup() {
    m_mode.backOnGroup();
    modeChanged();
    showMenuCheck();
}

void HighlightGroup::setPinned(bool pinned) {
    if (pinned)
        m_mode.pin();
    else
        m_mode.unpin();
    modeChanged();
    showMenuCheck();
}

void HighlightGroup::popupClosed() {
    m_mode.closed();
    modeChanged();
    showMenuCheck();
    // Unlighting makes the next entry count as new; members left lit would make light() return
    // false and the popup would not open again.
    for (GroupMember* member : members())
        member->unlight();
}

void HighlightGroup::closePopup() {
    // Only asks the popup to close; mode, check mark and lighting follow in popupClosed() when it
    // reports back.
    if (m_popup)
        m_popup->close();
}

void HighlightGroup::setActive(GroupMember* initiator, bool active) {
    const QList<GroupMember*> group = members(); // before raising changes the order
    initiator->setActiveLook(active);
    for (GroupMember* member : group)
        if (member != initiator)
            member->setActiveLook(active);
}

void HighlightGroup::openPinned(GroupMember* from) {
    enter(from);
    // Lit already, with the page gone (hidden by other means than closing):
    // the page comes back all the same.
    if (m_popup && m_popup->isHidden() && m_builder)
        showPopup(m_builder);
    // Pinned before leave(), since decideLeft() acts on the Hover state only; the other way round
    // the popup would be handed to the hover watch.
    pin();
    leave(from);
}

void HighlightGroup::toggleFromMenu(GroupMember* from) {
    // A popup that is merely hovering is not pinned, so choosing its entry keeps it open instead
    // of closing it.
    if (mode().pinned())
        closePopup();
    else
        openPinned(from);
    showMenuCheck(); // also where the menu flipped the mark itself
}

void HighlightGroup::step(GroupMember* from, int direction) {
    if (!from->BoardMenu())
        return;
    // The entry's drop-down, not its action's parent: another object may own that.
    const QMenu* menu =
        HighlightMenu::entryMenu(from->BoardMenu(), from->HighlightType(), from->Title());
    QAction* entry =
        HighlightMenu::findEntry(from->BoardMenu(), from->HighlightType(), from->Title());
    if (!menu || !entry)
        return;
    const QList<QAction*> items = menu->actions();
    const int n = int(items.size());
    const int p = int(items.indexOf(entry));
    // Closed before the neighbour opens, which also unlights this group, so that it can open again
    // if the walk returns to it.
    if (TPopupForm* own = popupOf(from))
        own->close();
    // Items that no hot spot made are passed over; with none but the starting
    // entry the walk comes round to it and opens it again.
    for (int k = 1; k <= n; ++k) {
        // Adding n before the second remainder keeps the index from going negative: with n = 5, p
        // = 0 and direction -1, the first step gives -1, then 4, the last item. At k = n the index
        // is p again.
        const int index = ((p + direction * k) % n + n) % n;
        if (auto* target = dynamic_cast<GroupMember*>(HighlightMenu::highlightOf(items[index]))) {
            target->group().openPinned(target);
            return;
        }
    }
}

bool HighlightGroup::contains(QPoint global) const {
    const QList<GroupMember*> group = members();
    return std::any_of(group.cbegin(), group.cend(), [global](const GroupMember* member) {
        const QWidget* widget = member->memberWidget();
        // The point is tested in the member's own coordinates, and a hidden member never counts.
        return widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(global));
    });
}

void HighlightGroup::handOver(const GroupMember* from, HighlightGroup& to) {
    if (&to == this || !popupOf(from) || to.m_popup)
        return;
    TPopupForm* popup = m_popup;
    GroupMember* builder = m_builder;
    // Read before the watch is stopped, so that the new group resumes following only if this one
    // was.
    const bool following = m_watch && m_watch->following();
    if (m_watch)
        m_watch->stop();
    detach();
    // The mode goes across before attach(), which ends in modeChanged() and so gives the popup the
    // close-on-leave rule it had here.
    to.m_mode = m_mode;
    m_mode.closed();
    to.attach(popup, builder);
    if (following)
        to.hoverWatch().follow();
}

void HighlightGroup::showMenuCheck() {
    // With no popup, mode() is the empty one, so the mark is cleared even where m_mode still says
    // pinned.
    HighlightMenu::setChecked(menuEntry(), mode().pinned());
}

bool HighlightGroup::followsPointer() const {
    return m_popup && m_builder && m_popup->isVisible() && mode().followsPointer();
}

bool HighlightGroup::closesOnLeave() const {
    return mode().closeOnLeave();
}

bool HighlightGroup::isMember(const QObject* object) const {
    // The builder counts even when its title or type no longer fits the key; for a lone hot spot
    // this first test is the only one.
    return (m_builder && object == m_builder->memberWidget()) || (m_board && admits(object));
}

bool HighlightGroup::isPopup(const QObject* object) const {
    // Qt delivers some events to the native window's QWindow and others to the widget, so both
    // stand for the popup.
    return m_popup && (object == m_popup.data() || object == m_popup->windowHandle());
}

bool HighlightGroup::popupExposed() const {
    const QWindow* handle = m_popup ? m_popup->windowHandle() : nullptr;
    // Without a window handle there is nothing to wait for, so the answer is true, also when there
    // is no popup.
    return !handle || handle->isExposed();
}

QRect HighlightGroup::popupOuterRect() const {
    return m_popup ? m_popup->outerRect() : QRect();
}

const QWidget* HighlightGroup::boardWindow() const {
    return m_builder ? m_builder->memberWidget()->window() : nullptr;
}

void HighlightGroup::pointerPositionLost(QPoint at) {
    // Only a group on a board is given this memory; for a lone hot spot the position is dropped.
    if (m_entering)
        m_entering->positionLost(at);
}
