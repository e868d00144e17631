// The intents over a started store: the messages lookups look at, the unread counts, message links,
// and the refusals before the store is asked.
#include "System/core/MailIntents.h"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>

#include "MailStore/tests/StoreHarness.h"
#include "Surfaces/CorvaneLink.h"

namespace corvane::testing {
namespace {

class MailIntentsTest : public StoreHarness {
protected:
    void SetUp() override {
        writeAccounts({ann, bob});
        start();
    }
    template <class T>
    T run(asio::awaitable<T> work) {
        std::optional<T> result;
        asio::co_spawn(context, std::move(work), [&](std::exception_ptr, T value) { result = std::move(value); });
        settle();
        EXPECT_TRUE(result.has_value());
        return std::move(*result);
    }
    MailIntents intents{{.main = context.get_executor(), .isLocked = [this] { return locked; }, .openCompose = {}}};
    MailAccount ann = makeAccount("ann@example.test");
    MailAccount bob = makeAccount("bob@example.test");
    bool locked = false;
};

TEST_F(MailIntentsTest, TheLookupPoolHoldsEachMessageOnceNewestFirstAndSkipsUnownedVirtualRows) {
    auto older = message(1, "INBOX", ann.id, {}, "Older");
    older.date = clock->now() - std::chrono::hours(2);
    auto newer = message(2, "INBOX", ann.id, {"\\Seen"}, "Newer");
    newer.date = clock->now() - std::chrono::hours(1);
    newer.messageID = "<newer@example.test>";
    store->setInboxLists(ann.id, {older, newer});
    // The loaded list repeats one inbox message and, from a virtual source, holds a row with no account.
    auto stray = message(3, "INBOX", std::nullopt, {}, "Stray");
    store->setSelectedMailbox(MailboxRef::allInboxes());
    settle();
    store->setMessages({newer, stray});
    const auto pool = IntentSupport::messagePool(*store);
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool[0].second.subject, "Newer");
    EXPECT_EQ(pool[1].second.subject, "Older");

    const auto found = run(intents.searchMail("newer", 500));
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->size(), 1u);
    EXPECT_FALSE((*found)[0].isUnread);
    // The id names the message and its Message-ID.
    const auto route = (*found)[0].route();
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(*route, MessageRoute(ann.id, "INBOX", 2, "<newer@example.test>"));
    EXPECT_TRUE(run(intents.searchMail("   ", 20))->empty());
    EXPECT_EQ(run(intents.searchMail("", 1))->size(), 0u);
}

TEST_F(MailIntentsTest, UnreadCountsTheInboxesOrOneAccountsInboxNamedINBOXWithoutTheRole) {
    store->setMailboxes(ann.id, {Mailbox("INBOX", "/", {}, SpecialUse::inbox, 3, 10)});
    // Bob's "INBOX" lacks the role: it counts for him alone, not in the total.
    store->setMailboxes(bob.id, {Mailbox("INBOX", "/", {}, std::nullopt, 4, 10)});
    settle();
    EXPECT_EQ(run(intents.unreadCount(std::nullopt)).value(), 3);
    EXPECT_EQ(run(intents.unreadCount(bob.id.string())).value(), 4);
    EXPECT_EQ(run(intents.unreadCount(Uuid::random().string())).value(), 0);
}

TEST_F(MailIntentsTest, ABadLinkIsRefusedBeforeTheStoreAndALockedAppRefusesEverything) {
    const std::string inboxLink = CorvaneLink::inbox().url().string();
    for (const std::string& bad : {std::string("not a link"), inboxLink}) {
        const auto refused = run(intents.archive(bad));
        ASSERT_FALSE(refused.has_value()) << bad;
        EXPECT_EQ(refused.error().text(), "That message link isn't valid.");
    }
    locked = true;
    const auto count = run(intents.unreadCount(std::nullopt));
    ASSERT_FALSE(count.has_value());
    EXPECT_EQ(count.error(), MailIntentError::appLocked());
    EXPECT_FALSE(run(intents.checkMail()).has_value());
}

}  // namespace
}  // namespace corvane::testing
