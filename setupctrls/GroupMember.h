#pragma once

#include "HighlightKinds.h"

#include <QString>

class HighlightGroup;
class QMenuBar;
class QWidget;
class TPopupForm;

// What a link group, and the board that carries them, need of each hot spot
// (TBoardHighlight is the one kind there is), so that both stand below it.
class GroupMember {
public:
    virtual QWidget* memberWidget() = 0;
    virtual const QWidget* memberWidget() const = 0;
    virtual const QString& Title() const = 0;
    virtual const QString& DisplayTitle() const = 0;
    virtual THighlightType HighlightType() const = 0;
    virtual bool CreatePopup() const = 0;
    virtual QMenuBar* BoardMenu() const = 0;
    virtual HighlightGroup& group() const = 0;

    virtual bool Lit() const = 0;
    // The ring looks, set by the group: false when already lit.
    virtual bool lightUp() = 0;
    virtual void unlight() = 0;
    virtual void setActiveLook(bool active) = 0;
    // Builds this hot spot's popup (its page, caption and place), not shown;
    // one held ahead for the same page and caption becomes its own instead.
    virtual TPopupForm* makePopup() = 0;
    // The start message reached the board whose first hot spot this is: as
    // if the pointer moved onto it, clicked it and moved away.
    virtual void startGuide(int param) = 0;

protected:
    ~GroupMember() = default;
};
