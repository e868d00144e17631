/*
 * Runs the start-up steps in a fixed order over the shared settings, then keeps the tray icon's
 * flag in memory and in those settings. The outcome of taking the outbox lock is stored for later
 * start-up code to read.
 */
#include "Shell/qt/CorvaneApp.h"

#include "AIAccess/core/AIIntegrations.h"
#include "Accounts/OwnerLock.h"
#include "Kit/core/AppDefaults.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"

namespace corvane {

CorvaneApp::CorvaneApp(std::shared_ptr<DefaultsDomain> defaults, std::shared_ptr<OwnerLock> ownerLock,
                       OwnerLockStartup lockStartup, QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)), ownerLock_(std::move(ownerLock)), lockStartup_(lockStartup) {}

CorvaneApp::~CorvaneApp() = default;

void CorvaneApp::init(std::span<const std::string_view> arguments, const std::filesystem::path& executable) {
    AppDefaults::registerStoreDefaults(*defaults_);
    // Shown when the setting has no value.
    menuBarShown_ = defaults_->boolean(AppDefaults::showMenuBarExtra).value_or(true);
    AppDefaults::migrateTheme(*defaults_);
    // This call may replace the process, so the lock is taken only after it.
    AIIntegrations::start(arguments, executable);
    AppDefaults::migrateLaunchDefaults(*defaults_);
    AppDefaults::registerPreferenceDefaults(*defaults_);
    lockOutcome_ = lockStartup_.take(ownerLock_);
    if (lockOutcome_ == OwnerLockStartup::Outcome::waitingInBackground) {
        Logger("app").info("the background helper holds the outbox; the app takes it when the helper is done");
    }
}

void CorvaneApp::setMenuBarShown(bool shown) {
    // An unchanged value returns early, which stops a two-way binding from looping.
    if (shown == menuBarShown_) return;
    menuBarShown_ = shown;
    // A failed write is only logged: the new value still holds for this run.
    if (auto written = defaults_->set(AppDefaults::showMenuBarExtra, shown); !written) {
        Logger("app").error("couldn't keep the tray icon setting: " + written.error());
    }
    Q_EMIT menuBarShownChanged();
}

}  // namespace corvane
