#pragma once
// The app lock: the stored lock settings, the lock state machine fed with what the app observes
// (launch, sleep, screen lock, activity, idle ticks), unlocking by the user's password, and changes
// to the settings, which ask for the password when they weaken an enabled lock. Plain C++ on the
// main thread; the clock, the idle timer and the authenticator are ports, so tests run it in
// virtual time.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "Codes/AppLockMachine.h"
#include "Codes/AppLockSettings.h"

namespace corvane {

class DefaultsDomain;
class UserAuthenticator;

class AppLockController {
public:
    struct Ports {
        DefaultsDomain& defaults;
        UserAuthenticator& authenticator;
        std::function<Date()> now;
        // Arms the one idle timer to call idleTimerFired() after the delay; none disarms it.
        std::function<void(std::optional<std::chrono::milliseconds>)> armIdleTimer;
    };

    // What a settings change did.
    enum class Update {
        applied,             // or changed nothing
        needsPassword,       // it weakens the enabled lock: authorizeUpdate() with the password
        checking,            // turning the lock on: the answer comes through the callback
        refused,             // see lastError()
    };

    static constexpr std::string_view unlockReason = "unlock Corvane";
    static constexpr std::string_view changeReason = "change Corvane's lock settings";

    explicit AppLockController(Ports ports);

    // The record under "security.appLock.v1"; the default record when absent or unreadable.
    static AppLockSettings storedSettings(const DefaultsDomain& defaults);

    bool isLocked() const { return isLocked_; }
    const AppLockSettings& settings() const { return settings_; }
    bool isAuthenticating() const { return isAuthenticating_; }
    const std::optional<std::string>& lastError() const { return lastError_; }
    bool installed() const { return installed_; }

    // Starts the lock: sends `launched` (so a lock-on-launch closes here). Once; later calls do
    // nothing. Before it the app never locks.
    void install();
    // The one way the state changes; reschedules the idle timer.
    void send(const AppLockMachine::Event& event);
    // A key press, click or scroll in the app: moves the idle deadline without republishing.
    void recordActivity();
    void idleTimerFired() { send(AppLockMachine::Event::Kind::tick); }

    // Opens the lock with the user's password; `done` gets whether it is open afterwards. An
    // empty password is never sent to the system.
    void unlock(const std::string& password, std::function<void(bool)> done = {});

    // Applies `newSettings`, or says what it needs first.
    Update updateSettings(const AppLockSettings& newSettings, std::function<void(bool applied)> done = {});
    // A weakening change with the password the user typed for it.
    void authorizeUpdate(const AppLockSettings& newSettings, const std::string& password,
                         std::function<void(bool applied)> done = {});
    // The user dismissed the password prompt: no change, and no error shown.
    void cancelAuthentication();

    // Called after every change of a published value (isLocked, settings, isAuthenticating,
    // lastError).
    void onChange(std::function<void()> observer) { observer_ = std::move(observer); }
    // Called when the lock opened or closed.
    void onLockChange(std::function<void(bool locked)> observer) { lockObserver_ = std::move(observer); }

    // Whether going from `from` to `to` weakens the lock (asks for the password when enabled).
    static bool weakens(const AppLockSettings& from, const AppLockSettings& to);

private:
    void apply(const AppLockSettings& newSettings);
    void authenticate(const std::string& password, std::function<void(bool)> done);
    void rescheduleIdleTimer();
    void setLastError(std::optional<std::string> error);
    void setAuthenticating(bool on);
    void changed();

    Ports ports_;
    AppLockSettings settings_;
    AppLockMachine machine_;
    bool isLocked_ = false;
    bool isAuthenticating_ = false;
    bool installed_ = false;
    std::optional<std::string> lastError_;
    std::function<void()> observer_;
    std::function<void(bool)> lockObserver_;
};

}  // namespace corvane
