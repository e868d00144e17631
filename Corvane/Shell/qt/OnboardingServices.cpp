/*
 * Fills the table of callbacks through which the welcome window's flow reaches the running app.
 * The callbacks hold the hookup's getters instead of a store or a window, so each call looks up
 * what exists at that moment and has an answer for null. The notice check stands apart: it asks
 * over D-Bus and reports through a callback.
 */
#include "Shell/qt/OnboardingServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QQuickWindow>
#include <QUrl>

#include "Kit/qt/StartedPrograms.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"

namespace corvane {

// With no session bus, answer runs before this function returns; otherwise it runs later from the
// event loop, so a caller has to cope with both.
void readNoticeServer(std::function<void(OnboardingFlow::Notifications)> answer) {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answer(OnboardingFlow::Notifications::denied);
        return;
    }
    // Asked, not looked up by name: a server the bus starts on demand answers too.
    const auto call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("GetServerInformation"));
    // The third outcome, no reply within 5000 ms, arrives as an error too and so counts as denied.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answer = std::move(answer)](QDBusPendingCallWatcher* done) {
                         answer(done->isError() ? OnboardingFlow::Notifications::denied
                                                : OnboardingFlow::Notifications::allowed);
                         // The watcher has no parent and frees itself here, deferred because its
                         // own signal is still being delivered.
                         done->deleteLater();
                     });
}

OnboardingFlow::Services onboardingServices(const OnboardingHookup& hookup) {
    OnboardingFlow::Services services;
    services.defaults = hookup.defaults;
    services.setup = hookup.setup;
    // An empty list means either no accounts or no store yet.
    services.accounts = [store = hookup.store] {
        std::vector<std::pair<Uuid, std::string>> accounts;
        if (auto* mail = store())
            for (const auto& account : mail->accounts()) accounts.emplace_back(account.id, account.email);
        return accounts;
    };
    services.profiles = [store = hookup.store] {
        auto* mail = store();
        return mail ? mail->profileCenter().book().profiles : std::vector<MailProfile>();
    };
    services.addProfiles = [store = hookup.store](const std::vector<MailProfile>& profiles) {
        if (auto* mail = store()) mail->profileCenter().saveProfiles(profiles);
    };
    services.watchProfiles = [store = hookup.store](std::function<void()> changed) -> std::function<void()> {
        auto* mail = store();
        // A caller can always call what it gets back, but a watch asked for before the store
        // exists does not begin once it does.
        if (!mail) return [] {};
        const auto token = mail->profileCenter().changed().connect(std::move(changed));
        // The stop function may outlive the store, so it holds it weakly and does nothing once it
        // is gone.
        return [weak = mail->weak_from_this(), token] {
            if (auto alive = weak.lock()) alive->profileCenter().changed().disconnect(token);
        };
    };
    services.readNotifications = readNoticeServer;
    services.bringMainWindowForward = [mainWindow = hookup.mainWindow] {
        // A hidden main window stays hidden; only one already visible is raised.
        if (auto* main = mainWindow(); main && main->isVisible()) {
            main->raise();
            main->requestActivate();
        }
    };
    services.openURL = [](const QString& url) { StartedPrograms::openUrl(QUrl(url)); };
    return services;
}

}  // namespace corvane
