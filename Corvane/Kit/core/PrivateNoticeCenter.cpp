#include "Kit/core/PrivateNoticeCenter.h"

#include "Codes/NotificationPrivacy.h"

namespace corvane {

bool PrivateNoticeCenter::lockClosed(const std::function<LockState()>& lockState) {
    if (!lockState) return false;
    const LockState state = lockState();
    return state.settings.isEnabled && state.isLocked;
}

PrivateNoticeCenter::PrivateNoticeCenter(std::shared_ptr<NotificationCenter> service, std::function<LockState()> lockState)
    : service_(std::move(service)), lockState_(std::move(lockState)) {}

void PrivateNoticeCenter::requestAuthorization() { service_->requestAuthorization(); }

void PrivateNoticeCenter::add(const NotificationRequest& request) {
    service_->add(shown(request, lockState_ ? lockState_() : LockState{}));
}

void PrivateNoticeCenter::removeDelivered(const std::vector<std::string>& identifiers) {
    service_->removeDelivered(identifiers);
}

void PrivateNoticeCenter::setActivationHandler(ActivationHandler handler) {
    *activation_ = handler;
    if (!handler) return service_->setActivationHandler(nullptr);
    // A click on a notice names its message, and opening it would mark it read: while the lock is
    // closed the click only brings the app forward, to its lock screen.
    service_->setActivationHandler([lockState = lockState_, handler = std::move(handler)](
                                       const std::optional<std::string>& link) {
        handler(lockClosed(lockState) ? std::nullopt : link);
    });
}

void PrivateNoticeCenter::setActionHandler(ActionHandler handler) {
    if (!handler) return service_->setActionHandler(nullptr);
    // A notice shown before the lock closed still holds its buttons: while the lock is closed
    // each of them only brings the app forward, to its lock screen.
    service_->setActionHandler([lockState = lockState_, activation = activation_, handler = std::move(handler)](
                                   const std::string& identifier, const std::string& key) {
        if (lockClosed(lockState)) {
            if (*activation) (*activation)(std::nullopt);
            return;
        }
        handler(identifier, key);
    });
}

void PrivateNoticeCenter::setReplyHandler(ReplyHandler handler) {
    if (!handler) return service_->setReplyHandler(nullptr);
    // A notice shown before the lock closed may still hold its reply field: its text must not
    // send mail from a locked app.
    service_->setReplyHandler([lockState = lockState_, handler = std::move(handler)](
                                  const std::string& identifier, const std::string& key, const std::string& text) {
        if (lockClosed(lockState)) return;
        handler(identifier, key, text);
    });
}

NotificationRequest PrivateNoticeCenter::shown(const NotificationRequest& request, const LockState& state) {
    if (NotificationPrivacy::showsContents(state.settings, state.isLocked)) return request;
    // A notice stands for one message here; summaries already speak of counts only.
    const auto content = NotificationPrivacy::content({request.title, request.subtitle, request.body}, state.settings,
                                                      state.isLocked, 1);
    auto hidden = request;
    hidden.title = content.title;
    hidden.subtitle = content.subtitle;
    hidden.body = content.body;
    hidden.actions.clear();  // no archive or reply from a banner that shows nothing
    hidden.replyAction.reset();
    return hidden;
}

}  // namespace corvane
