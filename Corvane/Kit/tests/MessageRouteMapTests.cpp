// A message window's route as every opener builds it: one map per message, whichever way it is
// asked for, so that the second request finds the first window.
#include "Kit/qt/MessageRouteMap.h"

#include <gtest/gtest.h>

#include "Kit/core/MessageWindowRoute.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

class MessageRouteMapTest : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("me@example.test");
        startSignedIn({account});
    }
    MailAccount account;
};

TEST_F(MessageRouteMapTest, AMessageHasOneRouteMapAndItReadsBackAsItsRoute) {
    auto& s = *store;
    s.setSelectedMailbox(MailboxRef{account.id, "Work"});
    const auto own = message(7, "Work", account.id, {}, "Plans");
    auto placed = own;  // listed under its mailbox, without an account of its own
    placed.accountID.reset();
    auto unknown = own;
    unknown.messageID.reset();
    const QString accountText = QString::fromStdString(account.id.string());
    const struct {
        const char* name;
        MessageSummary summary;
        QVariantMap map;
    } table[] = {
        {"its own account",
         own,
         {{"accountID", accountText}, {"mailbox", "Work"}, {"uid", 7u}, {"messageID", "<m7@example.test>"}}},
        {"the selected mailbox's account",
         placed,
         {{"accountID", accountText}, {"mailbox", "Work"}, {"uid", 7u}, {"messageID", "<m7@example.test>"}}},
        {"no Message-ID known", unknown, {{"accountID", accountText}, {"mailbox", "Work"}, {"uid", 7u}}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        const auto map = MessageRouteMap::forSummary(c.summary, s);
        EXPECT_EQ(map, c.map);
        const auto route = MessageWindowRoute::of(c.summary, s);
        ASSERT_TRUE(route);
        EXPECT_EQ(MessageRouteMap::parse(map), route);
        EXPECT_EQ(MessageRouteMap::of(*route), map);
    }

    // Under a source of no account (all inboxes) a summary without account can't be placed.
    s.setSelectedMailbox(MailboxRef::allInboxes());
    EXPECT_FALSE(MessageWindowRoute::of(placed, s));
    EXPECT_TRUE(MessageRouteMap::forSummary(placed, s).isEmpty());
    EXPECT_EQ(MessageRouteMap::forSummary(own, s).value("accountID"), accountText);
}

TEST_F(MessageRouteMapTest, AMapWithoutAnAccountAMailboxOrAUidNamesNoMessage) {
    const QString accountText = QString::fromStdString(account.id.string());
    EXPECT_FALSE(MessageRouteMap::parse({}));
    EXPECT_FALSE(MessageRouteMap::parse({{"accountID", "not an id"}, {"mailbox", "INBOX"}, {"uid", 1u}}));
    EXPECT_FALSE(MessageRouteMap::parse({{"accountID", accountText}, {"mailbox", "INBOX"}}));
    // A missing mailbox or a uid that is no 32-bit number names no message rather than another one.
    EXPECT_FALSE(MessageRouteMap::parse({{"accountID", accountText}, {"uid", 1u}}));
    for (const QVariant& uid : {QVariant("7"), QVariant(-1), QVariant(4294967296.0), QVariant(1.5)}) {
        SCOPED_TRACE(uid.toString().toStdString());
        EXPECT_FALSE(MessageRouteMap::parse({{"accountID", accountText}, {"mailbox", "INBOX"}, {"uid", uid}}));
    }
    EXPECT_EQ(MessageRouteMap::parse({{"accountID", accountText}, {"mailbox", "INBOX"}, {"uid", 4294967295.0}}),
              MessageRoute(account.id, "INBOX", 4294967295u));
    // Keys of other kinds are no part of the route.
    EXPECT_EQ(MessageRouteMap::parse(
                  {{"accountID", accountText}, {"mailbox", "INBOX"}, {"uid", 1u}, {"subject", "Hi"}}),
              MessageRoute(account.id, "INBOX", 1));
}

}  // namespace
}  // namespace corvane
