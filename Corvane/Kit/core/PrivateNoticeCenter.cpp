#include "Kit/core/PrivateNoticeCenter.h"

#include "Codes/NotificationPrivacy.h"

namespace corvane {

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
    service_->setActivationHandler(std::move(handler));
}

void PrivateNoticeCenter::setActionHandler(ActionHandler handler) {
    if (!handler) return service_->setActionHandler(nullptr);
    // A notice shown before the lock closed still holds its buttons: while the lock is closed
    // each of them only brings the app forward, to its lock screen.
    service_->setActionHandler([lockState = lockState_, activation = activation_, handler = std::move(handler)](
                                   const std::string& identifier, const std::string& key) {
        if (lockState) {
            const LockState state = lockState();
            if (state.settings.isEnabled && state.isLocked) {
                if (*activation) (*activation)(std::nullopt);
                return;
            }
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
        if (lockState) {
            const LockState state = lockState();
            if (state.settings.isEnabled && state.isLocked) return;
        }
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
