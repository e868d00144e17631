// The pin store over a real gnome-keyring on the fixture's private session bus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "Platform/SecretService.h"
#include "Protocols/SecretServicePinKeychain.h"
#include "Support/Uuid.h"
#include "desktop/DesktopEnv.h"

using namespace corvane;

namespace {

// What a read gave, as text: the fingerprint, "(none)", or the error's message.
std::string readOf(const PinKeychain& pins, const std::string& account) {
    // A read can fail, succeed without a pin or succeed with one. Flattening the three to text
    // lets one comparison tell them apart and print the error.
    const auto read = pins.fingerprint(account);
    if (!read) return "error: " + read.error().message;
    return read->value_or("(none)");
}

}  // namespace

TEST(SecretServicePinKeychain, StoresReplacesAndRemovesPins) {
    fixtures::DesktopEnv::load().useBus();
    SecretServicePinKeychain pins;
    // The random host keeps pins left by another run from making the first read find something.
    const auto account = PinKeychain::account(Uuid::random().string() + ".local:993");
    EXPECT_EQ(readOf(pins, account), "(none)");
    ASSERT_TRUE(pins.setFingerprint(account, "AB:CD"));
    EXPECT_EQ(readOf(pins, account), "AB:CD");
    ASSERT_TRUE(pins.setFingerprint(account, "EF:01"));
    EXPECT_EQ(readOf(pins, account), "EF:01");

    // Looks at the stored items directly: one item after two writes shows that the second replaced
    // the first.
    SecretService service;
    const auto items = service.search({{"account", account}}, {}, false);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(items->front().attributes.at("service"), "app.tandrel.corvane");
    EXPECT_EQ(items->front().attributes.at("access-group"), SecretService::accessGroup());

    ASSERT_TRUE(pins.remove(account));
    EXPECT_EQ(readOf(pins, account), "(none)");
    // Removing a pin that is already gone still succeeds.
    EXPECT_TRUE(pins.remove(account));
}

TEST(SecretServicePinKeychainDeathTest, MissingServiceIsReported) {
    // The threadsafe style starts the test binary afresh for the child instead of continuing from
    // a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto env = fixtures::DesktopEnv::load();
    // The child exits with 0 only when reading and writing both fail with the same error; its
    // stderr must also match the pattern.
    EXPECT_EXIT(
        {
            env.useBus(true);
            SecretServicePinKeychain pins;
            const auto read = pins.fingerprint("tls-pin:x:1");
            const auto written = pins.setFingerprint("tls-pin:x:1", "AB");
            std::cerr << (read ? std::string("read") : read.error().message) << '\n';
            std::exit(!read && !written && written.error() == read.error() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^No keyring is available: .*Start your desktop's keyring");
}
