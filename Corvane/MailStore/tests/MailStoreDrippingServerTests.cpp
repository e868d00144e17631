// A server that drips its answers or stops answering, met through the store's own start-up and the
// library's session: the account says it is retrying, and when, instead of loading on without a
// word, and a message opened says in good time that it couldn't be loaded.
#include "MailStore/tests/LibrarySessionHarness.h"

namespace corvane::testing {
namespace {

using MailStoreDrippingServer = LibrarySessionHarness;

// Both forms of a server that holds the sign-in: a greeting line that never ends, and every byte a
// second apart. While it holds it the account shows the retry at the sign-in's deadline; then the
// connection is given up and the account tries again on a new one.
TEST_F(MailStoreDrippingServer, TheAccountShowsItsRetryWhileTheServerHoldsItsSignIn) {
    struct Case {
        const char* name;
        std::size_t bytesPerSecond;
        bool endless;
    };
    const Case cases[] = {
        {"a greeting line that never ends, 20 KiB a second", 20 * 1024, true},
        {"every byte a second apart", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server = std::make_shared<opstest::FakeIMAPServer>(*clock);
        server->capabilities = "IDLE MOVE UIDPLUS SASL-IR LOGIN-REFERRALS ID ENABLE AUTH=PLAIN";
        server->greetingBytesPerSecond = c.bytesPerSecond;
        server->endlessGreeting = c.endless;
        server->handler = [&](const opstest::FakeIMAPServer::Command&) -> std::optional<opstest::FakeReply> {
            opstest::FakeReply reply;
            reply.bytesPerSecond = c.bytesPerSecond;
            return reply;
        };
        const MailAccount account = makeAccount("drip" + std::to_string(c.bytesPerSecond) + "@example.test");
        writeSignedInAccount(account, {message(1, "INBOX", account.id)}, 1);
        const Date started = clock->now();
        store = MailStore::create(libraryEnvironment());
        settle();
        ASSERT_EQ(store->selectedMailbox(), (MailboxRef{account.id, "INBOX"}));

        advance(std::chrono::seconds(static_cast<int>(AccountSession::stallSeconds) + 5));
        const SidebarAccountStatus held = store->sidebarStatus(account);
        const auto* retrying = std::get_if<SidebarAccountStatus::Retrying>(&held.value);
        ASSERT_NE(retrying, nullptr) << held.detailText(clock->now());
        ASSERT_TRUE(retrying->at);
        EXPECT_NEAR(std::chrono::duration<double>(*retrying->at - started).count(), AccountSession::signInSeconds, 5);
        EXPECT_EQ(held.detailText(clock->now()), "The mail server didn't respond in time. Retrying in 2 min.");
        ASSERT_EQ(server->transports.size(), 1u);

        // Given up at the deadline, not a step later, and tried again.
        while (clock->now() < started + std::chrono::seconds(static_cast<int>(AccountSession::signInSeconds) + 5))
            advance(std::chrono::seconds(1));
        EXPECT_TRUE(server->transports.front()->isClosed());
        EXPECT_GE(server->transports.size(), 2u);
        EXPECT_TRUE(store->sidebarStatus(account).is<SidebarAccountStatus::Retrying>())
            << store->sidebarStatus(account).detailText(clock->now());
        store.reset();
        settle();
    }
}

// The mailbox of one message the start syncs in step with the cache.
std::optional<opstest::FakeReply> inboxOfOne(const opstest::FakeIMAPServer::Command& command) {
    if (command.text.starts_with("SELECT") || command.text.starts_with("EXAMINE"))
        return opstest::FakeReply{"* 1 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\n* OK [UIDNEXT 2] ok\r\n",
                                  "OK [READ-WRITE] done"};
    if (command.text.starts_with("UID SEARCH")) return opstest::FakeReply{"* SEARCH 1\r\n"};
    if (command.text.starts_with("UID FETCH")) return opstest::FakeReply{"* 1 FETCH (UID 1 FLAGS ())\r\n"};
    return std::nullopt;
}

// A server that stops answering once the account is signed in and in step: a message opened then
// waits one read time-out, and the new connection the session tries once more is given only the
// short wait a connection gets after a network change, so the reader says the message couldn't be
// loaded well before two whole waits have passed.
TEST_F(MailStoreDrippingServer, AMessageOpenedOnAServerThatFellSilentFailsAfterOneWait) {
    server->handler = inboxOfOne;
    const MailAccount account = makeAccount("silent@example.test");
    writeSignedInAccount(account, {message(1, "INBOX", account.id)}, 1);
    store = MailStore::create(libraryEnvironment());
    settle();
    advance(std::chrono::seconds(5));
    ASSERT_FALSE(server->sent("UID SEARCH").empty());
    ASSERT_EQ(server->transports.size(), 1u);
    ASSERT_EQ(store->messages().size(), 1u);

    server->stopped = true;
    const Date opened = clock->now();
    store->setSelectedMessageID(store->messages().front().id());
    settle();
    ASSERT_TRUE(store->openMessage());
    while (!store->openMessage()->error && clock->now() < opened + std::chrono::minutes(6))
        advance(std::chrono::seconds(1));
    ASSERT_TRUE(store->openMessage()->error);
    const double waited = std::chrono::duration<double>(clock->now() - opened).count();
    EXPECT_LE(waited, AccountSession::defaultReadTimeout + AccountSession::recentChangeReadTimeout + 5);
    EXPECT_EQ(*store->openMessage()->error, "The mail server didn't respond in time.");
    // The rule that a dropped connection is tried once more on a new one still holds.
    EXPECT_EQ(server->transports.size(), 2u);
    store.reset();
    settle();
}

}  // namespace
}  // namespace corvane::testing
