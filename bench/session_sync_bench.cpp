// Session sync against the server's floor.
//
// Starts the harness's Dovecot (tests/fixtures/mailserver/start; or uses a running one when
// $CORVANE_MAILSERVER_ENV names its env file), fills a fresh mailbox with 20,000 small messages
// (MULTIAPPEND with LITERAL+), then times, best of several rounds after one warm-up round:
//   - first sync: a new AccountSession connects over TLS, signs in, selects, searches, fetches the
//     headers and snippets of the newest 200 messages, parses them and writes them to an in-memory
//     message store;
//   - warm re-sync: the same session syncs again with that window cached and nothing new;
//   - and for each, the floor: a raw TLS session sending the same commands (header and snippet
//     FETCHes in the session's chunks of 100 UIDs) and only reading the bytes up to each tagged
//     completion.
// Targets: first sync within 1.5x its floor, warm re-sync at most 10 ms.
//
//   bench_session_sync [messages]
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "Protocols/EventLoopMailTransport.h"
#include "Protocols/IMAPClient.h"
#include "Protocols/UIDSet.h"
#include "Store/SQLiteMessageStore.h"
#include "Sync/AccountSession.h"
#include "BenchMailServer.h"
#include "BenchSession.h"

namespace {

using namespace corvane;
using bench::benchAccount;
using bench::need;
using bench::RawIMAPSession;
using fixtures::runCoroutine;
using bench::searchedUIDs;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr int kRounds = 5;
constexpr std::size_t kWindow = 200;
constexpr std::size_t kFetchChunk = 100;  // UIDs per header or snippet FETCH, as the session sends them

double since(Steady::time_point start) { return std::chrono::duration<double>(Steady::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
    const int messages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    int status = 0;
    try {
        const bench::BenchHarness harness("corvane-session-sync");
        const auto env = fixtures::MailServerEnv::loadFile(harness.envFile());
        ::setenv("SSL_CERT_FILE", env.caFile().c_str(), 1);
        std::mt19937_64 random{std::random_device{}()};
        // A mailbox of its own rather than the user's INBOX, so that nothing else lands in it.
        const std::string mailbox = "SessionSync-" + std::to_string(random() % 1000000000ULL);
        asio::io_context context;

        const auto filling = Steady::now();
        runCoroutine(context, [&]() { return bench::fillThroughSession(env, mailbox, messages); });
        std::printf("filled %s with %d messages in %.2f s\n", mailbox.c_str(), messages, since(filling));

        const Uuid accountID = Uuid::random();
        auto store = SQLiteMessageStore::inMemory(accountID, context.get_executor());
        double first = 1e9;
        double warm = 1e9;
        double firstFloor = 1e9;
        double warmFloor = 1e9;
        std::size_t windowSize = 0;
        // Round 0 is a warm-up: right after a large fill the server is still busy with the new
        // messages for a few seconds, which would slow whichever side ran first. Our session and
        // the raw session then alternate, so both see the same server.
        for (int round = 0; round <= kRounds; ++round) {
            const bool counted = round > 0;
            AccountSession session(context.get_executor(), benchAccount(env), [password = env.bob().password]() {
                return std::expected<std::string, CredentialError>(password);
            }, defaultTransportFactory);
            runCoroutine(context, [&]() -> asio::awaitable<void> {
                const auto start = Steady::now();
                auto syncing = session.syncMailbox(mailbox, std::nullopt);
                auto result = need(co_await std::move(syncing), "first sync");
                MailboxSyncWrite write{mailbox, result.uidValidity, result.messages, std::nullopt, result.totalCount};
                auto writing = store->applySyncWrite(std::move(write));
                if (!(co_await std::move(writing))) throw std::runtime_error("store write failed");
                if (counted) first = std::min(first, since(start));
                windowSize = result.messages.size();

                CachedMailbox cached{result.uidValidity, result.messages, {}};
                const auto again = Steady::now();
                auto resyncing = session.syncMailbox(mailbox, cached);
                need(co_await std::move(resyncing), "warm sync");
                if (counted) warm = std::min(warm, since(again));
                auto leaving = session.disconnect();
                co_await std::move(leaving);
            });

            const auto start = Steady::now();
            RawIMAPSession raw(env);
            raw.command("SELECT \"" + mailbox + "\"");
            auto uids = searchedUIDs(raw.command("UID SEARCH ALL"));
            if (uids.size() > kWindow) uids.erase(uids.begin(), uids.end() - static_cast<std::ptrdiff_t>(kWindow));
            // The session fetches headers, then snippets, each in chunks of kFetchChunk UIDs;
            // every message here has its text in section 1, so the snippets form one group.
            const std::vector<std::string> chunks = bench::chunkedSets(uids, kFetchChunk);
            for (const auto& chunk : chunks) {
                raw.command("UID FETCH " + chunk + " " + AccountSession::headerFetchItems());
            }
            for (const auto& chunk : chunks) raw.command("UID FETCH " + chunk + " (UID BODY.PEEK[1]<0.600>)");
            if (counted) firstFloor = std::min(firstFloor, since(start));

            const auto again = Steady::now();
            raw.command("SELECT \"" + mailbox + "\"");
            raw.command("UID SEARCH ALL");
            raw.command("UID FETCH " + UIDSet(uids).text() + " (UID FLAGS)");
            if (counted) warmFloor = std::min(warmFloor, since(again));
            if (round == kRounds) {
                raw.command("CLOSE");
                raw.command("DELETE \"" + mailbox + "\"");
            }
        }

        std::printf("mailbox:          %d messages, window %zu\n", messages, windowSize);
        std::printf("first sync:       %.1f ms (best of %d; connect, sign in, select, fetch, parse, store)\n",
                    first * 1e3, kRounds);
        std::printf("  raw TLS floor:  %.1f ms (ratio %.2fx, target <= 1.50x)\n", firstFloor * 1e3, first / firstFloor);
        std::printf("warm re-sync:     %.1f ms (target <= 10 ms)\n", warm * 1e3);
        std::printf("  raw TLS floor:  %.1f ms (ratio %.2fx)\n", warmFloor * 1e3, warm / warmFloor);
        if (windowSize != std::min<std::size_t>(kWindow, static_cast<std::size_t>(messages))) status = 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench failed: %s\n", error.what());
        status = 1;
    }
    return status;
}
