// A server that drips its answers, met through the store's own start-up and the library's session:
// the account says it is retrying, and when, instead of loading on without a word.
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

}  // namespace
}  // namespace corvane::testing
