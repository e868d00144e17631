#include <gtest/gtest.h>

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <string>

#include <curl/curl.h>

#include "https/TokenEndpointServer.h"
#include "Platform/CurlHTTPClient.h"
#include "Support/tests/RunToEnd.h"

using namespace corvane;
using namespace std::chrono_literals;
using corvane::testing::TokenEndpointServer;

namespace {

using Result = std::expected<HTTPResponse, std::error_code>;

CurlHTTPClient::Options trusting() {
    CurlHTTPClient::Options options;
    options.caFile = TokenEndpointServer::shared().caFile();
    return options;
}

HTTPRequest post(const std::string& url) {
    HTTPRequest request;
    request.url = url;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = "grant_type=refresh_token";
    return request;
}

std::error_code curlError(CURLcode code) { return {static_cast<int>(code), CurlHTTPClient::curlCategory()}; }

}  // namespace

TEST(CurlHTTPClient, AnswersOfAnyStatusAreResponses) {
    asio::io_context context;
    CurlHTTPClient client(trusting());
    const Result ok = corvane::testing::run(
        context, client.send(post(TokenEndpointServer::shared().url("/token/ok-no-refresh"))));
    ASSERT_TRUE(ok) << ok.error().message();
    EXPECT_EQ(ok->status, 200);
    EXPECT_NE(ok->body.find("\"access_token\""), std::string::npos);

    const Result refused = corvane::testing::run(
        context, client.send(post(TokenEndpointServer::shared().url("/token/invalid-client"))));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    EXPECT_EQ(refused->body, R"({"error": "invalid_client"})");

    // Redirects are answers, never followed.
    const Result redirect = corvane::testing::run(
        context, client.send(post(TokenEndpointServer::shared().url("/token/redirect"))));
    ASSERT_TRUE(redirect);
    EXPECT_EQ(redirect->status, 302);
}

TEST(CurlHTTPClient, RefusesWhatItShouldNotDo) {
    asio::io_context context;
    CurlHTTPClient client(trusting());
    const std::string port = std::to_string(TokenEndpointServer::shared().port());

    // HTTPS only: a plain-HTTP address is refused before anything is sent.
    EXPECT_EQ(corvane::testing::run(context, client.send(post("http://127.0.0.1:" + port + "/token/ok")))
                  .error(),
              curlError(CURLE_UNSUPPORTED_PROTOCOL));
    // An answer body over the cap.
    EXPECT_EQ(
        corvane::testing::run(context, client.send(post(TokenEndpointServer::shared().url("/token/huge"))))
            .error(),
        curlError(CURLE_FILESIZE_EXCEEDED));
    // The throwaway CA is trusted only when asked for.
    CurlHTTPClient systemTrust;
    const Result untrusted = corvane::testing::run(
        context, systemTrust.send(post(TokenEndpointServer::shared().url("/token/ok-no-refresh"))));
    ASSERT_FALSE(untrusted);
    EXPECT_EQ(untrusted.error(), curlError(CURLE_PEER_FAILED_VERIFICATION));
    // A header line cannot be split into two.
    HTTPRequest injected = post(TokenEndpointServer::shared().url("/token/ok-no-refresh"));
    injected.headers.emplace_back("Accept", "application/json\r\nX-Other: 1");
    EXPECT_EQ(corvane::testing::run(context, client.send(injected)).error(), std::errc::invalid_argument);
}

TEST(CurlHTTPClient, TimeOutAndCancellation) {
    asio::io_context context;
    CurlHTTPClient::Options options = trusting();
    options.timeout = 300ms;
    CurlHTTPClient impatient(options);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(corvane::testing::run(context,
                                       impatient.send(post(TokenEndpointServer::shared().url("/token/slow"))))
                  .error(),
              std::errc::timed_out);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);

    CurlHTTPClient client(trusting());
    asio::cancellation_signal cancel;
    std::optional<Result> result;
    asio::co_spawn(
        context, client.send(post(TokenEndpointServer::shared().url("/token/slow"))),
        asio::bind_cancellation_slot(cancel.slot(), [&](std::exception_ptr, Result r) { result = r; }));
    asio::steady_timer soon(context, 200ms);
    soon.async_wait([&](std::error_code) { cancel.emit(asio::cancellation_type::terminal); });
    const auto cancelledAt = std::chrono::steady_clock::now();
    context.restart();
    context.run();
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt, 3s);
}
