/*
 * Tests the inbox that combines several accounts: merging their message lists into one, splitting
 * that list again, grouping it into conversations and adding up unread counts. Merging marks each
 * message with its account, and the later steps depend on that mark to tell apart messages whose
 * mailbox and UID may be equal. The order is fixed completely, by date, then account, then UID, so
 * that a merge can be repeated and compared. All inputs are built in memory by small helpers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MessageList/UnifiedInbox.h"

namespace corvane {
namespace {

// The digits matter: as text, Home sorts after Work, and the tests on equal dates rely on that.
const Uuid kWork = *Uuid::parse("11111111-1111-4111-8111-111111111111");
const Uuid kHome = *Uuid::parse("22222222-2222-4222-8222-222222222222");
const Uuid kOld = *Uuid::parse("33333333-3333-4333-8333-333333333333");
const Date kNoon = *iso8601::parse("2025-03-03T12:00:00Z");

Date at(int minutes) { return kNoon + std::chrono::minutes(minutes); }

// accountID stays unset, as in a list that belongs to a single account; a test that needs it sets
// it or merges first.
MessageSummary mail(std::uint32_t uid, Date date, std::vector<std::string> flags = {}, std::string messageID = "") {
    MessageSummary m;
    m.uid = uid;
    m.mailbox = "INBOX";
    m.subject = "Subject " + std::to_string(uid);
    m.date = date;
    m.flags = std::move(flags);
    // With an empty argument the field keeps its default, so such a message shares no messageID
    // with others.
    if (!messageID.empty()) m.messageID = std::move(messageID);
    return m;
}

// (account, uid) of each message, in order.
std::vector<std::pair<std::optional<Uuid>, std::uint32_t>> placed(const std::vector<MessageSummary>& messages) {
    std::vector<std::pair<std::optional<Uuid>, std::uint32_t>> out;
    for (const MessageSummary& m : messages) out.emplace_back(m.accountID, m.uid);
    return out;
}

TEST(UnifiedInbox, MergesNewestFirstByAccountOrderThenUID) {
    // The lists are not sorted: Work has 7, 9, 8. The deleted flag is spelled in two ways, and
    // both must be recognised, since mail flags of this kind ignore case.
    const UnifiedInbox::AccountLists lists{
        {kHome, {mail(1, at(0)), mail(2, at(5)), mail(3, at(5), {"\\DELETED"}), mail(4, at(-5))}},
        {kWork, {mail(7, at(5)), mail(9, at(5)), mail(8, at(10))}},
        {kOld, {mail(5, at(20)), mail(6, at(30), {"\\Deleted"})}},
    };
    // Home first, Work named twice keeps its first place, Old not named: it contributes nothing.
    const auto merged = UnifiedInbox::mergedMessages(lists, {kHome, kWork, kHome, kWork});
    // Work 8 is newest. Three messages tie at minute 5: Home 2 comes first because Home leads the
    // order, then Work 9 before Work 7 because the higher UID wins. Home 1 and 4 follow by date.
    const std::vector<std::pair<std::optional<Uuid>, std::uint32_t>> expected{
        {kWork, 8}, {kHome, 2}, {kWork, 9}, {kWork, 7}, {kHome, 1}, {kHome, 4}};
    EXPECT_EQ(placed(merged), expected);
    // The literal is in two parts because a hex escape takes every hex digit that follows: "\x1F8"
    // would be read as one character.
    EXPECT_EQ(merged[0].id(), kWork.string() + "\x1FINBOX\x1F" "8") << "account-scoped key";
    UnifiedInbox::AccountLists handedOver = lists;
    // The overload that may consume its argument must give the same list as the one that copies.
    EXPECT_EQ(UnifiedInbox::mergedMessages(std::move(handedOver), {kHome, kWork, kHome, kWork}), merged);

    EXPECT_TRUE(UnifiedInbox::mergedMessages(lists, {}).empty());
    EXPECT_TRUE(UnifiedInbox::mergedMessages({{kOld, {mail(6, at(0), {"\\deleted"})}}}, {kOld}).empty());
}

TEST(UnifiedInbox, SplitUndoesTheMerge) {
    // Both lists are already newest first with nothing deleted. Splitting keeps the merged order
    // and cannot bring back another one, or messages that the merge dropped.
    const UnifiedInbox::AccountLists lists{{kHome, {mail(2, at(5)), mail(1, at(0))}},
                                           {kWork, {mail(8, at(10)), mail(7, at(1))}}};
    std::vector<MessageSummary> merged = UnifiedInbox::mergedMessages(lists, {kWork, kHome});
    merged.push_back(mail(99, at(0)));  // no account: dropped
    merged.push_back(mail(98, at(0)));
    merged.back().accountID = kOld;  // not asked for: dropped

    EXPECT_EQ(UnifiedInbox::split(merged, {kWork, kHome}), lists);
    const Uuid unknown = *Uuid::parse("44444444-4444-4444-8444-444444444444");
    // Each requested id gets a key even when no message belongs to it, so the unknown account has
    // an empty list and the size is 2, not 1 or 3.
    const auto one = UnifiedInbox::split(merged, {kHome, kHome, unknown});
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one.at(kHome), lists.at(kHome)) << "an id given twice is filled once";
    EXPECT_TRUE(one.at(unknown).empty());

    // Only the ids that are keys of the sources count.
    const std::map<Uuid, int> sources{{kWork, 0}, {kOld, 0}};
    // Home is asked for but is no source, Old is a source but not asked for; only Work is both.
    const auto bySource = UnifiedInbox::split(merged, sources, {kHome, kWork});
    ASSERT_EQ(bySource.size(), 1u);
    EXPECT_EQ(bySource.at(kWork), lists.at(kWork));
}

// A list written back into the sources it was split into still is their merge only as merged:
// every case agrees with merging the split again.
TEST(UnifiedInbox, AListIsMergedOnlyWhereMergingItsSplitGivesItBack) {
    const UnifiedInbox::AccountLists lists{{kHome, {mail(2, at(5)), mail(1, at(0))}},
                                           {kWork, {mail(8, at(10)), mail(9, at(5)), mail(7, at(5))}}};
    const std::vector<Uuid> order{kWork, kHome};
    const std::vector<MessageSummary> merged = UnifiedInbox::mergedMessages(lists, order);  // W8 W9 W7 H2 H1
    struct Case {
        std::string name;
        std::function<void(std::vector<MessageSummary>&)> change;
        std::vector<Uuid> sources;  // the accounts the list is split into
        bool isMerged;
    };
    // Indexes refer to W8 W9 W7 H2 H1. Swapping 1 and 2 breaks the UID order within Work, swapping
    // 2 and 3 puts Home before Work at the same date, and giving H1 minute 20 leaves the newest
    // message last. Removing a message or changing flags other than the deleted one disturbs no
    // order, so the list still counts as merged.
    const std::vector<Case> cases{
        {"the merge", [](auto&) {}, order, true},
        {"a message read and starred", [](auto& list) { list[3].flags = {"\\Seen", "\\Flagged"}; }, order, true},
        {"a message gone", [](auto& list) { list.erase(list.begin() + 1); }, order, true},
        {"nothing listed", [](auto& list) { list.clear(); }, order, true},
        {"a message marked deleted", [](auto& list) { list[4].flags = {"\\Deleted"}; }, order, false},
        {"one account's tie by UID swapped", [](auto& list) { std::swap(list[1], list[2]); }, order, false},
        {"accounts tied by date swapped", [](auto& list) { std::swap(list[2], list[3]); }, order, false},
        {"a later message below an earlier one", [](auto& list) { list[4].date = at(20); }, order, false},
        {"a message without account", [](auto& list) { list[0].accountID.reset(); }, order, false},
        {"a message of an account not split into", [](auto&) {}, {kWork}, false},
        {"a message of an account not in the order", [](auto& list) { list[4].accountID = kOld; }, {kWork, kHome, kOld},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MessageSummary> list = merged;
        c.change(list);
        UnifiedInbox::AccountLists split;
        // Only the keys are filled in, with empty lists: isMerged has to answer from the accounts
        // and the list itself, without the accounts' messages.
        for (const Uuid& account : c.sources) split[account];
        EXPECT_EQ(UnifiedInbox::isMerged(list, split, order), c.isMerged);
        // This is the definition that isMerged must agree with: split, merge again and compare.
        EXPECT_EQ(UnifiedInbox::mergedMessages(UnifiedInbox::split(list, c.sources), order) == list, c.isMerged);
    }
}

TEST(UnifiedInbox, ConversationsOffGiveOneRowPerMessage) {
    std::vector<MessageSummary> list{mail(1, at(0), {}, "<same@x>"), mail(2, at(9), {}, "<same@x>"),
                                     mail(3, at(5))};
    // With conversations off the rows keep the input order, here minutes 0, 9, 5, and a shared
    // messageID joins nothing.
    const auto rows = UnifiedInbox::threads(list, false);
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].messages, std::vector<MessageSummary>{list[i]});
}

TEST(UnifiedInbox, ConversationsStayInsideTheirAccount) {
    // The same messageID occurs in Home and in Work, and once more below without an account. It
    // must yield three conversations, since two accounts may each hold a copy of one mail.
    const UnifiedInbox::AccountLists lists{
        {kHome, {mail(1, at(0), {}, "<same@x>"), mail(10, at(30))}},
        {kWork, {mail(2, at(1), {}, "<same@x>"), mail(9, at(30)), mail(3, at(2), {}, "<r@x>")}},
    };
    std::vector<MessageSummary> merged = UnifiedInbox::mergedMessages(lists, {kHome, kWork});
    merged.push_back(mail(4, at(3), {}, "<same@x>"));  // without an account: a group of its own
    const auto threads = UnifiedInbox::threads(merged, true);

    std::vector<std::pair<std::optional<Uuid>, std::vector<std::uint32_t>>> shape;
    for (const MessageThread& thread : threads) {
        shape.emplace_back(thread.latest().accountID, std::vector<std::uint32_t>{});
        for (const MessageSummary& m : thread.messages) shape.back().second.push_back(m.uid);
    }
    // Equal newest dates: the greater key first, compared as text, so the Home UUID ("2222...")
    // before the Work one ("1111...").
    const std::vector<std::pair<std::optional<Uuid>, std::vector<std::uint32_t>>> expected{
        {kHome, {10}}, {kWork, {9}}, {std::nullopt, {4}}, {kWork, {3}}, {kWork, {2}}, {kHome, {1}}};
    EXPECT_EQ(shape, expected);
}

// All keys are equal up to the UID at their end, so the texts "9", "100" and "10" decide. In
// descending order "9" leads by its first character, and "100" precedes its own prefix "10".
TEST(UnifiedInbox, EqualDatesOrderByKeyAsText) {
    std::vector<MessageSummary> list{mail(10, at(0)), mail(9, at(0)), mail(100, at(0))};
    for (MessageSummary& m : list) m.accountID = kHome;
    const auto threads = UnifiedInbox::threads(list, true);
    std::vector<std::uint32_t> order;
    for (const MessageThread& thread : threads) order.push_back(thread.latest().uid);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{9, 100, 10})) << "\"9\" sorts after \"100\" and \"10\"";
    EXPECT_TRUE(UnifiedInbox::isNewer(threads[0], threads[1]));
    EXPECT_FALSE(UnifiedInbox::isNewer(threads[1], threads[0]));
    // A thread is not newer than itself; sorting needs such a strict comparison.
    EXPECT_FALSE(UnifiedInbox::isNewer(threads[0], threads[0]));
}

TEST(UnifiedInbox, UnreadCountReadsEachAccountsFirstInbox) {
    auto box = [](std::string path, std::optional<SpecialUse> use, std::int64_t unread) {
        return Mailbox(std::move(path), "/", {}, use, unread, unread);
    };
    // Home has two inboxes and only the first, with 3, counts; its archive's 50 does not. Work has
    // no inbox and adds 0.
    const std::map<Uuid, std::vector<Mailbox>> mailboxes{
        {kHome, {box("Archive", SpecialUse::archive, 50), box("INBOX", SpecialUse::inbox, 3),
                 box("Other", SpecialUse::inbox, 7)}},
        {kWork, {box("Lists", std::nullopt, 9)}},
        {kOld, {box("INBOX", SpecialUse::inbox, 4)}},
    };
    EXPECT_EQ(UnifiedInbox::unreadCount(mailboxes, {kHome, kWork}), 3);
    // Old gives 4 and Home 3; an account without an entry in the map adds nothing.
    EXPECT_EQ(UnifiedInbox::unreadCount(mailboxes, {kOld, kHome, *Uuid::parse("44444444-4444-4444-8444-444444444444")}), 7);
    EXPECT_EQ(UnifiedInbox::unreadCount(mailboxes, {}), 0);
}

}  // namespace
}  // namespace corvane
