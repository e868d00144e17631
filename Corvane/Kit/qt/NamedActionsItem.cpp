/*
 * Holds the action names and the folding state that a view sets on an item. A setter signals only
 * on a real change, and the two folding setters then also tell a screen reader through
 * expansionChanged().
 */
#include "Kit/qt/NamedActionsItem.h"

#include <QAccessible>
#include <QQmlEngine>

#include "Kit/qt/AccessibleElement.h"

namespace corvane {

NamedActionsItem::NamedActionsItem(QQuickItem* parent) : QQuickItem(parent) { AccessibleElement::serveScreenReaders(); }

void NamedActionsItem::setAccessibleActions(const QStringList& actions) {
    if (actions == actions_) return;
    actions_ = actions;
    Q_EMIT accessibleActionsChanged();
}

void NamedActionsItem::setExpandable(bool on) {
    if (expandable_ == on) return;
    expandable_ = on;
    Q_EMIT expandableChanged();
    expansionChanged();
}

void NamedActionsItem::setExpanded(bool on) {
    if (expanded_ == on) return;
    expanded_ = on;
    Q_EMIT expandedChanged();
    expansionChanged();
}

void NamedActionsItem::expansionChanged() const {
    if (!QAccessible::isActive()) return;
    // The flags say which states changed, not their new values; a reader asks the item for those,
    // so the setters store the value before they call this.
    QAccessible::State changed;
    changed.expandable = true;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(const_cast<NamedActionsItem*>(this), changed);
    QAccessible::updateAccessibility(&event);
}

void NamedActionsItem::registerType() { qmlRegisterType<NamedActionsItem>("Corvane.Kit", 1, 0, "NamedActionsItem"); }

}  // namespace corvane
