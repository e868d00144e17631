#pragma once
// The route that names a message's own window. Every opener builds it here, so that opening one
// message twice (from the list, the keyboard, the menu or the reader) names the same window.
#include <optional>

#include "Accounts/MessageSummary.h"
#include "Triage/MessageRoute.h"

namespace corvane {

class MailStore;

struct MessageWindowRoute {
    // The account from the store's reference of the message's mailbox; none when the store cannot
    // place the message (a summary without account under a virtual source).
    static std::optional<MessageRoute> of(const MessageSummary& summary, const MailStore& store);
};

}  // namespace corvane
