/*
 * Flattens an accessible tree into a list, then checks and searches that list. Names and roles are
 * copied during the walk, but namingFaults asks each parent for its name again, so the interfaces
 * must still be alive when it runs.
 */
#include "AccessibleTree.h"

#include <QHash>
#include <QSet>

namespace {

// Lists a node before its children, so findByName meets an outer match before one nested in it. A
// null or invalid node is dropped together with everything below it.
void walk(QAccessibleInterface* node, QAccessibleInterface* parent, QList<AccessibleNode>& out) {
    if (!node || !node->isValid())
        return;
    out.append({node, parent, node->text(QAccessible::Name), node->role()});
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), node, out);
}

} // namespace

QList<AccessibleNode> walkAccessibleTree(QAccessibleInterface* root) {
    QList<AccessibleNode> nodes;
    walk(root, nullptr, nodes);
    return nodes;
}

bool isInteractiveRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::Indicator:
    case QAccessible::Dialog:
    case QAccessible::Window:
        return true;
    default:
        return false;
    }
}

QStringList namingFaults(const QList<AccessibleNode>& nodes) {
    QStringList faults;
    QHash<QAccessibleInterface*, QSet<QString>> namesUnder;
    for (const AccessibleNode& node : nodes) {
        const QString where = (node.parent ? node.parent->text(QAccessible::Name) : QString()) +
                              QStringLiteral(" > ");
        if (node.name.isEmpty()) {
            // Unnamed nodes of other roles are let through, and no unnamed node counts as a
            // duplicate.
            if (isInteractiveRole(node.role))
                faults << where + QStringLiteral("(unnamed, role 0x%1)").arg(int(node.role), 0, 16);
            continue;
        }
        // Grouped by parent, so equal names under different parents pass. A name used three times
        // under one parent gives two faults.
        QSet<QString>& siblings = namesUnder[node.parent];
        if (siblings.contains(node.name))
            faults << where + node.name + QStringLiteral(" (twice)");
        siblings.insert(node.name);
    }
    return faults;
}

QAccessibleInterface* findByName(const QList<AccessibleNode>& nodes, const QString& name) {
    for (const AccessibleNode& node : nodes)
        if (node.name == name)
            return node.iface;
    return nullptr;
}
