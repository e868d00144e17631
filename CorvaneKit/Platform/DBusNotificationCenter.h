#pragma once
// NotificationCenter over the freedesktop Notifications interface on the session bus. Our
// identifiers map to the server's ids, so a repeat replaces the shown notice; every notice has a
// "default" action, so a click on it activates. Bus work runs on the center's own thread. An
// action or a typed reply is taken only from the bus name that owns the notification service, and
// only for a notice this center posted. Where the service has a reply field ("inline-reply"), a
// notice's reply action becomes that field. With a state file, the notices shown stay known
// across restarts of the app: a button pressed on a notice of an earlier run still acts, while the
// same notice server runs (a restarted server numbers its notices anew). Each notice carries the
// `desktop-entry` hint, so the desktop lists the app in its per-app notice settings, and a desktop
// whose notices outlive the app can start it to carry out a button (`takeAction`).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/NotificationCenter.h"

namespace corvane {

class DBusNotificationCenter final : public NotificationCenter {
public:
    // `appName` is what the desktop shows as the sender of the notices.
    // `stateFile`: where the shown notices are kept (none: in memory only).
    explicit DBusNotificationCenter(std::string appName = "Corvane", std::filesystem::path stateFile = {},
                                    std::string desktopEntry = "app.tandrel.corvane");
    // Stops the thread; calls not yet made are dropped.
    ~DBusNotificationCenter() override;
    DBusNotificationCenter(const DBusNotificationCenter&) = delete;
    DBusNotificationCenter& operator=(const DBusNotificationCenter&) = delete;

    void requestAuthorization() override;
    void add(const NotificationRequest& request) override;
    void removeDelivered(const std::vector<std::string>& identifiers) override;
    void setActivationHandler(ActivationHandler handler) override;
    void setActionHandler(ActionHandler handler) override;
    void setReplyHandler(ReplyHandler handler) override;

    // A button (or click) on notice `id` handed to the app by the desktop rather than signalled:
    // it started the app for it. As with the signal, only the notice server's own bus name
    // (`caller`) is heard, and only for a notice this app posted, in this run or an earlier one.
    void takeAction(std::string caller, std::uint32_t id, std::string actionKey);

    // The notice text the service shows under the title: it has no subtitle, so a subtitle
    // leads the body on a line of its own.
    static std::string bodyText(const NotificationRequest& request);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace corvane
