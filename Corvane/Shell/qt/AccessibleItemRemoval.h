#pragma once
// Qt 6.4 crashes when a Qt Quick item still in the scene is deleted later (a menu's entry
// removed, a popup's item) while a screen reader listens: its destructor leaves the scene, and the
// visibility change it announces from there meets a half-destroyed item. So, once assistive
// technology is active, every such item leaves the scene while still whole, just before its
// deferred deletion; nothing changes for a start without it.
#include <QAccessible>
#include <QObject>

namespace corvane {

class AccessibleItemRemoval : public QObject, public QAccessible::ActivationObserver {
public:
    explicit AccessibleItemRemoval(QObject* application);
    ~AccessibleItemRemoval() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accessibilityActiveChanged(bool active) override;
    bool installed_ = false;
};

}  // namespace corvane
