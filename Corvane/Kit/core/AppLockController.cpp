/*
 * Feeds events into AppLockMachine and mirrors its state for the app. send() copies the machine's
 * isLocked, rearms the idle timer and tells the observers; recordActivity() alone goes straight to
 * the machine. Password checks raise isAuthenticating_ until the answer arrives and leave the
 * message to show in lastError_. Settings changes end in apply(), which stores them and then
 * passes them to the machine. Callbacks handed to the authenticator capture this, so the
 * controller must outlive a check in progress.
 */
#include "Kit/core/AppLockController.h"

#include <algorithm>
#include <limits>

#include "Kit/core/UserAuthenticator.h"
#include "Platform/DefaultsDomain.h"
#include "Support/LinuxWording.h"

namespace corvane {

namespace {

constexpr std::string_view kNoOwnerAuthentication = "This Mac can't confirm it's you.";
constexpr std::string_view kNoLoginPassword = "Set a login password for this Mac first, so Corvane can be unlocked.";
constexpr std::string_view kNotUnlocked = "Not unlocked.";

// Never counts as the longest timeout of all.
std::int64_t timeoutLength(AppLockSettings::IdleTimeout timeout) {
    return timeout.seconds().value_or(std::numeric_limits<std::int64_t>::max());
}

}  // namespace

// The initializers lean on the order the members are declared in: settings_ reads through ports_,
// and machine_ needs both. Moving a member in the class would change what is ready when.
AppLockController::AppLockController(Ports ports)
    : ports_(std::move(ports)), settings_(storedSettings(ports_.defaults)), machine_(settings_, ports_.now()) {}

AppLockSettings AppLockController::storedSettings(const DefaultsDomain& defaults) {
    const auto data = defaults.data(AppLockSettings::defaultsKey);
    if (!data) return {};
    const std::string_view json(reinterpret_cast<const char*>(data->data()), data->size());
    return AppLockSettings::decode(json).value_or(AppLockSettings{});
}

void AppLockController::install() {
    if (installed_) return;
    // Set before sending, because rescheduleIdleTimer() arms nothing while installed_ is false.
    installed_ = true;
    send(AppLockMachine::Event::Kind::launched);
}

void AppLockController::send(const AppLockMachine::Event& event) {
    const bool lockChanged = machine_.handle(event, ports_.now());
    const bool published = isLocked_ != machine_.isLocked;
    isLocked_ = machine_.isLocked;
    // Cleared directly, not through setLastError(), because changed() follows below and one
    // notification is enough.
    if (lockChanged && isLocked_) lastError_.reset();
    rescheduleIdleTimer();
    if (published || lockChanged) changed();
    if (lockChanged && lockObserver_) lockObserver_(isLocked_);
}

void AppLockController::recordActivity() {
    if (!settings_.isEnabled || isLocked_) return;
    // The timer is left as armed. With a 300 s timeout and activity at 200 s it still fires at 300
    // s, and the send() of that tick rearms it for the 200 s left until 500 s.
    machine_.handle(AppLockMachine::Event::Kind::activity, ports_.now());
}

void AppLockController::rescheduleIdleTimer() {
    const auto deadline = installed_ ? machine_.nextIdleDeadline() : std::nullopt;
    if (!deadline) return ports_.armIdleTimer(std::nullopt);
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - ports_.now());
    // A deadline 250 ms away, or already past, gives 1000 ms, so ticks can't follow each other
    // without a pause.
    ports_.armIdleTimer(std::max(delay, std::chrono::milliseconds(1000)));
}

void AppLockController::unlock(const std::string& password, std::function<void(bool)> done) {
    if (!isLocked_) {
        if (done) done(true);
        return;
    }
    if (isAuthenticating_) {
        if (done) done(false);
        return;
    }
    authenticate(password, [this, done = std::move(done)](bool ok) {
        if (ok) send(AppLockMachine::Event::Kind::unlocked);
        // isLocked_ is read again after send(), since an observer called from there may have
        // closed the lock once more.
        if (done) done(ok && !isLocked_);
    });
}

// Tightening one setting doesn't make up for loosening another. Going from a 300 s timeout to 600
// s or to never weakens the lock; going from never to 300 s doesn't.
bool AppLockController::weakens(const AppLockSettings& from, const AppLockSettings& to) {
    return (from.isEnabled && !to.isEnabled) || (from.lockOnLaunch && !to.lockOnLaunch) ||
           (from.lockOnSleep && !to.lockOnSleep) ||
           (from.hideFromScreenCaptureWhenLocked && !to.hideFromScreenCaptureWhenLocked) ||
           timeoutLength(to.idleTimeout) > timeoutLength(from.idleTimeout);
}

AppLockController::Update AppLockController::updateSettings(const AppLockSettings& newSettings,
                                                            std::function<void(bool)> done) {
    // done is called only when the answer is checking; for the other results the return value is
    // the whole answer.
    if (newSettings == settings_) return Update::applied;
    if (settings_.isEnabled && weakens(settings_, newSettings)) return Update::needsPassword;
    if (!settings_.isEnabled && newSettings.isEnabled) {
        // A lock that opens without a password protects nothing: Debian's PAM accepts an empty
        // password for accounts without one (nullok), so that is tried first and must fail.
        if (!ports_.authenticator.canAuthenticate()) {
            setLastError(LinuxWording::localized(kNoLoginPassword));
            return Update::refused;
        }
        setAuthenticating(true);
        ports_.authenticator.authenticate({}, [this, newSettings, done = std::move(done)](UserAuthenticator::Result result) {
            setAuthenticating(false);
            // Here failed is the wanted outcome: the system turned down the empty password, so a
            // real one is needed. With success no password is needed, and unavailable proves
            // nothing, so both leave the lock off.
            const bool usable = result.outcome == UserAuthenticator::Outcome::failed;
            if (usable) {
                setLastError(std::nullopt);
                apply(newSettings);
            } else {
                setLastError(LinuxWording::localized(kNoLoginPassword));
            }
            if (done) done(usable);
        });
        return Update::checking;
    }
    apply(newSettings);
    return Update::applied;
}

void AppLockController::authorizeUpdate(const AppLockSettings& newSettings, const std::string& password,
                                        std::function<void(bool)> done) {
    if (isAuthenticating_) {
        if (done) done(false);
        return;
    }
    authenticate(password, [this, newSettings, done = std::move(done)](bool ok) {
        if (ok) {
            apply(newSettings);
            // New settings alone never open a closed lock; the password just given does.
            if (!newSettings.isEnabled && isLocked_) send(AppLockMachine::Event::Kind::unlocked);
        }
        if (done) done(ok);
    });
}

void AppLockController::cancelAuthentication() { setLastError(std::nullopt); }

void AppLockController::apply(const AppLockSettings& newSettings) {
    settings_ = newSettings;
    const auto json = newSettings.encoded();
    std::vector<std::byte> data(json.size());
    std::transform(json.begin(), json.end(), data.begin(), [](char c) { return static_cast<std::byte>(c); });
    (void)ports_.defaults.set(AppLockSettings::defaultsKey, std::move(data));
    // send() below notifies only when the lock state moves, so the new settings are announced
    // here.
    changed();
    send(AppLockMachine::Event::settingsChanged(newSettings));
}

// done is called without a check, so it must hold a function; both callers pass a lambda that
// tests the outer one. The two early refusals answer before returning and never raise
// isAuthenticating_.
void AppLockController::authenticate(const std::string& password, std::function<void(bool)> done) {
    if (!ports_.authenticator.canAuthenticate()) {
        setLastError(LinuxWording::localized(kNoOwnerAuthentication));
        return done(false);
    }
    if (password.empty()) {
        setLastError(std::string(kNotUnlocked));
        return done(false);
    }
    setAuthenticating(true);
    ports_.authenticator.authenticate(password, [this, done = std::move(done)](UserAuthenticator::Result result) {
        // Lowered before done runs, so that done can start another attempt without being turned
        // away as busy.
        setAuthenticating(false);
        switch (result.outcome) {
            case UserAuthenticator::Outcome::success:
                setLastError(std::nullopt);
                break;
            case UserAuthenticator::Outcome::failed:
                setLastError(result.error.empty() ? std::string(kNotUnlocked) : result.error);
                break;
            case UserAuthenticator::Outcome::unavailable:
                setLastError(result.error.empty() ? LinuxWording::localized(kNoOwnerAuthentication) : result.error);
                break;
        }
        done(result.outcome == UserAuthenticator::Outcome::success);
    });
}

void AppLockController::setLastError(std::optional<std::string> error) {
    if (lastError_ == error) return;
    lastError_ = std::move(error);
    changed();
}

void AppLockController::setAuthenticating(bool on) {
    if (isAuthenticating_ == on) return;
    isAuthenticating_ = on;
    changed();
}

void AppLockController::changed() {
    if (observer_) observer_();
}

}  // namespace corvane
