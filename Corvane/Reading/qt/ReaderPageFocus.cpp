#include "Reading/qt/ReaderPageFocus.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include "Kit/qt/AccessibleUpdateChain.h"

namespace corvane {

namespace {

bool pageFocusInstalled = false;
QAccessible::UpdateHandler afterPageFocus = nullptr;

// The web view a page's node lies in. The engine gives each node a plain object, the child of its
// parent node's, the document's the child of its view's; the app's own items are never taken.
const QQuickItem* pageViewOf(const QObject* node) {
    if (!node || qobject_cast<const QQuickItem*>(node)) return nullptr;
    const QObject* above = node->parent();
    while (above && !qobject_cast<const QQuickItem*>(above)) above = above->parent();
    for (const auto* item = qobject_cast<const QQuickItem*>(above); item; item = item->parentItem())
        if (item->inherits("QQuickWebEngineView")) return item;
    return nullptr;
}

// A focus update from inside a page whose view hasn't the window's keys.
bool pageFocusWithoutKeys(const QAccessibleEvent& event) {
    if (event.type() != QAccessible::Focus) return false;
    const QQuickItem* view = pageViewOf(event.object());
    if (!view) return false;
    const QQuickWindow* window = view->window();
    const QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
    const bool hasKeys = window && window == QGuiApplication::focusWindow() && focused &&
                         (focused == view || view->isAncestorOf(focused));
    return !hasKeys;
}

// A focus update from inside a page for a node that no longer holds the page's focus. Tab into a
// page clears its focus before it moves on to the first link, and the engine tells of the clearing,
// the document focused, after the link: a screen reader then took the page for what has the keys.
bool pageFocusGoneOn(const QAccessibleEvent& event) {
    if (event.type() != QAccessible::Focus || !pageViewOf(event.object())) return false;
    const QAccessibleInterface* node = event.accessibleInterface();
    return node && !node->state().focused;
}

void readerPageFocusUpdate(QAccessibleEvent* event) {
    if (pageFocusGoneOn(*event)) return;
    if (pageFocusWithoutKeys(*event)) return;
    AccessibleUpdateChain::passOn(afterPageFocus, event);
}

}  // namespace

void ReaderPageFocus::install() {
    if (pageFocusInstalled) return;
    pageFocusInstalled = true;
    afterPageFocus = AccessibleUpdateChain::install(readerPageFocusUpdate);
}

}  // namespace corvane
