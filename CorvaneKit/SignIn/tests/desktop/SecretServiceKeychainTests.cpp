// The keychain over a real gnome-keyring on the fixture's private session bus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <iostream>
#include <string>

#include "Platform/SecretService.h"
#include "SignIn/Keychain.h"
#include "SignIn/KeychainBackend.h"
#include "SignIn/OAuthTokenSet.h"
#include "Support/Uuid.h"
#include "desktop/DesktopEnv.h"

using namespace corvane;

namespace {

Keychain::ReadResult readKey(Keychain& keychain, const std::string& key) {
    std::promise<Keychain::ReadResult> result;
    keychain.password(key, [&](Keychain::ReadResult r) { result.set_value(std::move(r)); });
    return result.get_future().get();
}

std::expected<void, Keychain::KeychainError> write(Keychain& keychain, const std::string& secret,
                                                   const std::string& key, std::optional<std::string> email = {}) {
    std::promise<std::expected<void, Keychain::KeychainError>> result;
    keychain.setPassword(secret, key, std::move(email),
                         [&](std::expected<void, Keychain::KeychainError> r) { result.set_value(r); });
    return result.get_future().get();
}

void erase(Keychain& keychain, const std::string& key) {
    std::promise<void> done;
    keychain.deletePassword(key, [&] { done.set_value(); });
    done.get_future().get();
}

// Every item of the service and account, in either place, as the keyring holds them.
std::vector<SecretService::Item> itemsOf(SecretService& service, const std::string& key) {
    auto items = service.search({{"service", "app.tandrel.corvane"}, {"account", key}}, {}, true);
    EXPECT_TRUE(items) << items.error().message;
    return items.value_or(std::vector<SecretService::Item>{});
}

struct SecretServiceKeychain : testing::Test {
    void SetUp() override { fixtures::DesktopEnv::load().useBus(); }
    std::string key = Uuid::random().string();
    SecretService service;
};

}  // namespace

TEST_F(SecretServiceKeychain, StoresReadsUpdatesAndDeletes) {
    Keychain keychain(makeSecretServiceKeychainBackend());
    EXPECT_EQ(readKey(keychain, key), Keychain::ReadResult(Keychain::NotFound{}));
    ASSERT_TRUE(write(keychain, "pässword 1", key, " ann@example.test "));
    EXPECT_EQ(readKey(keychain, key), Keychain::ReadResult(Keychain::Found{"pässword 1"}));

    auto items = itemsOf(service, key);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].label, "Corvane \u2014 ann@example.test");
    EXPECT_EQ(items[0].attributes.at("access-group"), Keychain::accessGroup());
    EXPECT_EQ(items[0].attributes.at("description"), "Corvane password");
    EXPECT_EQ(items[0].attributes.at("marker"), "password");

    const std::string tokenSet =
        OAuthTokenSet{OAuthProvider::microsoft, "a", "r", Date(std::chrono::seconds(100))}.serialized();
    ASSERT_TRUE(write(keychain, tokenSet, key));
    EXPECT_EQ(readKey(keychain, key), Keychain::ReadResult(Keychain::Found{tokenSet}));
    items = itemsOf(service, key);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].label, "Corvane \u2014 " + key);
    EXPECT_EQ(items[0].attributes.at("description"), "Corvane sign-in");
    EXPECT_EQ(items[0].attributes.at("marker"), "oauth-v1");
    EXPECT_EQ(items[0].secret, tokenSet);

    erase(keychain, key);
    EXPECT_EQ(readKey(keychain, key), Keychain::ReadResult(Keychain::NotFound{}));
    EXPECT_TRUE(itemsOf(service, key).empty());
}

// An item another program left without the group moves into it on the first read, and only that
// item goes: the login place's deletion must not take the grouped item the service also matches.
TEST_F(SecretServiceKeychain, LoginItemMovesIntoTheGroup) {
    // Left by secret-tool, as a user or an older build would: its own schema, no group.
    const std::string store = "printf 'old secret' | secret-tool store --label='left by secret-tool' "
                              "service app.tandrel.corvane account " + key;
    ASSERT_EQ(std::system(store.c_str()), 0);
    Keychain keychain(makeSecretServiceKeychainBackend());
    EXPECT_EQ(readKey(keychain, key), Keychain::ReadResult(Keychain::Found{"old secret"}));
    auto items = itemsOf(service, key);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].attributes.at("access-group"), Keychain::accessGroup());
    EXPECT_EQ(items[0].secret, "old secret");
    EXPECT_EQ(items[0].label, "Corvane \u2014 " + key);

    // A later stray login item is left alone by reads, cleared by nothing but a delete.
    ASSERT_TRUE(service.create({{"service", "app.tandrel.corvane"}, {"account", key}}, "stray", "stray"));
    EXPECT_EQ(readKey(keychain, key), Keychain::ReadResult(Keychain::Found{"old secret"}));
    EXPECT_EQ(itemsOf(service, key).size(), 2u);
    erase(keychain, key);
    EXPECT_TRUE(itemsOf(service, key).empty());
}

// Without a Secret Service on the bus the user reads what to do. GLib keeps the first session bus
// of a process, so this runs in a fresh one.
TEST(SecretServiceKeychainDeathTest, MissingServiceNamesWhatToDo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto env = fixtures::DesktopEnv::load();
    EXPECT_EXIT(
        {
            env.useBus(true);
            Keychain keychain(makeSecretServiceKeychainBackend());
            const auto got = readKey(keychain, "K");
            const auto written = write(keychain, "s", "K");
            const bool ok = got == Keychain::ReadResult(Keychain::Failed{KeychainStatus::notAvailable}) &&
                            !written && written.error().status == KeychainStatus::notAvailable;
            std::cerr << (written ? std::string("written") : written.error().description()) << '\n';
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        "^Keyring: No keyring is available: no Secret Service answers in this desktop session\\. Start ");
}
