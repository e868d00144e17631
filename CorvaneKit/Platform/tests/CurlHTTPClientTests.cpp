#include <gtest/gtest.h>

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

HTTPRequest pinnedPost(const std::string& url, std::vector<std::string> addresses) {
    HTTPRequest request = post(url);
    request.pinnedAddresses = std::move(addresses);
    return request;
}

// Listens on a loopback address and relays every connection to a port on 127.0.0.1, so that the
// token endpoint (which listens on 127.0.0.1 only) is reachable at an address "localhost" does not
// resolve to: a request arrives through the relay only when it went to the pinned address.
class LoopbackRelay {
public:
    using tcp = asio::ip::tcp;

    // Port 0 takes a free one.
    LoopbackRelay(const std::string& address, unsigned short port, unsigned short target)
        : acceptor_(context_), target_(target) {
        const tcp::endpoint endpoint(asio::ip::make_address(address), port);
        acceptor_.open(endpoint.protocol());
        acceptor_.set_option(asio::socket_base::reuse_address(true));
        acceptor_.bind(endpoint, bindError_);
        if (bindError_) return;
        acceptor_.listen();
        accept();
        thread_ = std::thread([this] { context_.run(); });
    }

    ~LoopbackRelay() {
        context_.stop();
        if (thread_.joinable()) thread_.join();
    }

    bool listening() const { return !bindError_; }
    unsigned short port() const { return acceptor_.local_endpoint().port(); }
    int connections() const { return connections_.load(); }

private:
    void accept() {
        acceptor_.async_accept([this](std::error_code error, tcp::socket client) {
            if (error) return;
            ++connections_;
            auto downstream = std::make_shared<tcp::socket>(std::move(client));
            auto upstream = std::make_shared<tcp::socket>(context_);
            upstream->async_connect({asio::ip::make_address("127.0.0.1"), target_},
                                    [downstream, upstream](std::error_code connected) {
                                        if (connected) return;
                                        pump(downstream, upstream);
                                        pump(upstream, downstream);
                                    });
            accept();
        });
    }

    static void pump(std::shared_ptr<tcp::socket> from, std::shared_ptr<tcp::socket> to) {
        auto buffer = std::make_shared<std::array<char, 16384>>();
        from->async_read_some(asio::buffer(*buffer), [from, to, buffer](std::error_code error, std::size_t n) {
            if (error) {
                std::error_code ignored;
                to->shutdown(tcp::socket::shutdown_send, ignored);
                return;
            }
            asio::async_write(*to, asio::buffer(*buffer, n), [from, to, buffer](std::error_code written, std::size_t) {
                if (!written) pump(from, to);
            });
        });
    }

    asio::io_context context_;
    tcp::acceptor acceptor_;
    unsigned short target_;
    std::error_code bindError_;
    std::atomic<int> connections_{0};
    std::thread thread_;
};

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

// A process that makes no request never maps libcurl (nor what it pulls in); the first request
// loads it. Checked in a fresh process: other tests here load it.
TEST(CurlHTTPClient, LibcurlIsLoadedByTheFirstRequest) {
    const auto mapped = [] {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.find("/libcurl.so") != std::string::npos) return 1;
        return 0;
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int atStart = mapped();
            asio::io_context context;
            CurlHTTPClient client(trusting());
            const int constructed = mapped();
            const Result ok = corvane::testing::run(
                context, client.send(post(TokenEndpointServer::shared().url("/token/ok-no-refresh"))));
            std::fprintf(stderr, "mapped at start %d, with a client %d, after a request %d (status %d)\n",
                         atStart, constructed, mapped(), ok ? ok->status : -1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "mapped at start 0, with a client 0, after a request 1 \\(status 200\\)");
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

// A pinned request goes to the checked address whatever its host name resolves to: with the
// port written in the URL, with the name in any letter case and with a trailing dot.
TEST(CurlHTTPClient, PinnedRequestsGoOnlyToTheCheckedAddress) {
    asio::io_context context;
    CurlHTTPClient client(trusting());
    LoopbackRelay relay("127.0.0.2", 0, static_cast<unsigned short>(TokenEndpointServer::shared().port()));
    ASSERT_TRUE(relay.listening());
    const std::string port = std::to_string(relay.port());
    for (const std::string host : {"localhost", "localhost.", "LocalHost"}) {
        const Result answer = corvane::testing::run(
            context, client.send(pinnedPost("https://" + host + ":" + port + "/token/ok-no-refresh", {"127.0.0.2"})));
        ASSERT_TRUE(answer) << host << ": " << answer.error().message();
        EXPECT_EQ(answer->status, 200) << host;
    }
    EXPECT_EQ(relay.connections(), 3);

    // Unpinned, the same URL goes where "localhost" resolves, where nothing listens on that port.
    EXPECT_FALSE(
        corvane::testing::run(context, client.send(post("https://localhost:" + port + "/token/ok-no-refresh"))));
    EXPECT_EQ(relay.connections(), 3);
    // The pin wins over a name that resolves to a working server: nothing listens at 127.0.0.3.
    EXPECT_EQ(corvane::testing::run(context, client.send(pinnedPost(TokenEndpointServer::shared().url("/token/ok"),
                                                                    {"127.0.0.3"})))
                  .error(),
              std::errc::connection_refused);
    // Only numeric addresses pin.
    EXPECT_EQ(corvane::testing::run(context, client.send(pinnedPost(TokenEndpointServer::shared().url("/token/ok"),
                                                                    {"localhost"})))
                  .error(),
              std::errc::invalid_argument);
}

// Without a port in the URL the pin is for the scheme's own (443 for https).
TEST(CurlHTTPClient, PinnedRequestsWithoutAPortUseTheSchemes) {
    asio::io_context context;
    CurlHTTPClient client(trusting());
    LoopbackRelay relay("127.0.0.2", 443, static_cast<unsigned short>(TokenEndpointServer::shared().port()));
    if (relay.listening()) {
        for (const std::string host : {"localhost", "localhost."}) {
            const Result answer = corvane::testing::run(
                context, client.send(pinnedPost("https://" + host + "/token/ok-no-refresh", {"127.0.0.2"})));
            ASSERT_TRUE(answer) << host << ": " << answer.error().message();
            EXPECT_EQ(answer->status, 200) << host;
        }
        EXPECT_EQ(relay.connections(), 2);
        return;
    }
    // Without the right to listen on 443: a name no resolver knows still reaches the pinned
    // address (refused there), where a lookup would have failed.
    EXPECT_EQ(corvane::testing::run(context, client.send(post("https://pinned.invalid/token/ok"))).error(),
              curlError(CURLE_COULDNT_RESOLVE_HOST));
    EXPECT_EQ(corvane::testing::run(context, client.send(pinnedPost("https://pinned.invalid./token/ok", {"127.0.0.2"})))
                  .error(),
              std::errc::connection_refused);
}
