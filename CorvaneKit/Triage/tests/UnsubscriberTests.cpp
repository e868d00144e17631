/*
 * Runs Unsubscriber against a recording HTTP client and a scripted host check, so no test touches
 * the network. The fixture's unsubscribe builds an Unsubscriber, runs its coroutine on the
 * fixture's io_context and returns the outcome. Tests set the client's status or error, or the
 * host check's answer, beforehand. Afterwards they compare the outcome with the hosts checked and
 * the requests sent, both of which accumulate over the calls within one test.
 */
#include <gtest/gtest.h>

#include <asio/error.hpp>
#include <asio/io_context.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/HTTPClient.h"
#include "Support/tests/RunToEnd.h"
#include "Triage/Unsubscriber.h"

namespace corvane {
namespace {

using Kind = Unsubscriber::Failure::Kind;
using Outcome = std::expected<void, Unsubscriber::Failure>;

// Records each request and answers with `status` (or fails with `error`).
class RecordingClient final : public HTTPClient {
public:
    std::vector<HTTPRequest> requests;
    int status = 200;
    std::error_code error;

    asio::awaitable<std::expected<HTTPResponse, std::error_code>> send(HTTPRequest request) override {
        // Recording comes before the error check, so a request that fails is listed too and an
        // empty list proves that send never ran.
        requests.push_back(std::move(request));
        if (error) co_return std::unexpected(error);
        co_return HTTPResponse{status, ""};
    }
};

class UnsubscriberTest : public ::testing::Test {
protected:
    // The host check adds one entry per call, even when there is no host, so the size of
    // checkedHosts counts the checks. It reads answer when called, which lets a test replace the
    // answer before calling this helper.
    Outcome unsubscribe(const std::string& url) {
        const Unsubscriber unsubscriber(client, context.get_executor(), [this](std::optional<std::string_view> host) {
            checkedHosts.emplace_back(host.value_or(""));
            return answer;
        });
        // The coroutine works with the local unsubscriber, so it has to finish before this
        // function returns.
        return corvane::testing::run(context, unsubscriber.unsubscribe(url));
    }

    asio::io_context context;
    std::shared_ptr<RecordingClient> client = std::make_shared<RecordingClient>();
    // What the host check answers: by default public, with two addresses.
    PublicHost::Resolution answer{true, "lists.example.com", {"93.184.216.34", "2606:2800:220:1::1"}};
    std::vector<std::string> checkedHosts;
};

TEST_F(UnsubscriberTest, PostsTheMarkerOnlyToTheCheckedAddresses) {
    ASSERT_TRUE(unsubscribe("https://Lists.Example.com/u/abc?id=7").has_value());
    // The host reaches the check with its letter case as written, while the pinned addresses
    // compared below come from the check's answer.
    EXPECT_EQ(checkedHosts, std::vector<std::string>{"Lists.Example.com"});
    ASSERT_EQ(client->requests.size(), 1u);
    const HTTPRequest& sent = client->requests.front();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, "https://Lists.Example.com/u/abc?id=7");
    EXPECT_EQ(sent.body, "List-Unsubscribe=One-Click");
    EXPECT_EQ(sent.headers, (std::vector<std::pair<std::string, std::string>>{
                                {"Content-Type", "application/x-www-form-urlencoded"}}));
    // Pinned: the client connects to these addresses only, and never through a proxy.
    EXPECT_EQ(sent.pinnedAddresses, answer.addresses);
}

// These addresses are refused on their text alone, before the host check is asked. The scheme
// decides first, and text that is no URL counts as notHTTPS. Hosts include other spellings of
// private ones: in 0x7f.1 the first part is 127 and the 1 fills the remaining three bytes, giving
// 127.0.0.1.
TEST_F(UnsubscriberTest, RefusesPlainHTTPAndPrivateHostsWithoutContactingThem) {
    const struct {
        const char* url;
        Kind kind;
    } cases[] = {
        {"http://lists.example.com/u", Kind::notHTTPS},
        {"mailto:leave@lists.example.com", Kind::notHTTPS},
        {"not a url", Kind::notHTTPS},
        {"https://localhost/u", Kind::notPublic},
        {"https://127.0.0.1/u", Kind::notPublic},
        {"https://0x7f.1/u", Kind::notPublic},
        {"https://10.1.2.3/u", Kind::notPublic},
        {"https://192.168.1.1:8443/u", Kind::notPublic},
        {"https://[::1]/u", Kind::notPublic},
        {"https://printer.local/u", Kind::notPublic},
        {"https:///u", Kind::notPublic},
    };
    for (const auto& [url, kind] : cases) {
        const auto outcome = unsubscribe(url);
        // Must stop the test on failure, since calling error() on an outcome that holds a value is
        // undefined.
        ASSERT_FALSE(outcome.has_value()) << url;
        EXPECT_EQ(outcome.error().kind, kind) << url;
    }
    // Both lists have grown over the whole loop, so one check after it covers every row.
    EXPECT_TRUE(checkedHosts.empty());
    EXPECT_TRUE(client->requests.empty());
}

// Here the name itself looks public, so the check is asked once, and its negative answer stops the
// request.
TEST_F(UnsubscriberTest, RefusesANameThatResolvesToAPrivateAddress) {
    answer = PublicHost::Resolution{false, "rebind.example.com", {}};
    const auto outcome = unsubscribe("https://rebind.example.com/u");
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error().kind, Kind::notPublic);
    EXPECT_EQ(checkedHosts.size(), 1u);
    EXPECT_TRUE(client->requests.empty());
}

TEST_F(UnsubscriberTest, OnlyA2xxAnswerIsSuccess) {
    for (const int status : {200, 202, 204}) {
        client->status = status;
        EXPECT_TRUE(unsubscribe("https://lists.example.com/u").has_value()) << status;
    }
    for (const int status : {301, 302, 303, 307, 308, 400, 404, 500, 0}) {
        client->status = status;
        const auto outcome = unsubscribe("https://lists.example.com/u");
        ASSERT_FALSE(outcome.has_value()) << status;
        // Comparing the whole Failure also pins the reported status and an empty third member,
        // which the kind alone would not show.
        EXPECT_EQ(outcome.error(), (Unsubscriber::Failure{Kind::status, status, {}}));
    }
    // A redirect gets its own wording; other refused codes such as 404 give just the number.
    client->status = 302;
    EXPECT_EQ(unsubscribe("https://lists.example.com/u").error().description(),
              "The server answered with a redirect (HTTP 302), which Corvane does not follow.");
    client->status = 404;
    EXPECT_EQ(unsubscribe("https://lists.example.com/u").error().description(), "The server answered with HTTP 404.");
}

TEST_F(UnsubscriberTest, PassesOnTransportFailuresAndCancellation) {
    client->error = std::make_error_code(std::errc::connection_refused);
    auto outcome = unsubscribe("https://lists.example.com/u");
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error().kind, Kind::transport);
    EXPECT_EQ(outcome.error().description(), std::make_error_code(std::errc::connection_refused).message());

    // An aborted operation arrives through the same error path as a refused connection but must be
    // reported as cancelled, not as a transport failure.
    client->error = asio::error::operation_aborted;
    outcome = unsubscribe("https://lists.example.com/u");
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error().kind, Kind::cancelled);
}

}  // namespace
}  // namespace corvane
