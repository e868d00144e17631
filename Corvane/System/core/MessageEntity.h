#pragma once
// One message as scripts and the desktop see it: its id is the message's app link with its
// Message-ID after a "#", so that an action on it finds the very message it was given (a UID
// reused after the mailbox was rebuilt names another one, and the store then refuses).
#include <optional>
#include <string>

#include "Support/Date.h"
#include "Support/Uuid.h"
#include "Triage/MessageRoute.h"

namespace corvane {

struct MessageSummary;

struct MessageEntity {
    std::string id;
    std::string subject;  // "(no subject)" when empty
    std::string sender;   // the first sender's name, else address; "(no sender)"
    Date date{};
    bool isUnread = false;

    static MessageEntity make(const Uuid& accountID, const MessageSummary& summary);
    // The route the id names, with its Message-ID; nothing for an id that is no message link.
    std::optional<MessageRoute> route() const;
    static std::optional<MessageRoute> route(std::string_view id);

    friend bool operator==(const MessageEntity&, const MessageEntity&) = default;
};

}  // namespace corvane
