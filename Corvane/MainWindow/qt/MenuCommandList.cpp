/*
 * Answers title and state from the rows of the last refresh(), and calls refresh() again when the
 * window's standing or the app lock changes.
 */
#include "MainWindow/qt/MenuCommandList.h"

#include "Kit/qt/AppLockObject.h"
#include "MainWindow/qt/MenuItemRows.h"

namespace corvane {

MenuCommandList::MenuCommandList(std::vector<StoreGroup> groups, QObject* parent)
    : VariantRowModel(MenuItemRows::roles(), "itemId", std::move(groups), parent) {
    if (auto* lock = AppLockObject::shared()) connect(lock, &AppLockObject::changed, this, &MenuCommandList::refresh);
}

void MenuCommandList::setWindowActive(bool active) {
    if (active == windowActive_) return;
    // Set before refresh(), since a subclass builds its rows from windowActive().
    windowActive_ = active;
    refresh();
    Q_EMIT windowActiveChanged();
}

QString MenuCommandList::title(const QString& id) const { return MenuItemRows::title(rows(), id); }

bool MenuCommandList::isEnabled(const QString& id) const { return MenuItemRows::isEnabled(rows(), id); }

}  // namespace corvane
