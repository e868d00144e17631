// The accounts' Sent lists read from the message store for the people the user writes to: read
// when first asked, again only after 15 minutes or when forced.
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

class MailStoreSentLists : public StoreHarness {
protected:
    // Runs one refresh to its end: the coroutine is spawned on the test's context, and runUntil
    // drives that context until the completion handler sets the flag. On return, the lists can be
    // checked at once.
    void refresh(bool force = false) {
        bool done = false;
        asio::co_spawn(
            context,
            [this, force]() -> asio::awaitable<void> {
                auto refreshing = store->refreshSentLists(force);
                co_await std::move(refreshing);
            },
            [&done](std::exception_ptr) { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
    }
    // Gives 0 both for an account with no entry and for one whose list is empty, so a 0 doesn't
    // tell the two apart.
    std::size_t sentCount(const Uuid& account) {
        const auto lists = store->currentSentLists();
        const auto found = lists.find(account);
        return found == lists.end() ? 0 : found->second.size();
    }
};

TEST_F(MailStoreSentLists, TheCachedSentMailboxIsReadWhenFirstAskedThenAfterFifteenMinutesOrWhenForced) {
    const auto account = makeAccount("one@example.test");
    const auto other = makeAccount("two@example.test");
    writeLibrary(account.id, "Sent Items",
                 {message(2, "Sent Items", std::nullopt), message(1, "Sent Items", std::nullopt)});
    writeLibrary(other.id, "INBOX", {message(1, "INBOX", std::nullopt)});
    startSignedIn({account, other});
    store->setMailboxes(account.id,
                        {folder("INBOX", SpecialUse::inbox), folder("Sent Items", SpecialUse::sent)});
    store->setMailboxes(other.id, {folder("INBOX", SpecialUse::inbox)});
    settle();

    refresh();
    EXPECT_EQ(sentCount(account.id), 2u);
    EXPECT_EQ(sentCount(other.id), 0u) << "an account without a Sent mailbox has no list";

    // Adds to the two messages already stored rather than replacing them, which is why the later
    // counts go 2, 3, 4.
    writeLibrary(account.id, "Sent Items", {message(3, "Sent Items", std::nullopt)});
    refresh();
    EXPECT_EQ(sentCount(account.id), 2u) << "read a moment ago: not read again";
    // One second past the 15 minutes (900 s), so the next unforced refresh reads again and finds
    // message 3.
    advance(std::chrono::seconds(901));
    refresh();
    EXPECT_EQ(sentCount(account.id), 3u);
    writeLibrary(account.id, "Sent Items", {message(4, "Sent Items", std::nullopt)});
    // The clock hasn't moved since the last read, so only the force flag can bring in message 4.
    refresh(true);
    EXPECT_EQ(sentCount(account.id), 4u) << "forced";
}

}  // namespace
}  // namespace corvane::testing
