/*
 * Answers a screen reader from the live check box at each call and keeps no copy of its caption or
 * state. What is not decided here goes to QAccessibleWidget. The widget must be a tk::CheckBox or
 * derived from it, since box() casts without a check.
 */
#include "CheckBoxAccessible.h"

#include "CheckBox.h"

namespace tk {

namespace {

// "&Filter" reads "Filter", "&&" reads "&".
QString withoutMnemonic(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after an ampersand is taken as it is, so "A&&B" gives "A&B"; an ampersand
        // at the very end stays.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

} // namespace

CheckBoxAccessible::CheckBoxAccessible(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::CheckBox) {}

CheckBox* CheckBoxAccessible::box() const {
    return static_cast<CheckBox*>(widget());
}

QString CheckBoxAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        return box()->accessibleName().isEmpty() ? withoutMnemonic(box()->text())
                                                 : box()->accessibleName();
    case QAccessible::Description:
        return box()->accessibleDetail();
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State CheckBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = box()->checkState() == Qt::Checked;
    state.checkStateMixed = box()->checkState() == Qt::PartiallyChecked;
    state.pressed = box()->isDown();
    return state;
}

QStringList CheckBoxAccessible::actionNames() const {
    QStringList names;
    if (box()->isEnabled())
        names << toggleAction();
    return names + QAccessibleWidget::actionNames();
}

void CheckBoxAccessible::doAction(const QString& actionName) {
    // The box may have been disabled since the reader fetched the action names, so this is tested
    // again.
    if (actionName == toggleAction() && box()->isEnabled())
        box()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

} // namespace tk
