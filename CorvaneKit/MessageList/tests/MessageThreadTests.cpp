/*
 * Builds a conversation of four messages, oldest first, and an empty one, and checks the values
 * MessageThread derives from them.
 */
#include <gtest/gtest.h>

#include "MessageList/MessageThread.h"

using namespace corvane;

namespace {

MessageSummary message(std::uint32_t uid, std::vector<MailAddress> from, std::vector<std::string> flags = {},
                       std::string subject = "") {
    MessageSummary m;
    m.uid = uid;
    m.mailbox = "INBOX";
    m.from = std::move(from);
    m.flags = std::move(flags);
    m.subject = std::move(subject);
    // The uid also sets the date, so a higher uid is a later message.
    m.date = Date{} + std::chrono::seconds(uid);
    return m;
}

}  // namespace

TEST(MessageThread, DerivedValuesOfAConversation) {
    const MessageThread thread{{
        message(1, {MailAddress{"Anna Berg", "anna@example.com"}}, {"\\seen"}, ""),
        message(2, {MailAddress{"Carl", "carl@example.com"}}, {"\\Flagged"}, "  "),
        message(3, {MailAddress{std::nullopt, "ANNA@example.com"}}, {"\\Answered"}, "Re: Lunch"),
        message(4, {}, {"\\SEEN"}),
    }};
    // The id comes from the first message. The literal is split because "\x1F1" would be read as
    // one longer hex escape.
    EXPECT_EQ(thread.id(), "INBOX\x1F" "1");
    EXPECT_EQ(thread.latest().uid, 4u);
    // Flags compare without letter case, so uids 1 and 4 are read, and 2 and 3 remain.
    EXPECT_EQ(thread.unreadCount(), 2u);
    EXPECT_TRUE(thread.isFlagged());
    EXPECT_FALSE(thread.hasAttachments());
    EXPECT_FALSE(thread.isAnswered()) << "only the newest message counts";
    EXPECT_TRUE(thread.contains("INBOX\x1F" "3"));
    EXPECT_FALSE(thread.contains("INBOX\x1F" "5"));
    EXPECT_EQ(thread.subject(), "  ") << "a subject of blanks is not empty";
    // The bare ANNA address adds no entry of its own, and an empty sender list gives "(no
    // sender)".
    EXPECT_EQ(thread.senderNames(), (std::vector<std::string>{"Anna", "Carl", "(no sender)"}));

    const MessageThread empty;
    EXPECT_EQ(empty.id(), "");
    EXPECT_EQ(empty.subject(), "");
    EXPECT_EQ(empty.unreadCount(), 0u);
    EXPECT_NE(std::hash<MessageThread>{}(thread), std::hash<MessageThread>{}(empty));
}
