#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

// A flat list of an accessible tree as a screen reader walks it.
struct AccessibleNode {
    QAccessibleInterface* iface;
    QAccessibleInterface* parent;
    QString name;
    QAccessible::Role role;
};

QList<AccessibleNode> walkAccessibleTree(QAccessibleInterface* root);

// Roles a user operates or reads a value from: each needs a name.
bool isInteractiveRole(QAccessible::Role role);

// "parent > name" for every interactive node without a name, and for every
// name that two children of one parent share.
QStringList namingFaults(const QList<AccessibleNode>& nodes);

// The first node with this name, or null.
QAccessibleInterface* findByName(const QList<AccessibleNode>& nodes, const QString& name);
