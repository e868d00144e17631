#pragma once
// The row's decoration (RowDecor) is built from it.
// What one conversation row shows, taken from the conversation (or its one message), and the
// label a screen reader speaks for the row.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Support/Date.h"

namespace corvane {

struct MessageThread;

struct LetterContent {
    std::string sender;
    std::optional<std::string> senderAddress;
    std::string subject;  // as the row shows it (DisplayLine); may be empty
    std::string snippet;
    Date date{};
    bool unread = false;
    std::int64_t count = 1;
    std::int64_t unreadCount = 0;
    bool flagged = false;
    bool attachments = false;
    bool answered = false;

    // A conversation of two or more messages reads as a conversation, one of fewer as its message.
    static LetterContent of(const MessageThread& thread);
    // The subject the row shows (cut to a display length), without working out the rest of its
    // content.
    static std::string subjectOf(const MessageThread& thread);

    // The words the row adds about itself ("pinned", "muted", "VIP" ...), in their spoken order.
    struct Decor {
        bool pinned = false;
        bool vip = false;
        bool muted = false;
        bool snoozed = false;  // back from a snooze
        bool needsReply = false;
        std::optional<std::string> pile;  // "Reply Later" or "Set Aside"
        std::vector<std::string> labels;
        std::optional<std::string> accountName;
        std::optional<std::string> inlineAddress;  // an unknown sender's address beside the name
        std::vector<std::string> attachmentNames;  // the names the chips line lists
        std::optional<std::string> searchProvenance;
    };
    // The parts joined with ", ": unread, sender, subject, `dateText`, the count, starred, attachments,
    // replied (single messages), then the decoration's words.
    std::string spokenLabel(const std::string& dateText, const Decor& decor) const;
};

}  // namespace corvane
