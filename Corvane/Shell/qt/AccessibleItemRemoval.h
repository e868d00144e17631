#pragma once
// Qt 6.4 crashes when a Qt Quick item still in the scene is deleted later (a menu's entry
// removed, a popup's item) while a screen reader listens: its destructor leaves the scene, and the
// visibility change it announces from there meets a half-destroyed item. So, once assistive
// technology is active, every such item leaves the scene while still whole, just before its
// deferred deletion; nothing changes for a start without it. A window deleted (at quit, or later
// once closed) meets the same: a popup's item belongs to the popup, not to the item it is shown
// in, so the popup, dying with the window, would take its item out of a scene already torn down.
#include <QAccessible>
#include <QObject>

class QQuickWindow;

namespace corvane {

class AccessibleItemRemoval : public QObject, public QAccessible::ActivationObserver {
public:
    explicit AccessibleItemRemoval(QObject* application);
    ~AccessibleItemRemoval() override;

    // Deletes the window: its submenu entries out of their menus first, and its items owned
    // elsewhere (popups') out of its scene while a screen reader listens.
    static void deleteWindow(QQuickWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accessibilityActiveChanged(bool active) override;
    bool installed_ = false;
};

}  // namespace corvane
