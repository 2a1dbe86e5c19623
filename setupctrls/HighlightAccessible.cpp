/*
 * Answers accessibility queries about a hot spot by reading its widget and its link group afresh
 * each time; nothing is cached here. Text, state and press all go through highlight(), and a null
 * from it means the plain widget's answers or no action. The expanded state and the press action
 * look at the same group popup, so a linked hot spot reports and toggles a popup that another one
 * built.
 */
#include "HighlightAccessible.h"

#include "GroupMember.h"
#include "HighlightGroup.h"
#include "HighlightMenu.h"
#include "TPopupForm.h"

#include <algorithm>

HighlightAccessible::HighlightAccessible(QWidget* widget)
    : a11y::PressableAccessible(widget, QAccessible::Button) {}

GroupMember* HighlightAccessible::highlight() const {
    // Made only for hot spots (kWidgetClass), which are all group members,
    // until their own destructor has run.
    return dynamic_cast<GroupMember*>(widget());
}

TPopupForm* HighlightAccessible::groupPopup() const {
    return highlight() ? highlight()->group().popup() : nullptr;
}

QString HighlightAccessible::placeInGroup() const {
    if (!highlight())
        return {};
    const HighlightGroup& linked = highlight()->group();
    if (!linked.onBoard())
        return {};
    QList<const QWidget*> group;
    for (const GroupMember* member : linked.members())
        group << member->memberWidget();
    if (group.size() < 2)
        return {};
    // The sort is stable so that hot spots with equal centres keep the board's child order. With
    // centres at x 40, 10 and 90, the first becomes " (2 of 3)".
    std::stable_sort(group.begin(), group.end(), [](const QWidget* a, const QWidget* b) {
        return a->geometry().center().x() < b->geometry().center().x();
    });
    const int index = int(group.indexOf(highlight()->memberWidget()));
    // Two hot spots exactly above each other have no left or right, so they fall through to " (1
    // of 2)" and " (2 of 2)".
    if (group.size() == 2 && group[0]->geometry().center().x() != group[1]->geometry().center().x())
        return index == 0 ? QStringLiteral(" (left)") : QStringLiteral(" (right)");
    return QStringLiteral(" (%1 of %2)").arg(index + 1).arg(group.size());
}

QString HighlightAccessible::text(QAccessible::Text t) const {
    if (!highlight())
        return QAccessibleWidget::text(t);
    switch (t) {
    case QAccessible::Name: {
        QString title = highlight()->DisplayTitle();
        if (title.isEmpty())
            title = QStringLiteral("Hot spot");
        return title + placeInGroup();
    }
    case QAccessible::Description:
        // The kind of subject, as the menu that lists the hot spot names it.
        return HighlightMenu::topLevelCaption(highlight()->HighlightType()).remove(u'&');
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State HighlightAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const TPopupForm* popup = groupPopup();
    // Expandable depends on the hot spot's own setting, so it holds before a popup has been built.
    state.expandable = highlight() && highlight()->CreatePopup();
    state.expanded = popup && popup->isVisible();
    return state;
}

void HighlightAccessible::press() {
    if (!highlight())
        return;
    HighlightGroup& group = highlight()->group();
    if (const TPopupForm* popup = group.popup(); popup && popup->isVisible())
        group.closePopup();
    else
        group.openPinned(highlight()); // as from its menu entry
}
