#pragma once

#include "Color.h"

#include <QString>
#include <QStringList>

enum THighlightType : unsigned char { htOptions = 0, htSettings = 1, htCalibration = 2 };

// What a highlight's type fixes: the ring's colour and strengths, and the
// top-level menu its group's entry goes under. One row per type; everything
// else about a type is derived from this table.
struct HighlightKind {
    THighlightType type;
    TColor ringColor;
    float restIntensity;
    float litIntensity;
    float focusIntensity;
    // The top-level menu's name stem; its caption is the stem with "&" before it.
    const char* menuStem;
    // Place in the menu bar among the three types' menus, left to right.
    int menuOrder;

    QString menuCaption() const;
    // The captions before which a new top-level menu of this type goes: the
    // types that follow it in the bar, then "&Help".
    QStringList menuInsertBefore() const;

    // The row of `type`; an unknown value reads as htSettings, the default.
    static const HighlightKind& of(THighlightType type);
};
