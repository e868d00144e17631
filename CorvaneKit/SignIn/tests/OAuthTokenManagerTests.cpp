/*
 * Checks OAuthTokenManager in two set-ups: with a scripted token endpoint on virtual time, and
 * with libcurl posting to a local HTTPS server. In both, the manager reaches its surroundings
 * through callbacks that load the stored set, save a new one, send a request and tell the time, so
 * a test steers it by changing that state and reads the outcome there. The scripted tests need
 * their callers started before the clock moves. The pool test reads shared state only after the
 * pool is joined.
 */
#include <gtest/gtest.h>

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "https/TokenEndpointServer.h"
#include "Platform/CurlHTTPClient.h"
#include "SignIn/OAuthTokenManager.h"
#include "SignIn/tests/SignInTestSupport.h"
#include "Support/Clock.h"
#include "Support/ExecutorPool.h"
#include "Support/tests/RunToEnd.h"

using namespace corvane;
using namespace std::chrono_literals;

namespace {

using TokenResult = std::expected<std::string, OAuthTokenManager::Error>;
using CredentialResult = std::expected<MailCredential, CredentialError>;

// A token manager whose token endpoint is a stand-in answering after one virtual second.
struct Harness {
    asio::io_context context;
    VirtualClock clock{context};
    // Plays the persistent store: the load callback copies it and fakeSave overwrites it, so a
    // test can change or clear it between calls.
    std::optional<OAuthTokenSet> stored;
    std::vector<OAuthHTTPRequest> requests;
    int saves = 0;
    // Called only after the virtual second is over. The default grants 3600 seconds and a new
    // refresh token.
    std::function<std::expected<OAuthHTTPResponse, std::error_code>(const OAuthHTTPRequest&)> answer =
        [](const OAuthHTTPRequest&) {
            return OAuthHTTPResponse{
                200, R"({"access_token":"new-access","refresh_token":"new-refresh","expires_in":3600})"};
        };
    // Declared last, so it is destroyed before the clock, the stored set and the other members its
    // callbacks reach.
    std::unique_ptr<OAuthTokenManager> manager;

    static asio::awaitable<std::expected<OAuthHTTPResponse, std::error_code>> fakeSend(
        Harness* self, OAuthHTTPRequest request) {
        // Recorded before the wait, so a request counts even while its answer is still out.
        self->requests.push_back(request);
        co_await self->clock.sleep(1s);
        co_return self->answer(request);
    }
    static asio::awaitable<void> fakeSave(Harness* self, OAuthTokenSet set) {
        ++self->saves;
        self->stored = std::move(set);
        co_return;
    }

    // The stored access token has this long to live. The callbacks capture this, so the harness
    // must stay where it was built; its io_context already rules out copying and moving.
    explicit Harness(std::chrono::seconds left = 3600s) {
        stored = OAuthTokenSet{OAuthProvider::microsoft, "old-access", "old-refresh", clock.now() + left};
        manager = std::make_unique<OAuthTokenManager>(
            context.get_executor(), OAuthConfiguration::microsoft("0f3c2a1e-8b7d-4c6a-9e5f-1a2b3c4d5e6f"),
            [this] { return stored; }, [this](OAuthTokenSet set) { return fakeSave(this, std::move(set)); },
            [this](OAuthHTTPRequest request) { return fakeSend(this, std::move(request)); },
            [this] { return clock.now(); });
    }

    // Starts `count` callers at once and lets virtual time run until all have their answer.
    std::vector<TokenResult> callers(int count, std::optional<std::string> rejecting = {}) {
        // Sized before the handlers take references to the slots; growing the vector later would
        // leave them dangling.
        std::vector<std::optional<TokenResult>> results(static_cast<std::size_t>(count));
        for (auto& slot : results) {
            // If the coroutine throws, Asio passes a default result, here an expected holding an
            // empty string. The exception is dropped, so such a failure shows up as an empty token
            // in the comparisons.
            asio::co_spawn(context, manager->accessToken(rejecting),
                           [&slot](std::exception_ptr, TokenResult result) { slot = std::move(result); });
        }
        // Lets the callers run as far as they can before time moves, so that they overlap. The 2
        // seconds then carry the clock past the 1-second answer.
        clock.runReady();
        clock.advance(2s);
        std::vector<TokenResult> out;
        for (auto& slot : results) {
            // A caller without an answer fails the test here and is left out, so the returned
            // vector can be shorter than the count.
            EXPECT_TRUE(slot.has_value());
            if (slot) out.push_back(std::move(*slot));
        }
        return out;
    }

    TokenResult one(std::optional<std::string> rejecting = {}) {
        return callers(1, std::move(rejecting)).at(0);
    }

    CredentialResult credential(std::optional<MailCredential> rejecting = {}) {
        std::optional<CredentialResult> result;
        asio::co_spawn(context,
                       signin_testing::storeResult(manager->credential(std::move(rejecting)), &result),
                       asio::detached);
        clock.runReady();
        clock.advance(2s);
        EXPECT_TRUE(result.has_value());
        return result ? std::move(*result) : std::unexpected(CredentialError(MailError::connectionClosed()));
    }
};

}  // namespace

// The two harnesses sit on either side of the limit: with 301 seconds left the stored token is
// used, with exactly 300 it is refreshed.
TEST(OAuthTokenManager, HandsOutTheStoredTokenUntilTheLeeway) {
    Harness fresh(301s);
    EXPECT_EQ(fresh.one(), "old-access");
    EXPECT_TRUE(fresh.requests.empty());

    Harness expiring(300s);
    EXPECT_EQ(expiring.one(), "new-access");
    ASSERT_EQ(expiring.requests.size(), 1u);
    const auto fields = expiring.requests[0].formFields();
    EXPECT_EQ(fields.at("grant_type"), "refresh_token");
    EXPECT_EQ(fields.at("refresh_token"), "old-refresh");
    EXPECT_EQ(expiring.requests[0].url, expiring.manager->configuration().tokenEndpoint);
    EXPECT_EQ(expiring.saves, 1);
    // The new set was stored, with its expiry counted from when the answer arrived.
    ASSERT_TRUE(expiring.stored);
    EXPECT_EQ(expiring.stored->refreshToken, "new-refresh");
    // If the call began at T, the answer came at T+1 and the clock now stands at T+2, so now - 1 +
    // 3600 is T+3601.
    EXPECT_EQ(expiring.stored->expiresAt, expiring.clock.now() - 1s + 3600s);
    // And it is handed out from then on without a request.
    EXPECT_EQ(expiring.one(), "new-access");
    EXPECT_EQ(expiring.requests.size(), 1u);
}

// The argument is a token the caller saw refused. With 3600 seconds left, expiry plays no part,
// and only a match with the stored token forces a refresh.
TEST(OAuthTokenManager, RejectedTokens) {
    Harness harness;
    // Another caller already replaced the refused token: the stored one is fine.
    EXPECT_EQ(harness.one("some-older-token"), "old-access");
    EXPECT_TRUE(harness.requests.empty());
    // The stored token itself was refused: refresh, though it is far from expiry.
    EXPECT_EQ(harness.one("old-access"), "new-access");
    EXPECT_EQ(harness.requests.size(), 1u);
}

// All ten are waiting before the answer lands, so they join the request in flight. One refresh per
// caller would show as ten requests and ten saves.
TEST(OAuthTokenManager, CallersShareOneRefresh) {
    Harness harness(10s);
    const auto results = harness.callers(10);
    ASSERT_EQ(results.size(), 10u);
    for (const auto& result : results) EXPECT_EQ(result, "new-access");
    EXPECT_EQ(harness.requests.size(), 1u);
    EXPECT_EQ(harness.saves, 1);
}

// A 30-second lifetime is below the 300-second leeway from the start. The token still goes to the
// call that fetched it, but the next call finds 29 seconds left and refreshes again.
TEST(OAuthTokenManager, ShortLivedTokensAreRefreshedOnEveryCall) {
    Harness harness(10s);
    harness.answer = [](const OAuthHTTPRequest&) {
        return OAuthHTTPResponse{200, R"({"access_token":"brief","expires_in":30})"};
    };
    EXPECT_EQ(harness.one(), "brief");
    EXPECT_EQ(harness.one(), "brief");
    EXPECT_EQ(harness.requests.size(), 2u);
    EXPECT_EQ(harness.stored->refreshToken, "old-refresh");  // kept when the answer has none
}

TEST(OAuthTokenManager, AFailedRefreshReachesEveryWaiterAndIsNotKept) {
    Harness harness(0s);
    harness.answer = [](const OAuthHTTPRequest&) {
        return std::unexpected(std::make_error_code(std::errc::timed_out));
    };
    const auto results = harness.callers(5);
    for (const auto& result : results) {
        ASSERT_FALSE(result);
        EXPECT_EQ(std::get<std::error_code>(result.error()), std::errc::timed_out);
    }
    EXPECT_EQ(harness.requests.size(), 1u);
    EXPECT_EQ(harness.saves, 0);
    EXPECT_EQ(harness.stored->accessToken, "old-access");  // left as it was

    // The answer changes between the calls, so the second result can only come from a new request.
    // The description is cut after its first sentence: "Revoked. Details" becomes "Revoked."
    harness.answer = [](const OAuthHTTPRequest&) {
        return OAuthHTTPResponse{400, R"({"error":"invalid_grant","error_description":"Revoked. Details"})"};
    };
    const auto next = harness.one();
    ASSERT_FALSE(next);
    EXPECT_EQ(std::get<OAuthError>(next.error()), OAuthError::reauthorizationRequired("Revoked."));
    EXPECT_EQ(harness.requests.size(), 2u);
    EXPECT_EQ(harness.stored->accessToken, "old-access");
}

// One of two callers is cancelled while the shared request is out. The refresh must not be tied to
// that caller, or the other would lose its token too.
TEST(OAuthTokenManager, ACancelledCallerLeavesTheRefreshToTheOthers) {
    Harness harness(0s);
    asio::cancellation_signal cancel;
    // Empty means the caller has not finished, false that it finished without a token. The
    // assertions need to tell the two apart.
    std::optional<bool> cancelledGotToken;
    std::optional<TokenResult> waiting;
    asio::co_spawn(harness.context, harness.manager->accessToken(),
                   asio::bind_cancellation_slot(cancel.slot(), [&](std::exception_ptr e, TokenResult result) {
                       // The exception must be checked as well: along with one, Asio hands over a
                       // default result, whose has_value is true.
                       cancelledGotToken = !e && result.has_value();
                   }));
    asio::co_spawn(harness.context, harness.manager->accessToken(),
                   [&](std::exception_ptr, TokenResult result) { waiting = std::move(result); });
    harness.clock.runReady();
    // Coroutines started with co_spawn react to terminal cancellation by default, but not to the
    // weaker kinds.
    cancel.emit(asio::cancellation_type::terminal);
    // Delivers the cancellation without moving time, so the other caller is still waiting when the
    // checks below run.
    harness.clock.runReady();
    ASSERT_TRUE(cancelledGotToken);
    EXPECT_FALSE(*cancelledGotToken);
    EXPECT_FALSE(waiting);
    harness.clock.advance(2s);
    EXPECT_EQ(waiting, "new-access");
    EXPECT_EQ(harness.requests.size(), 1u);
    // The landed refresh is not handed out again as if it were still out.
    harness.answer = [](const OAuthHTTPRequest&) {
        return OAuthHTTPResponse{200, R"({"access_token":"newer-access","expires_in":3600})"};
    };
    // Refusing the token just stored forces a refresh. Joining the finished one would return
    // new-access again and leave the request count at 1.
    EXPECT_EQ(harness.one("new-access"), "newer-access");
    EXPECT_EQ(harness.requests.size(), 2u);
}

TEST(OAuthTokenManager, CredentialsAndMailErrors) {
    {
        Harness harness;
        EXPECT_EQ(harness.credential(), MailCredential::oauth2("old-access"));
        // A refused password credential counts as no refused token.
        EXPECT_EQ(harness.credential(MailCredential::password("old-access")),
                  MailCredential::oauth2("old-access"));
        EXPECT_TRUE(harness.requests.empty());
        // The same text as an OAuth credential does match the stored token and forces the refresh.
        EXPECT_EQ(harness.credential(MailCredential::oauth2("old-access")),
                  MailCredential::oauth2("new-access"));
    }
    {
        Harness harness;
        // With no stored set there is nothing to refresh, and the caller gets the wording used for
        // a revoked sign-in.
        harness.stored.reset();
        EXPECT_EQ(harness.credential(),
                  std::unexpected(CredentialError(MailError::authenticationFailed(
                      "Your Microsoft sign-in has expired or was revoked. Sign in again."))));
    }
    struct Case {
        OAuthHTTPResponse answer;
        CredentialError error;
    };
    // The 5xx rows become a timeout, whether or not the body is JSON. The 4xx rows become
    // authentication failures: invalid_grant appends the first sentence of the description,
    // invalid_client without a description appends its code, and access_denied has a fixed text.
    const Case cases[] = {
        {{503, "down"}, MailError::timeout()},
        {{500, R"({"error":"temporarily_unavailable","error_description":"Busy"})"}, MailError::timeout()},
        {{400, R"({"error":"invalid_grant","error_description":"AADSTS50173: Grant expired. More"})"},
         MailError::authenticationFailed("Your Microsoft sign-in has expired or was revoked. Sign in again. "
                                         "AADSTS50173: Grant expired.")},
        {{401, R"({"error":"invalid_client"})"},
         MailError::authenticationFailed("Microsoft rejected Corvane's app registration. invalid_client")},
        {{403, R"({"error":"access_denied"})"}, MailError::authenticationFailed("Access wasn't granted.")},
    };
    for (const Case& c : cases) {
        // A new harness with 0 seconds left makes each row trigger its own refresh, with no state
        // carried over.
        Harness harness(0s);
        harness.answer = [&c](const OAuthHTTPRequest&) { return c.answer; };
        EXPECT_EQ(harness.credential(), std::unexpected(c.error)) << c.answer.body;
    }
    // A transport error keeps its error_code on the way out instead of becoming a mail error.
    Harness offline(0s);
    offline.answer = [](const OAuthHTTPRequest&) {
        return std::unexpected(std::make_error_code(std::errc::network_unreachable));
    };
    EXPECT_EQ(offline.credential(),
              std::unexpected(CredentialError(std::make_error_code(std::errc::network_unreachable))));
}

// Against a real HTTPS token endpoint on loopback, through libcurl.
class OAuthTokenManagerOverHTTPS : public ::testing::Test {
protected:
    // What the server reports for one scenario: its number of posts and details of the last
    // request. It stays at zero and empty strings for a scenario without any.
    struct Stats {
        int posts = 0;
        std::string body, contentType, accept;
    };

    asio::io_context context;
    VirtualClock clock{context};
    std::shared_ptr<HTTPClient> client;
    // Reached through the manager's callbacks, which run on pool threads in the concurrent test.
    // The test body therefore looks at this and at saves only after pool.join().
    std::optional<OAuthTokenSet> stored;
    int saves = 0;

    void SetUp() override {
        CurlHTTPClient::Options options;
        options.caFile = corvane::testing::TokenEndpointServer::shared().caFile();
        client = std::make_shared<CurlHTTPClient>(options);
        // 60 seconds is inside the leeway, so the first call refreshes. The + and / need
        // percent-encoding in a form body, which the pool test checks.
        stored = OAuthTokenSet{OAuthProvider::microsoft, "old-access", "old+refresh/1", clock.now() + 60s};
    }

    // The parameters live in the coroutine frame, so the set stays valid until it is stored. The
    // pointers lead into the fixture, which must outlive the save.
    static asio::awaitable<void> save(OAuthTokenSet set, std::optional<OAuthTokenSet>* into, int* count) {
        *into = std::move(set);
        ++*count;
        co_return;
    }

    std::unique_ptr<OAuthTokenManager> makeManager(const std::string& scenario) {
        return makeManager(scenario, context.get_executor());
    }
    // The scenario is part of the endpoint's path and fixed at construction, so each scenario
    // needs its own manager. Expiry follows the virtual clock, while the requests take real time.
    std::unique_ptr<OAuthTokenManager> makeManager(const std::string& scenario,
                                                   asio::any_io_executor executor) {
        OAuthConfiguration configuration =
            OAuthConfiguration::microsoft("0f3c2a1e-8b7d-4c6a-9e5f-1a2b3c4d5e6f");
        configuration.tokenEndpoint = corvane::testing::TokenEndpointServer::shared().url("/token/" + scenario);
        return std::make_unique<OAuthTokenManager>(
            executor, configuration, [this] { return stored; },
            [this](OAuthTokenSet set) { return save(std::move(set), &stored, &saves); },
            OAuthTokenManager::sendOver(client), [this] { return clock.now(); });
    }

    Stats stats(const std::string& scenario) {
        HTTPRequest request;
        request.method = "GET";
        request.url = corvane::testing::TokenEndpointServer::shared().url("/stats");
        const auto response = corvane::testing::run(context, client->send(request));
        EXPECT_TRUE(response);
        if (!response) return {};
        const auto json = nlohmann::json::parse(response->body);
        Stats out;
        out.posts = json["posts"].value(scenario, 0);
        // json is const, and [] on a const object must not be given an absent key, hence the
        // guard. The posts count needs none, as value falls back to 0.
        if (json["last"].contains(scenario)) {
            const auto& last = json["last"][scenario];
            out.body = last["body"];
            out.contentType = last["contentType"];
            out.accept = last["accept"];
        }
        return out;
    }
};

// The expected post counts are absolute, so they hold only if nothing earlier in the process has
// posted to the ok scenario.
TEST_F(OAuthTokenManagerOverHTTPS, FiftyConcurrentCallersCauseOneRefreshPost) {
    // The callers and the manager run on a pool of threads, as in the app.
    ExecutorPool pool(4);
    pool.start();
    auto manager = makeManager("ok", pool.executor());
    std::vector<std::optional<CredentialResult>> results(50);
    std::atomic<int> remaining{static_cast<int>(results.size())};
    std::promise<void> allDone;
    for (auto& slot : results) {
        asio::co_spawn(pool.executor(), signin_testing::storeResult(manager->credential(), &slot),
                       [&](std::exception_ptr) {
                           // The count reaches zero once, in whichever handler comes last; a
                           // second set_value would throw.
                           if (--remaining == 0) allDone.set_value();
                       });
    }
    ASSERT_EQ(allDone.get_future().wait_for(60s), std::future_status::ready);
    // Ends the pool's work before results, stored and saves are read without a lock.
    pool.join();
    for (const auto& result : results) {
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, MailCredential::oauth2("access-1"));
    }
    const Stats seen = stats("ok");
    EXPECT_EQ(seen.posts, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.accept, "application/json");
    EXPECT_NE(seen.body.find("grant_type=refresh_token&refresh_token=old%2Brefresh%2F1&scope="),
              std::string::npos)
        << seen.body;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->refreshToken, "refresh-1");

    // Within the leeway nothing is posted; past it, one more refresh.
    manager = makeManager("ok");
    // The clock has not moved since the refresh. Advancing 3299 of the 3600 seconds leaves 301, so
    // the stored token is used; one more second leaves 300 and brings the second post.
    clock.advance(3600s - 300s - 1s);
    EXPECT_EQ(corvane::testing::run(context, manager->accessToken()), "access-1");
    EXPECT_EQ(stats("ok").posts, 1);
    clock.advance(1s);
    EXPECT_EQ(corvane::testing::run(context, manager->accessToken()), "access-2");
    EXPECT_EQ(stats("ok").posts, 2);
}

TEST_F(OAuthTokenManagerOverHTTPS, ErrorAnswersBecomeTheirTexts) {
    struct Case {
        std::string scenario;
        CredentialError error;
    };
    const Case cases[] = {
        {"invalid-grant",
         MailError::authenticationFailed("Your Microsoft sign-in has expired or was revoked. Sign in "
                                         "again. AADSTS70008: The refresh token has expired due to "
                                         "inactivity.")},
        {"invalid-client",
         MailError::authenticationFailed("Microsoft rejected Corvane's app registration. invalid_client")},
        {"server-error", MailError::timeout()},
        // A redirect is not followed: it is an answer the token parser cannot use.
        {"redirect", MailError::timeout()},
    };
    // The endpoint is shared by the whole test binary: count what this test adds.
    const int okBefore = stats("ok").posts;
    const int redirectsBefore = stats("redirect").posts;
    for (const Case& c : cases) {
        // A failed refresh saves nothing, so each scenario starts from the same set with 60
        // seconds left and has to post again.
        auto manager = makeManager(c.scenario);
        EXPECT_EQ(corvane::testing::run(context, manager->credential()), std::unexpected(c.error))
            << c.scenario;
        EXPECT_EQ(stored->accessToken, "old-access") << c.scenario;
    }
    EXPECT_EQ(stats("ok").posts, okBefore);  // the redirect's target was never asked
    // Exactly one more post: an answer that cannot be used is not retried.
    EXPECT_EQ(stats("redirect").posts, redirectsBefore + 1);
    EXPECT_EQ(saves, 0);

    auto keeps = makeManager("ok-no-refresh");
    const auto kept = corvane::testing::run(context, keeps->accessToken());
    ASSERT_TRUE(kept);
    // old-access does not begin with access-, so the prefix alone shows that a refresh took place.
    EXPECT_TRUE(kept->starts_with("access-"));
    EXPECT_EQ(stored->refreshToken, "old+refresh/1");
}
