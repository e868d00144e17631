#pragma once
// The app lock at the door of every window: an application-wide event filter that records each
// key press, click and scroll as activity, and while the lock is closed puts the lock screen over
// every window (also windows that open while locked) and lets no key, click, scroll or shortcut
// reach anything but the lock screen. Hidden content keeps its state underneath.
#include <QHash>
#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

namespace corvane {

class AppLockObject;

class AppLockGate : public QObject {
    Q_OBJECT
public:
    // Installs itself on the application; the lock outlives it.
    explicit AppLockGate(AppLockObject& lock, QObject* parent = nullptr);
    ~AppLockGate() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lockChanged(bool locked);
    void cover(QQuickWindow* window);
    bool insideLockScreen(QObject* object) const;

    AppLockObject& lock_;
    QHash<QQuickWindow*, QPointer<QQuickItem>> screens_;
};

}  // namespace corvane
