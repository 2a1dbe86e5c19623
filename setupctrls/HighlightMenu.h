#pragma once

#include "HighlightKinds.h"

#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

// Where the link groups of highlights stand in the menu bar: one top-level
// menu per highlight type, one entry per group, captioned with its Title.
// Captions are compared exactly, ampersands included.
class HighlightMenu {
public:
    static QString topLevelCaption(THighlightType type);

    // The group's entry: under the first top-level item with the type's
    // caption whose sub-items hold one captioned `title`; null when none.
    static QAction* findEntry(const QMenuBar* bar, THighlightType type, const QString& title);
    // The drop-down that holds that entry (whoever owns the entry's action).
    static QMenu* entryMenu(const QMenuBar* bar, THighlightType type, const QString& title);
    // The type's top-level item, made and inserted at its place when missing.
    static QAction* topLevelItem(QMenuBar* bar, THighlightType type);
    // Enters a group into the bar: the type's top-level item, made where
    // missing, and under it an entry captioned `title` unless one is there
    // already or the title is empty. Returns the new entry, else null.
    static QAction* registerEntry(QMenuBar* bar, THighlightType type, const QString& title,
                                  const QString& nameStem);
    // A new entry appended under `topLevel`, named among the components of
    // the bar's window; it is checkable only while its mark is on.
    static QAction* addEntry(QMenuBar* bar, QAction* topLevel, const QString& title,
                             const QString& nameStem);

    // Sets the entry's check mark (nothing without an entry); the entry is
    // checkable only while the mark is on.
    static void setChecked(QAction* entry, bool checked);

    // The highlight whose entry this is, or null for an item no highlight made.
    static QObject* highlightOf(const QAction* entry);
    static void setHighlight(QAction* entry, QObject* highlight);

    // `stem` plus the smallest number from 1 up that no object of `owner` has
    // as its name yet.
    static QString uniqueName(const QObject* owner, const QString& stem);
};
