#pragma once
// The conversations of one sender, shown as one foldable row of the message list, and the
// spelling of group row identities, by which the app keeps selections and expanded groups.
// Conversations are shared and never changed once built: the rows point at the base stage's
// conversations instead of copying every message into each list that shows them.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MessageList/MessageThread.h"
#include "Organize/InboxTab.h"

namespace corvane {

// One conversation as the list stages hand it on.
using SharedThread = std::shared_ptr<const MessageThread>;

// The conversation behind a shared pointer; an empty one for a null pointer.
const MessageThread& threadOf(const SharedThread& thread);

struct SenderGroup {
    // U+001F, "group", U+001F.
    static constexpr std::string_view idPrefix = "\x1Fgroup\x1F";

    // The key: the sender's normalised address, or U+001F and the identity of the conversation's
    // first message when it has no usable sender (such a key never collects two conversations).
    std::string sender;
    std::string name;
    std::vector<SharedThread> threads;  // in list order
    bool expanded = false;

    SenderGroup() = default;
    SenderGroup(std::string sender, std::string name, std::vector<SharedThread> threads, bool expanded)
        : sender(std::move(sender)), name(std::move(name)), threads(std::move(threads)), expanded(expanded) {}

    // The tabs grouped by sender until the user chooses: updates and paperTrail.
    static const std::set<InboxTab>& defaultTabs();
    // The same as the setting stores it: the tabs' names, sorted ("paperTrail", "updates").
    static std::vector<std::string> defaultTabNames();

    // idPrefix followed by the sender.
    std::string id() const { return idFor(sender); }
    static std::string idFor(std::string_view sender);
    static bool isGroupID(std::string_view id) { return id.starts_with(idPrefix); }
    // The text after the prefix; nullopt for an identity that is not a group's.
    static std::optional<std::string> senderFromGroupID(std::string_view id);

    // The newest message of the first (newest) conversation; an empty summary for an empty group.
    const MessageSummary& latest() const;
    // The messages of all conversations, conversation by conversation, each in its own order.
    std::vector<MessageSummary> messages() const;

    // Conversations compare message by message, not by pointer.
    friend bool operator==(const SenderGroup& a, const SenderGroup& b);
};

}  // namespace corvane

template <>
struct std::hash<corvane::SenderGroup> {
    std::size_t operator()(const corvane::SenderGroup& value) const noexcept;
};
