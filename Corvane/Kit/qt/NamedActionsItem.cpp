#include "Kit/qt/NamedActionsItem.h"

#include <QQmlEngine>

#include "Kit/qt/AccessibleElement.h"

namespace corvane {

NamedActionsItem::NamedActionsItem(QQuickItem* parent) : QQuickItem(parent) { AccessibleElement::serveScreenReaders(); }

void NamedActionsItem::setAccessibleActions(const QStringList& actions) {
    if (actions == actions_) return;
    actions_ = actions;
    Q_EMIT accessibleActionsChanged();
}

void NamedActionsItem::registerType() { qmlRegisterType<NamedActionsItem>("Corvane.Kit", 1, 0, "NamedActionsItem"); }

}  // namespace corvane
