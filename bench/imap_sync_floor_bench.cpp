// Header sync floor: how close our IMAP client comes to the server's own speed when it fetches
// the headers of a large mailbox, and what the parsed headers keep in memory.
//
// Starts the harness's Dovecot (tests/fixtures/mailserver/start; or uses a running one when
// $CORVANE_MAILSERVER_ENV names its env file), fills a fresh mailbox with 20,000 realistic
// messages (RealisticMail: transport headers, several recipients, list headers, long subjects,
// multipart structures; MULTIAPPEND with LITERAL+, in a child process so that the fill's
// buffers don't count), then, on a strand of a two-thread pool as the app runs its sessions,
// alternates in each round:
//   - our client: IMAPClient::uidFetch of every UID with
//     (UID FLAGS INTERNALDATE RFC822.SIZE ENVELOPE BODYSTRUCTURE), responses framed and parsed
//     into FetchResponse values;
//   - the floor: a raw TLS socket sending the same UID FETCH and only reading the bytes up to the
//     tagged completion,
// and runs as many rounds of the session's header fetch, as the sync runs it
// (AccountSession::fetchSummaries: summaries with snippets, no FetchResponse kept), in a process
// of its own started before our client's rounds: the app never holds 20,000 FetchResponses before
// a sync, and what their rounds leave in the pool threads' malloc arenas would count there (nor
// do the code pages only the snippets touch count in our client's figure).
// Prints the medians of the first two times and their ratio (target: within 1.2x), and for our
// client's and the session's fetch the heap bytes the result holds per message (target <= 1500)
// and the process's peak RSS while it runs (target <= 40 MiB; median and highest of the rounds),
// with the resident set it starts from split into mapped files (program and shared-library
// pages) and anonymous memory (heap, stacks).
//
//   bench_imap_sync_floor [messages] [rounds]
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/strand.hpp>
#include <asio/thread_pool.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ProcessStatus.h"
#include "Protocols/EventLoopMailTransport.h"
#include "Protocols/IMAPClient.h"
#include "Sync/AccountSession.h"
#include "BenchMailServer.h"
#include "RealisticMail.h"

namespace {

using namespace corvane;
using bench::need;
using bench::RawIMAPSession;
using fixtures::runCoroutine;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr int kBatch = 500;  // messages per MULTIAPPEND
// The first argument of the run that measures the session's rounds.
constexpr const char* kSessionRounds = "--session-rounds";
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
        for (int n = first; n < std::min(messages, first + kBatch); ++n) arguments.push_back(IMAPArg::literal(bench::RealisticMail::make(n).raw));
        auto appending = client.command(std::move(arguments), false);
        need(co_await std::move(appending), "APPEND");
    }
}

struct Timing {
    double seconds = 0;
    std::size_t count = 0;
    std::size_t heldBytes = 0;  // heap bytes the parsed responses hold
};

// Small blocks come from the arena, large ones (the response vector) are mapped on their own.
std::size_t heapInUse() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

[[gnu::noinline]] asio::awaitable<Timing> timeClient(IMAPClient& client, const std::vector<std::uint32_t>& uids) {
    const std::size_t heapBefore = heapInUse();
    const auto start = Steady::now();
    auto fetching = client.uidFetch(uids, kItems);
    const auto fetched = need(co_await std::move(fetching), "UID FETCH");
    const auto end = Steady::now();
    const std::size_t heapAfter = heapInUse();
    std::size_t withEnvelope = 0;
    for (const FetchResponse& response : fetched) withEnvelope += response.envelope && response.bodyStructure ? 1 : 0;
    co_return Timing{std::chrono::duration<double>(end - start).count(), withEnvelope,
                     heapAfter > heapBefore ? heapAfter - heapBefore : 0};
}

using corvane::bench::statusKiB;

long peakResidentKiB() { return statusKiB("VmHWM"); }

// The resident set, split: pages of mapped files (the program's and the shared libraries' code
// and data, shared with every process that maps them) and anonymous pages (heap, stacks).
struct Resident {
    double files = 0;
    double anonymous = 0;
};
Resident residentNow() {
    return Resident{static_cast<double>(statusKiB("RssFile")) / 1024.0,
                    static_cast<double>(statusKiB("RssAnon")) / 1024.0};
}

double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

// Starts the high-water mark again from the current resident set.
void resetPeakResident() {
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

// Runs `body` (returning asio::awaitable<void>) on a strand of a pool of two threads, as the app
// runs its sessions on its background pool, until it ends; rethrows what it threw. The app's
// threads allocate from malloc arenas of their own, and what that costs shows in the figures.
template <class Body>
void runAsTheApp(Body body) {
    asio::thread_pool pool(2);
    std::exception_ptr thrown;
    asio::co_spawn(asio::strand<asio::any_io_executor>(pool.get_executor()),
                   fixtures::runCatching(body, thrown, [&pool] { pool.stop(); }), asio::detached);
    pool.join();
    if (thrown) std::rethrow_exception(thrown);
}

// A signed-in client with `mailbox` opened read-only, and every UID in it.
struct OpenMailbox {
    std::unique_ptr<IMAPClient> client;
    std::vector<std::uint32_t> uids;
};

[[gnu::noinline]] asio::awaitable<OpenMailbox> openMailbox(const fixtures::MailServerEnv& env,
                                                           const std::string& mailbox) {
    auto signingIn = signIn(env);
    auto client = co_await std::move(signingIn);
    OpenMailbox opened{std::move(client), {}};
    auto examining = opened.client->examine(mailbox);
    need(co_await std::move(examining), "EXAMINE");
    auto searching = opened.client->uidSearch("ALL");
    opened.uids = need(co_await std::move(searching), "UID SEARCH");
    co_return opened;
}

// Starts a round: the heap trimmed and the high-water mark reset; returns the resident set then.
Resident startRound() {
    ::malloc_trim(0);
    resetPeakResident();
    return residentNow();
}

// The session's rounds: the peaks, the bytes the summaries hold, the resident set before the
// first round and the number of summaries.
struct SessionRounds {
    std::vector<double> peaks;
    std::vector<double> held;
    Resident start;
    std::size_t count = 0;
};

[[gnu::noinline]] SessionRounds measureSession(const fixtures::MailServerEnv& env, const std::string& mailbox,
                                               int rounds) {
    SessionRounds measured;
    runAsTheApp([&]() -> asio::awaitable<void> {
        auto opening = openMailbox(env, mailbox);
        const OpenMailbox opened = co_await std::move(opening);
        for (int round = 0; round < rounds; ++round) {
            const Resident before = startRound();
            if (round == 0) measured.start = before;
            const std::size_t heapBefore = heapInUse();
            auto summarizing = AccountSession::fetchSummaries(*opened.client, opened.uids, mailbox);
            const std::vector<MessageSummary> summaries = need(co_await std::move(summarizing), "summaries");
            const std::size_t heapAfter = heapInUse();
            measured.peaks.push_back(mib(peakResidentKiB()));
            measured.held.push_back(static_cast<double>(heapAfter > heapBefore ? heapAfter - heapBefore : 0));
            measured.count = summaries.size();
        }
        auto logging = opened.client->logout();
        (void)co_await std::move(logging);
    });
    return measured;
}

// The session's rounds in a fresh run of this program (started as the app's processes start: the
// loader maps and relocates every library again, nothing inherited from this one), their figures
// read from its output.
SessionRounds measureSessionApart(const std::string& envFile, const std::string& mailbox, int rounds) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    const std::string roundsText = std::to_string(rounds);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        const char* arguments[] = {"bench_imap_sync_floor", kSessionRounds,     envFile.c_str(),
                                   mailbox.c_str(),         roundsText.c_str(), nullptr};
        ::execv("/proc/self/exe", const_cast<char* const*>(arguments));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    std::string received;
    char buffer[4096];
    for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(count));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("session rounds failed");
    std::vector<double> figures;
    const char* at = received.c_str();
    for (char* after = nullptr;; at = after) {
        const double figure = std::strtod(at, &after);
        if (after == at) break;
        figures.push_back(figure);
    }
    if (figures.size() != 3 + 2 * static_cast<std::size_t>(rounds))
        throw std::runtime_error("session rounds: bad output");
    SessionRounds measured;
    measured.count = static_cast<std::size_t>(figures[0]);
    measured.start = Resident{figures[1], figures[2]};
    measured.peaks.assign(figures.begin() + 3, figures.begin() + 3 + rounds);
    measured.held.assign(figures.begin() + 3 + rounds, figures.end());
    return measured;
}

// The child's side: runs the rounds and writes the figures, space-separated, to standard output.
int runSessionRounds(const std::string& envFile, const std::string& mailbox, int rounds) {
    try {
        const auto env = fixtures::MailServerEnv::loadFile(envFile);
        ::setenv("SSL_CERT_FILE", env.caFile().c_str(), 1);
        const SessionRounds measured = measureSession(env, mailbox, rounds);
        std::printf("%zu %.17g %.17g", measured.count, measured.start.files, measured.start.anonymous);
        for (const double peak : measured.peaks) std::printf(" %.17g", peak);
        for (const double held : measured.held) std::printf(" %.17g", held);
        std::printf("\n");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "session rounds failed: %s\n", error.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string_view(argv[1]) == kSessionRounds)
        return runSessionRounds(argv[2], argv[3], std::max(1, std::atoi(argv[4])));
    const int messages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    int status = 0;
    try {
        const bench::BenchHarness harness("corvane-sync-floor");
        const auto env = fixtures::MailServerEnv::loadFile(harness.envFile());
        ::setenv("SSL_CERT_FILE", env.caFile().c_str(), 1);
        std::mt19937_64 random{std::random_device{}()};
        const std::string mailbox = "SyncFloor-" + std::to_string(random() % 1000000000ULL);

        // The fill in a child: its megabytes of message text never touch this process's heap.
        const auto filling = Steady::now();
        const pid_t child = ::fork();
        if (child == 0) {
            int code = 0;
            try {
                runCoroutine([&]() -> asio::awaitable<void> {
                    auto signingIn = signIn(env);
                    auto client = co_await std::move(signingIn);
                    auto fillingUp = fill(*client, mailbox, messages);
                    co_await std::move(fillingUp);
                    auto logging = client->logout();
                    (void)co_await std::move(logging);
                });
            } catch (const std::exception& error) {
                std::fprintf(stderr, "fill failed: %s\n", error.what());
                code = 1;
            }
            std::fflush(nullptr);
            ::_exit(code);
        }
        int childStatus = 0;
        ::waitpid(child, &childStatus, 0);
        if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) throw std::runtime_error("fill failed");
        std::printf("filled %s with %d messages in %.2f s\n", mailbox.c_str(), messages,
                    std::chrono::duration<double>(Steady::now() - filling).count());

        std::vector<double> ours, floors;
        std::size_t parsed = 0;
        std::vector<double> held;
        std::size_t bytes = 0;
        // What the sync itself keeps: the session's header fetch (with its snippets) builds a
        // summary per message and keeps no FetchResponse.
        const SessionRounds session = measureSessionApart(harness.envFile(), mailbox, rounds);
        std::vector<double> clientPeaks;
        Resident clientStart;
        RawIMAPSession raw(env);
        raw.command("EXAMINE \"" + mailbox + "\"");
        runAsTheApp([&]() -> asio::awaitable<void> {
            auto opening = openMailbox(env, mailbox);
            const OpenMailbox opened = co_await std::move(opening);
            for (int round = 0; round < rounds; ++round) {
                const Resident before = startRound();
                if (round == 0) clientStart = before;
                auto timing = timeClient(*opened.client, opened.uids);
                const Timing measured = co_await std::move(timing);
                clientPeaks.push_back(mib(peakResidentKiB()));
                ours.push_back(measured.seconds);
                parsed = measured.count;
                held.push_back(static_cast<double>(measured.heldBytes));

                const auto start = Steady::now();
                bytes = raw.commandCountingBytes("UID FETCH 1:* " + kItems);
                floors.push_back(std::chrono::duration<double>(Steady::now() - start).count());
            }
            auto logging = opened.client->logout();
            (void)co_await std::move(logging);
        });
        raw.command("CLOSE");
        raw.command("DELETE \"" + mailbox + "\"");

        const double oursMedian = bench::median(ours);
        const double floor = bench::median(floors);
        const double heldMedian = bench::median(held);
        std::printf("messages:        %d (parsed with envelope and body structure: %zu)\n", messages, parsed);
        std::printf("response bytes:  %.1f MB (%.0f bytes per message)\n", static_cast<double>(bytes) / 1e6,
                    static_cast<double>(bytes) / std::max(1, messages));
        std::printf("our client:      %.3f s (median of %d)\n", oursMedian, rounds);
        std::printf("raw TLS floor:   %.3f s (median of %d)\n", floor, rounds);
        std::printf("ratio:           %.2fx (target <= 1.20x)\n", oursMedian / floor);
        std::printf("held by parsed:  %.1f MiB, %.0f bytes per message (target <= 1500)\n",
                    heldMedian / (1024.0 * 1024.0),
                    heldMedian / static_cast<double>(std::max<std::size_t>(parsed, 1)));
        std::printf(
            "peak RSS:        %.1f MiB during the fetches (median; highest %.1f; target <= 40 MiB), from "
            "%.1f MiB "
            "before them (%.1f MiB mapped files, %.1f MiB anonymous)\n",
            bench::median(clientPeaks), *std::max_element(clientPeaks.begin(), clientPeaks.end()),
            clientStart.files + clientStart.anonymous, clientStart.files, clientStart.anonymous);
        const double sessionHeldMedian = bench::median(session.held);
        std::printf(
            "session's header fetch with snippets (a process of its own): %zu summaries holding %.1f MiB, "
            "%.0f bytes per message "
            "(target <= 1500); peak RSS %.1f MiB (median; highest %.1f; target <= 40 MiB), from %.1f MiB "
            "before it "
            "(%.1f MiB mapped files, %.1f MiB anonymous)\n",
            session.count, sessionHeldMedian / (1024.0 * 1024.0),
            sessionHeldMedian / static_cast<double>(std::max<std::size_t>(session.count, 1)),
            bench::median(session.peaks), *std::max_element(session.peaks.begin(), session.peaks.end()),
            session.start.files + session.start.anonymous, session.start.files, session.start.anonymous);
        if (parsed != static_cast<std::size_t>(messages)) status = 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench failed: %s\n", error.what());
        status = 1;
    }
    return status;
}
