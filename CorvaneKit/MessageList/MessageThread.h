#pragma once
// One conversation: messages that belong together, oldest first, with what a list row and the
// mail operations read off it. Every member is computed from `messages` on each call.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"

namespace corvane {

struct MessageThread {
    // Ordered by (date, uid) ascending; the threader never builds an empty one.
    std::vector<MessageSummary> messages;

    // The oldest message's key; "" for an empty conversation.
    std::string id() const;
    // The newest message. An empty conversation gives an empty summary.
    const MessageSummary& latest() const;
    // Messages without a \Seen flag in any letter case.
    std::size_t unreadCount() const;
    bool isFlagged() const;
    bool hasAttachments() const;
    // The newest message carries \Answered.
    bool isAnswered() const;
    // Some message's key equals `id` exactly.
    bool contains(std::string_view id) const;
    // The first non-empty subject, oldest first (blanks count as non-empty); else the newest
    // message's; "" for an empty conversation. Shares the message's text.
    SharedText subject() const;
    // One short name per distinct sender (first From address, compared lower-cased), in order of
    // first appearance: the display name or else the address, up to its first space;
    // "(no sender)" for a message without From.
    std::vector<std::string> senderNames() const;

    friend bool operator==(const MessageThread&, const MessageThread&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::MessageThread> {
    std::size_t operator()(const corvane::MessageThread& value) const noexcept;
};
