#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Organize/SmartMailboxQuery.h"

namespace corvane {
namespace {

MessageSummary message(std::uint32_t uid, int day, std::string subject, std::vector<std::string> flags = {}) {
    MessageSummary made;
    made.uid = uid;
    made.mailbox = "INBOX";
    made.subject = std::move(subject);
    made.date = Date(std::chrono::hours(24 * day));
    made.flags = std::move(flags);
    return made;
}

std::string uids(const std::vector<MessageSummary>& list) {
    std::string out;
    for (const MessageSummary& each : list) out += std::to_string(each.uid) + " ";
    return out;
}

TEST(SmartMailboxQuery, VisitsCoveredAccountsStampsAndSorts) {
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random();
    MessageSummary foreign = message(4, 2, "invoice");
    foreign.accountID = c;  // carries another account: stamped with the one visited
    const SmartMailboxQuery::AccountLists lists{
        {a,
         {message(1, 1, "invoice"), message(2, 3, "invoice", {"\\DELETED"}),
          message(3, 2, "invoice", {"\\Seen"}), message(9, 9, "hello")}},
        {b, {foreign, message(3, 2, "invoice")}},
        {c, {message(8, 8, "invoice")}},  // not in the visiting order
    };
    const SmartMailboxQuery::Matcher invoices = [](const MessageSummary& m, const Uuid&) {
        return m.subject == "invoice";
    };

    const auto all = SmartMailboxQuery::messages({}, invoices, lists, {a, b});
    EXPECT_EQ(uids(all), "4 3 3 1 ");  // same date: higher UID; same UID: the order visited
    EXPECT_EQ(all[0].accountID, b);
    EXPECT_EQ(all[1].accountID, a);
    EXPECT_EQ(all[2].accountID, b);
    EXPECT_EQ(SmartMailboxQuery::unreadCount({}, invoices, lists, {a, b}), 3);  // \Seen and \Deleted left out

    EXPECT_EQ(uids(SmartMailboxQuery::messages({b, c}, invoices, lists, {a, b})), "4 3 ");
    EXPECT_TRUE(SmartMailboxQuery::messages({c}, invoices, lists, {a, b}).empty());
    EXPECT_EQ(uids(SmartMailboxQuery::messages({b}, invoices, lists, {b, b})), "4 4 3 3 ");  // listed twice
    EXPECT_TRUE(SmartMailboxQuery::messages({}, invoices, lists, {}).empty());
    EXPECT_EQ(SmartMailboxQuery::unreadCount({}, invoices, lists, {}), 0);

    // The matcher sees the account under which the message is visited.
    std::vector<Uuid> seen;
    SmartMailboxQuery::unreadCount({},
                                   [&](const MessageSummary&, const Uuid& account) {
                                       seen.push_back(account);
                                       return false;
                                   },
                                   lists, {b});
    EXPECT_EQ(seen, (std::vector<Uuid>{b, b}));
    EXPECT_TRUE(SmartMailboxQuery::includes({}, a));
    EXPECT_FALSE(SmartMailboxQuery::includes({b}, a));
}

}  // namespace
}  // namespace corvane
