#pragma once

#include <QPoint>
#include <QRect>

class QObject;
class QWidget;

// What a popup's hover watch asks of, and tells, the one that owns it (the
// link group): the watch decides, the owner acts. Small on purpose, so that a
// fake owner can stand in for a board, its hot spots and a popup.
class HoverWatchOwner {
public:
    // Whether the popup is shown and its life hangs on where the pointer is.
    virtual bool followsPointer() const = 0;
    // Whether leaving the popup closes it (the pointer moved onto it).
    virtual bool closesOnLeave() const = 0;
    // Whether `global` lies on a shown hot spot of the group.
    virtual bool containsPoint(QPoint global) const = 0;
    // Whether `object` is a hot spot of the group.
    virtual bool isMember(const QObject* object) const = 0;
    // Whether `object` is the popup (its widget or its window).
    virtual bool isPopup(const QObject* object) const = 0;
    // Whether the popup has been on screen since it was last shown.
    virtual bool popupExposed() const = 0;
    // The popup's outer rectangle on the screen, frame included.
    virtual QRect popupOuterRect() const = 0;
    // The window that shows the group's hot spots.
    virtual const QWidget* boardWindow() const = 0;

    // The pointer moved from the group onto the popup.
    virtual void ontoPopup() = 0;
    // The pointer came back from the popup onto the group.
    virtual void backOnGroup() = 0;
    // The pointer is elsewhere: the popup goes.
    virtual void close() = 0;
    // The window system gave `at` for the pointer, its position not known.
    virtual void pointerPositionLost(QPoint at) = 0;

protected:
    ~HoverWatchOwner() = default;
};
