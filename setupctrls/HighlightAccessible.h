#pragma once

#include "PressableAccessible.h"

class GroupMember;
class TPopupForm;

// What a screen reader sees of a hot spot: a button on the board named with
// its title, expanded while its group's popup is shown, whose press action
// opens the popup and keeps it open, or closes it, as its menu entry does.
// Linked hot spots share a title; their names add where each one stands.
class HighlightAccessible : public a11y::PressableAccessible {
public:
    static constexpr const char* kWidgetClass = "TBoardHighlight";

    explicit HighlightAccessible(QWidget* widget);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

protected:
    void press() override;

private:
    GroupMember* highlight() const;
    // The popup of the link group, whichever linked hot spot built it.
    TPopupForm* groupPopup() const;
    QString placeInGroup() const;
};
