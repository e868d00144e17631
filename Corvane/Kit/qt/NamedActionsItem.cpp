#include "Kit/qt/NamedActionsItem.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QQmlEngine>
#include <QQuickWindow>

namespace corvane {

namespace {

// The item as one accessible element. Role, label and selection come from its Accessible
// settings in QML (its attached object); the named actions from the item itself.
class NamedActionsAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit NamedActionsAccessible(NamedActionsItem* item) : QAccessibleObject(item) {}

    QWindow* window() const override { return target() ? target()->window() : nullptr; }
    QAccessibleInterface* parent() const override {
        if (!target()) return nullptr;
        QQuickWindow* window = target()->window();
        QQuickItem* content = window ? window->contentItem() : nullptr;
        for (QQuickItem* item = target()->parentItem(); item; item = item->parentItem()) {
            if (item == content) break;
            if (auto* face = QAccessible::queryAccessibleInterface(item)) return face;
        }
        return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        const QObject* settings = attached();
        if (!settings) return {};
        if (kind == QAccessible::Name) return settings->property("name").toString();
        if (kind == QAccessible::Description) return settings->property("description").toString();
        return {};
    }
    QAccessible::Role role() const override {
        const QObject* settings = attached();
        return settings ? static_cast<QAccessible::Role>(settings->property("role").toInt()) : QAccessible::ListItem;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const NamedActionsItem* item = target();
        if (!item || !item->window() || !item->isVisible()) {
            state.invisible = true;
            return state;
        }
        // What can't act says so, as Qt Quick's own elements never do.
        state.disabled = !item->isEnabled();
        if (const QObject* settings = attached()) {
            state.selectable = settings->property("selectable").toBool();
            state.selected = settings->property("selected").toBool();
        }
        // A list's row that holds the keys says so, as the focus event that moved there did.
        state.focused = item->hasActiveFocus();
        state.focusable = state.focused || item->activeFocusOnTab();
        if (!rect().intersects(item->window()->geometry())) state.offscreen = true;
        return state;
    }
    QRect rect() const override {
        const NamedActionsItem* item = target();
        if (!item || !item->window()) return {};
        const QPointF topLeft = item->mapToScene(QPointF(0, 0));
        return {item->window()->mapToGlobal(topLeft.toPoint()), QSize(qRound(item->width()), qRound(item->height()))};
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return QAccessibleObject::interface_cast(type);
    }

    // The item's own press (a row selects itself, a tile chooses its profile) first, then its
    // named commands.
    QStringList actionNames() const override {
        QStringList names{pressAction()};
        if (target()) names += target()->accessibleActions();
        return names;
    }
    QString localizedActionName(const QString& name) const override { return name; }
    QString localizedActionDescription(const QString&) const override { return {}; }
    void doAction(const QString& name) override {
        NamedActionsItem* item = target();
        if (!item) return;
        if (name == pressAction()) {
            if (QObject* settings = attached()) QMetaObject::invokeMethod(settings, "pressAction");
        } else if (item->accessibleActions().contains(name)) {
            Q_EMIT item->accessibleActionChosen(name);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    NamedActionsItem* target() const { return static_cast<NamedActionsItem*>(object()); }
    // The attached object QML's `Accessible.*` settings live in.
    QObject* attached() const {
        if (!target()) return nullptr;
        for (QObject* child : target()->children())
            if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) return child;
        return nullptr;
    }
};

QAccessibleInterface* namedActionsAccessible(const QString&, QObject* object) {
    if (auto* item = qobject_cast<NamedActionsItem*>(object)) return new NamedActionsAccessible(item);
    return nullptr;
}

}  // namespace

NamedActionsItem::NamedActionsItem(QQuickItem* parent) : QQuickItem(parent) {
    // Installed after Qt Quick's own, so asked first.
    static const bool installed = [] {
        QAccessible::installFactory(namedActionsAccessible);
        return true;
    }();
    (void)installed;
}

void NamedActionsItem::setAccessibleActions(const QStringList& actions) {
    if (actions == actions_) return;
    actions_ = actions;
    Q_EMIT accessibleActionsChanged();
}

void NamedActionsItem::registerType() { qmlRegisterType<NamedActionsItem>("Corvane.Kit", 1, 0, "NamedActionsItem"); }

}  // namespace corvane
