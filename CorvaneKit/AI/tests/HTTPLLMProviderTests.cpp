/*
 * Runs the HTTP providers and their transport against real local servers and compares what a
 * reader receives with what was sent. Most tests name a scenario of a shared replay server;
 * localProvider or anthropicProvider builds a provider aimed at it, and readAll gathers the chunks
 * and the failure into an Outcome. stats() then asks the same server what requests it saw and
 * which clients left early. That server's counters outlive a single test, so tests compare against
 * a value read beforehand. The line bound has its own StreamingServer, which can send far more
 * than the client accepts.
 */
#include <gtest/gtest.h>

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "AI/HTTPLLMProvider.h"
#include "AI/URLSessionLLMTransport.h"
#include "Support/tests/RunToEnd.h"
#include "https/TokenEndpointServer.h"

using namespace corvane;
using corvane::testing::TokenEndpointServer;

namespace {

TokenEndpointServer& server() { return TokenEndpointServer::shared(); }

// The scenario is part of the path, so whatever the provider appends lands behind it:
// "chat-stream" ends up as /llm/chat-stream/v1/chat/completions.
std::string replayBase(const std::string& scenario) { return server().replayURL("/llm/" + scenario + "/v1"); }

// Sends the public API's requests to the replay server instead, so that the messages dialect
// can be replayed too.
class ReplayTransport final : public LLMHTTPTransport {
public:
    explicit ReplayTransport(std::string scenario) : scenario_(std::move(scenario)) {}
    asio::awaitable<std::expected<Lines, LLMFailure>> lines(LLMHTTPRequest request) override {
        return inner_.lines(redirected(std::move(request)));
    }
    asio::awaitable<std::expected<Data, LLMFailure>> data(LLMHTTPRequest request) override {
        return inner_.data(redirected(std::move(request)));
    }

private:
    // Only the start of the URL is exchanged, so "/messages" after the public base follows the
    // replay base instead. Headers and body stay as the provider made them, which lets a test
    // check them on the server's side. Other URLs pass through unchanged.
    LLMHTTPRequest redirected(LLMHTTPRequest request) const {
        const std::string base = "https://api.anthropic.com/v1";
        if (request.url.starts_with(base))
            request.url = replayBase(scenario_) + request.url.substr(base.size());
        return request;
    }
    std::string scenario_;
    URLSessionLLMTransport inner_{30};
};

// Text containing "://" is taken as a full base address, anything else as a scenario name; that is
// how the tests for refused addresses get past the replay server.
HTTPLLMProvider localProvider(const std::string& addressOrScenario, std::optional<std::string> key = "") {
    LLMSettings settings;
    settings.kind = LLMProviderKind::localServer;
    settings.localBaseURL = addressOrScenario.find("://") == std::string::npos ? replayBase(addressOrScenario)
                                                                               : addressOrScenario;
    settings.models[LLMProviderKind::localServer] = "m";
    return HTTPLLMProvider(settings, std::move(key), std::make_shared<URLSessionLLMTransport>(30));
}

HTTPLLMProvider anthropicProvider(const std::string& scenario) {
    LLMSettings settings;
    settings.kind = LLMProviderKind::anthropic;
    return HTTPLLMProvider(settings, std::string("sk-test"), std::make_shared<ReplayTransport>(scenario));
}

// A stream's whole course: the chunks that came, in order, and the failure that ended it. No
// failure means that the stream ended normally, even if there were no chunks.
struct Outcome {
    std::vector<std::string> chunks;
    std::optional<LLMFailure> failure;
};

// Chunks received before a failure are kept, so a test can check both. The provider is taken by
// reference and must outlive the coroutine; a temporary in the same expression as run() does,
// since run() finishes the coroutine before the expression ends.
asio::awaitable<Outcome> readAll(const HTTPLLMProvider& provider, LLMRequest request) {
    Outcome out;
    auto stream = provider.stream(co_await asio::this_coro::executor, std::move(request));
    // An empty optional is the normal end of the stream, whereas a present but failed value is an
    // error; the loop has to tell the two apart.
    while (auto chunk = co_await stream.next()) {
        if (!*chunk) {
            out.failure = chunk->error();
            break;
        }
        out.chunks.push_back(**chunk);
    }
    co_return out;
}

// The fields are the system text, the prompt and the token limit, which goes out as max_tokens in
// the chat dialect.
const LLMRequest question{"Be brief.", "Hi", 100};

// Uses an io_context and a client of its own, so it can be called between runs of a test's context
// without disturbing it.
nlohmann::json stats() {
    asio::io_context context;
    CurlHTTPClient::Options options;
    options.allowPlainHTTP = true;
    CurlHTTPClient client(options);
    HTTPRequest request;
    request.method = "GET";
    request.url = server().replayURL("/stats");
    const auto response = corvane::testing::run(context, client.send(request));
    return response ? nlohmann::json::parse(response->body) : nlohmann::json();
}

// A scenario that no client has left yet is missing from the table and counts as 0.
int abandonedReplays(const std::string& scenario) { return stats()["abandoned"].value(scenario, 0); }

// Waits (without a deadline of its own: the replay gives up after 20 s) until the server has seen
// the client go away `count` times.
bool serverSawClientLeave(const std::string& scenario, int count) {
    // 400 pauses of 50 ms make about 20 s, plus the time the stats requests take. Polling is
    // needed because the server notices a closed connection only some time after the client has
    // dropped it.
    for (int k = 0; k < 400; ++k) {
        if (abandonedReplays(scenario) >= count) return true;
        usleep(50'000);
    }
    return false;
}

// A plain-HTTP server on loopback that answers one request with a streamed body: `start`, then
// `filler` over and over until `total` bytes have gone out or the client has gone away.
class StreamingServer {
public:
    StreamingServer(std::string start, char filler, std::size_t total) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so the system picks a free one, and getsockname reads back which it
        // was. Tests running side by side therefore do not compete for a port.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback listener");
        port_ = ntohs(address.sin_port);
        // Started last, because serve() uses the listener at once.
        thread_ =
            std::thread([this, start = std::move(start), filler, total] { serve(start, filler, total); });
    }
    ~StreamingServer() {
        // serve() sits in accept until a client connects, so this join ends only if the test has
        // made a request. After that it ends once everything is sent or the client has gone.
        thread_.join();
        ::close(listener_);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1/chat/completions"; }
    std::size_t sent() const { return sent_; }

private:
    void serve(const std::string& start, char filler, std::size_t total) {
        const int peer = ::accept(listener_, nullptr, nullptr);
        if (peer < 0) return;
        std::string request;
        char buffer[4096];
        // Reads up to the blank line that ends the request's head. The test sends a GET, so no
        // body follows.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // No length is announced: the body lasts until the connection closes, so the client can
        // find out that it is too long only by reading it.
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n";
        const std::string block(64 * 1024, filler);
        // MSG_NOSIGNAL makes a send to a departed client return an error; without it, SIGPIPE
        // would end the whole test program.
        bool open =
            ::send(peer, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size()) &&
            ::send(peer, start.data(), start.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(start.size());
        while (open && sent_ < total) {
            // The last block is cut to what is left, so sent_ never passes total.
            const ssize_t n = ::send(peer, block.data(), std::min(block.size(), total - sent_), MSG_NOSIGNAL);
            if (n <= 0) break;
            sent_ += static_cast<std::size_t>(n);
        }
        ::close(peer);
    }

    int listener_ = -1;
    int port_ = 0;
    // Counts filler bytes only, without the head and the start text. It includes bytes the system
    // has accepted but the client has not read, and it is atomic because the test reads it while
    // the thread may still be sending.
    std::atomic<std::size_t> sent_{0};
    std::thread thread_;
};

}  // namespace

TEST(URLSessionLLMTransport, ALineIsBoundedLikeAWholeAnswer) {
    // 64 MiB without a line feed after two short lines: the lines before it arrive, then the
    // stream ends as an over-long answer does, and the transfer stops soon after the bound.
    const std::size_t bound = URLSessionLLMTransport::clientOptions(30).maxResponseBytes;
    // Four times the bound of 16 MiB, so a transfer that ignored the bound would go well past the
    // limit checked at the end.
    constexpr std::size_t total = 64u * 1024 * 1024;
    // One line ends in CR LF and the other in LF alone, which shows that the transport cuts at the
    // line feed and leaves the carriage return for its reader.
    StreamingServer server("data: a\r\ndata: b\n", 'x', total);
    URLSessionLLMTransport transport(30);
    LLMHTTPRequest request;
    request.method = "GET";
    request.url = server.url();
    const auto readLines = [&]() -> asio::awaitable<Outcome> {
        Outcome out;
        auto started = transport.lines(request);
        auto response = co_await std::move(started);
        if (!response) {
            out.failure = response.error();
            co_return out;
        }
        while (auto line = co_await response->lines.next()) {
            if (!*line) {
                out.failure = line->error();
                break;
            }
            const std::string& text = **line;
            // A long line is recorded by its size, so a failing comparison does not print
            // megabytes of filler.
            out.chunks.push_back(text.size() <= 64 ? text : "(" + std::to_string(text.size()) + " bytes)");
        }
        co_return out;
    };
    asio::io_context context;
    const Outcome outcome = corvane::testing::run(context, readLines());
    EXPECT_EQ(outcome.chunks, (std::vector<std::string>{"data: a\r", "data: b"}));
    // This code is not among those that mean an unreachable server, so transportError passes it on
    // unchanged.
    EXPECT_EQ(outcome.failure,
              LLMFailure(std::error_code(CURLE_FILESIZE_EXCEEDED, CurlHTTPClient::curlCategory())));
    EXPECT_GT(server.sent(), bound);
    // The limit is 48 MiB, not just over 16, because the server also counts what sits in socket
    // buffers and what goes out before the cancellation takes effect.
    EXPECT_LT(server.sent(), 3 * bound) << "the transfer went on after the bound";
}

TEST(HTTPLLMProvider, ReplaysStreamsOfBothDialects) {
    struct Case {
        const char* scenario;
        bool messagesDialect;
        std::vector<std::string> chunks;
        std::optional<LLMFailure> failure;
    };
    // A failure after the first chunk keeps that chunk, as in "dropped" and "messages-error"; the
    // latter carries status 0 because the error came within a stream that had already begun.
    // Answers without any text end normally here, and only collectText turns them into an error.
    const Case cases[] = {
        {"chat-stream", false, {"He", "llo w\u00F6rld \U0001F44B"}, std::nullopt},
        {"messages-stream", true, {" \n Hi", " there \n"}, std::nullopt},
        {"messages-error", true, {"Partial"}, LLMError::http(0, "Overloaded")},
        {"whole-answer", false, {"Whole answer"}, std::nullopt},
        {"unterminated", false, {"A", "B"}, std::nullopt},
        {"only-done", false, {}, std::nullopt},
        {"only-start-stop", true, {}, std::nullopt},
        {"invalid-utf8", false, {"caf\uFFFD"}, std::nullopt},
        {"unauthorized", false, {}, LLMError::unauthorized()},
        {"server-error-html", false, {}, LLMError::http(500, "")},
        {"dropped", false, {"He"}, LLMError::unreachable("127.0.0.1")},
    };
    asio::io_context context;
    for (const Case& c : cases) {
        const HTTPLLMProvider provider =
            c.messagesDialect ? anthropicProvider(c.scenario) : localProvider(c.scenario);
        const Outcome outcome = corvane::testing::run(context, readAll(provider, question));
        EXPECT_EQ(outcome.chunks, c.chunks) << c.scenario;
        EXPECT_EQ(outcome.failure, c.failure) << c.scenario;
    }
}

TEST(HTTPLLMProvider, CollectTextTrimsAndReportsEmptyAnswers) {
    asio::io_context context;
    // The chunks " \n Hi" and " there \n" are joined before trimming, so the space between the
    // words survives while the outer white space goes.
    EXPECT_EQ(corvane::testing::run(context, anthropicProvider("messages-stream").collectText(question)),
              "Hi there");
    for (const char* scenario : {"only-done", "only-start-stop"}) {
        const HTTPLLMProvider provider =
            std::string(scenario) == "only-done" ? localProvider(scenario) : anthropicProvider(scenario);
        const auto text = corvane::testing::run(context, provider.collectText(question));
        ASSERT_FALSE(text) << scenario;
        EXPECT_EQ(std::get<LLMError>(text.error()).errorDescription(), "The model returned nothing.");
    }
    // The page's HTML must not reach the user: the message names the status alone.
    const auto html =
        corvane::testing::run(context, localProvider("server-error-html").collectText(question));
    EXPECT_EQ(std::get<LLMError>(html.error()).errorDescription(),
              "The model server returned an error (500).");
}

TEST(HTTPLLMProvider, SendsTheRedactedRequestWithTheDialectsHeaders) {
    asio::io_context context;
    // The first line talks about a code and holds one, so redaction has something to hide in the
    // prompt.
    const LLMRequest sensitive{"System text", "Your verification code is 482913.\nSee https://example.com/",
                               50};
    corvane::testing::run(context, readAll(localProvider("chat-stream"), sensitive));
    const nlohmann::json chat = stats()["last"]["chat-stream"];
    EXPECT_EQ(chat["path"], "/llm/chat-stream/v1/chat/completions");
    EXPECT_FALSE(chat["headers"].contains("authorization"));  // an empty key sends none
    EXPECT_EQ(chat["headers"]["accept"], "text/event-stream");
    const nlohmann::json body = nlohmann::json::parse(chat["body"].get<std::string>());
    EXPECT_EQ(body["model"], "m");
    EXPECT_EQ(body["stream"], true);
    EXPECT_EQ(body["max_tokens"], 50);
    EXPECT_EQ(body["messages"][0]["content"], "System text");
    // Comparing with redacted() shows that the provider applied it; the search for the digits
    // below also fails if redacted() itself let them through.
    EXPECT_EQ(body["messages"][1]["content"], sensitive.redacted().prompt);
    EXPECT_EQ(chat["body"].get<std::string>().find("482913"), std::string::npos);

    // The transport swaps the URL only, so the path and headers recorded here are those the public
    // API would get.
    corvane::testing::run(context, readAll(anthropicProvider("messages-stream"), question));
    const nlohmann::json messages = stats()["last"]["messages-stream"];
    EXPECT_EQ(messages["path"], "/llm/messages-stream/v1/messages");
    EXPECT_EQ(messages["headers"]["x-api-key"], "sk-test");
    EXPECT_EQ(messages["headers"]["anthropic-version"], "2023-06-01");
}

TEST(HTTPLLMProvider, UnreachableAndRefusedAddresses) {
    // A port nobody listens on: bound, then closed again.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);
    // The address uses the name localhost, because the message below must repeat the host as it
    // was configured and not a resolved number.
    const std::string closed = "http://localhost:" + std::to_string(ntohs(address.sin_port)) + "/v1";

    asio::io_context context;
    const Outcome refused = corvane::testing::run(context, readAll(localProvider(closed), question));
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(std::get<LLMError>(*refused.failure).errorDescription(),
              "Couldn't reach localhost. Is the server running?");

    // The expected failure is invalidEndpoint, not unreachable: a plain http address outside this
    // computer is turned down by the address rule, not by a failed connection.
    const Outcome remote =
        corvane::testing::run(context, readAll(localProvider("http://10.20.30.40:1234/v1"), question));
    EXPECT_EQ(remote.failure, LLMFailure(LLMError::invalidEndpoint()));
    // This name begins like the loopback address but is an ordinary host name, so a rule that
    // compared only the beginning would let it through.
    const Outcome lookalike =
        corvane::testing::run(context, readAll(localProvider("http://127.0.0.1.nip.io:1234/v1"), question));
    EXPECT_EQ(lookalike.failure, LLMFailure(LLMError::invalidEndpoint()));
}

TEST(HTTPLLMProvider, StoppingTheReaderStopsTheTransfer) {
    asio::io_context context;
    const HTTPLLMProvider provider = localProvider("trickle");
    // The replay server is shared, so its count may not start at 0; the checks below look for one
    // more than this and then two more.
    const int before = abandonedReplays("trickle");

    // The reading task is cancelled after its first chunk: nothing more arrives.
    asio::cancellation_signal cancel;
    std::vector<std::string> chunks;
    bool ended = false;
    asio::co_spawn(
        context,
        [&]() -> asio::awaitable<void> {
            auto stream = provider.stream(co_await asio::this_coro::executor, question);
            while (auto chunk = co_await stream.next()) {
                // A failure is recorded as a chunk of its own, so the comparison below fails if
                // cancelling shows up as an error.
                chunks.push_back(*chunk ? **chunk : "failed");
                // Posted instead of emitted directly, so that the cancellation arrives while the
                // coroutine is suspended in the next call of next().
                asio::post(co_await asio::this_coro::executor,
                           [&] { cancel.emit(asio::cancellation_type::terminal); });
            }
            ended = true;
        },
        asio::bind_cancellation_slot(cancel.slot(), [](std::exception_ptr) {}));
    context.run();
    // True only if the loop was left through an empty next(); an exception thrown by the cancelled
    // wait would have skipped the assignment.
    EXPECT_TRUE(ended);
    EXPECT_EQ(chunks, std::vector<std::string>{"tick "});
    EXPECT_TRUE(serverSawClientLeave("trickle", before + 1));

    // Dropping the stream does the same.
    const auto firstChunkOnly = [&]() -> asio::awaitable<Outcome> {
        auto stream = provider.stream(co_await asio::this_coro::executor, question);
        auto first = co_await stream.next();
        // The stream is a local of this coroutine and is destroyed with it after one chunk,
        // without any cancellation signal. An early end or a failure gives an empty text, which
        // the check below rejects.
        co_return Outcome{{first && *first ? **first : std::string()}, std::nullopt};
    };
    const Outcome dropped = corvane::testing::run(context, firstChunkOnly());
    EXPECT_EQ(dropped.chunks, std::vector<std::string>{"tick "});
    EXPECT_TRUE(serverSawClientLeave("trickle", before + 2));
}

TEST(HTTPLLMProvider, ModelLists) {
    asio::io_context context;
    EXPECT_EQ(corvane::testing::run(context, localProvider("models").listModels()),
              (std::vector<std::string>{"gpt-5", "gpt-5-mini"}));
    // An empty list is a valid answer, unlike the missing one below, which is an error with its
    // status and message.
    EXPECT_EQ(corvane::testing::run(context, localProvider("models-empty").listModels()),
              std::vector<std::string>{});
    EXPECT_EQ(corvane::testing::run(context, localProvider("models-missing").listModels()).error(),
              LLMFailure(LLMError::http(404, "Not found")));
    // Listing models obeys the same address rule as streaming, so an address on the local network
    // is refused here too.
    EXPECT_EQ(corvane::testing::run(context, localProvider("http://192.168.0.9/v1").listModels()).error(),
              LLMFailure(LLMError::invalidEndpoint()));
}

TEST(URLSessionLLMTransport, TimeLimits) {
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    // With 30 s the floor of 180 s sets the limit on the whole transfer, while 300 s is above the
    // floor and is used as it is. The idle limit follows the given timeout, without that floor.
    EXPECT_EQ(URLSessionLLMTransport::clientOptions(30).timeout, milliseconds(180'000));
    EXPECT_EQ(URLSessionLLMTransport::clientOptions(30).idleTimeout, seconds(30));
    EXPECT_EQ(URLSessionLLMTransport::clientOptions(300).timeout, milliseconds(300'000));
    EXPECT_TRUE(URLSessionLLMTransport::clientOptions(30).allowPlainHTTP);
}
