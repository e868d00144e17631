#pragma once
// The desktop's notice service as our code sees it. On Linux it is the freedesktop
// Notifications interface on the session bus; tests use a recorder in its place.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/NotificationRequest.h"

namespace corvane {

class NotificationCenter {
public:
    virtual ~NotificationCenter() = default;

    // Asks once for permission to show notices with sound. Desktops that have no such question
    // answer yes; the answer is not reported, as callers don't wait for it.
    virtual void requestAuthorization() = 0;
    // Shows the notice at once. Errors of the service are not reported.
    virtual void add(const NotificationRequest& request) = 0;
    // Withdraws shown notices by their identifiers; unknown ones are ignored.
    virtual void removeDelivered(const std::vector<std::string>& identifiers) = 0;
    // Called once per activation of a notice (a click or any of its actions), with the link of
    // the request that notice showed, or nullopt when it had none. May run on any thread.
    using ActivationHandler = std::function<void(const std::optional<std::string>& link)>;
    virtual void setActivationHandler(ActivationHandler handler) = 0;
    // Called once per press of one of a notice's own actions, with the identifier of the request
    // and the action's key. May run on any thread. Centers without actions never call it.
    using ActionHandler = std::function<void(const std::string& identifier, const std::string& actionKey)>;
    virtual void setActionHandler(ActionHandler) {}
    // Called once per reply typed into a notice's reply field, with the identifier of the request,
    // its reply action's key and the text as typed. May run on any thread. Centers without reply
    // fields never call it.
    using ReplyHandler =
        std::function<void(const std::string& identifier, const std::string& actionKey, const std::string& text)>;
    virtual void setReplyHandler(ReplyHandler) {}
};

}  // namespace corvane
