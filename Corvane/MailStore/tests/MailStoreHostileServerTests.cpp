// Servers that fail, or report a change, the same way again and again, met through the store's own
// start-up and the library's session and watchers: a failure costs the account one back-off, not a
// storm of connections, one that can't mend on its own stops the account with a word of why, and
// a storm of reports still lets a pass end.
#include "MailStore/core/TLSPinStore.h"
#include "MailStore/tests/LibrarySessionHarness.h"
#include "MailStore/tests/ScriptedIMAPServer.h"
#include "Platform/DefaultsDomain.h"
#include "Protocols/EventLoopMailTransport.h"
#include "Protocols/TLSPinStorage.h"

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
    server->handler =
        [&](const opstest::FakeIMAPServer::Command& command) -> std::optional<opstest::FakeReply> {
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
    writeCachedMailboxes(account.id,
                         {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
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

// The keyring locked at start: the certificate the person trusted for the server can't be read, so
// the server's certificate is refused. The account says so, the certificate and the keyring both,
// and waits for the person instead of retrying; Try Again reads the trust once more and goes on.
TEST_F(MailStoreHostileServer, ACertificateRefusedWhileTheKeyringHidesItsTrustStopsTheAccountAndSaysWhy) {
    int attempts = 0;
    bool refusing = true;
    server->refuseConnection = [&]() -> std::optional<TransportError> {
        ++attempts;
        if (!refusing) return std::nullopt;
        return TransportError{TransportError::TLSFailure{{}, true, 18, "certificate verify failed"}};
    };
    MailAccount account = makeAccount("pinned@example.test");
    account.imap.host = "127.0.0.1";
    account.imap.port = 1993;
    const std::string endpoint = "127.0.0.1:1993";
    writeSignedInAccount(account, {message(1, "INBOX", account.id)}, 1);
    ASSERT_TRUE(defaults->set(std::string(TLSPinStorage::endpointsKey), std::vector<std::string>{endpoint}));
    keychain->items[TLSPinStorage::account(endpoint)] =
        KeychainPort::Failed{-25308, "Keyring: The keyring is locked and cannot ask for its password now."};
    store = MailStore::create(libraryEnvironment(true));
    settle();
    advance(std::chrono::seconds(10));
    const int early = attempts;
    ASSERT_GT(early, 0);
    // Four minutes: the back-off would have tried four times more; only the poll, a minute later,
    // asks again, and meets the same answer.
    for (int second = 0; second < 230; ++second) advance(std::chrono::seconds(1));

    const SidebarAccountStatus status = store->sidebarStatus(account);
    EXPECT_TRUE(status.needsAttention()) << status.detailText(clock->now());
    EXPECT_FALSE(status.is<SidebarAccountStatus::Retrying>()) << status.detailText(clock->now());
    const std::string detail = status.detailText(clock->now());
    EXPECT_NE(detail.find("certificate"), std::string::npos) << detail;
    EXPECT_NE(detail.find("Keyring access was denied."), std::string::npos) << detail;
    EXPECT_EQ(attempts, early) << "no retries while the keyring hides the trust";

    // Unlocked: Try Again reads the trust, and the account signs in with it.
    keychain->items[TLSPinStorage::account(endpoint)] = KeychainPort::Found{std::string(64, 'a')};
    refusing = false;
    store->retrySync(account.id);
    settle();
    advance(std::chrono::seconds(5));
    EXPECT_EQ(store->trustedCertificates()->pins().count(endpoint), 1u);
    EXPECT_GT(attempts, early);
    EXPECT_FALSE(store->sidebarStatus(account).needsAttention())
        << store->sidebarStatus(account).detailText(clock->now());
    store->trustedCertificates()->remove(endpoint);
    settle();
    store.reset();
    settle();
}

// A server that reports 20,000 expunges of message 1 (of 5) each time the watcher idles, over real
// sockets: the inbox's pass still ends and the list shows its messages, since what is reported
// while a pass runs is fetched by one more pass after it, not by a pass begun anew at each report.
TEST_F(MailStoreHostileServer, AStormOfExpungesWhileIdlingLetsTheInboxsPassEnd) {
    std::string storm;
    for (int i = 0; i < 20000; ++i) storm += "* 1 EXPUNGE\r\n";
    ScriptedIMAPServer scripted([&](const std::string& command) -> std::string {
        if (command.starts_with("SELECT") || command.starts_with("EXAMINE"))
            return "* 5 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\n{tag} OK [READ-WRITE] done\r\n";
        if (command.starts_with("UID SEARCH")) return "* SEARCH 1 2 3 4 5\r\n{tag} OK done\r\n";
        if (command.starts_with("UID FETCH")) {
            std::string headers;
            for (int uid = 1; uid <= 5; ++uid) {
                const std::string n = std::to_string(uid);
                headers += "* " + n + " FETCH (UID " + n + " FLAGS () RFC822.SIZE 10 ENVELOPE (NIL \"Note " +
                           n + "\" NIL NIL NIL NIL NIL NIL NIL \"<" + n + "@example.test>\"))\r\n";
            }
            return headers + "{tag} OK done\r\n";
        }
        if (command == "IDLE") return "+ idling\r\n" + storm;
        if (command.starts_with("LOGOUT")) return "* BYE bye\r\n{tag} OK done\r\n";
        return "{tag} OK done\r\n";
    });
    MailAccount account = makeAccount("storm@example.test");
    account.imap = ServerSettings{"127.0.0.1", scripted.port(), ConnectionSecurity::none};
    writeAccounts({account});
    givePassword(account);
    writeCachedMailboxes(account.id,
                         {folder("INBOX", SpecialUse::inbox, 0, 5), folder("Archive", SpecialUse::archive)});
    store = MailStore::create(libraryEnvironment(true, defaultTransportFactory));
    ASSERT_TRUE(runUntil([&] { return store->messages().size() == 5; }, 500))
        << scripted.count("SELECT") << " passes began for " << scripted.count("IDLE")
        << " reports; the account: " << store->sidebarStatus(account).detailText(clock->now());
    // One pass for each report at most, and one more for the start's.
    EXPECT_LE(scripted.count("SELECT"), scripted.count("IDLE") + 2);
    store.reset();
    settle();
}

}  // namespace
}  // namespace corvane::testing
