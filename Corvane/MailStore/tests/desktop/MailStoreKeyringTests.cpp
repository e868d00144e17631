// Passwords in a real keyring: gnome-keyring on the desktop fixture's private bus, and a bus with
// no keyring at all.
#include "MailStore/core/LibraryKeychain.h"
#include "MailStore/tests/StoreHarness.h"
#include "SignIn/Keychain.h"
#include "desktop/DesktopEnv.h"

namespace corvane::testing {
namespace {

// Runs a store against a real keyring service in place of the harness's own keychain. One test
// saves a password through a first store, drops that store, reads the password back through a
// second and then removes the account. The other runs in a child process on a bus without a
// keyring and checks the reason shown.
class MailStoreKeyring : public StoreHarness {
protected:
    std::shared_ptr<MailStore> startWithKeyring(std::shared_ptr<KeychainPort> port) {
        auto env = environment();
        env.keychain = std::move(port);
        return MailStore::create(std::move(env));
    }
    // The keyring answers on its own thread: wait in real time, briefly.
    bool waitFor(const std::function<bool()>& done) {
        // A steady clock bounds the wait at about ten seconds, whatever the store's own clock
        // does.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // An io_context that ran out of work stays stopped, and run_for would then return at
            // once without handling the keyring's answers.
            context.restart();
            context.run_for(std::chrono::milliseconds(20));
            settle();
        }
        return true;
    }
};

TEST_F(MailStoreKeyring, APasswordGivenOnceIsReadBackAfterARestartAndGoesWithTheAccount) {
    fixtures::DesktopEnv::load().useBus();
    auto keyring = std::make_shared<LibraryKeychain>(std::make_shared<Keychain>(makeSecretServiceKeychainBackend()));
    const auto account = makeAccount("keyring-" + Uuid::random().string() + "@example.test");
    const std::string password = "pw " + Uuid::random().string();

    store = startWithKeyring(keyring);
    settle();
    ASSERT_TRUE(store->addAccount(account, password));
    bool flushed = false;
    // Only the arrival of the answer counts here; its content is checked through the second store.
    keyring->password(account.id.string(), [&](KeychainPort::ReadResult) { flushed = true; });  // after the write
    ASSERT_TRUE(waitFor([&] { return flushed; }));
    EXPECT_FALSE(store->errorMessage());
    store.reset();
    settle();

    store = startWithKeyring(keyring);
    // The condition is tried once before the context runs, so the account needs its entry in the
    // states as soon as the store is created.
    ASSERT_TRUE(waitFor([&] { return store->passwordStates().at(account.id).isAvailable(); }));
    EXPECT_EQ(store->passwords().value(account.id), password);

    store->removeAccount(account);
    // Stays empty until the callback runs, which tells "no answer yet" from an answer of NotFound.
    std::optional<KeychainPort::ReadResult> after;
    keyring->password(account.id.string(), [&](KeychainPort::ReadResult read) { after = read; });
    ASSERT_TRUE(waitFor([&] { return after.has_value(); }));
    EXPECT_EQ(*after, KeychainPort::ReadResult(KeychainPort::NotFound{}));
}

// GLib keeps the first session bus of a process, so the bus without a keyring gets a fresh one.
TEST_F(MailStoreKeyring, WithoutAKeyringTheAccountAsksForItsPasswordAndSaysWhy) {
    // This style runs the test binary anew for the child instead of only forking, so no bus
    // connection is inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto env = fixtures::DesktopEnv::load();
    // The child exits with 0 only if the password is asked for and the account has no session; the
    // reason goes to stderr, where the pattern is matched.
    EXPECT_EXIT(
        {
            env.useBus(true);
            const auto account = makeAccount("nokeyring@example.test");
            writeAccounts({account});
            store = startWithKeyring(
                std::make_shared<LibraryKeychain>(std::make_shared<Keychain>(makeSecretServiceKeychainBackend())));
            const bool answered = waitFor([&] { return store->passwordStates().at(account.id).isNeeded(); });
            const auto& state = std::get<PasswordState::Needed>(store->passwordStates().at(account.id).value);
            std::cerr << state.reason << '\n';
            std::exit(answered && !store->session(account.id) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^Keyring: No keyring is available");
}

}  // namespace
}  // namespace corvane::testing
