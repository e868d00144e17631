#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "MessageList/SnoozeIndex.h"

namespace corvane {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

const Date kNow = *iso8601::parse("2026-06-09T09:10:00Z");
const Uuid kWork = *Uuid::parse("11111111-1111-4111-8111-111111111111");
const Uuid kHome = *Uuid::parse("22222222-2222-4222-8222-222222222222");

MessageSummary message(std::uint32_t uid, std::optional<std::string> messageID,
                       std::optional<Uuid> account = {}) {
    MessageSummary m;
    m.uid = uid;
    m.mailbox = "INBOX";
    m.messageID = std::move(messageID);
    m.accountID = account;
    m.date = kNow - hours(100 - uid);
    return m;
}

SnoozeEntry snoozed(std::string key, Date until) {
    SnoozeEntry entry;
    entry.messageID = std::move(key);
    entry.until = until;
    entry.snoozedAt = kNow - hours(48);
    return entry;
}

std::vector<std::uint32_t> uids(const std::vector<MessageSummary>& messages) {
    std::vector<std::uint32_t> result;
    for (const MessageSummary& m : messages) result.push_back(m.uid);
    return result;
}

std::vector<std::uint32_t> firstUids(const std::vector<MessageThread>& threads) {
    std::vector<std::uint32_t> result;
    for (const MessageThread& t : threads) result.push_back(t.messages.front().uid);
    return result;
}

TEST(SnoozeIndex, WithoutEntriesListsComeBackUnchanged) {
    const SnoozeIndex index{{{kWork, SnoozeBook()}, {kHome, SnoozeBook()}}, kWork};
    const std::vector<MessageSummary> messages{message(3, "<c@x>"), message(1, "<a@x>"),
                                               message(2, std::nullopt)};
    EXPECT_EQ(index.visibleMessages(messages, kNow), messages);
    const std::vector<MessageThread> threads{{{messages[0]}}, {{messages[1]}}, {{messages[2]}}};
    EXPECT_EQ(index.returnedFirst(threads, kNow), threads);
}

TEST(SnoozeIndex, HidesMessagesSnoozedInTheirOwnAccount) {
    const SnoozeIndex index{
        {{kWork, SnoozeBook({snoozed("<a@x>", kNow + hours(1)), snoozed("<ended@x>", kNow)})},
         {kHome, SnoozeBook({snoozed("<b@x>", kNow + hours(1))})}},
        kWork};
    const std::vector<MessageSummary> messages{
        message(1, " <A@x>"),                // no account id: the fallback account, snoozed
        message(2, "<a@x>", kHome),          // the same Message-ID in another account
        message(3, "<b@x>", kHome),          // snoozed there
        message(4, "<ended@x>"),             // its snooze ended just now
        message(5, std::nullopt),            // no Message-ID
        message(6, "<a@x>", Uuid::random())  // an account without a book
    };
    EXPECT_EQ(uids(index.visibleMessages(messages, kNow)), (std::vector<std::uint32_t>{2, 4, 5, 6}));
    EXPECT_EQ(index.book(messages[2]), &index.books.at(kHome));
    EXPECT_EQ(index.entry(messages[0])->messageID, "<a@x>");
    EXPECT_FALSE(index.entry(messages[1]));

    // In a view that mixes accounts there is no fallback: a message without account id stays.
    const SnoozeIndex mixed{index.books, std::nullopt};
    EXPECT_EQ(uids(mixed.visibleMessages(messages, kNow)), (std::vector<std::uint32_t>{1, 2, 4, 5, 6}));
    EXPECT_EQ(mixed.book(messages[0]), nullptr);
}

TEST(SnoozeIndex, ReturnedConversationsComeFirstLatestReturnFirst) {
    const SnoozeIndex index{
        {{kWork, SnoozeBook({snoozed("<p@x>", kNow + hours(1)), snoozed("<r1@x>", kNow - hours(2)),
                             snoozed("<r2@x>", kNow - hours(1)), snoozed("<r3@x>", kNow - hours(2)),
                             snoozed("<r4@x>", kNow - hours(5)), snoozed("<edge@x>", kNow)})}},
        kWork};
    // One conversation with a pending and an ended snooze: the pending message is hidden, and
    // the conversation built from the rest is lifted by the ended one.
    const std::vector<MessageSummary> conversation{message(10, "<r4@x>"), message(11, "<p@x>"),
                                                   message(12, "<n@x>")};
    const std::vector<MessageSummary> visible = index.visibleMessages(conversation, kNow);
    EXPECT_EQ(uids(visible), (std::vector<std::uint32_t>{10, 12}));
    EXPECT_EQ(index.returnDate(conversation, kNow), kNow - hours(5)) << "only ended entries count";
    EXPECT_TRUE(index.hasReturned(visible, kNow));
    EXPECT_FALSE(index.hasReturned({message(11, "<p@x>")}, kNow));

    const std::vector<MessageThread> threads{
        {{message(1, "<plain@x>")}},
        {{message(2, "<r1@x>")}},                       // returned 2 h ago
        {{message(3, "<x@x>"), message(4, "<r2@x>")}},  // returned 1 h ago
        {{message(5, "<plain2@x>")}},
        {{message(6, "<r3@x>")}},                          // returned 2 h ago, after the thread of 2
        {visible},                                         // returned 5 h ago
        {{message(7, "<r1@x>"), message(8, "<edge@x>")}},  // the latest of its returns: now
    };
    EXPECT_EQ(firstUids(index.returnedFirst(threads, kNow)),
              (std::vector<std::uint32_t>{7, 3, 2, 6, 10, 1, 5}));
    EXPECT_EQ(index.returnDate(threads[6].messages, kNow), kNow);
    // A second before, the last thread's latest return is the older one.
    EXPECT_EQ(index.returnDate(threads[6].messages, kNow - seconds(1)), kNow - hours(2));
}

}  // namespace
}  // namespace corvane
