/*
 * Finds, builds and marks the highlight entries of a menu bar, with the bar itself as the only
 * record: items are recognised again by their captions, and nothing is cached. registerEntry runs
 * the whole path, from the search for the type's top-level item through topLevelItem, which makes
 * a missing one, to addEntry. An entry leads back to its highlight through a dynamic property that
 * setHighlight writes and highlightOf reads.
 */
#include "HighlightMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {

constexpr const char* kHighlightProperty = "tarvikHighlight";

QObject* ownerOf(const QMenuBar* bar) {
    QWidget* window = bar->window();
    return window ? static_cast<QObject*>(window) : const_cast<QMenuBar*>(bar);
}

} // namespace

QString HighlightMenu::topLevelCaption(THighlightType type) {
    return HighlightKind::of(type).menuCaption();
}

QMenu* HighlightMenu::entryMenu(const QMenuBar* bar, THighlightType type, const QString& title) {
    if (!bar)
        return nullptr;
    const QString caption = topLevelCaption(type);
    for (QAction* item : bar->actions()) {
        // A matching item without a drop-down or without the title doesn't end the search, since a
        // later item may carry the same caption.
        if (item->text() != caption || !item->menu())
            continue;
        for (const QAction* entry : item->menu()->actions())
            if (entry->text() == title)
                return item->menu();
    }
    return nullptr;
}

QAction* HighlightMenu::findEntry(const QMenuBar* bar, THighlightType type, const QString& title) {
    if (QMenu* menu = entryMenu(bar, type, title))
        for (QAction* entry : menu->actions())
            if (entry->text() == title)
                return entry;
    return nullptr;
}

QAction* HighlightMenu::topLevelItem(QMenuBar* bar, THighlightType type) {
    const QString caption = topLevelCaption(type);
    const QList<QAction*> items = bar->actions();
    for (QAction* item : items)
        if (item->text() == caption)
            return item;

    const HighlightKind& kind = HighlightKind::of(type);
    QObject* owner = ownerOf(bar);
    auto* menu = new QMenu(caption, bar);
    // The first Options menu becomes "Options1" and its action "Options1Item", unless the first
    // name is taken in the window.
    menu->setObjectName(uniqueName(owner, QLatin1String(kind.menuStem)));
    menu->menuAction()->setObjectName(menu->objectName() + QStringLiteral("Item"));
    QAction* before = nullptr;
    const QStringList neighbours = kind.menuInsertBefore();
    // Walks left to right, so the first neighbour present decides: a new Settings menu goes before
    // "&Calibration" if that comes first. With no neighbour in the bar, `before` stays null and
    // the menu is appended.
    for (QAction* item : items) {
        if (neighbours.contains(item->text())) {
            before = item;
            break;
        }
    }
    bar->insertMenu(before, menu);
    return menu->menuAction();
}

QAction* HighlightMenu::registerEntry(QMenuBar* bar, THighlightType type, const QString& title,
                                      const QString& nameStem) {
    if (!bar)
        return nullptr;
    const QString caption = topLevelCaption(type);
    QAction* topLevel = nullptr;
    for (QAction* item : bar->actions()) {
        if (item->text() == caption) {
            topLevel = item;
            break;
        }
    }
    if (topLevel && topLevel->menu()) {
        for (const QAction* entry : topLevel->menu()->actions())
            if (entry->text() == title)
                return nullptr; // a linked highlight made the entry
    } else {
        // Also reached when the item exists without a drop-down: topLevelItem then returns that
        // same item, and addEntry gives it a menu.
        topLevel = topLevelItem(bar, type);
    }
    // Checked only now, so an empty title still leaves the type's top-level menu in the bar.
    if (title.isEmpty())
        return nullptr;
    return addEntry(bar, topLevel, title, nameStem);
}

QAction* HighlightMenu::addEntry(QMenuBar* bar, QAction* topLevel, const QString& title,
                                 const QString& nameStem) {
    QMenu* menu = topLevel->menu();
    if (!menu) { // an item of the bar that has no drop-down yet gets one
        menu = new QMenu(topLevel->text(), bar);
        topLevel->setMenu(menu);
    }
    // The menu is the entry's parent, so the entry is deleted along with it.
    auto* entry = new QAction(title, menu);
    // A Title without letters gives no identifier; such entries are named Entry1, Entry2, …
    entry->setObjectName(
        uniqueName(ownerOf(bar), nameStem.isEmpty() ? QStringLiteral("Entry") : nameStem));
    menu->addAction(entry);
    return entry;
}

void HighlightMenu::setChecked(QAction* entry, bool checked) {
    if (!entry)
        return;
    // Checkable only while checked: styles draw an empty box beside every
    // checkable entry, where a mark should show only for a pinned popup.
    if (checked)
        entry->setCheckable(true);
    entry->setChecked(checked);
    if (!checked)
        entry->setCheckable(false);
}

QObject* HighlightMenu::highlightOf(const QAction* entry) {
    if (!entry)
        return nullptr;
    // An unset or cleared property converts to null.
    return entry->property(kHighlightProperty).value<QObject*>();
}

void HighlightMenu::setHighlight(QAction* entry, QObject* highlight) {
    entry->setProperty(kHighlightProperty, QVariant::fromValue(highlight));
    // Clears the link when the highlight dies, so highlightOf gives null instead of a dangling
    // pointer. With `entry` as context the connection ends with the entry, and the lambda can't
    // touch a deleted action.
    QObject::connect(highlight, &QObject::destroyed, entry,
                     [entry] { entry->setProperty(kHighlightProperty, QVariant()); });
}

QString HighlightMenu::uniqueName(const QObject* owner, const QString& stem) {
    QSet<QString> taken;
    if (owner) {
        taken.insert(owner->objectName());
        // The search covers all descendants, not just direct children. With Entry1 and Entry3
        // taken, the loop below returns Entry2; a null owner gives number 1.
        for (const QObject* object : owner->findChildren<QObject*>())
            taken.insert(object->objectName());
    }
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!taken.contains(name))
            return name;
    }
}
