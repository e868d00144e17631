// Session sync against the server's floor.
//
// Starts the harness's Dovecot (tests/fixtures/mailserver/start; or uses a running one when
// $CORVANE_MAILSERVER_ENV names its env file), fills a fresh mailbox with 20,000 realistic
// messages (RealisticMail; MULTIAPPEND with LITERAL+), then, after one warm-up round, alternates
// in each round:
//   - first sync: a new AccountSession connects over TLS, signs in, selects, searches, fetches the
//     headers and snippets of the newest 200 messages, parses them and writes them to a message
//     store in a database file (applySyncWrite);
//   - warm re-sync: the same session, its connection open, syncs again with that window cached
//     and nothing new, and writes the result to the store as the app does; the rows the write
//     changed are counted;
//   - and for each, the raw replay: a raw TLS session sending the same commands (header and
//     snippet FETCHes in the session's chunks of 100 UIDs, one group per text section) one after
//     another and only reading the bytes up to each tagged completion.
// The medians of the rounds are reported. Targets: first sync within 1.5x its replay, warm
// re-sync at most 10 ms and no rows written when nothing changed.
//
//   bench_session_sync [messages] [rounds]
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "Protocols/EventLoopMailTransport.h"
#include "Protocols/IMAPClient.h"
#include "Protocols/UIDSet.h"
#include "Store/SQLiteMessageStore.h"
#include "Store/StoreSchema.h"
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

constexpr std::size_t kWindow = 200;
constexpr std::size_t kFetchChunk = 100;  // UIDs per header or snippet FETCH, as the session sends them

double since(Steady::time_point start) { return std::chrono::duration<double>(Steady::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
    const int messages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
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

        const std::map<std::uint32_t, std::string> sections = bench::textSections(context, env, mailbox);

        const auto folder = std::filesystem::temp_directory_path() / ("corvane-session-sync-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        auto opened = SQLiteMessageStore::open(Uuid::random(), folder / "messages.sqlite", StoreSchema::current(),
                                               context.get_executor());
        if (!opened) throw std::runtime_error("store: " + opened.error().description());
        auto store = std::move(*opened);
        std::vector<double> first, warm, firstFloor, warmFloor;
        std::int64_t warmRowsWritten = 0;
        std::size_t windowSize = 0;
        // Round 0 is a warm-up: right after a large fill the server is still busy with the new
        // messages for a few seconds, which would slow whichever side ran first. Our session and
        // the raw session then alternate, so both see the same server.
        for (int round = 0; round <= rounds; ++round) {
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
                if (counted) first.push_back(since(start));
                windowSize = result.messages.size();

                CachedMailbox cached{result.uidValidity, result.messages, {}};
                auto counting = store->onQueue([](SQLiteDatabase& db) { return db.totalChanges(); });
                const std::int64_t changesBefore = (co_await std::move(counting)).value_or(0);
                const auto again = Steady::now();
                auto resyncing = session.syncMailbox(mailbox, cached);
                auto resynced = need(co_await std::move(resyncing), "warm sync");
                MailboxSyncWrite rewrite{mailbox, resynced.uidValidity, std::move(resynced.messages), std::nullopt,
                                         resynced.totalCount};
                auto rewriting = store->applySyncWrite(std::move(rewrite));
                if (!(co_await std::move(rewriting))) throw std::runtime_error("store write failed");
                if (counted) warm.push_back(since(again));
                auto recounting = store->onQueue([](SQLiteDatabase& db) { return db.totalChanges(); });
                warmRowsWritten = (co_await std::move(recounting)).value_or(0) - changesBefore;
                auto leaving = session.disconnect();
                co_await std::move(leaving);
            });

            const auto start = Steady::now();
            RawIMAPSession raw(env);
            raw.command("SELECT \"" + mailbox + "\"");
            auto uids = searchedUIDs(raw.command("UID SEARCH ALL"));
            if (uids.size() > kWindow) uids.erase(uids.begin(), uids.end() - static_cast<std::ptrdiff_t>(kWindow));
            // The session fetches headers, then snippets, each in chunks of kFetchChunk UIDs, the
            // snippets in one group per text section.
            for (const auto& chunk : bench::chunkedSets(uids, kFetchChunk)) {
                raw.command("UID FETCH " + chunk + " " + AccountSession::headerFetchItems());
            }
            for (const std::string& command : bench::snippetFetches(uids, sections, kFetchChunk)) raw.command(command);
            if (counted) firstFloor.push_back(since(start));

            const auto again = Steady::now();
            raw.command("SELECT \"" + mailbox + "\"");
            raw.command("UID SEARCH ALL");
            raw.command("UID FETCH " + UIDSet(uids).text() + " (UID FLAGS)");
            if (counted) warmFloor.push_back(since(again));
            if (round == rounds) {
                raw.command("CLOSE");
                raw.command("DELETE \"" + mailbox + "\"");
            }
        }
        runCoroutine(context, [&]() -> asio::awaitable<void> {
            auto closing = store->close();
            co_await std::move(closing);
        });
        store.reset();
        std::filesystem::remove_all(folder);

        const double firstMedian = bench::median(first);
        const double warmMedian = bench::median(warm);
        std::printf("mailbox:          %d messages, window %zu\n", messages, windowSize);
        std::printf("first sync:       %.1f ms (median of %d; connect, sign in, select, fetch, parse, store)\n",
                    firstMedian * 1e3, rounds);
        std::printf("  raw replay:     %.1f ms (ratio %.2fx, target <= 1.50x)\n", bench::median(firstFloor) * 1e3,
                    firstMedian / bench::median(firstFloor));
        std::printf("warm re-sync:     %.1f ms with its store write (target <= 10 ms); rows written: %lld\n",
                    warmMedian * 1e3, static_cast<long long>(warmRowsWritten));
        std::printf("  raw replay:     %.1f ms (ratio %.2fx)\n", bench::median(warmFloor) * 1e3,
                    warmMedian / bench::median(warmFloor));
        if (windowSize != std::min<std::size_t>(kWindow, static_cast<std::size_t>(messages))) status = 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench failed: %s\n", error.what());
        status = 1;
    }
    return status;
}
