#pragma once
// The app lock as the views see it: whether the app is locked, the lock settings as properties
// the security section binds to, the lock screen's texts, unlocking with the password, and the
// password prompt a weakening change asks for. Owns the controller, its idle timer and its
// authenticator; every rule lives in the controller or here, not in QML.
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "Codes/AppLockSettings.h"

namespace corvane {

class AppLockController;
class DefaultsDomain;
class UserAuthenticator;

class AppLockObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY changed)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool lockOnLaunch READ lockOnLaunch WRITE setLockOnLaunch NOTIFY changed)
    Q_PROPERTY(bool lockOnSleep READ lockOnSleep WRITE setLockOnSleep NOTIFY changed)
    Q_PROPERTY(int idleTimeoutIndex READ idleTimeoutIndex WRITE setIdleTimeoutIndex NOTIFY changed)
    Q_PROPERTY(QStringList idleTimeoutTitles READ idleTimeoutTitles CONSTANT)
    Q_PROPERTY(bool hideWhileLocked READ hideWhileLocked WRITE setHideWhileLocked NOTIFY changed)
    Q_PROPERTY(bool privateNotifications READ privateNotifications WRITE setPrivateNotifications NOTIFY changed)
    Q_PROPERTY(bool isAuthenticating READ isAuthenticating NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastError NOTIFY changed)
    // The lock screen's line, e.g. "Unlock with your login password."
    Q_PROPERTY(QString unlockMethodText READ unlockMethodText CONSTANT)
    // The line under the section's "Lock Corvane" switch.
    Q_PROPERTY(QString lockSwitchDetail READ lockSwitchDetail CONSTANT)
    // Set while a change waits for the password: the reason shown in the prompt.
    Q_PROPERTY(QString passwordReason READ passwordReason NOTIFY changed)
    // The "Lock Corvane" command: on, and not locked already.
    Q_PROPERTY(bool canLockNow READ canLockNow NOTIFY changed)
    Q_PROPERTY(QString lockNowKeys READ lockNowKeys CONSTANT)
public:
    AppLockObject(std::shared_ptr<DefaultsDomain> defaults, std::unique_ptr<UserAuthenticator> authenticator,
                  QObject* parent = nullptr);
    ~AppLockObject() override;

    // The one lock of the process (the first made), for the gate and the commands that must
    // refuse while locked; null before it exists.
    static AppLockObject* shared();
    // True while the lock is closed: mail actions, keys and menu commands do nothing.
    static bool refusesCommands();

    AppLockController& controller() { return *controller_; }

    bool isLocked() const;
    bool isEnabled() const;
    bool lockOnLaunch() const;
    bool lockOnSleep() const;
    int idleTimeoutIndex() const;
    QStringList idleTimeoutTitles() const;
    bool hideWhileLocked() const;
    bool privateNotifications() const;
    bool isAuthenticating() const;
    QString lastError() const;
    QString unlockMethodText() const;
    QString lockSwitchDetail() const;
    QString passwordReason() const;
    bool canLockNow() const;
    QString lockNowKeys() const;

    void setEnabled(bool on);
    void setLockOnLaunch(bool on);
    void setLockOnSleep(bool on);
    void setIdleTimeoutIndex(int index);
    void setHideWhileLocked(bool on);
    void setPrivateNotifications(bool on);

    // Starts the lock (a lock-on-launch closes here) and listens to the desktop.
    void install();
    Q_INVOKABLE void unlock(const QString& password);
    Q_INVOKABLE void lockNow();
    // The password typed into the prompt of a waiting change, or the prompt dismissed.
    Q_INVOKABLE void confirmPassword(const QString& password);
    Q_INVOKABLE void cancelPassword();
    // A key press, click or scroll somewhere in the app.
    void recordActivity();

Q_SIGNALS:
    void changed();
    // The lock opened or closed.
    void lockChanged(bool locked);
    // The desktop locked the screen or started its screensaver (whether or not the lock is on).
    void screenLocked();

private:
    void request(AppLockSettings settings);
    // The current settings with one field changed, requested.
    void change(const std::function<void(AppLockSettings&)>& edit);

    std::shared_ptr<DefaultsDomain> defaults_;
    std::unique_ptr<UserAuthenticator> authenticator_;
    std::unique_ptr<AppLockController> controller_;
    QTimer idleTimer_;
    std::optional<AppLockSettings> pending_;
    QObject* systemEvents_ = nullptr;
};

}  // namespace corvane
