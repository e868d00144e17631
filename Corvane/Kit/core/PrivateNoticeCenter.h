#pragma once
// The desktop's notice service with the app lock's privacy rules in front of it: while private
// notifications are on, or the lock is on and closed, a notice says only "Corvane" and "New
// message" and offers none of its actions. While the lock is closed a reply typed into a notice is
// dropped, and a click on a notice or a button of one shown before only brings the app to its lock
// screen.
// Everything else passes to the service unchanged.
#include <functional>
#include <memory>

#include "Codes/AppLockSettings.h"
#include "Platform/NotificationCenter.h"

namespace corvane {

class PrivateNoticeCenter final : public NotificationCenter {
public:
    struct LockState {
        AppLockSettings settings;
        bool isLocked = false;
    };
    // `lockState` is read for every notice, on the thread that posts it.
    PrivateNoticeCenter(std::shared_ptr<NotificationCenter> service, std::function<LockState()> lockState);

    void requestAuthorization() override;
    void add(const NotificationRequest& request) override;
    void removeDelivered(const std::vector<std::string>& identifiers) override;
    void setActivationHandler(ActivationHandler handler) override;
    void setActionHandler(ActionHandler handler) override;
    void setReplyHandler(ReplyHandler handler) override;

    // The notice as it may be shown under `state`.
    static NotificationRequest shown(const NotificationRequest& request, const LockState& state);

private:
    // The lock is on and closed.
    static bool lockClosed(const std::function<LockState()>& lockState);

    std::shared_ptr<NotificationCenter> service_;
    std::function<LockState()> lockState_;
    // What a click on a notice does, kept for the buttons a closed lock turns into a click.
    std::shared_ptr<ActivationHandler> activation_ = std::make_shared<ActivationHandler>();
};

}  // namespace corvane
