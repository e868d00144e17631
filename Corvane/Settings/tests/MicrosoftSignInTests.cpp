// Microsoft sign-in through the browser and a loopback redirect: the browser stand-in follows the
// authorisation URL by calling the redirect listener over real loopback TCP, as the identity
// platform's page would after the person signed in; the token endpoint is the test's own.
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/connect.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/redirect_error.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "MailStore/core/MailStore.h"
#include "MailStore/tests/StoreHarness.h"
#include "Platform/CurlHTTPClient.h"
#include "Settings/core/MicrosoftSignIn.h"
#include "SignIn/PKCE.h"
#include "Support/Base64Strict.h"
#include "Support/Clock.h"
#include "https/TokenEndpointServer.h"

namespace corvane {
namespace {

// The value of `name` in the query of `url`, still percent-encoded.
std::string queryItem(const std::string& url, const std::string& name) {
    // Without a '?' the result is empty. `end` falls back to the URL's length for the last item,
    // because find() then returns npos, the largest size_t, and std::min picks the size; `at`
    // becomes size + 1 and the loop ends.
    const auto query = url.find('?');
    if (query == std::string::npos) return {};
    std::size_t at = query + 1;
    while (at < url.size()) {
        const auto end = std::min(url.find('&', at), url.size());
        const std::string piece = url.substr(at, end - at);
        // The "=" belongs to the match, so asking for "code" does not stop at
        // "code_challenge=...". A missing name and an empty value both give an empty string.
        if (piece.starts_with(name + "=")) return piece.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

// Undoes percent-encoding only: "localhost%3A5000" becomes "localhost:5000", while a '+' stays a
// '+'. An escape cut short at the end of the text, such as "%3", is copied as it stands, since the
// check wants two characters after the '%'.
std::string decoded(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Runs one sign-in on a single thread: start() wires the ports to this object's fields, spawns the
// sign-in and calls drive(), and the test then reads what the fields recorded. The port lambdas
// and coroutines hold `this`, so a rig must stay where it was built, and a test sets its fields
// before start().
struct SignInRig {
    asio::io_context context;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(context);
    std::vector<std::string> opened;
    // Filled by the test's own answer only. With `realSend` set it stays empty, so an empty list
    // proves that no request was sent only when `realSend` is unset.
    std::vector<OAuthHTTPRequest> tokenRequests;
    OAuthHTTPResponse tokenAnswer{200, R"({"access_token":"at","refresh_token":"rt","expires_in":3600})"};
    // What the browser asks the redirect listener for, from the authorisation URL; empty: nothing.
    std::function<std::string(const std::string& url)> browse = [](const std::string& url) {
        return "/?code=the-code&state=" + queryItem(url, "state");
    };
    std::string pageSeen;
    // follow() raises the second counter itself, while whoever spawns it raises the first. Equal
    // counts mean no browser request is under way, which is one of the ways drive() stops.
    int followsStarted = 0;
    int followsDone = 0;
    bool configured = true;
    // Two levels: an empty optional means the sign-in is still running, and once set it holds
    // either the tokens or the error. Hence the tests' `rig.result && !*rig.result` for "ended,
    // and failed".
    std::optional<MicrosoftSignIn::Result> result;
    // The real token endpoint to post to, and how; none: the test's own answer.
    std::optional<std::string> tokenEndpoint;
    OAuthTokenManager::Send realSend;
    std::unique_ptr<MicrosoftSignIn> signIn;

    // Plays one browser request. `target` is taken by value because the coroutine runs on after
    // the spawning call has returned. Errors land in `error` and are not examined, so a refused
    // connection shows up as an empty page instead of an exception.
    asio::awaitable<void> follow(std::uint16_t port, std::string target) {
        asio::ip::tcp::socket socket(context);
        std::error_code error;
        co_await socket.async_connect({asio::ip::address_v4::loopback(), port},
                                      asio::redirect_error(asio::use_awaitable, error));
        const std::string request = "GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n";
        co_await asio::async_write(socket, asio::buffer(request), asio::redirect_error(asio::use_awaitable, error));
        std::string page;
        // With a growing buffer and no completion condition, this read ends only at end of file or
        // an error, so the follow counts as done only after the listener has closed the
        // connection.
        co_await asio::async_read(socket, asio::dynamic_buffer(page), asio::redirect_error(asio::use_awaitable, error));
        pageSeen = page;
        ++followsDone;
    }
    asio::awaitable<void> runSignIn(std::optional<std::string> hint) { result = co_await signIn->run(std::move(hint)); }

    // Runs the loopback traffic until the sign-in ended or the browser has nothing more to do.
    void drive() {
        // `round > 0` grants at least one turn even when the browser is already idle, which a
        // second drive() after cancel() relies on. If `browse` returned nothing, both counters are
        // 0 and the loop stops after the browser was opened. The bound is 4000 waits of at most 5
        // ms, about 20 seconds, so a stuck sign-in fails the test instead of hanging it.
        for (int round = 0; round < 4000 && !result && !(followsStarted == followsDone && !opened.empty() && round > 0);
             ++round) {
            context.run_one_for(std::chrono::milliseconds(5));
            clock->runReady();
        }
        for (int round = 0; round < 20; ++round) clock->runReady();
    }

    // On return the sign-in has either ended or is left waiting, and the test tells which by
    // `result`. Passing std::nullopt starts it without an account hint.
    void start(std::optional<std::string> hint = std::string("mona@example.org")) {
        MicrosoftSignIn::Ports ports;
        ports.configuration = [this](std::uint16_t port) {
            // An empty optional is how the port reports that no client ID is available, which
            // WithoutAClientIDNoBrowserOpens uses.
            if (!configured) return std::optional<OAuthConfiguration>();
            auto configuration = OAuthConfiguration::microsoft("3f2504e0-4f89-11d3-9a0c-0305e82c3301", port);
            if (tokenEndpoint) configuration.tokenEndpoint = *tokenEndpoint;
            return std::optional<OAuthConfiguration>(configuration);
        };
        ports.openBrowser = [this](const std::string& url) {
            opened.push_back(url);
            const std::string target = browse(url);
            const auto redirect = decoded(queryItem(url, "redirect_uri"));
            const auto port = static_cast<std::uint16_t>(std::stoi(redirect.substr(redirect.rfind(':') + 1)));
            if (!target.empty()) {
                ++followsStarted;
                // The request is spawned, not awaited: openBrowser returns first, and the
                // connection is made on later turns of the same context, where the sign-in can
                // answer it.
                asio::co_spawn(context, follow(port, target), asio::detached);
            }
            return true;
        };
        ports.send = [this](OAuthHTTPRequest request)
            -> asio::awaitable<std::expected<OAuthHTTPResponse, std::error_code>> {
            tokenRequests.push_back(std::move(request));
            // `tokenAnswer` is read when the request arrives, so a test may replace it at any time
            // before the exchange.
            co_return tokenAnswer;
        };
        if (realSend) ports.send = realSend;
        ports.clock = clock;
        signIn = std::make_unique<MicrosoftSignIn>(std::move(ports));
        // `signIn` has to exist before this line, since runSignIn() dereferences it. The coroutine
        // makes its progress on the context's turns, which drive() supplies.
        asio::co_spawn(context, runSignIn(std::move(hint)), asio::detached);
        drive();
    }
};

// The verifier is seen only in the token request and its challenge only in the browser's URL.
// Recomputing the challenge from the verifier sent ties the two together, so a sign-in that made a
// fresh verifier for the exchange would fail here.
TEST(MicrosoftSignIn, TheRedirectsCodeIsExchangedWithTheVerifierOfTheChallengeSent) {
    SignInRig rig;
    rig.start();
    ASSERT_TRUE(rig.result);
    ASSERT_TRUE(*rig.result);
    EXPECT_EQ((*rig.result)->accessToken, "at");
    EXPECT_EQ((*rig.result)->refreshToken, "rt");
    ASSERT_EQ(rig.opened.size(), 1u);
    EXPECT_NE(rig.opened[0].find("login_hint=mona%40example.org"), std::string::npos);
    EXPECT_NE(rig.pageSeen.find("You can close this window"), std::string::npos);
    ASSERT_EQ(rig.tokenRequests.size(), 1u);
    const auto form = rig.tokenRequests[0].formFields();
    EXPECT_EQ(form.at("code"), "the-code");
    EXPECT_EQ(PKCE::challengeFor(form.at("code_verifier")), queryItem(rig.opened[0], "code_challenge"));
    EXPECT_FALSE(rig.signIn->signedInAccount());  // the answer carries no ID token
}

// An ID token as the token endpoint sends it: base64url parts without padding, an unchecked
// signature part.
std::string idToken(const std::string& claims) {
    // Turns standard Base64 into the URL form used in tokens: '+' becomes '-', '/' becomes '_' and
    // the '=' padding is dropped.
    const auto part = [](const std::string& text) {
        std::string out = Base64Strict::encode(text);
        for (char& c : out) {
            if (c == '+') c = '-';
            else if (c == '/') c = '_';
        }
        while (!out.empty() && out.back() == '=') out.pop_back();
        return out;
    };
    return part(R"({"alg":"RS256","typ":"JWT"})") + "." + part(claims) + ".c2lnbmF0dXJl";
}

TEST(MicrosoftSignIn, TheTokenAnswersIDTokenNamesTheAccountTheBrowserSignedIn) {
    SignInRig rig;
    // The claims carry two different addresses, so the expected result also shows that
    // "preferred_username" is taken before "email".
    rig.tokenAnswer.body = R"({"access_token":"at","refresh_token":"rt","expires_in":3600,"id_token":")" +
                           idToken(R"({"preferred_username":"work@contoso.com","email":"w@contoso.com"})") + "\"}";
    rig.start();
    ASSERT_TRUE(rig.result && *rig.result);
    EXPECT_EQ(rig.signIn->signedInAccount(), "work@contoso.com");

    // The base64url alphabet ("-" and "_") and the claims read, in order; anything unreadable
    // names no account.
    const std::string dashed = idToken(R"({"preferred_username":"a~~~@example.org"})");
    ASSERT_NE(dashed.find('-'), std::string::npos);
    // Here '?' (0x3F) is the third byte of its group, so its low six bits are all ones, value 63,
    // which is '/' and then '_'.
    const std::string underscored = idToken(R"({"preferred_username":"ann?>@example.org"})");
    ASSERT_NE(underscored.find('_'), std::string::npos);
    const struct {
        std::string idToken;
        std::optional<std::string> account;
    } cases[] = {
        {dashed, "a~~~@example.org"},
        {underscored, "ann?>@example.org"},
        {idToken(R"({"email":"e@example.org"})"), "e@example.org"},
        {idToken(R"({"preferred_username":"","email":"e@example.org"})"), "e@example.org"},
        {idToken(R"({"name":"Ann"})"), std::nullopt},
        {idToken(R"(["not","claims"])"), std::nullopt},
        {idToken("not json"), std::nullopt},
        {"only-one-part", std::nullopt},
        {"a.%%%.c", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string answer = R"({"access_token":"at","id_token":")" + c.idToken + "\"}";
        EXPECT_EQ(MicrosoftSignIn::accountInTokenAnswer(answer), c.account) << c.idToken;
    }
    // An "id_token" of the wrong JSON type, or an answer that is not JSON at all, names no account
    // and does not throw.
    EXPECT_FALSE(MicrosoftSignIn::accountInTokenAnswer(R"({"access_token":"at","id_token":42})"));
    EXPECT_FALSE(MicrosoftSignIn::accountInTokenAnswer("not json"));
}

TEST(MicrosoftSignIn, AWrongStateOrAnErrorAnswerSendsNoTokenRequest) {
    // Each case pairs what the browser delivers with the opening of the sentence shown. Only the
    // start is compared, so further text may follow it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/?code=the-code&state=forged", "The sign-in response couldn't be verified."},
        {"/?error=access_denied&error_description=The+user+declined.", "Access wasn't granted."},
    };
    for (const auto& [target, sentence] : cases) {
        SignInRig rig;
        rig.browse = [target](const std::string&) { return target; };
        rig.start();
        ASSERT_TRUE(rig.result && !*rig.result) << target;
        const auto message = MicrosoftSignIn::errorMessage(rig.result->error());
        ASSERT_TRUE(message) << target;
        EXPECT_TRUE(message->starts_with(sentence)) << *message;
        // The empty list shows that the forged state was rejected before the code was used, not
        // after the endpoint had answered.
        EXPECT_TRUE(rig.tokenRequests.empty()) << target;
    }
}

TEST(MicrosoftSignIn, RequestsWithoutAQueryDoNotEndTheSignIn) {
    SignInRig rig;
    int calls = 0;
    // `browse` runs once per opened browser, so this sign-in delivers only the icon request. Its
    // follow completes with the 404 page, the counters match, and drive() returns with the sign-in
    // still waiting.
    rig.browse = [&calls](const std::string& url) {
        return ++calls == 1 ? std::string("/favicon.ico") : "/?code=c&state=" + queryItem(url, "state");
    };
    // The browser asks for its icon first; the redirect still arrives after.
    rig.start();
    EXPECT_NE(rig.pageSeen.find("404"), std::string::npos);
    EXPECT_FALSE(rig.result);  // still waiting for the redirect
    rig.signIn->cancel();
    rig.drive();
    ASSERT_TRUE(rig.result && !*rig.result);
    // A cancelled sign-in is an error without a message: the person ended it, so there is nothing
    // to show.
    EXPECT_FALSE(MicrosoftSignIn::errorMessage(rig.result->error()));
}

TEST(MicrosoftSignIn, CancelAndTheTimeLimitEndItAsCancelled) {
    for (const bool byTime : {false, true}) {
        SignInRig rig;
        rig.browse = [](const std::string&) { return std::string(); };  // the person never finishes
        rig.start();
        EXPECT_FALSE(rig.result);
        // Advancing by exactly `timeLimit` must be enough to end the sign-in. The time is virtual,
        // so the test does not wait for it.
        if (byTime)
            rig.clock->advance(MicrosoftSignIn::timeLimit);
        else
            rig.signIn->cancel();
        rig.drive();
        ASSERT_TRUE(rig.result && !*rig.result) << byTime;
        // std::get throws if the error holds another alternative, so this line checks the kind of
        // error as well as its value.
        EXPECT_EQ(std::get<OAuthError>(rig.result->error()), OAuthError::cancelled());
        EXPECT_FALSE(MicrosoftSignIn::errorMessage(rig.result->error()));
    }
}

// A local process that connects to the listener and sends nothing: it holds its socket open until
// the listener closes it.
struct IdleConnection {
    std::shared_ptr<asio::ip::tcp::socket> socket;
    bool connected = false;
    bool closedByListener = false;

    // The coroutine keeps `this`, so the object must not move or die while it runs. It sends
    // nothing, and the read below returns only when the connection ends.
    asio::awaitable<void> hold(std::uint16_t port) {
        std::error_code error;
        co_await socket->async_connect({asio::ip::address_v4::loopback(), port},
                                       asio::redirect_error(asio::use_awaitable, error));
        connected = !error;
        std::string ignored;
        co_await asio::async_read(*socket, asio::dynamic_buffer(ignored), asio::redirect_error(asio::use_awaitable, error));
        // Set after any end of the read, a failed connect included, so it means something only
        // once `connected` has been seen true. The tests assert that first.
        closedByListener = true;
    }
};

std::uint16_t redirectPort(const std::string& url) {
    const auto redirect = decoded(queryItem(url, "redirect_uri"));
    return static_cast<std::uint16_t>(std::stoi(redirect.substr(redirect.rfind(':') + 1)));
}

// The idle peer is connected before each ending is tried. Cancel and the time limit must end the
// sign-in although that socket is open, and a redirect arriving after the listener dropped the
// peer must still succeed.
TEST(MicrosoftSignIn, AnIdleLocalConnectionHoldsNeitherCancelNorTheTimeLimitNorTheRedirect) {
    enum class Ending { cancel, timeLimit, redirectAfterTheDeadline };
    for (const auto ending : {Ending::cancel, Ending::timeLimit, Ending::redirectAfterTheDeadline}) {
        SCOPED_TRACE(static_cast<int>(ending));
        SignInRig rig;
        rig.browse = [](const std::string&) { return std::string(); };
        rig.start();
        ASSERT_EQ(rig.opened.size(), 1u);
        const auto port = redirectPort(rig.opened[0]);
        IdleConnection idle{std::make_shared<asio::ip::tcp::socket>(rig.context)};
        asio::co_spawn(rig.context, idle.hold(port), asio::detached);
        // Connecting takes real network turns, up to 400 of at most 5 ms. The virtual clock is
        // left alone here, so no deadline can pass while the socket connects.
        for (int round = 0; round < 400 && !idle.connected; ++round) rig.context.run_one_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(idle.connected);
        rig.drive();
        EXPECT_FALSE(rig.result);

        switch (ending) {
            case Ending::cancel: rig.signIn->cancel(); break;
            case Ending::timeLimit: rig.clock->advance(MicrosoftSignIn::timeLimit); break;
            case Ending::redirectAfterTheDeadline:
                // Time passes a second at a time, well inside the time limit, until the
                // listener has given up on the idle connection.
                for (int round = 0; round < 400 && !idle.closedByListener; ++round) {
                    // Network turns come before each virtual second, so the listener can react to
                    // one step before the next. The loop ends as soon as the idle socket is
                    // closed, adding at most 400 virtual seconds.
                    rig.context.run_one_for(std::chrono::milliseconds(5));
                    rig.clock->advance(std::chrono::seconds(1));
                    rig.clock->runReady();
                }
                ASSERT_TRUE(idle.closedByListener);
                // This request does not go through openBrowser, so the test raises the counter
                // itself to keep it in step with the one follow() raises.
                ++rig.followsStarted;
                asio::co_spawn(rig.context, rig.follow(port, "/?code=c&state=" + queryItem(rig.opened[0], "state")),
                               asio::detached);
                break;
        }
        // Both conditions are awaited because the result and the closing of the idle socket can
        // become visible on different turns.
        for (int round = 0; round < 400 && !(rig.result && idle.closedByListener); ++round) {
            rig.context.run_one_for(std::chrono::milliseconds(5));
            rig.clock->runReady();
        }
        ASSERT_TRUE(rig.result);
        EXPECT_TRUE(idle.closedByListener);
        if (ending == Ending::redirectAfterTheDeadline) {
            // The text after << is evaluated only when the check fails, so error() is not called
            // on a successful result. A cancellation has no message, hence the fallback word.
            EXPECT_TRUE(*rig.result) << MicrosoftSignIn::errorMessage(rig.result->error()).value_or("cancelled");
            EXPECT_EQ(rig.tokenRequests.size(), 1u);
        } else {
            ASSERT_FALSE(*rig.result);
            EXPECT_EQ(std::get<OAuthError>(rig.result->error()), OAuthError::cancelled());
        }
    }
}

TEST(MicrosoftSignIn, IdleLocalConnectionsDoNotDelayTheRedirect) {
    SignInRig rig;
    rig.browse = [](const std::string&) { return std::string(); };
    rig.start();
    ASSERT_EQ(rig.opened.size(), 1u);
    const auto port = redirectPort(rig.opened[0]);
    // Held by pointer because hold() keeps the address of its IdleConnection; in a plain vector,
    // growth would move the objects away from running coroutines.
    std::vector<std::unique_ptr<IdleConnection>> idle;
    for (int k = 0; k < 3; ++k) {
        idle.push_back(std::make_unique<IdleConnection>(std::make_shared<asio::ip::tcp::socket>(rig.context)));
        asio::co_spawn(rig.context, idle.back()->hold(port), asio::detached);
    }
    const auto allConnected = [&] {
        return std::all_of(idle.begin(), idle.end(), [](const auto& connection) { return connection->connected; });
    };
    for (int round = 0; round < 400 && !allConnected(); ++round) rig.context.run_one_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(allConnected());
    rig.drive();
    EXPECT_FALSE(rig.result);

    // The browser's redirect comes while they are all still open, and no time passes.
    ++rig.followsStarted;
    asio::co_spawn(rig.context, rig.follow(port, "/?code=c&state=" + queryItem(rig.opened[0], "state")), asio::detached);
    // The clock is not touched in this loop, so the redirect cannot be getting through because an
    // idle peer's deadline expired. The follow is awaited too, since the result may be set before
    // the page has been read to its end.
    for (int round = 0; round < 400 && !(rig.result && rig.followsDone == rig.followsStarted); ++round)
        rig.context.run_one_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(rig.result);
    EXPECT_TRUE(*rig.result) << MicrosoftSignIn::errorMessage(rig.result->error()).value_or("cancelled");
    EXPECT_NE(rig.pageSeen.find("You can close this window"), std::string::npos);
    EXPECT_EQ(rig.tokenRequests.size(), 1u);
    // The sign-in's end closes them.
    for (int round = 0; round < 400 && !std::all_of(idle.begin(), idle.end(), [](const auto& c) { return c->closedByListener; });
         ++round)
        rig.context.run_one_for(std::chrono::milliseconds(5));
    for (const auto& connection : idle) EXPECT_TRUE(connection->closedByListener);
}

TEST(MicrosoftSignIn, WithoutAClientIDNoBrowserOpens) {
    SignInRig rig;
    rig.configured = false;
    rig.start();
    ASSERT_TRUE(rig.result && !*rig.result);
    // The whole text is compared, and the empty `opened` below shows that the check comes before
    // any browser is started.
    EXPECT_EQ(MicrosoftSignIn::errorMessage(rig.result->error()),
              "Microsoft sign-in isn't set up in this build of Corvane.");
    EXPECT_TRUE(rig.opened.empty());
}

TEST(MicrosoftSignIn, ARefusedCodeFailsWithTheEndpointsText) {
    SignInRig rig;
    rig.tokenAnswer = {400, R"({"error":"invalid_grant","error_description":"The code has expired."})"};
    // No hint is given, so the URL must leave "login_hint" out altogether instead of sending it
    // empty.
    rig.start(std::nullopt);
    ASSERT_TRUE(rig.result && !*rig.result);
    EXPECT_EQ(rig.opened[0].find("login_hint"), std::string::npos);
    const auto message = MicrosoftSignIn::errorMessage(rig.result->error());
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("The code has expired."), std::string::npos) << *message;
}

TEST(MicrosoftSignIn, OnlyThisComputerMayDeliverTheRedirect) {
    const std::vector<std::pair<std::string, bool>> peers = {
        {"127.0.0.1", true}, {"127.8.9.10", true}, {"::1", true}, {"::ffff:127.0.0.1", true},
        {"192.168.1.20", false}, {"10.0.0.1", false}, {"::ffff:192.168.1.20", false}, {"fe80::1", false}};
    for (const auto& [text, accepted] : peers)
        EXPECT_EQ(MicrosoftSignIn::acceptsPeer(asio::ip::make_address(text)), accepted) << text;
}

// The whole way against the loopback HTTPS token endpoint: the browser stand-in follows the
// authorisation URL, the code goes to the endpoint over TLS, and the token set saved with the
// account lands in the keyring only, never in a file the app writes.
class MicrosoftSignInStore : public testing::StoreHarness {};

TEST_F(MicrosoftSignInStore, TokensFromTheEndpointLandInTheKeyringNeverInAFile) {
    auto& server = testing::TokenEndpointServer::shared();
    SignInRig rig;
    rig.tokenEndpoint = server.url("/token/ok");
    CurlHTTPClient::Options options;
    // The client is given the test server's own CA file, so the TLS connection can be verified
    // against it.
    options.caFile = server.caFile();
    rig.realSend = OAuthTokenManager::sendOver(std::make_shared<CurlHTTPClient>(options));
    rig.browse = [](const std::string& url) { return "/?code=the-code&state=" + queryItem(url, "state"); };
    rig.start();
    // drive() may return once the browser has its page, while the token request is still on its
    // way over TLS. These turns wait for that answer.
    for (int round = 0; round < 4000 && !rig.result; ++round) {
        rig.context.run_one_for(std::chrono::milliseconds(5));
        rig.clock->runReady();
    }
    ASSERT_TRUE(rig.result);
    ASSERT_TRUE(*rig.result);
    // The first * opens the optional, the second the successful result; both were asserted just
    // above.
    const OAuthTokenSet tokens = **rig.result;
    EXPECT_TRUE(tokens.accessToken.starts_with("access-")) << tokens.accessToken;
    EXPECT_TRUE(tokens.refreshToken.starts_with("refresh-")) << tokens.refreshToken;

    auto& store = start();
    MailAccount account = testing::makeAccount("mona@outlook.com");
    account.auth = AccountAuth::oauth(OAuthProvider::microsoft);
    ASSERT_TRUE(store.addAccount(account, tokens.serialized()));
    settle();
    const auto stored = keychain->items.find(account.id.string());
    ASSERT_NE(stored, keychain->items.end());
    // The stored item is a variant, and get_if gives null when it holds anything but a found
    // secret, which the next line turns into a clean failure.
    const auto* found = std::get_if<KeychainPort::Found>(&stored->second);
    ASSERT_TRUE(found);
    EXPECT_EQ(OAuthTokenSet::fromSerialized(found->secret), tokens);
    // The account file is written, with the account's sign-in kind but no token.
    ASSERT_TRUE(std::filesystem::exists(support() / "accounts.json"));
    // The exists() check above keeps this scan from passing merely because nothing was written.
    // Each regular file under the root is read as raw bytes and searched for both tokens as plain
    // text.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(text.find(tokens.accessToken), std::string::npos) << entry.path();
        EXPECT_EQ(text.find(tokens.refreshToken), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace corvane
