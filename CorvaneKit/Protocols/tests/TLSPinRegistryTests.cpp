// The pin table: what pin() accepts and stores, what replaceAll() keeps, and the keychain port's
// in-memory stand-in.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Protocols/InMemoryPinKeychain.h"
#include "Protocols/TLSPinRegistry.h"
#include "Protocols/TLSPinning.h"

namespace corvane {
namespace {

const std::string kFirst = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
const std::string kSecond = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";
// The same digest as kFirst in display form, with upper-case pairs split by colons. pin() has to
// reduce it to the plain lower-case digits.
const std::string kFirstDisplayed =
    "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF";

TEST(TLSPinRegistry, PinStoresOneNormalisedFingerprintPerEndpoint) {
    TLSPinRegistry registry;
    ASSERT_TRUE(registry.pin(kFirstDisplayed, "nas.local", 993));
    const std::set<std::string> expected{kFirst};
    // The three lookups reach one entry because the host is normalised on reading as well as on
    // writing: "  nas.local. " loses its spaces and final dot, and "NAS.Local" its capitals. The
    // port stays part of the key, so 465 finds nothing.
    EXPECT_EQ(registry.pins("nas.local", 993), expected);
    EXPECT_EQ(registry.pins("NAS.Local", 993), expected);
    EXPECT_EQ(registry.pins("  nas.local. ", 993), expected);
    EXPECT_TRUE(registry.pins("nas.local", 465).empty());
    EXPECT_TRUE(registry.pins("other.local", 993).empty());

    // A second pin replaces the first.
    ASSERT_TRUE(registry.pin(kSecond, "nas.local", 993));
    EXPECT_EQ(registry.pins("nas.local", 993), std::set<std::string>{kSecond});

    // IPv6 literals with and without brackets are one endpoint.
    ASSERT_TRUE(registry.pin(kFirst, "fe80::1", 993));
    EXPECT_EQ(registry.pins("[FE80::1]", 993), expected);

    registry.unpin("NAS.local.", 993);
    EXPECT_TRUE(registry.pins("nas.local", 993).empty());
    registry.unpin("never.local", 1);  // nothing to remove
    // The snapshot shows the stored keys: the IPv6 host was pinned without brackets but is kept
    // with them, which separates its colons from the one before the port. Unpinning an unknown
    // host neither failed nor added an entry.
    EXPECT_EQ(registry.snapshot(), (std::map<std::string, std::string>{{"[fe80::1]:993", kFirst}}));
}

TEST(TLSPinRegistry, RefusalsLeaveTheTableAlone) {
    TLSPinRegistry registry;
    ASSERT_TRUE(registry.pin(kFirst, "192.168.1.10", 993));

    // The trailing space is deliberate. The error carries the host as typed, not its normalised
    // form, which is why the description has two spaces before "is".
    const auto publicHost = registry.pin(kSecond, "Mail.Example.com ", 993);
    ASSERT_FALSE(publicHost);
    EXPECT_EQ(publicHost.error(), TLSPinRegistry::PinError::publicHost("Mail.Example.com "));
    EXPECT_EQ(publicHost.error().description(),
              "Mail.Example.com  is a public server. Corvane only trusts certificates that an authority "
              "vouches for "
              "there.");

    // The host is checked first.
    EXPECT_TRUE(
        registry.pin("not a fingerprint", "8.8.8.8", 993).error().is<TLSPinRegistry::PinError::PublicHost>());

    // Dropping two characters leaves 62 hex digits where 64 are needed. The host is an accepted
    // private address, so the refusal comes from the fingerprint, and the earlier pin for this
    // endpoint must survive it.
    const auto bad = registry.pin(kSecond.substr(2), "192.168.1.10", 993);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), TLSPinRegistry::PinError::badFingerprint());
    EXPECT_EQ(bad.error().description(), "That isn't a SHA-256 certificate fingerprint.");

    EXPECT_EQ(registry.snapshot(), (std::map<std::string, std::string>{{"192.168.1.10:993", kFirst}}));
}

TEST(TLSPinRegistry, ReplaceAllKeepsOnlyUsableEntries) {
    TLSPinRegistry registry;
    ASSERT_TRUE(registry.pin(kFirst, "old.local", 993));
    // Each entry is judged by itself: an unusable one is skipped and the rest are still stored.
    // The old table is discarded, so old.local disappears although no entry here mentions it.
    // Public hosts are refused here as they are in pin().
    registry.replaceAll({
        {"NAS.Local.:993", kFirstDisplayed},  // normalised key and fingerprint
        {"[fe80::1]:465", kSecond},
        {"fd00::2:587", kSecond},       // the last ":" splits off the port
        {"nas.home.arpa:+25", kFirst},  // "+25" reads as 25
        {"no-port.local", kFirst},
        {"bad-port.local:99x", kFirst},
        {"empty-port.local:", kFirst},
        {"printer.local:631", "not a fingerprint"},
        {"mail.example.com:993", kFirst},  // public
        {"8.8.8.8:993", kFirst},
    });
    EXPECT_EQ(registry.snapshot(), (std::map<std::string, std::string>{
                                       {"nas.local:993", kFirst},
                                       {"[fe80::1]:465", kSecond},
                                       {"[fd00::2]:587", kSecond},
                                       {"nas.home.arpa:25", kFirst},
                                   }));
    EXPECT_TRUE(registry.pins("old.local", 993).empty());
    EXPECT_EQ(registry.pins("fd00::2", 587), std::set<std::string>{kSecond});

    // Two stored keys that normalise alike: one survives, whole.
    registry.replaceAll({{"box:993", kFirst}, {"BOX:993", kSecond}});
    const auto snapshot = registry.snapshot();
    ASSERT_EQ(snapshot.size(), 1u);
    // Which of the two wins is left open, so code must not depend on it. What matters is that the
    // survivor is one complete fingerprint.
    EXPECT_TRUE(snapshot.at("box:993") == kFirst || snapshot.at("box:993") == kSecond);

    registry.replaceAll({});
    EXPECT_TRUE(registry.snapshot().empty());
}

TEST(TLSPinRegistry, SharedInstanceAndConcurrentUse) {
    // Only the addresses are compared. The pins in these tests go into local registries, which
    // keeps the process-wide table unchanged.
    EXPECT_EQ(&TLSPinRegistry::shared(), &TLSPinRegistry::shared());

    TLSPinRegistry registry;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&registry, t] {
            for (int i = 0; i < 500; ++i) {
                // Each thread has its own port, 1000 to 1003, so no other thread can replace the
                // pin it has just written and exactly one must come back. The table they write to
                // is still shared.
                const int port = 1000 + t;
                ASSERT_TRUE(registry.pin(i % 2 ? kFirst : kSecond, "nas", port));
                const auto pins = registry.pins("nas", port);
                ASSERT_EQ(pins.size(), 1u);
                // Readers of the whole table run beside the writers. (A replaceAll from a snapshot
                // taken earlier would legitimately drop another thread's newer pin.)
                if (i % 50 == 0) {
                    // Other threads may not have written yet, so the size can be below 4 here.
                    // Only after the joins is it exact.
                    EXPECT_LE(registry.snapshot().size(), 4u);
                }
            }
        });
    }
    // Joining comes first because the threads hold a reference to the local registry. The final
    // count of 4 then shows that no endpoint was lost to a concurrent write.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(registry.snapshot().size(), 4u);
}

TEST(PinKeychain, InMemoryItemsByEndpointAccount) {
    InMemoryPinKeychain keychain;
    // The account is "tls-pin:" followed by the normalised endpoint key, so differently typed
    // spellings of a host lead to the same item.
    const std::string account = PinKeychain::account(TLSPinning::endpointKey("NAS.local", 993));
    EXPECT_EQ(account, "tls-pin:nas.local:993");

    // A missing item is a successful result holding an empty optional, distinct from a failed
    // read. Callers have to check both levels.
    EXPECT_EQ(keychain.fingerprint(account).value(), std::optional<std::string>{});
    ASSERT_TRUE(keychain.setFingerprint(account, kFirst));
    EXPECT_EQ(keychain.fingerprint(account).value(), std::optional<std::string>{kFirst});
    ASSERT_TRUE(keychain.setFingerprint(account, kSecond));
    EXPECT_EQ(keychain.fingerprint(account).value(), std::optional<std::string>{kSecond});
    EXPECT_EQ(keychain.fingerprint("tls-pin:other:993").value(), std::optional<std::string>{});
    ASSERT_TRUE(keychain.remove(account));
    // Removing an item that is already gone succeeds too, so a caller needn't look it up first.
    ASSERT_TRUE(keychain.remove(account));
    EXPECT_EQ(keychain.fingerprint(account).value(), std::optional<std::string>{});
}

}  // namespace
}  // namespace corvane
