/*
 * Builds mail for the list tests from plain values: a Mail names just the fields a test cares
 * about, message() turns it into a MessageSummary, and shared() wraps summaries into an immutable
 * conversation.
 */
#pragma once
// Small builders for the list stages' tests.
#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MessageList/MessageThread.h"
#include "MessageRows/SenderGroup.h"
#include "Support/Date.h"

namespace corvane::listtest {

// A larger minute is a later date, so tests order mail by small numbers.
inline Date at(int minutes) { return Date{} + std::chrono::hours(24 * 365 * 50) + std::chrono::minutes(minutes); }

// Designated initializers must follow the order of these fields, so moving one breaks the callers.
struct Mail {
    std::uint32_t uid = 1;
    std::string from = "ann@example.test";
    std::optional<std::string> name{};
    int minute = 0;
    std::vector<std::string> flags{"\\Seen"};
    bool attachments = false;
    std::optional<std::string> messageID{};
    std::optional<std::string> inReplyTo{};
    std::optional<std::vector<std::string>> references{};
    std::string subject = "Hello";
};

inline MessageSummary message(const Mail& mail) {
    MessageSummary m;
    m.uid = mail.uid;
    m.mailbox = "INBOX";
    m.subject = mail.subject;
    // An empty address means no sender at all, not a sender with a blank address.
    if (!mail.from.empty()) m.from.push_back(MailAddress{mail.name, mail.from});
    m.date = at(mail.minute);
    m.flags = mail.flags;
    m.hasAttachments = mail.attachments;
    m.messageID = mail.messageID ? mail.messageID : std::optional<std::string>("<m" + std::to_string(mail.uid) + "@example.test>");
    m.inReplyTo = mail.inReplyTo;
    m.references = mail.references;
    return m;
}

// Keeps the given order; callers pass the oldest message first.
inline SharedThread shared(std::initializer_list<MessageSummary> messages) {
    return std::make_shared<const MessageThread>(MessageThread{std::vector<MessageSummary>(messages)});
}

// The UIDs of each conversation's first message, in order.
inline std::vector<std::uint32_t> firstUIDs(const std::vector<SharedThread>& threads) {
    std::vector<std::uint32_t> uids;
    for (const auto& thread : threads) uids.push_back(thread->messages.front().uid);
    return uids;
}

}  // namespace corvane::listtest
