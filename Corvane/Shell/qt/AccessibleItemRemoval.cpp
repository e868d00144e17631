#include "Shell/qt/AccessibleItemRemoval.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QQuickItem>
#include <QQuickWindow>

namespace corvane {

AccessibleItemRemoval::AccessibleItemRemoval(QObject* application) : QObject(application) {
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
}

AccessibleItemRemoval::~AccessibleItemRemoval() { QAccessible::removeActivationObserver(this); }

void AccessibleItemRemoval::accessibilityActiveChanged(bool active) {
    // Watched only while something reads the tree: the filter sees every event of the app.
    if (active == installed_) return;
    installed_ = active;
    if (active) QCoreApplication::instance()->installEventFilter(this);
    else QCoreApplication::instance()->removeEventFilter(this);
}

namespace {

// A window's menu bar owns its menus' titles but shows them in a row of its own, which outlives
// them as the bar is deleted: each title leaves the row while whole. Leaving may delete other
// items, so each is looked at only while it lives.
void takeOutMenuTitles(QQuickWindow& window) {
    auto* bar = window.property("menuBar").value<QQuickItem*>();
    if (!bar) return;
    QList<QPointer<QQuickItem>> items;
    for (auto* item : bar->findChildren<QQuickItem*>()) items.append(item);
    for (const auto& item : items)
        if (item && item->parentItem() && item->parent() != item->parentItem()) item->setParentItem(nullptr);
}

// Whether a screen reader is told of the item's changes: Qt Quick tells of items that carry
// accessibility settings (every control, and any item given an `Accessible` property).
bool toldToScreenReaders(const QQuickItem& item) {
    for (const QObject* child : item.children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) return true;
    return false;
}

// An item dies with what owns it, which need not be the item it is shown in: a dialog's standard
// buttons belong to its button box but sit in the box's list, a window's items belong to it but
// sit in its content item, and the rows a list's model made belong to the model (or to nothing)
// but sit in the list. When the owner goes first, such an item leaves the item it is shown in
// from its own destructor, half destroyed, and the screen reader is told it is hidden from there:
// what tells it meets the destroyed part. So every item that `root` owns, and every item shown
// within those, that a screen reader is told of and that is shown in an item not among its owners
// up to `root` is hidden while whole (taken out, its bindings on its parent would fail); once
// hidden, leaving tells nothing. An item shown there but owned by something that outlives `root`
// is left as it is; a row a repeater made, which nothing owns, dies with the repeater in `root`.
void hideItemsShownElsewhere(QObject& root) {
    QSet<QQuickItem*> owned;
    for (auto* item : root.findChildren<QQuickItem*>()) owned.insert(item);
    if (auto* item = qobject_cast<QQuickItem*>(&root)) owned.insert(item);
    // A repeater's rows belong to nothing but die with it: they, and what they own (a row's combo
    // box, its list and the rows of that), are root's too.
    QSet<QObject*> ownerless;
    for (QList<QQuickItem*> rows(owned.cbegin(), owned.cend()); !rows.isEmpty();) {
        QQuickItem* item = rows.takeLast();
        for (auto* child : item->childItems()) {
            if (child->parent() || ownerless.contains(child)) continue;
            ownerless.insert(child);
            owned.insert(child);
            rows.append(child);
            for (auto* part : child->findChildren<QQuickItem*>())
                if (!owned.contains(part)) {
                    owned.insert(part);
                    rows.append(part);
                }
        }
    }
    // Each item is visited once: from the items whose own parent item is not owned, down.
    QList<QQuickItem*> toVisit;
    for (auto* item : std::as_const(owned))
        if (!item->parentItem() || !owned.contains(item->parentItem())) toVisit.append(item);
    QSet<QQuickItem*> visited;
    QList<QPointer<QQuickItem>> shownElsewhere;
    while (!toVisit.isEmpty()) {
        QQuickItem* item = toVisit.takeLast();
        if (visited.contains(item)) continue;
        visited.insert(item);
        for (auto* child : item->childItems()) toVisit.append(child);
        QQuickItem* shownIn = item->parentItem();
        if (!shownIn || !toldToScreenReaders(*item)) continue;
        bool ownerShowsIt = false;
        bool diesWithRoot = true;
        for (QObject* owner = item->parent(); owner && !ownerShowsIt; owner = owner == &root ? nullptr : owner->parent()) {
            ownerShowsIt = owner == shownIn;
            if (!owner->parent() && owner != &root && !ownerless.contains(owner)) diesWithRoot = false;
        }
        if (!ownerShowsIt && diesWithRoot) shownElsewhere.append(item);
    }
    for (const auto& item : shownElsewhere)
        if (item) item->setVisible(false);
}

// A menu keeps a bare pointer to each submenu, and a window's objects go in no set order: a
// submenu deleted before its menu leaves that menu touching it as it goes. Each entry that opens
// a submenu is taken out of its menu while both are whole.
void takeOutSubmenuEntries(QQuickWindow& window) {
    QList<QPointer<QObject>> menus;
    for (auto* object : window.findChildren<QObject*>())
        if (object->inherits("QQuickMenu")) menus.append(object);
    for (const auto& menu : menus) {
        for (int i = menu ? menu->property("count").toInt() - 1 : -1; menu && i >= 0; --i) {
            QQuickItem* entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
            if (!entry || !entry->property("subMenu").value<QObject*>()) continue;
            QQuickItem* taken = nullptr;
            QMetaObject::invokeMethod(menu, "takeItem", Q_RETURN_ARG(QQuickItem*, taken), Q_ARG(int, i));
        }
    }
}

}  // namespace

void AccessibleItemRemoval::deleteWindow(QQuickWindow* window) {
    if (!window) return;
    if (QAccessible::isActive()) {
        takeOutMenuTitles(*window);
        hideItemsShownElsewhere(*window);
    }
    takeOutSubmenuEntries(*window);
    delete window;
}

bool AccessibleItemRemoval::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::DeferredDelete) return false;
    if (auto* item = qobject_cast<QQuickItem*>(watched)) {
        // A settings pane the window has replaced, say: what it owns, then the item itself.
        hideItemsShownElsewhere(*item);
        if (item->parentItem()) item->setParentItem(nullptr);
    } else if (auto* window = qobject_cast<QQuickWindow*>(watched)) {
        takeOutMenuTitles(*window);
        hideItemsShownElsewhere(*window);
    } else {
        // A popup, a sheet or a dialog is no item: its own item, its controls, their popups and the
        // rows their lists made all belong to it, and the rows sit in a list's content item.
        hideItemsShownElsewhere(*watched);
    }
    return false;
}

}  // namespace corvane
