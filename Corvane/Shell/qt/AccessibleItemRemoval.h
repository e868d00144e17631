#pragma once
// Qt 6.4 crashes when a Qt Quick item still in the scene is deleted later (a menu's entry
// removed, a popup's item) while a screen reader listens: its destructor leaves the scene, and the
// visibility change it announces from there meets a half-destroyed item. The same befalls an item
// it owns that is shown in an item outside its owners (the standard buttons of a dialog on a
// settings pane the window replaces), as it leaves from its own destructor. So, once assistive
// technology is active, every such item leaves the scene while still whole, just before its
// deferred deletion, and those it owns that are shown elsewhere are hidden first; nothing changes
// for a start without it. A window deleted (at quit, or later once closed) meets the same: a
// popup's item belongs to the popup, not to the item it is shown in, so the popup, dying with the
// window, would take its item out of a scene already torn down.
#include <QAccessible>
#include <QObject>

class QQuickWindow;

namespace corvane {

class AccessibleItemRemoval : public QObject, public QAccessible::ActivationObserver {
public:
    explicit AccessibleItemRemoval(QObject* application);
    ~AccessibleItemRemoval() override;

    // Deletes the window: its submenu entries out of their menus first, and, while a screen
    // reader listens, its menu titles out of its scene and its items shown outside their owners
    // hidden.
    static void deleteWindow(QQuickWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accessibilityActiveChanged(bool active) override;
    bool installed_ = false;
};

}  // namespace corvane
