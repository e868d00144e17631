/*
 * Stands between the views and the lock controller: getters read the controller's current
 * settings, and setters copy those settings, edit one field and hand the copy to request(). A
 * change that needs the password waits in pending_ until confirmPassword() takes it or
 * cancelPassword() drops it. The changed() signal notifies for all properties that aren't
 * constant, so one emission refreshes every binding. The idle timer is wired up in the
 * constructor, but desktop events reach the controller only after install().
 */
#include "Kit/qt/AppLockObject.h"

#include <chrono>

#include <QDBusConnection>

#include "Kit/core/AppLockController.h"
#include "Kit/core/UserAuthenticator.h"
#include "Kit/qt/AppLockSystemEvents.h"
#include "Platform/DefaultsDomain.h"
#include "Support/LinuxWording.h"

namespace corvane {

namespace {

// The first object made registers here and later ones leave it alone. Its destructor clears the
// pointer, so it doesn't dangle.
AppLockObject* sharedLock = nullptr;

QString wording(std::string_view text) { return QString::fromStdString(LinuxWording::localized(text)); }

}  // namespace

AppLockObject::AppLockObject(std::shared_ptr<DefaultsDomain> defaults, std::unique_ptr<UserAuthenticator> authenticator,
                             QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)), authenticator_(std::move(authenticator)) {
    // One timeout for each arming: a repeating timer would go on calling idleTimerFired() until
    // stopped.
    idleTimer_.setSingleShot(true);
    // defaults_ and authenticator_ are declared before controller_, so they are destroyed after it
    // and outlive what is passed here.
    controller_ = std::make_unique<AppLockController>(AppLockController::Ports{
        .defaults = *defaults_,
        .authenticator = *authenticator_,
        .now = [] { return corvane::currentDate(); },
        .armIdleTimer =
            [this](std::optional<std::chrono::milliseconds> delay) {
                // No delay means disarm. Starting a running timer restarts it, so the latest delay
                // counts.
                if (!delay) return idleTimer_.stop();
                idleTimer_.start(*delay);
            },
    });
    connect(&idleTimer_, &QTimer::timeout, this, [this] { controller_->idleTimerFired(); });
    controller_->onChange([this] { Q_EMIT changed(); });
    controller_->onLockChange([this](bool locked) { Q_EMIT lockChanged(locked); });
    if (!sharedLock) sharedLock = this;
}

AppLockObject::~AppLockObject() {
    if (sharedLock == this) sharedLock = nullptr;
}

AppLockObject* AppLockObject::shared() { return sharedLock; }

// Also false when no lock object exists, so commands then run as usual.
bool AppLockObject::refusesCommands() { return sharedLock && sharedLock->isLocked(); }

bool AppLockObject::isLocked() const { return controller_->isLocked(); }
bool AppLockObject::isEnabled() const { return controller_->settings().isEnabled; }
bool AppLockObject::lockOnLaunch() const { return controller_->settings().lockOnLaunch; }
bool AppLockObject::lockOnSleep() const { return controller_->settings().lockOnSleep; }
bool AppLockObject::hideWhileLocked() const { return controller_->settings().hideFromScreenCaptureWhenLocked; }
bool AppLockObject::privateNotifications() const { return controller_->settings().privateNotifications; }
bool AppLockObject::isAuthenticating() const { return controller_->isAuthenticating(); }
QString AppLockObject::lastError() const { return QString::fromStdString(controller_->lastError().value_or("")); }

// The index follows the order of allCases(), as do the titles and the setter: all three must keep
// using the same list. A timeout that isn't in the list shows as the first entry.
int AppLockObject::idleTimeoutIndex() const {
    const auto cases = AppLockSettings::IdleTimeout::allCases();
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i] == controller_->settings().idleTimeout) return static_cast<int>(i);
    return 0;
}

QStringList AppLockObject::idleTimeoutTitles() const {
    QStringList titles;
    for (const auto timeout : AppLockSettings::IdleTimeout::allCases()) titles << QString::fromUtf8(timeout.title());
    return titles;
}

// Linux has no fingerprint prompt of ours: the method is always the login password.
QString AppLockObject::unlockMethodText() const { return wording("Unlock with your Mac password."); }

// Linux can't keep windows out of screenshots or screen sharing; what the lock does instead is
// hide the mail in every window.
QString AppLockObject::lockSwitchDetail() const {
    return wording(
        "Unlock with your Mac password. While locked, mail is hidden, and AI apps and notification previews get nothing.");
}

QString AppLockObject::passwordReason() const {
    // Depends on pending_ alone, so the text empties as soon as the change is confirmed or
    // cancelled.
    return pending_ ? QString::fromUtf8(AppLockController::changeReason) : QString();
}

bool AppLockObject::canLockNow() const { return isEnabled() && !isLocked(); }

QString AppLockObject::lockNowKeys() const { return QString::fromStdString(LinuxWording::menuKeys("\u2303\u2318L")); }

void AppLockObject::request(AppLockSettings settings) {
    switch (controller_->updateSettings(settings)) {
        case AppLockController::Update::needsPassword:
            // A second change that needs the password replaces one still waiting.
            pending_ = settings;
            break;
        case AppLockController::Update::applied:
        case AppLockController::Update::checking:
        case AppLockController::Update::refused:
            break;
    }
    // The controls show the controller's value again, whatever happened.
    Q_EMIT changed();
}

void AppLockObject::change(const std::function<void(AppLockSettings&)>& edit) {
    // Starts from the controller's settings, not from pending_, so a change still waiting for its
    // password isn't carried along into this one.
    auto s = controller_->settings();
    edit(s);
    request(s);
}

void AppLockObject::setEnabled(bool on) {
    change([on](AppLockSettings& s) { s.isEnabled = on; });
}
void AppLockObject::setLockOnLaunch(bool on) {
    change([on](AppLockSettings& s) { s.lockOnLaunch = on; });
}
void AppLockObject::setLockOnSleep(bool on) {
    change([on](AppLockSettings& s) { s.lockOnSleep = on; });
}
void AppLockObject::setIdleTimeoutIndex(int index) {
    const auto cases = AppLockSettings::IdleTimeout::allCases();
    // Anything outside the list, such as -1 for no selection, is dropped without a signal. The
    // sign is tested first because the cast would turn -1 into a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= cases.size()) return;
    change([timeout = cases[static_cast<std::size_t>(index)]](AppLockSettings& s) { s.idleTimeout = timeout; });
}
void AppLockObject::setHideWhileLocked(bool on) {
    change([on](AppLockSettings& s) { s.hideFromScreenCaptureWhenLocked = on; });
}
void AppLockObject::setPrivateNotifications(bool on) {
    change([on](AppLockSettings& s) { s.privateNotifications = on; });
}

void AppLockObject::install() {
    // A repeated call would otherwise make a second listener and report each desktop event twice.
    if (controller_->installed()) return;
    systemEvents_ = new AppLockSystemEvents(
        QDBusConnection::systemBus(), QDBusConnection::sessionBus(),
        [this] { controller_->send(AppLockMachine::Event::Kind::systemWillSleep); },
        [this] {
            controller_->send(AppLockMachine::Event::Kind::screenLocked);
            Q_EMIT screenLocked();
        },
        this);
    controller_->install();
}

void AppLockObject::unlock(const QString& password) { controller_->unlock(password.toStdString()); }

void AppLockObject::lockNow() { controller_->send(AppLockMachine::Event::Kind::lockNow); }

void AppLockObject::confirmPassword(const QString& password) {
    if (!pending_) return;
    // Emptied before the controller is called, so a second confirmation finds nothing to do. A
    // failed check doesn't put the change back.
    const auto settings = *std::exchange(pending_, std::nullopt);
    // The result is ignored because the views read the settings again either way. The emission
    // below updates the prompt at once; this one follows when the check ends.
    controller_->authorizeUpdate(settings, password.toStdString(), [this](bool) { Q_EMIT changed(); });
    Q_EMIT changed();
}

void AppLockObject::cancelPassword() {
    pending_.reset();
    // After confirmPassword() nothing is pending any more, but a check may still be running, so it
    // is cancelled as well.
    controller_->cancelAuthentication();
    Q_EMIT changed();
}

void AppLockObject::recordActivity() { controller_->recordActivity(); }

}  // namespace corvane
