// Row identities, group equality and the lookups on a computed list.
#include <gtest/gtest.h>

#include "MessageRows/ListRow.h"
#include "MessageRows/ListRows.h"
#include "MessageRows/SenderGroup.h"
#include "MessageRows/tests/ListTestSupport.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

using listtest::message;
using listtest::shared;

TEST(SenderGroup, IdentitiesRoundTripAndTellRowsApart) {
    EXPECT_EQ(SenderGroup::idPrefix.size(), 7u);
    for (const std::string& sender : std::vector<std::string>{"ann@x.test", std::string("\x1F") + "INBOX\x1F" + "7", std::string()}) {
        const std::string id = SenderGroup::idFor(sender);
        EXPECT_TRUE(SenderGroup::isGroupID(id));
        EXPECT_EQ(SenderGroup::senderFromGroupID(id), sender);
    }
    EXPECT_EQ(SenderGroup::senderFromGroupID("ann@x.test"), std::nullopt);

    auto withAccount = message({.uid = 7});
    withAccount.accountID = Uuid::random();
    const auto withoutAccount = message({.uid = 8});
    const ListRow accountRow = ListRow::thread(shared({withAccount}));
    const ListRow mailboxRow = ListRow::thread(shared({withoutAccount}));
    EXPECT_TRUE(accountRow.id().starts_with(withAccount.accountID->string()));
    EXPECT_TRUE(mailboxRow.id().starts_with("INBOX"));
    EXPECT_FALSE(SenderGroup::isGroupID(accountRow.id()));
    EXPECT_EQ(ListRow::thread(shared({})).id(), "");
    EXPECT_EQ(ListRow::thread(nullptr).id(), "");
    EXPECT_EQ(SenderGroup::defaultTabNames(), (std::vector<std::string>{"paperTrail", "updates"}));
}

TEST(SenderGroup, EqualityComparesMessagesAndFlags) {
    const auto a = message({.uid = 1});
    const SenderGroup open("ann@x.test", "Ann", {shared({a}), shared({message({.uid = 2})})}, true);
    SenderGroup same = open;
    same.threads = {shared({a}), shared({message({.uid = 2})})};  // other pointers, same messages
    EXPECT_EQ(open, same);
    EXPECT_EQ(std::hash<SenderGroup>{}(open), std::hash<SenderGroup>{}(same));
    SenderGroup folded = open;
    folded.expanded = false;
    EXPECT_NE(open, folded);
    EXPECT_NE(ListRow::group(open), ListRow::group(folded));
    EXPECT_NE(ListRow::thread(shared({a})), ListRow::group(SenderGroup("ann@x.test", "Ann", {shared({a})}, false)));
    EXPECT_EQ(open.latest().uid, 1u);
    EXPECT_EQ(open.messages().size(), 2u);
    EXPECT_EQ(SenderGroup().latest(), MessageSummary());
}

TEST(ListRows, LookupsOverVisibleAndAll) {
    const auto unreadTwice = shared({message({.uid = 1, .flags = {}}), message({.uid = 2, .flags = {}})});
    const auto seenInCapitals = shared({message({.uid = 3, .flags = {"\\SEEN"}})});
    const auto hidden = shared({message({.uid = 4, .flags = {}})});
    ListRows rows;
    rows.visible = {unreadTwice, seenInCapitals};
    rows.all = {unreadTwice, seenInCapitals, hidden};
    rows.rows = {ListRow::thread(unreadTwice), ListRow::group(SenderGroup("b@x.test", "B", {hidden}, false))};
    EXPECT_EQ(rows.unreadCount(), 1u);
    EXPECT_EQ(rows.visibleCount(), 2u);
    EXPECT_EQ(rows.threadContaining(hidden->messages[0].id()), hidden);
    EXPECT_EQ(rows.threadContaining(unreadTwice->messages[1].id()), unreadTwice);
    EXPECT_EQ(rows.threadContaining("nothing"), nullptr);
    EXPECT_NE(rows.group(SenderGroup::idFor("b@x.test")), nullptr);
    EXPECT_EQ(rows.group(rows.rows[0].id()), nullptr);  // a thread row never matches
    EXPECT_EQ(rows.group(SenderGroup::idFor("c@x.test")), nullptr);
}

}  // namespace
}  // namespace corvane
