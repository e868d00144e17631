// Microsoft accounts' token managers: one per account, refreshed sets back into the cache and the
// keyring, nothing written for an account that is gone, unknown accounts refused.
#include "MailStore/core/OAuthCoordinator.h"
#include "MailStore/core/PasswordCache.h"
#include "MailStore/tests/StoreHarness.h"
#include "SignIn/OAuthTokenSet.h"
#include "Support/tests/RunToEnd.h"

namespace corvane::testing {
namespace {

constexpr const char* coordinatorClientID = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

// The coordinator's functions capture the rig's own address, so a rig must stay where it was made.
// The coordinator is declared last: it is built after the client ID, counter and keychain it works
// with, and destroyed before them.
struct CoordinatorRig {
    asio::io_context context;
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<PasswordCache> cache = std::make_shared<PasswordCache>();
    // Read again whenever the coordinator asks for its configuration, so a test changes the
    // configuration by assigning here.
    std::string clientID = coordinatorClientID;
    int sends = 0;
    OAuthCoordinator coordinator{
        context.get_executor(),
        [this] { return std::optional<OAuthConfiguration>(OAuthConfiguration::microsoft(clientID)); },
        [this](OAuthHTTPRequest) -> asio::awaitable<std::expected<OAuthHTTPResponse, std::error_code>> {
            // Counted so a test can tell one refresh from none or several. The answer replaces r1
            // with r2, which shows whether the new refresh token was stored.
            ++sends;
            co_return OAuthHTTPResponse{200, R"({"access_token":"fresh","refresh_token":"r2","expires_in":3600})"};
        },
        [] { return Date(std::chrono::sys_days(std::chrono::year{2026} / 12 / 18)); }, keychain};

    // A set that expired long ago, so asking for a token refreshes it.
    static std::string expiredSet() {
        OAuthTokenSet set;
        set.accessToken = "old";
        set.refreshToken = "r1";
        return set.serialized();
    }
};

TEST(OAuthCoordinator, OneManagerPerAccountUntilTheConfigurationChanges) {
    CoordinatorRig rig;
    const Uuid account = Uuid::random();
    const auto first = rig.coordinator.tokenManager(account, rig.cache);
    ASSERT_TRUE(first);
    EXPECT_EQ(rig.coordinator.tokenManager(account, rig.cache), first);
    EXPECT_NE(rig.coordinator.tokenManager(Uuid::random(), rig.cache), first);
    // Account and cache stay the same, so the new client ID alone is what makes the coordinator
    // stop returning the manager it kept.
    rig.clientID = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";
    EXPECT_NE(rig.coordinator.tokenManager(account, rig.cache), first);

    // The sender and the clock are null: without a configuration there is no manager that would
    // call them.
    OAuthCoordinator unconfigured(rig.context.get_executor(), [] { return std::optional<OAuthConfiguration>(); },
                                  nullptr, nullptr, rig.keychain);
    EXPECT_FALSE(unconfigured.tokenManager(account, rig.cache));
}

TEST(OAuthCoordinator, ARefreshedSetGoesToTheCacheAndTheKeyringUnderTheAccountID) {
    CoordinatorRig rig;
    const Uuid account = Uuid::random();
    rig.cache->set(account, CoordinatorRig::expiredSet());
    const auto manager = rig.coordinator.tokenManager(account, rig.cache);
    const auto token = run(rig.context, manager->accessToken());
    ASSERT_TRUE(token);
    EXPECT_EQ(*token, "fresh");
    EXPECT_EQ(rig.sends, 1);
    const auto cached = OAuthTokenSet::fromSerialized(rig.cache->value(account).value_or(""));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->refreshToken, "r2");
    // Comparing the whole list also rules out a second write, or one under another key.
    EXPECT_EQ(rig.keychain->writes, std::vector<std::string>{account.string()});
}

TEST(OAuthCoordinator, ARefreshEndingAfterRemovalOrASwitchToAPasswordWritesNothing) {
    for (const bool switched : {false, true}) {
        CoordinatorRig rig;
        const Uuid account = Uuid::random();
        rig.cache->set(account, CoordinatorRig::expiredSet());
        const auto manager = rig.coordinator.tokenManager(account, rig.cache);
        // The account changes while the refresh is out: the load saw a set, the save sees none.
        auto asking = manager->refresh(*OAuthTokenSet::fromSerialized(CoordinatorRig::expiredSet()));
        // The context does not run until `run` below, so this change is in place before the
        // refreshed set can be saved. It covers both ways a set goes away: replaced by something
        // that is not a token set, or removed.
        if (switched)
            rig.cache->set(account, "a password");
        else
            rig.cache->remove(account);
        // The test still holds the manager, so its refresh can run to the end after the
        // coordinator has let the account go.
        rig.coordinator.remove(account);
        (void)run(rig.context, std::move(asking));
        // The request did go out, so the empty list of writes below is not the result of a refresh
        // that never ran.
        EXPECT_EQ(rig.sends, 1);
        EXPECT_EQ(rig.cache->value(account), switched ? std::optional<std::string>("a password") : std::nullopt);
        EXPECT_TRUE(rig.keychain->writes.empty()) << switched;
    }
}

using MailStoreCredentials = StoreHarness;

TEST_F(MailStoreCredentials, AnUnknownAccountIsRefusedEvenWithACachedSignIn) {
    start();
    const Uuid stranger = Uuid::random();
    // With a sign-in in the cache, a refusal can only come from the account being unknown, not
    // from a missing token.
    store->passwords().set(stranger, CoordinatorRig::expiredSet());
    auto provider = store->credentials(stranger);
    std::optional<std::expected<MailCredential, CredentialError>> answer;
    // The coroutine reaches its captures through the lambda object, so the lambda needs a name
    // that lives until `settle` has run it.
    auto asking = [&]() -> asio::awaitable<void> { answer = co_await provider(std::nullopt); };
    asio::co_spawn(context, asking(), asio::detached);
    settle();
    // Two layers: the optional says the coroutine finished, the expected inside it says whether a
    // credential was given.
    ASSERT_TRUE(answer);
    ASSERT_FALSE(*answer);
    const auto* error = std::get_if<MailError>(&answer->error());
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, MailError::authenticationFailed("Password needed. Enter it again in Settings \u25b8 Accounts."));
}

}  // namespace
}  // namespace corvane::testing
