/*
 * Puts a custom accessibility object in front of each list row, so that assistive technology meets
 * one childless element. The first row constructed installs a factory, which Qt then asks for an
 * interface whenever it needs one for an object. The interface keeps no copy of the row's state:
 * each query reads the row or its attached QML settings afresh. Actions go the other way, either
 * to the attached object's press signal or out through the row's accessibleActionChosen.
 */
#include "List/qt/ListRowItem.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QQmlEngine>
#include <QQuickWindow>

namespace corvane {

namespace {

// The row as one accessible element. Role, label and selection come from the row's Accessible
// settings in QML (its attached object); the named actions from the row item itself.
class ListRowAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit ListRowAccessible(ListRowItem* row) : QAccessibleObject(row) {}

    QWindow* window() const override { return row() ? row()->window() : nullptr; }
    // Climbs to the nearest ancestor item that has an interface of its own, skipping those without
    // one. The climb stops at the window's content item, so a row with no such ancestor reports
    // the window as its parent.
    QAccessibleInterface* parent() const override {
        if (!row()) return nullptr;
        QQuickWindow* window = row()->window();
        QQuickItem* content = window ? window->contentItem() : nullptr;
        for (QQuickItem* item = row()->parentItem(); item; item = item->parentItem()) {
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
        const ListRowItem* item = row();
        if (!item || !item->window() || !item->isVisible()) {
            state.invisible = true;
            return state;
        }
        if (const QObject* settings = attached()) {
            state.selectable = settings->property("selectable").toBool();
            state.selected = settings->property("selected").toBool();
        }
        // Both rectangles are in screen coordinates for a top-level window. A row scrolled out of
        // it is still visible to Qt Quick, so only this test marks it offscreen.
        if (!rect().intersects(item->window()->geometry())) state.offscreen = true;
        return state;
    }
    QRect rect() const override {
        const ListRowItem* item = row();
        if (!item || !item->window()) return {};
        const QPointF topLeft = item->mapToScene(QPointF(0, 0));
        return {item->window()->mapToGlobal(topLeft.toPoint()), QSize(qRound(item->width()), qRound(item->height()))};
    }
    // Clients find the actions only through this cast; the base class knows nothing of the second
    // base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return QAccessibleObject::interface_cast(type);
    }

    // The row's own press (it selects the row) first, then its named commands.
    QStringList actionNames() const override {
        QStringList names{pressAction()};
        if (row()) names += row()->accessibleActions();
        return names;
    }
    QString localizedActionName(const QString& name) const override { return name; }
    QString localizedActionDescription(const QString&) const override { return {}; }
    // The name is checked against the current list, so a late request is dropped: once "Star" has
    // become "Unstar", "Star" matches nothing.
    void doAction(const QString& name) override {
        ListRowItem* item = row();
        if (!item) return;
        if (name == pressAction()) {
            if (QObject* settings = attached()) QMetaObject::invokeMethod(settings, "pressAction");
        } else if (item->accessibleActions().contains(name)) {
            Q_EMIT item->accessibleActionChosen(name);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Null once the row is destroyed, since object() tracks its lifetime; hence the checks in the
    // callers. The cast holds because rowAccessible passes in nothing but a ListRowItem.
    ListRowItem* row() const { return static_cast<ListRowItem*>(object()); }
    // The attached object QML's `Accessible.*` settings live in.
    QObject* attached() const {
        if (!row()) return nullptr;
        // Matched by class name, as the type is private to Qt Quick. Null when the row has no such
        // settings: role() then falls back to ListItem and text() to an empty string.
        for (QObject* child : row()->children())
            if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) return child;
        return nullptr;
    }
};

// Null for other objects lets Qt go on to the factories installed earlier. Qt's accessibility
// cache takes ownership of the interface returned.
QAccessibleInterface* rowAccessible(const QString&, QObject* object) {
    if (auto* row = qobject_cast<ListRowItem*>(object)) return new ListRowAccessible(row);
    return nullptr;
}

}  // namespace

ListRowItem::ListRowItem(QQuickItem* parent) : QQuickItem(parent) {
    // Installed after Qt Quick's own, so asked first.
    static const bool installed = [] {
        QAccessible::installFactory(rowAccessible);
        return true;
    }();
    (void)installed;
}

void ListRowItem::setAccessibleActions(const QStringList& actions) {
    // Order counts in this comparison: the same names rearranged are stored and signalled as a
    // change.
    if (actions == actions_) return;
    actions_ = actions;
    Q_EMIT accessibleActionsChanged();
}

// Must run before QML that imports Corvane.List 1.0 is loaded.
void ListRowItem::registerType() { qmlRegisterType<ListRowItem>("Corvane.List", 1, 0, "ListRowItem"); }

}  // namespace corvane
