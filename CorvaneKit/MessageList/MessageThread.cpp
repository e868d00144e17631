/*
 * Derives a conversation's identity, flags, subject and sender names by walking its message
 * vector, with nothing cached between calls. The results lean on the oldest-first order: front()
 * stands for the oldest message and back() for the newest, so a vector in another order gives
 * wrong answers without any error. An empty vector is handled throughout.
 */
#include "MessageList/MessageThread.h"

#include <algorithm>
#include <unordered_set>

#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

std::string MessageThread::id() const { return messages.empty() ? std::string() : messages.front().id(); }

const MessageSummary& MessageThread::latest() const {
    // The result is a reference, so the empty case needs an object that outlives the call; all
    // empty conversations share this one.
    static const MessageSummary empty;
    return messages.empty() ? empty : messages.back();
}

std::size_t MessageThread::unreadCount() const {
    return static_cast<std::size_t>(
        std::count_if(messages.begin(), messages.end(), [](const MessageSummary& m) { return !m.isSeen(); }));
}

bool MessageThread::isFlagged() const {
    return std::any_of(messages.begin(), messages.end(), [](const MessageSummary& m) { return m.isFlagged(); });
}

bool MessageThread::hasAttachments() const {
    return std::any_of(messages.begin(), messages.end(), [](const MessageSummary& m) { return m.hasAttachments; });
}

bool MessageThread::isAnswered() const { return !messages.empty() && messages.back().isAnswered(); }

bool MessageThread::contains(std::string_view id) const {
    return std::any_of(messages.begin(), messages.end(), [id](const MessageSummary& m) { return m.id() == id; });
}

SharedText MessageThread::subject() const {
    for (const MessageSummary& message : messages)
        if (!message.subject.empty()) return message.subject;
    return messages.empty() ? SharedText() : messages.back().subject;
}

std::vector<std::string> MessageThread::senderNames() const {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const MessageSummary& message : messages) {
        if (message.from.empty()) {
            if (seen.insert("(no sender)").second) names.emplace_back("(no sender)");
            continue;
        }
        // The address decides who is distinct, not the name: two senders called Ann with different
        // addresses give "Ann" twice.
        const MailAddress& sender = message.from.front();
        if (!seen.insert(text::lowercased(sender.email)).second) continue;
        const std::string& shown = sender.name ? *sender.name : sender.email;
        // Without a space find() gives npos and substr() keeps the whole text; "Ann Lee" becomes
        // "Ann".
        names.push_back(shown.substr(0, shown.find(' ')));
    }
    return names;
}

}  // namespace corvane

std::size_t std::hash<corvane::MessageThread>::operator()(const corvane::MessageThread& value) const noexcept {
    std::size_t seed = value.messages.size();
    for (const auto& message : value.messages) corvane::hashCombine(seed, std::hash<corvane::MessageSummary>{}(message));
    return seed;
}
