#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Accounts/SnoozeBook.h"
#include "MessageList/PinBook.h"

namespace corvane {
namespace {

const Uuid kAccount = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const Date kMorning = *iso8601::parse("2025-03-03T09:00:00Z");
const Date kEvening = *iso8601::parse("2025-03-03T19:00:00Z");

MessageSummary mail(std::uint32_t uid, std::optional<std::string> messageID, std::string subject = "Lunch") {
    MessageSummary m;
    m.uid = uid;
    m.mailbox = "INBOX";
    m.subject = std::move(subject);
    m.date = kMorning + std::chrono::minutes(uid);
    m.messageID = std::move(messageID);
    return m;
}

TEST(PinBook, MessageIDKeysAreTrimmedAndLowerCasedOnly) {
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {" <ABC@Example.COM>\r\n", "<abc@example.com>"},
        {"ABC@Example.COM", "abc@example.com"},  // brackets are part of the key
        {"\u2003<\u00C9T\u00C9@x>\u2028", "<\u00E9t\u00E9@x>"},
        {"<a@x> <b@x>", "<a@x> <b@x>"},  // one text, however many identifiers it holds
        {" \r\n\t", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [id, key] : cases) EXPECT_EQ(SnoozeBook::keyFor(id), key) << id.value_or("(absent)");
}

TEST(PinBook, PinsFollowTheNewestMessageAndUnpinWhole) {
    PinBook book;
    MessageThread thread{{mail(1, "<First@X>", ""), mail(2, " <A@x>\n", "Lunch")}};
    EXPECT_FALSE(book.isPinned(thread));
    ASSERT_TRUE(book.pin(thread, kAccount, kMorning));
    ASSERT_EQ(book.count(), 1u);
    EXPECT_EQ(book.entries.at("<a@x>"), PinEntry("<a@x>", kAccount, "Lunch", kMorning));

    // A reply arrives: still pinned through the older message; pinning again adds an entry.
    thread.messages.push_back(mail(3, "<B@x>"));
    EXPECT_TRUE(book.isPinned(thread));
    ASSERT_TRUE(book.pin(thread, std::nullopt, kEvening));
    EXPECT_EQ(book.count(), 2u);
    EXPECT_FALSE(book.entries.at("<b@x>").accountID);

    // A pin counts by Message-ID only: a message merely referring to a pinned one is not pinned.
    MessageSummary reference = mail(9, "<other@x>");
    reference.inReplyTo = "<a@x>";
    reference.references = std::vector<std::string>{"<a@x>"};
    EXPECT_FALSE(book.isPinned(MessageThread{{reference}}));

    EXPECT_TRUE(book.unpin(thread));
    EXPECT_EQ(book.count(), 0u);
    EXPECT_FALSE(book.isPinned(thread));
    EXPECT_FALSE(book.unpin(thread));
}

TEST(PinBook, ConversationsWithoutAKeyCannotBePinned) {
    PinBook book(std::vector<PinEntry>{PinEntry("<keep@x>", std::nullopt, "Keep", kMorning)});
    const PinBook before = book;
    const MessageThread keyless{{mail(1, std::nullopt), mail(2, " \r\n ")}};
    EXPECT_FALSE(book.pin(keyless, kAccount, kEvening));
    EXPECT_FALSE(book.isPinned(keyless));
    EXPECT_FALSE(book.unpin(keyless));
    EXPECT_FALSE(book.pin(MessageThread{}, kAccount, kEvening));
    EXPECT_EQ(book, before);

    // The key without brackets is another key.
    EXPECT_FALSE(book.isPinned(MessageThread{{mail(3, "keep@x")}}));
    EXPECT_TRUE(book.isPinned(MessageThread{{mail(3, "<KEEP@x>")}}));
}

TEST(PinBook, BuildingAndRemovingUseTheStoredKeysAsTheyStand) {
    PinBook book(std::vector<PinEntry>{PinEntry("<A@x>", kAccount, "first", kMorning),
                                       PinEntry("<A@x>", std::nullopt, "second", kEvening),
                                       PinEntry("<b@x>", std::nullopt, "b", kEvening)});
    ASSERT_EQ(book.count(), 2u);
    EXPECT_EQ(book.entries.at("<A@x>").subject, "first") << "the first of two entries with one key wins";
    EXPECT_FALSE(book.isPinned(MessageThread{{mail(1, "<A@x>")}})) << "a stored key is not normalised again";

    book.remove("<B@x>");
    EXPECT_EQ(book.count(), 2u);
    book.remove("<b@x>");
    EXPECT_EQ(book.count(), 1u);
    EXPECT_EQ(book.schemaVersion, 1);
    EXPECT_NE(std::hash<PinBook>{}(book), std::hash<PinBook>{}(PinBook{}));
}

}  // namespace
}  // namespace corvane
