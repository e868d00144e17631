/*
 * Checks how pinned TLS certificates move between three places: the keyring, which holds each
 * fingerprint; the defaults, which hold the list of endpoints; and the registry, which the tests
 * read for the pins in force. Each test builds its own rig and drives the store's asynchronous
 * work by running the rig's io_context by hand. Results are then compared across those places,
 * since a trust, removal or load has to leave them in agreement.
 */
#include "MailStore/core/TLSPinStore.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include "MailStore/tests/StoreHarness.h"
#include "Protocols/TLSCertificateReport.h"
#include "Protocols/TLSPinRegistry.h"
#include "Protocols/TLSPinStorage.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

using testing::FakeKeychain;

// Repeats one character 64 times, so pins in a test differ by a single letter and are easy to tell
// apart.
std::string fingerprintOf(char digit) { return std::string(64, digit); }

TLSCertificateReport reportFor(std::string host, int port, char digit) {
    return TLSCertificateReport(std::move(host), port, fingerprintOf(digit), X509Summary{}, 1);
}

// Member order matters: the defaults path is built from the folder, and the store comes last
// because its initializer uses the context, keychain, defaults and registry declared above it.
struct PinStoreRig {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("pins-" + Uuid::random().string());
    asio::io_context context;
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<DefaultsDomain> defaults = std::make_shared<DefaultsDomain>(folder / "Defaults.json");
    TLSPinRegistry registry;
    std::shared_ptr<TLSPinStore> store = TLSPinStore::create(context.get_executor(), keychain, defaults, registry);

    ~PinStoreRig() { std::filesystem::remove_all(folder); }
    // Runs one trust to completion and returns its error, or nullopt on success. The initial text
    // makes a callback that never ran look like a failure instead of a success. The restart is
    // needed because an io_context that has run out of work stays stopped, and a second run()
    // would return at once.
    std::optional<std::string> trust(const TLSCertificateReport& report) {
        std::optional<std::string> error = "not answered";
        store->trust(report, [&](std::optional<std::string> e) { error = std::move(e); });
        context.restart();
        context.run();
        return error;
    }
    std::vector<std::string> listed() const {
        return defaults->texts(TLSPinStorage::endpointsKey).value_or(std::vector<std::string>{});
    }
};

TEST(TLSPinStore, TrustsLocalServersOnlyAndKeepsTheListSortedAndSingle) {
    PinStoreRig rig;
    const auto refused = rig.trust(reportFor("imap.gmail.com", 993, 'a'));
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("is a public server"), std::string::npos) << *refused;
    // A refusal has to come before any side effect: no keyring write and no listed endpoint.
    EXPECT_TRUE(rig.keychain->writes.empty());
    EXPECT_TRUE(rig.listed().empty());

    EXPECT_FALSE(rig.trust(reportFor("localhost", 1143, 'b')));
    EXPECT_FALSE(rig.trust(reportFor("127.0.0.1", 993, 'c')));
    EXPECT_FALSE(rig.trust(reportFor("localhost", 1143, 'd')));  // a new certificate replaces the pin
    EXPECT_EQ(rig.listed(), (std::vector<std::string>{"127.0.0.1:993", "localhost:1143"}));
    EXPECT_EQ(rig.store->pins().at("localhost:1143"), fingerprintOf('d'));
    EXPECT_EQ(std::get<KeychainPort::Found>(rig.keychain->items.at("tls-pin:localhost:1143")).secret, fingerprintOf('d'));
    // The upper-case host still finds the pin, and the result is the stored 'd' fingerprint, not
    // the 'x' carried by the report.
    EXPECT_EQ(rig.store->pinnedFingerprints(reportFor("LOCALHOST", 1143, 'x')), std::set<std::string>{fingerprintOf('d')});

    bool removed = false;
    rig.store->remove("127.0.0.1:993", [&] { removed = true; });
    rig.context.restart();
    rig.context.run();
    EXPECT_TRUE(removed);
    EXPECT_EQ(rig.listed(), std::vector<std::string>{"localhost:1143"});
    EXPECT_TRUE(rig.registry.pins("127.0.0.1", 993).empty());
}

TEST(TLSPinStore, AKeyringFailureNeverTakesAnEarlierPinAway) {
    PinStoreRig rig;
    ASSERT_FALSE(rig.trust(reportFor("localhost", 1143, 'a')));
    // Set only after the first trust has succeeded, so pin 'a' is in place; it stays set for the
    // later trust on port 2993 too.
    rig.keychain->writeFailure = "Keychain: the keyring is locked";
    const auto failed = rig.trust(reportFor("localhost", 1143, 'b'));
    EXPECT_EQ(failed, "Keychain: the keyring is locked");
    EXPECT_EQ(rig.registry.pins("localhost", 1143), std::set<std::string>{fingerprintOf('a')});
    EXPECT_EQ(rig.store->pins().at("localhost:1143"), fingerprintOf('a'));
    // A first trust that the keyring refuses leaves no pin at all.
    EXPECT_TRUE(rig.trust(reportFor("127.0.0.1", 2993, 'c')));
    EXPECT_TRUE(rig.registry.pins("127.0.0.1", 2993).empty());
}

TEST(TLSPinStore, LoadingAtStartMergesWithATrustGivenMeanwhileAndRunsOnce) {
    PinStoreRig rig;
    (void)rig.defaults->set(TLSPinStorage::endpointsKey,
                            std::vector<std::string>{"127.0.0.1:993", "localhost:1143", "[::1]:25"});
    rig.keychain->items["tls-pin:127.0.0.1:993"] = KeychainPort::Found{fingerprintOf('a')};
    rig.keychain->items["tls-pin:localhost:1143"] = KeychainPort::Found{fingerprintOf('b')};
    // [::1]:25 has no keyring item: skipped, and kept in the list.

    bool loaded = false;
    rig.store->load([&] { loaded = true; });
    // The person trusts a certificate before the reads have come back.
    rig.store->trust(reportFor("localhost", 1143, 'c'), [](std::optional<std::string>) {});
    rig.context.run();
    ASSERT_TRUE(loaded);
    // The keyring item for localhost:1143 held 'b', yet 'c' wins: a pin read by the load must not
    // overwrite one trusted while it was under way.
    EXPECT_EQ(rig.store->pins(), (std::map<std::string, std::string>{{"127.0.0.1:993", fingerprintOf('a')},
                                                                    {"localhost:1143", fingerprintOf('c')}}));
    EXPECT_EQ(rig.listed().size(), 3U);

    const auto reads = rig.keychain->reads.size();
    rig.store->load();
    EXPECT_EQ(rig.keychain->reads.size(), reads);
}

// The store waits for the pins before its first connection: a load asked for while the stored
// pins are still being read is answered once they are in the registry, not at once.
TEST(TLSPinStore, ALoadAskedForWhileThePinsAreReadWaitsForThem) {
    PinStoreRig rig;
    (void)rig.defaults->set(TLSPinStorage::endpointsKey, std::vector<std::string>{"localhost:1143"});
    rig.keychain->items["tls-pin:localhost:1143"] = KeychainPort::Found{fingerprintOf('a')};
    rig.keychain->holdReads = true;
    std::vector<std::set<std::string>> seen;
    rig.store->load();
    // The callback copies the registry's pins at the moment it is answered, so the test can tell
    // whether they were already there.
    rig.store->load([&] { seen.push_back(rig.registry.pins("localhost", 1143)); });
    // With the read held back, run() returns for lack of work while the load is still pending.
    rig.context.run();
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(rig.store->loaded());

    // Two loads share one keyring read. The assertion also guards the index below.
    ASSERT_EQ(rig.keychain->heldReads.size(), 1U);
    rig.keychain->heldReads[0](rig.keychain->items.at("tls-pin:localhost:1143"));
    rig.context.restart();
    rig.context.run();
    EXPECT_EQ(seen, (std::vector<std::set<std::string>>{{fingerprintOf('a')}}));
    EXPECT_TRUE(rig.store->loaded());
    // Once they are in, a load answers at once.
    rig.store->load([&] { seen.push_back({}); });
    // The context was not run after this last load, so the second entry can only come from a
    // callback made inside load() itself.
    EXPECT_EQ(seen.size(), 2U);
}

}  // namespace
}  // namespace corvane
