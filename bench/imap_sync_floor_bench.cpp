// Header sync floor: how close our IMAP client comes to the server's own speed when it fetches
// the headers of a large mailbox.
//
// Starts the harness's Dovecot (tests/fixtures/mailserver/start; or uses a running one when
// $CORVANE_MAILSERVER_ENV names its env file), fills a fresh mailbox with 20,000 small messages
// (MULTIAPPEND with LITERAL+, pipelined), then times, best of several rounds:
//   - our client: IMAPClient::uidFetch of every UID with
//     (UID FLAGS INTERNALDATE RFC822.SIZE ENVELOPE BODYSTRUCTURE), responses framed and parsed
//     into FetchResponse values;
//   - the floor: a raw TLS socket sending the same UID FETCH and only reading the bytes up to the
//     tagged completion.
// Prints both times and their ratio (target: within 1.3x).
//
//   bench_imap_sync_floor [messages]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Protocols/EventLoopMailTransport.h"
#include "Protocols/IMAPClient.h"
#include "BenchMailServer.h"
#include "mailserver/MailServerEnv.h"

namespace {

using namespace corvane;
using bench::need;
using bench::smallMessage;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr int kRounds = 3;
constexpr int kBatch = 1000;  // messages per MULTIAPPEND
const std::string kItems = "(UID FLAGS INTERNALDATE RFC822.SIZE ENVELOPE BODYSTRUCTURE)";

[[gnu::noinline]] asio::awaitable<std::unique_ptr<IMAPClient>> signIn(const fixtures::MailServerEnv& env) {
    static SystemClock clock;
    auto connecting = EventLoopMailTransport::connect(env.host(), env.imapsPort(), ConnectionSecurity::tls, 10s, 120s, clock);
    auto connected = co_await std::move(connecting);
    if (!connected) throw std::runtime_error("connect: " + connected.error().description());
    auto client = std::make_unique<IMAPClient>(*connected);
    auto starting = client->start();
    need(co_await std::move(starting), "greeting");
    auto signingIn = client->login(env.bob().name, env.bob().password);
    need(co_await std::move(signingIn), "login");
    co_return client;
}

// Fills the mailbox through the client's engine: one MULTIAPPEND command per batch, every message
// a non-synchronising literal.
[[gnu::noinline]] asio::awaitable<void> fill(IMAPClient& client, const std::string& mailbox, int messages) {
    auto creating = client.command({IMAPArg::raw("CREATE"), IMAPArg::astring(mailbox)});
    need(co_await std::move(creating), "CREATE");
    if (!client.supports("LITERAL+") || !client.supports("MULTIAPPEND")) throw std::runtime_error("no LITERAL+ or MULTIAPPEND");
    for (int first = 0; first < messages; first += kBatch) {
        std::vector<IMAPArg> arguments = {IMAPArg::raw("APPEND"), IMAPArg::astring(mailbox)};
        for (int n = first; n < std::min(messages, first + kBatch); ++n) arguments.push_back(IMAPArg::literal(smallMessage(n)));
        auto appending = client.command(std::move(arguments), false);
        need(co_await std::move(appending), "APPEND");
    }
}

struct Timing {
    double seconds = 0;
    std::size_t count = 0;
};

[[gnu::noinline]] asio::awaitable<Timing> timeClient(IMAPClient& client, const std::vector<std::uint32_t>& uids) {
    const auto start = Steady::now();
    auto fetching = client.uidFetch(uids, kItems);
    const auto fetched = need(co_await std::move(fetching), "UID FETCH");
    const auto end = Steady::now();
    std::size_t withEnvelope = 0;
    for (const FetchResponse& response : fetched) withEnvelope += response.envelope && response.bodyStructure ? 1 : 0;
    co_return Timing{std::chrono::duration<double>(end - start).count(), withEnvelope};
}

template <class Body>
void runOn(Body body) {
    asio::io_context context;
    std::exception_ptr thrown;
    auto wrapper = [&]() -> asio::awaitable<void> {
        try {
            auto running = body();
            co_await std::move(running);
        } catch (...) {
            thrown = std::current_exception();
        }
        context.stop();
    };
    asio::co_spawn(context, wrapper(), asio::detached);
    context.run();
    if (thrown) std::rethrow_exception(thrown);
}

// A blocking TLS session that only moves bytes: the floor.
class RawSession {
public:
    RawSession(const fixtures::MailServerEnv& env) {
        context_ = SSL_CTX_new(TLS_client_method());
        SSL_CTX_load_verify_locations(context_, env.caFile().c_str(), nullptr);
        SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(env.imapsPort());
        inet_pton(AF_INET, env.host().c_str(), &address.sin_addr);
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("raw connect");
        ssl_ = SSL_new(context_);
        SSL_set_fd(ssl_, socket_);
        SSL_set1_host(ssl_, env.host().c_str());
        if (SSL_connect(ssl_) != 1) throw std::runtime_error("raw TLS handshake");
        readUntil("* ");
        // A quoted string is enough: the harness's passwords are plain ASCII.
        command("r1 LOGIN \"" + env.bob().name + "\" \"" + env.bob().password + "\"\r\n", "r1");
    }
    ~RawSession() {
        SSL_shutdown(ssl_);
        SSL_free(ssl_);
        ::close(socket_);
        SSL_CTX_free(context_);
    }

    // Sends the line and reads until the completion tagged `tag`; returns the bytes read.
    std::size_t command(const std::string& line, const std::string& tag) {
        SSL_write(ssl_, line.data(), static_cast<int>(line.size()));
        return readUntil(tag + " ");
    }

    // Reads until a whole line starting with `start` has arrived; returns the bytes read.
    std::size_t readUntil(const std::string& start) {
        std::string tail;  // the last bytes read: enough to hold the completion line
        bool atStreamStart = true;
        std::size_t total = 0;
        char buffer[65536];
        for (;;) {
            const int count = SSL_read(ssl_, buffer, sizeof buffer);
            if (count <= 0) throw std::runtime_error("raw read: " + std::to_string(SSL_get_error(ssl_, count)));
            total += static_cast<std::size_t>(count);
            tail.append(buffer, static_cast<std::size_t>(count));
            std::size_t at = atStreamStart && tail.starts_with(start) ? 0 : tail.find("\r\n" + start);
            if (at != std::string::npos && at != 0) at += 2;
            if (at != std::string::npos && tail.find("\r\n", at) != std::string::npos) return total;
            if (tail.size() > 8192) {
                tail.erase(0, tail.size() - 2048);
                atStreamStart = false;
            }
        }
    }

private:
    SSL_CTX* context_ = nullptr;
    SSL* ssl_ = nullptr;
    int socket_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    const int messages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    int status = 0;
    try {
        const bench::BenchHarness harness("corvane-sync-floor");
        const auto env = fixtures::MailServerEnv::loadFile(harness.envFile());
        ::setenv("SSL_CERT_FILE", env.caFile().c_str(), 1);
        std::mt19937_64 random{std::random_device{}()};
        const std::string mailbox = "SyncFloor-" + std::to_string(random() % 1000000000ULL);

        std::vector<std::uint32_t> uids;
        double ours = 1e9;
        std::size_t parsed = 0;
        runOn([&]() -> asio::awaitable<void> {
            auto signingIn = signIn(env);
            auto client = co_await std::move(signingIn);
            const auto filling = Steady::now();
            auto fillingUp = fill(*client, mailbox, messages);
            co_await std::move(fillingUp);
            std::printf("filled %s with %d messages in %.2f s\n", mailbox.c_str(), messages,
                        std::chrono::duration<double>(Steady::now() - filling).count());
            auto examining = client->examine(mailbox);
            need(co_await std::move(examining), "EXAMINE");
            auto searching = client->uidSearch("ALL");
            uids = need(co_await std::move(searching), "UID SEARCH");
            for (int round = 0; round < kRounds; ++round) {
                auto timing = timeClient(*client, uids);
                const Timing measured = co_await std::move(timing);
                ours = std::min(ours, measured.seconds);
                parsed = measured.count;
            }
            auto logging = client->logout();
            (void)co_await std::move(logging);
        });

        double floor = 1e9;
        std::size_t bytes = 0;
        {
            RawSession raw(env);
            raw.command("r2 EXAMINE \"" + mailbox + "\"\r\n", "r2");
            for (int round = 0; round < kRounds; ++round) {
                const std::string tag = "f" + std::to_string(round);
                const auto start = Steady::now();
                bytes = raw.command(tag + " UID FETCH 1:* " + kItems + "\r\n", tag);
                floor = std::min(floor, std::chrono::duration<double>(Steady::now() - start).count());
            }
            raw.command("r3 CLOSE\r\n", "r3");
            raw.command("r4 DELETE \"" + mailbox + "\"\r\n", "r4");
        }

        std::printf("messages:        %zu (parsed with envelope and body structure: %zu)\n", uids.size(), parsed);
        std::printf("response bytes:  %.1f MB\n", static_cast<double>(bytes) / 1e6);
        std::printf("our client:      %.3f s (best of %d)\n", ours, kRounds);
        std::printf("raw TLS floor:   %.3f s (best of %d)\n", floor, kRounds);
        std::printf("ratio:           %.2fx (target <= 1.30x)\n", ours / floor);
        if (parsed != static_cast<std::size_t>(messages)) status = 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench failed: %s\n", error.what());
        status = 1;
    }
    return status;
}
