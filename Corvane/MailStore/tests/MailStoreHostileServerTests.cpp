// Servers that fail the same way again and again, met through the store's own start-up and the
// library's session and watchers: a failure costs the account one back-off, not a storm of
// connections.
#include "MailStore/tests/LibrarySessionHarness.h"

namespace corvane::testing {
namespace {

using MailStoreHostileServer = LibrarySessionHarness;

// A server whose every header FETCH drops the connection: the start's pass fails after its one
// repeat on a new connection, and the next pass waits for the account's back-off instead of
// following at once with connections of its own; the account says when it retries.
TEST_F(MailStoreHostileServer, AFailedPassWaitsForTheAccountsBackOffBeforeItConnectsAgain) {
    std::vector<double> connects;  // seconds after the start
    const Date begun = clock->now();
    server->refuseConnection = [&]() -> std::optional<TransportError> {
        connects.push_back(std::chrono::duration<double>(clock->now() - begun).count());
        return std::nullopt;
    };
    server->handler = [&](const opstest::FakeIMAPServer::Command& command) -> std::optional<opstest::FakeReply> {
        if (command.text.starts_with("SELECT") || command.text.starts_with("EXAMINE"))
            return opstest::FakeReply{"* 5 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\n", "OK [READ-WRITE] done"};
        if (command.text.starts_with("UID SEARCH")) return opstest::FakeReply{"* SEARCH 1 2 3 4 5\r\n"};
        if (command.text.starts_with("UID FETCH")) {
            opstest::FakeReply dropped;
            dropped.drop = true;
            return dropped;
        }
        return std::nullopt;
    };
    const MailAccount account = makeAccount("reconnect@example.test");
    writeAccounts({account});
    givePassword(account);
    writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    store = MailStore::create(libraryEnvironment(true));
    settle();
    for (int tenth = 0; tenth < 100; ++tenth) advance(std::chrono::milliseconds(100));

    // The watcher's connection, the pass's and its repeat's.
    const auto early = std::count_if(connects.begin(), connects.end(), [](double at) { return at < 10; });
    EXPECT_EQ(early, 3) << ::testing::PrintToString(connects);
    const SidebarAccountStatus status = store->sidebarStatus(account);
    const auto* retrying = std::get_if<SidebarAccountStatus::Retrying>(&status.value);
    ASSERT_NE(retrying, nullptr) << status.detailText(clock->now());
    ASSERT_TRUE(retrying->at);
    const double retryAt = std::chrono::duration<double>(*retrying->at - begun).count();
    EXPECT_NEAR(retryAt, 15, 3);

    // The next pass comes at that time, not before.
    while (clock->now() < begun + std::chrono::seconds(20)) advance(std::chrono::milliseconds(500));
    ASSERT_GT(connects.size(), 3u) << ::testing::PrintToString(connects);
    EXPECT_GE(connects[3], retryAt - 0.5) << ::testing::PrintToString(connects);
    store.reset();
    settle();
}

}  // namespace
}  // namespace corvane::testing
