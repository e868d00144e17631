#include "Kit/qt/AccessibleElement.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QAccessibleValueInterface>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "Kit/qt/NamedActionsItem.h"

namespace corvane {

namespace {

// The item as one accessible element. Role, label and selection come from its Accessible
// settings in QML (its attached object); the named actions from the item (a NamedActionsItem)
// or its AccessibleElement settings. A spin box is one too, for its value: Qt's own element hands
// a screen reader its whole-number value, step and range as they are, where the reader takes each
// for a real number (read that way, a step of 1 is a number so small that a value was said with
// hundreds of digits).
class ElementAccessible : public QAccessibleObject, public QAccessibleActionInterface, public QAccessibleValueInterface {
public:
    explicit ElementAccessible(QQuickItem* item) : QAccessibleObject(item) {}

    QWindow* window() const override { return target() ? target()->window() : nullptr; }
    QAccessibleInterface* parent() const override { return target() ? AccessibleElement::accessibleParent(target()) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        const QObject* settings = attached();
        if (kind == QAccessible::Name) {
            const QString name = settings ? settings->property("name").toString() : QString();
            // A button that isn't given a name is called by its text, as Qt Quick's own are.
            return name.isEmpty() && isButton() ? target()->property("text").toString() : name;
        }
        if (kind == QAccessible::Description) return settings ? settings->property("description").toString() : QString();
        return {};
    }
    QAccessible::Role role() const override {
        const QObject* settings = attached();
        const auto role = settings ? static_cast<QAccessible::Role>(settings->property("role").toInt()) : QAccessible::NoRole;
        if (role == QAccessible::NoRole && isButton()) return QAccessible::Button;
        if (role == QAccessible::NoRole && isSpinBox()) return QAccessible::SpinBox;
        if (!settings && qobject_cast<const NamedActionsItem*>(target())) return QAccessible::ListItem;
        return role;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const QQuickItem* item = target();
        // Nothing of a closed window shows or holds the keys, though its items keep their
        // focus for when it opens again.
        if (!item || !item->window() || !item->window()->isVisible() || !item->isVisible()) {
            state.invisible = true;
            return state;
        }
        // What can't act says so, as Qt Quick's own elements never do; a text acts on nothing.
        const auto kind = role();
        state.disabled = !item->isEnabled() && kind != QAccessible::StaticText && kind != QAccessible::Client;
        if (const QObject* settings = attached()) {
            state.selectable = settings->property("selectable").toBool();
            state.selected = settings->property("selected").toBool();
            state.checkable = settings->property("checkable").toBool();
            state.checked = settings->property("checked").toBool();
        }
        if (const auto* row = qobject_cast<const NamedActionsItem*>(item); row && row->expandable()) {
            state.expandable = true;
            state.expanded = row->expanded();
            state.collapsed = !row->expanded();
        }
        // The element that holds the keys says so, as the focus event that moved there did.
        state.focused = item->hasActiveFocus();
        state.focusable = state.focused || item->activeFocusOnTab();
        if (!rect().intersects(item->window()->geometry())) state.offscreen = true;
        return state;
    }
    QRect rect() const override { return target() ? AccessibleElement::screenRect(target()) : QRect(); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::ValueInterface && isSpinBox()) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleObject::interface_cast(type);
    }

    // A spin box's value, range and step, each a real number.
    QVariant currentValue() const override { return number("value"); }
    void setCurrentValue(const QVariant& value) override {
        if (QQuickItem* item = target(); item && item->isEnabled()) item->setProperty("value", qRound(value.toDouble()));
    }
    QVariant maximumValue() const override { return std::max(number("from").toDouble(), number("to").toDouble()); }
    QVariant minimumValue() const override { return std::min(number("from").toDouble(), number("to").toDouble()); }
    QVariant minimumStepSize() const override { return number("stepSize"); }

    // The item's own press (a row selects itself, a tile chooses its profile, a button clicks)
    // first, then its named commands.
    QStringList actionNames() const override {
        // A spin box is stepped with its keys; it has nothing to press.
        if (isSpinBox()) return namedActions();
        return QStringList{pressAction()} + namedActions();
    }
    QString localizedActionName(const QString& name) const override { return name; }
    QString localizedActionDescription(const QString&) const override { return {}; }
    void doAction(const QString& name) override {
        QQuickItem* item = target();
        if (!item || !item->isEnabled()) return;
        if (name == pressAction()) {
            // A button is clicked, as Space does it (Qt Quick's buttons leave the screen reader's
            // press unanswered); anything else answers in the view's press handler.
            if (isButton()) {
                if (item->property("checkable").toBool()) QMetaObject::invokeMethod(item, "toggle");
                QMetaObject::invokeMethod(item, "clicked");
            } else if (QObject* settings = attached()) {
                QMetaObject::invokeMethod(settings, "pressAction");
            }
        } else if (namedActions().contains(name)) {
            if (auto* row = qobject_cast<NamedActionsItem*>(item)) Q_EMIT row->accessibleActionChosen(name);
            else if (auto* element = settingsOf(item)) Q_EMIT element->actionChosen(name);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QQuickItem* target() const { return static_cast<QQuickItem*>(object()); }
    bool isButton() const { return target() && target()->inherits("QQuickAbstractButton"); }
    bool isSpinBox() const { return target() && target()->inherits("QQuickSpinBox"); }
    QVariant number(const char* name) const { return target() ? target()->property(name).toDouble() : 0.0; }
    static AccessibleElement* settingsOf(QQuickItem* item) {
        return qobject_cast<AccessibleElement*>(qmlAttachedPropertiesObject<AccessibleElement>(item, false));
    }
    QStringList namedActions() const {
        if (const auto* row = qobject_cast<const NamedActionsItem*>(target())) return row->accessibleActions();
        const auto* element = target() ? settingsOf(target()) : nullptr;
        return element ? element->actions() : QStringList();
    }
    QObject* attached() const { return target() ? AccessibleElement::accessibleSettings(target()) : nullptr; }
};

QAccessibleInterface* elementAccessible(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) return nullptr;
    if (qobject_cast<NamedActionsItem*>(item) || item->inherits("QQuickSpinBox") ||
        qmlAttachedPropertiesObject<AccessibleElement>(item, false))
        return new ElementAccessible(item);
    return nullptr;
}

}  // namespace

AccessibleElement::AccessibleElement(QObject* item) : QObject(item) { serveScreenReaders(); }

QObject* AccessibleElement::accessibleSettings(const QQuickItem* item) {
    for (QObject* child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) return child;
    return nullptr;
}

QRect AccessibleElement::screenRect(const QQuickItem* item) {
    if (!item->window()) return {};
    const QPointF topLeft = item->mapToScene(QPointF(0, 0));
    return {item->window()->mapToGlobal(topLeft.toPoint()), QSize(qRound(item->width()), qRound(item->height()))};
}

QAccessibleInterface* AccessibleElement::accessibleParent(const QQuickItem* item) {
    QQuickWindow* window = item->window();
    QQuickItem* content = window ? window->contentItem() : nullptr;
    for (QQuickItem* above = item->parentItem(); above; above = above->parentItem()) {
        if (above == content) break;
        if (auto* face = QAccessible::queryAccessibleInterface(above)) return face;
    }
    return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
}

void AccessibleElement::setActions(const QStringList& actions) {
    if (actions == actions_) return;
    actions_ = actions;
    Q_EMIT actionsChanged();
}

AccessibleElement* AccessibleElement::qmlAttachedProperties(QObject* item) { return new AccessibleElement(item); }

void AccessibleElement::registerType() {
    qmlRegisterUncreatableType<AccessibleElement>("Corvane.Kit", 1, 0, "AccessibleElement",
                                                  QStringLiteral("AccessibleElement is set on an item"));
}

void AccessibleElement::serveScreenReaders() {
    static const bool installed = [] {
        QAccessible::installFactory(elementAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace corvane
