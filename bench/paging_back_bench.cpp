// Paging back a whole mailbox against the server's floor, and the whole-mailbox mirror against
// mbsync.
//
// Starts the harness's Dovecot (tests/fixtures/mailserver/start; or uses a running one when
// $CORVANE_MAILSERVER_ENV names its env file), fills a fresh mailbox with 20,000 realistic
// messages (RealisticMail: transport headers, several recipients, list headers, long subjects,
// multipart structures, quoted history; MULTIAPPEND with LITERAL+), then pages the whole mailbox
// back, newest first, in pages of 300:
//   - ours, in sequence: AccountSession::olderMessages for each page, then the page's write into
//     a message store (a database file in a temporary folder), awaited before the next page is
//     asked for; each write tells the store whether more pages follow, as the app's paging does,
//     so its idle index merging waits for the last page;
//   - ours, overlapped: the same, with the store's writer on a thread of its own and each page's
//     write running while the session asks the server for the next page (one write in flight,
//     so pages still land in order);
//   - the raw replay: a raw TLS session sending the same commands (SELECT, UID SEARCH of the
//     UIDs below the last page, header FETCHes and snippet FETCHes in the session's chunks of 100
//     UIDs, one group per text section), one after another, and only reading the bytes up to
//     each tagged completion;
//   - the store: the app's MailStore with its real session (on a thread pool, as in the app)
//     opens the mailbox (its first sync of the newest messages is not timed) and then loads older
//     pages until there are none, each through the store's own path (older pages asked while the
//     previous one is written, the list read back from the message store); beside it in the same
//     round the raw replay of the same pages, from below the store's first sync;
//   - the mirror: a new session connects, syncs the newest 200 messages (syncMailbox, written
//     with applySyncWrite), then pages back to the end as "overlapped" does;
//   - mbsync (isync) pulling the same mailbox into a Maildir in a temporary folder (it mirrors
//     whole messages), when it is installed.
// Each side runs once per round, the rounds alternate the sides; the median of the rounds counts.
// Targets: overlapped paging <= 1.0x the raw replay, the store <= 1.2x its raw replay, the mirror
// <= 1.5x mbsync. The server does the
// same work for the raw replay and for ours, so beside the ratio come the server's idle time and
// its wait for a core on both sides (the scheduler's account of Dovecot's imap process): what the
// client left the server waiting for, and what the machine's load added.
//
//   bench_paging_back [messages] [rounds]
//
// With $CORVANE_PAGING_ONLY set to "library" (raw replay, in sequence, overlapped), "store" (the
// store and its raw replay) or "mirror" (the mirror and mbsync), only those sides run: for
// profiling one side against another. $CORVANE_PAGING_POOL_THREADS sets the store's pool size
// (the app's default otherwise). With $CORVANE_PAGING_MAILBOX naming a mailbox, that one is used
// and kept: filled when it holds fewer messages than asked for, as it is otherwise, so runs of two
// builds can take turns on one filled mailbox of a running harness ($CORVANE_MAILSERVER_ENV).
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "Protocols/EventLoopMailTransport.h"
#include "Protocols/IMAPClient.h"
#include "Store/SQLiteMessageStore.h"
#include "Store/StoreSchema.h"
#include "Support/ExecutorPool.h"
#include "Sync/AccountSession.h"
#include "BenchAppStore.h"
#include "BenchMailServer.h"
#include "BenchSession.h"

namespace {

using namespace corvane;
using bench::benchAccount;
using bench::need;
using bench::RawIMAPSession;
using bench::searchedUIDs;
using fixtures::runCoroutine;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr int kPage = 300;                // messages per older page
constexpr std::size_t kFetchChunk = 100;  // UIDs per header or snippet FETCH, as the session sends them

double since(Steady::time_point start) { return std::chrono::duration<double>(Steady::now() - start).count(); }

// This process's processor time so far (every thread, user and system): with the server on the
// same cores, what the client spends is taken from the server.
double processorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// This process's voluntary context switches so far: each is a thread going to sleep, to be
// woken again, mostly by a hand-off between threads.
long sleepsSoFar() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

// The server's side of a timed run, from the scheduler's account of Dovecot's imap processes
// (/proc/PID/schedstat: nanoseconds run and waited for a core). The process that ran most since
// the clock was made served the run; for the rest of the run it was idle, waiting for the
// client's next command or for the client to read what it sent: the share a client decides.
class ServerClock {
public:
    ServerClock() : start_(read()) {}

    struct Share {
        double waitedForCore = 0;
        double idle = 0;
    };
    // Of the `seconds` a run took since the clock was made.
    Share share(double seconds) const {
        double ran = 0;
        double waited = 0;
        for (const auto& [process, times] : read()) {
            const auto before = start_.find(process);
            const double run = times.first - (before != start_.end() ? before->second.first : 0);
            if (run <= ran) continue;
            ran = run;
            waited = times.second - (before != start_.end() ? before->second.second : 0);
        }
        return {waited / 1e9, seconds - (ran + waited) / 1e9};
    }

private:
    static std::map<int, std::pair<double, double>> read() {
        std::map<int, std::pair<double, double>> times;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename();
            if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream comm(entry.path() / "comm");
            std::string command;
            if (!std::getline(comm, command) || command != "imap") continue;
            std::ifstream schedstat(entry.path() / "schedstat");
            double run = 0;
            double waited = 0;
            if (schedstat >> run >> waited) times[std::stoi(name)] = {run, waited};
        }
        return times;
    }

    std::map<int, std::pair<double, double>> start_;
};

// With $CORVANE_PERF_CONTROL naming perf record's control fifo (perf record --control
// fifo:PATH -D -1), sampling is switched on for the timed part of the overlapped paging and of
// the store's, so one side's profile holds nothing of the fill or the other sides.
void perfControl(const char* command) {
    const char* fifo = std::getenv("CORVANE_PERF_CONTROL");
    if (fifo == nullptr) return;
    std::ofstream control(fifo);
    control << command << '\n';
}

struct Paged {
    double seconds = 0;
    double clientSeconds = 0;  // this process's processor time during the run
    long clientSleeps = 0;     // and its threads' voluntary context switches
    std::size_t messages = 0;
    std::size_t pages = 0;
    ServerClock::Share server;
};

// A message store in a database file of its own, as the app keeps one per account.
struct BenchStore {
    BenchStore(asio::thread_pool& writer, const std::string& name) {
        folder = std::filesystem::temp_directory_path() / ("corvane-paging-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder);
        auto opened = SQLiteMessageStore::open(Uuid::random(), folder / "messages.sqlite", StoreSchema::current(),
                                               writer.get_executor());
        if (!opened) throw std::runtime_error("store: " + opened.error().description());
        store = std::move(*opened);
    }
    ~BenchStore() {
        store.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::shared_ptr<SQLiteMessageStore> store;
};

AccountSession newSession(asio::io_context& context, const fixtures::MailServerEnv& env) {
    return AccountSession(context.get_executor(), benchAccount(env), [password = env.bob().password]() {
        return std::expected<std::string, CredentialError>(password);
    }, defaultTransportFactory);
}

// Pages back from below `before` (from the newest without it) to the end of the mailbox through
// the session into the store. With `overlap`, a page's write is awaited only before the next
// page's write starts.
[[gnu::noinline]] asio::awaitable<void> pageBackFrom(asio::io_context& context, AccountSession& session,
                                                     std::shared_ptr<SQLiteMessageStore> store, std::string mailbox,
                                                     std::optional<std::uint32_t> before, bool overlap, Paged& paged) {
    int inFlight = 0;
    std::optional<std::string> writeFailure;
    asio::steady_timer wait(context);
    const auto awaitWrites = [&]() -> asio::awaitable<void> {
        while (inFlight > 0) {
            wait.expires_after(50us);
            co_await wait.async_wait(asio::use_awaitable);
        }
    };
    for (bool more = true; more;) {
        auto paging = session.olderMessages(mailbox, before, kPage);
        OlderMessagesResult page = need(co_await std::move(paging), "older messages");
        more = page.hasMore && !page.messages.empty();
        ++paged.pages;
        paged.messages += page.messages.size();
        if (!page.messages.empty()) {
            before = std::min_element(page.messages.begin(), page.messages.end(), [](const auto& a, const auto& b) {
                         return a.uid < b.uid;
                     })->uid;
        }
        auto waiting = awaitWrites();
        co_await std::move(waiting);
        if (writeFailure) throw std::runtime_error("store write failed: " + *writeFailure);
        ++inFlight;
        // As the app's paging does: the store leaves its idle merging until the last page.
        store->expectMoreWrites(more);
        auto writing = [](std::shared_ptr<SQLiteMessageStore> into, std::vector<MessageSummary> messages,
                          std::string name, std::uint32_t uidValidity, int& pending,
                          std::optional<std::string>& failed) -> asio::awaitable<void> {
            auto storing = into->storeMessages(std::move(messages), std::move(name), uidValidity);
            auto stored = co_await std::move(storing);
            if (!stored) failed = stored.error().description();
            --pending;
        };
        auto write = writing(store, std::move(page.messages), mailbox, page.uidValidity, inFlight, writeFailure);
        if (overlap) {
            asio::co_spawn(context, std::move(write), asio::detached);
        } else {
            co_await std::move(write);
        }
    }
    auto draining = awaitWrites();
    co_await std::move(draining);
    if (writeFailure) throw std::runtime_error("store write failed: " + *writeFailure);
}

// Logs the session out and closes the store, after the timed part.
[[gnu::noinline]] asio::awaitable<void> finish(AccountSession& session, SQLiteMessageStore& store) {
    auto leaving = session.disconnect();
    co_await std::move(leaving);
    auto closing = store.close();
    co_await std::move(closing);
}

// Pages the mailbox back through a signed-in session into a fresh store whose writer runs on
// `writer`.
Paged pageBack(asio::io_context& context, asio::thread_pool& writer, const fixtures::MailServerEnv& env,
               const std::string& mailbox, bool overlap) {
    BenchStore bench(writer, overlap ? "overlap" : "sequence");
    AccountSession session = newSession(context, env);
    Paged paged;
    runCoroutine(context, [&]() -> asio::awaitable<void> {
        // Connecting and signing in is not part of paging.
        auto warming = session.olderMessages(mailbox, 1, kPage);
        need(co_await std::move(warming), "sign-in");
        const ServerClock server;
        const double client = processorSeconds();
        const long sleeps = sleepsSoFar();
        const auto start = Steady::now();
        if (overlap) perfControl("enable");
        auto paging = pageBackFrom(context, session, bench.store, mailbox, std::nullopt, overlap, paged);
        co_await std::move(paging);
        if (overlap) perfControl("disable");
        paged.seconds = since(start);
        paged.clientSeconds = processorSeconds() - client;
        paged.clientSleeps = sleepsSoFar() - sleeps;
        paged.server = server.share(paged.seconds);
        auto ending = finish(session, *bench.store);
        co_await std::move(ending);
    });
    return paged;
}

// The whole-mailbox mirror as the app makes it: connect and sign in, the first sync of the newest
// messages, then paging back to the end (overlapped), into a fresh store.
Paged mirror(asio::io_context& context, asio::thread_pool& writer, const fixtures::MailServerEnv& env,
             const std::string& mailbox) {
    BenchStore bench(writer, "mirror");
    AccountSession session = newSession(context, env);
    Paged paged;
    runCoroutine(context, [&]() -> asio::awaitable<void> {
        const ServerClock server;
        const double client = processorSeconds();
        const long sleeps = sleepsSoFar();
        const auto start = Steady::now();
        auto syncing = session.syncMailbox(mailbox, std::nullopt);
        MailboxSyncResult first = need(co_await std::move(syncing), "first sync");
        std::optional<std::uint32_t> lowest;
        for (const MessageSummary& summary : first.messages)
            lowest = std::min(lowest.value_or(summary.uid), summary.uid);
        paged.messages += first.messages.size();
        MailboxSyncWrite write{mailbox, first.uidValidity, std::move(first.messages), std::nullopt, first.totalCount};
        auto writing = bench.store->applySyncWrite(std::move(write));
        if (!(co_await std::move(writing))) throw std::runtime_error("store write failed");
        if (lowest) {
            auto paging = pageBackFrom(context, session, bench.store, mailbox, lowest, true, paged);
            co_await std::move(paging);
        }
        paged.seconds = since(start);
        paged.clientSeconds = processorSeconds() - client;
        paged.clientSleeps = sleepsSoFar() - sleeps;
        paged.server = server.share(paged.seconds);
        auto ending = finish(session, *bench.store);
        co_await std::move(ending);
    });
    return paged;
}

// The same commands on a raw session, one after another: per page SELECT, the UID SEARCH, the
// header FETCHes and the snippet FETCHes, one group of chunks per text section as the session
// sends them (`sections`: each UID's text section).
Paged pageBackRaw(const fixtures::MailServerEnv& env, const std::string& mailbox,
                  const std::map<std::uint32_t, std::string>& sections,
                  std::optional<std::uint32_t> before = std::nullopt) {
    RawIMAPSession raw(env);
    Paged paged;
    const ServerClock server;
    const double client = processorSeconds();
    const long sleeps = sleepsSoFar();
    const auto start = Steady::now();
    for (bool more = true; more;) {
        raw.command("SELECT \"" + mailbox + "\"");
        const std::string criteria = before ? "UID 1:" + std::to_string(*before - 1) + " UNDELETED" : "UNDELETED";
        std::vector<std::uint32_t> uids = searchedUIDs(raw.command("UID SEARCH " + criteria));
        std::sort(uids.begin(), uids.end());
        const std::size_t first = uids.size() > kPage ? uids.size() - kPage : 0;
        const std::vector<std::uint32_t> window(uids.begin() + static_cast<std::ptrdiff_t>(first), uids.end());
        more = window.size() < uids.size() && !window.empty();
        for (const auto& chunk : bench::chunkedSets(window, kFetchChunk)) {
            raw.command("UID FETCH " + chunk + " " + AccountSession::headerFetchItems());
        }
        for (const std::string& command : bench::snippetFetches(window, sections, kFetchChunk)) raw.command(command);
        ++paged.pages;
        paged.messages += window.size();
        if (!window.empty()) before = window.front();
    }
    paged.seconds = since(start);
    paged.clientSeconds = processorSeconds() - client;
    paged.clientSleeps = sleepsSoFar() - sleeps;
    paged.server = server.share(paged.seconds);
    return paged;
}

// The store's own paging: a MailStore as the app runs it (its main loop here, its sessions and
// message stores on `pool`) with bob's account in a fresh support folder. The mailbox's first
// sync is not timed; then older pages are loaded one after another until there are none.
// `firstBelow` is the lowest UID of the first sync, for the raw replay of the same pages.
struct StorePaged {
    Paged paged;
    std::uint32_t firstBelow = 0;
};

StorePaged pageBackInStore(const fixtures::MailServerEnv& env, ExecutorPool& pool, const std::string& mailbox) {
    const auto root = std::filesystem::temp_directory_path() / ("corvane-paging-store-" + Uuid::random().string());
    MailAccount account = benchAccount(env);
    account.id = Uuid::random();
    asio::io_context main;
    auto store = bench::makeAppStore(root, {account}, env.bob().password, main.get_executor(), pool.executor());
    const auto runUntil = [&](const std::function<bool()>& done, const char* what) {
        bench::runStoreUntil(main, done, what);
    };
    const MailboxRef ref{account.id, mailbox};
    runUntil([&] { return store->selectedMailbox().has_value() && !store->isSyncing(); }, "started");
    store->checkForNewMail();  // the folder list, which holds the mailbox
    runUntil([&] {
        const auto listed = store->mailboxes().find(account.id);
        return listed != store->mailboxes().end() &&
               std::any_of(listed->second.begin(), listed->second.end(),
                           [&](const Mailbox& candidate) { return candidate.path == mailbox; });
    }, "listed the mailbox");
    store->setSelectedMailbox(ref);
    runUntil([&] { return !store->isSyncing() && !store->messages().empty() && store->canLoadOlder(); },
             "opened the mailbox");
    StorePaged result;
    result.firstBelow = std::min_element(store->messages().begin(), store->messages().end(),
                                         [](const auto& a, const auto& b) { return a.uid < b.uid; })->uid;
    const std::size_t first = store->messages().size();

    const ServerClock server;
    const double client = processorSeconds();
    const long sleeps = sleepsSoFar();
    const auto start = Steady::now();
    perfControl("enable");
    while (store->canLoadOlder()) {
        store->loadOlder();
        ++result.paged.pages;
        runUntil([&] { return !store->isLoadingOlder(); }, "finished an older page");
    }
    perfControl("disable");
    result.paged.seconds = since(start);
    result.paged.clientSeconds = processorSeconds() - client;
    result.paged.clientSleeps = sleepsSoFar() - sleeps;
    result.paged.server = server.share(result.paged.seconds);
    result.paged.messages = store->messages().size() - first;
    store.reset();
    main.restart();
    main.run_for(std::chrono::milliseconds(100));
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return result;
}

// mbsync pulling the mailbox into a Maildir under a temporary folder; nothing when it is not
// installed or fails.
std::optional<double> mbsyncPull(const fixtures::MailServerEnv& env, const std::string& mailbox) {
    if (std::system("command -v mbsync >/dev/null 2>&1") != 0) return std::nullopt;
    const auto folder = std::filesystem::temp_directory_path() / ("corvane-mbsync-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "mail");
    {
        std::ofstream config(folder / "mbsyncrc");
        // mbsync matches the certificate by host name only; the harness's certificate names "localhost".
        const std::string host = env.host() == "127.0.0.1" ? std::string("localhost") : env.host();
        // Without FSync mbsync syncs every message file to disk, which would time the disk instead.
        config << "FSync no\n\nIMAPAccount bench\nHost " << host << "\nPort " << env.imapsPort() << "\nUser " << env.bob().name
               << "\nPass \"" << env.bob().password << "\"\nSSLType IMAPS\nCertificateFile " << env.caFile()
               << "\n\nIMAPStore bench-far\nAccount bench\n\nMaildirStore bench-near\nPath " << (folder / "mail").string()
               << "/\nInbox " << (folder / "mail" / "INBOX").string() << "\n\nChannel bench\nFar :bench-far:\n"
               << "Near :bench-near:\nPatterns \"" << mailbox << "\"\nCreate Near\nSync Pull\nSyncState *\n";
    }
    const std::string command = "mbsync -q -c '" + (folder / "mbsyncrc").string() + "' bench >'" +
                                (folder / "log").string() + "' 2>&1";
    const auto start = Steady::now();
    const int status = std::system(command.c_str());
    const double seconds = since(start);
    if (status != 0) {
        std::ifstream log(folder / "log");
        std::string line;
        while (std::getline(log, line)) std::fprintf(stderr, "mbsync: %s\n", line.c_str());
    }
    std::filesystem::remove_all(folder);
    if (status != 0) return std::nullopt;
    return seconds;
}

// The messages the mailbox holds; 0 when it does not exist.
int heldMessages(const fixtures::MailServerEnv& env, const std::string& mailbox) {
    RawIMAPSession raw(env);
    const std::string status = raw.command("STATUS \"" + mailbox + "\" (MESSAGES)");
    const auto at = status.find("MESSAGES ");
    return at == std::string::npos ? 0 : std::atoi(status.c_str() + at + 9);
}

}  // namespace

int main(int argc, char** argv) {
    const int messages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    int status = 0;
    try {
        const bench::BenchHarness harness("corvane-paging-back");
        const auto env = fixtures::MailServerEnv::loadFile(harness.envFile());
        ::setenv("SSL_CERT_FILE", env.caFile().c_str(), 1);
        std::mt19937_64 random{std::random_device{}()};
        const char* given = std::getenv("CORVANE_PAGING_MAILBOX");
        const bool keep = given != nullptr && *given != '\0';
        const std::string mailbox =
            keep ? std::string(given) : "PagingBack-" + std::to_string(random() % 1000000000ULL);
        asio::io_context context;
        asio::thread_pool writer(1);

        const bool filled = keep && heldMessages(env, mailbox) >= messages;
        if (!filled) {
            const auto filling = Steady::now();
            runCoroutine(context, [&]() { return bench::fillThroughSession(env, mailbox, messages); });
            std::printf("filled %s with %d messages in %.2f s\n", mailbox.c_str(), messages, since(filling));
        }

        const std::map<std::uint32_t, std::string> sections = bench::textSections(context, env, mailbox);

        // Right after the fill the server still has to parse every message once for the
        // header items: an untimed replay does that, so the first timed side isn't slowed.
        if (!filled) (void)pageBackRaw(env, mailbox, sections);

        const char* poolThreads = std::getenv("CORVANE_PAGING_POOL_THREADS");
        ExecutorPool pool(poolThreads != nullptr
                              ? static_cast<std::size_t>(std::max(1, std::atoi(poolThreads)))
                              : ExecutorPool::defaultThreadCount());
        pool.start();
        std::vector<double> sequential, overlapped, floors, mirrors, mbsyncs, stores, storeFloors;
        std::vector<double> rawIdle, overlappedIdle, rawWaiting, overlappedWaiting, storeIdle, storeWaiting;
        std::vector<double> mirrorIdle, mirrorWaiting, mbsyncIdle, mbsyncWaiting;
        std::vector<double> rawClient, overlappedClient, storeClient, mirrorClient;
        std::vector<double> rawSleeps, overlappedSleeps, storeSleeps, mirrorSleeps;
        std::size_t pagedMessages = 0;
        std::size_t pages = 0;
        const char* only = std::getenv("CORVANE_PAGING_ONLY");
        const auto runs = [only](const char* side) { return only == nullptr || std::string(only) == side; };
        for (int round = 0; round < rounds; ++round) {
            Paged raw, inSequence, withOverlap, mirrored;
            StorePaged inStore;
            Paged storeRaw;
            if (runs("library")) {
                raw = pageBackRaw(env, mailbox, sections);
                floors.push_back(raw.seconds);
                rawIdle.push_back(raw.server.idle);
                rawWaiting.push_back(raw.server.waitedForCore);
                rawClient.push_back(raw.clientSeconds);
                rawSleeps.push_back(static_cast<double>(raw.clientSleeps) / static_cast<double>(raw.pages));
                inSequence = pageBack(context, writer, env, mailbox, false);
                sequential.push_back(inSequence.seconds);
                withOverlap = pageBack(context, writer, env, mailbox, true);
                overlapped.push_back(withOverlap.seconds);
                overlappedIdle.push_back(withOverlap.server.idle);
                overlappedWaiting.push_back(withOverlap.server.waitedForCore);
                overlappedClient.push_back(withOverlap.clientSeconds);
                overlappedSleeps.push_back(static_cast<double>(withOverlap.clientSleeps) /
                                           static_cast<double>(withOverlap.pages));
                pagedMessages = withOverlap.messages;
                pages = withOverlap.pages;
                if (inSequence.messages != raw.messages || withOverlap.messages != raw.messages) status = 2;
            }
            if (runs("store")) {
                inStore = pageBackInStore(env, pool, mailbox);
                stores.push_back(inStore.paged.seconds);
                storeClient.push_back(inStore.paged.clientSeconds);
                storeSleeps.push_back(static_cast<double>(inStore.paged.clientSleeps) /
                                      static_cast<double>(std::max<std::size_t>(inStore.paged.pages, 1)));
                storeIdle.push_back(inStore.paged.server.idle);
                storeWaiting.push_back(inStore.paged.server.waitedForCore);
                storeRaw = pageBackRaw(env, mailbox, sections, inStore.firstBelow);
                storeFloors.push_back(storeRaw.seconds);
                if (inStore.paged.messages != storeRaw.messages) status = 2;
            }
            if (runs("mirror")) {
                mirrored = mirror(context, writer, env, mailbox);
                mirrors.push_back(mirrored.seconds);
                mirrorClient.push_back(mirrored.clientSeconds);
                mirrorIdle.push_back(mirrored.server.idle);
                mirrorWaiting.push_back(mirrored.server.waitedForCore);
                mirrorSleeps.push_back(static_cast<double>(mirrored.clientSleeps) /
                                       static_cast<double>(std::max<std::size_t>(mirrored.pages, 1)));
                if (mirrored.messages != static_cast<std::size_t>(messages)) status = 2;
                const ServerClock mbsyncServer;
                if (const auto pulled = mbsyncPull(env, mailbox)) {
                    mbsyncs.push_back(*pulled);
                    const ServerClock::Share share = mbsyncServer.share(*pulled);
                    mbsyncIdle.push_back(share.idle);
                    mbsyncWaiting.push_back(share.waitedForCore);
                }
            }
            std::printf("round %d: raw %.2f s, sequence %.2f s, overlapped %.2f s, store %.2f s (%zu messages, raw "
                        "%.2f s), mirror %.2f s, mbsync %s s\n",
                        round + 1, raw.seconds, inSequence.seconds, withOverlap.seconds, inStore.paged.seconds,
                        inStore.paged.messages, storeRaw.seconds, mirrored.seconds,
                        mbsyncs.size() == static_cast<std::size_t>(round + 1) ? std::to_string(mbsyncs.back()).c_str() : "-");
        }
        if (!keep) {
            RawIMAPSession raw(env);
            raw.command("DELETE \"" + mailbox + "\"");
        }

        const double floor = bench::median(floors);
        std::printf("paged back:       %zu messages in %zu pages of %d (median of %d rounds)\n", pagedMessages, pages,
                    kPage, rounds);
        std::printf("ours, overlapped: %.2f s (ratio %.2fx the raw replay, target <= 1.00x)\n", bench::median(overlapped),
                    bench::median(overlapped) / floor);
        std::printf("ours, in sequence:%.2f s (ratio %.2fx)\n", bench::median(sequential), bench::median(sequential) / floor);
        std::printf("raw replay:       %.2f s\n", floor);
        std::printf("the store:        %.2f s paging back below its first sync (ratio %.2fx the raw replay of the same "
                    "pages, %.2f s; target <= 1.20x)\n",
                    bench::median(stores), bench::median(stores) / bench::median(storeFloors),
                    bench::median(storeFloors));
        // What the ratio holds besides the server's own work.
        std::printf(
            "server idle:      %.2f s overlapped, %.2f s the store, %.2f s raw; waiting for a core %.2f s "
            "overlapped, %.2f s the store, %.2f s raw\n",
            bench::median(overlappedIdle), bench::median(storeIdle), bench::median(rawIdle),
            bench::median(overlappedWaiting), bench::median(storeWaiting), bench::median(rawWaiting));
        std::printf("client processor: %.2f s raw, %.2f s overlapped, %.2f s the store, %.2f s mirror\n",
                    bench::median(rawClient), bench::median(overlappedClient), bench::median(storeClient),
                    bench::median(mirrorClient));
        std::printf("client sleeps:    %.0f raw, %.0f overlapped, %.0f the store, %.0f mirror (per page)\n",
                    bench::median(rawSleeps), bench::median(overlappedSleeps), bench::median(storeSleeps),
                    bench::median(mirrorSleeps));
        std::printf(
            "mirror:           %.2f s (first sync of 200, then paging back; server idle %.2f s, waiting for "
            "a "
            "core %.2f s)\n",
            bench::median(mirrors), bench::median(mirrorIdle), bench::median(mirrorWaiting));
        if (!runs("mirror")) {
            std::printf("mbsync: not run\n");
        } else if (!mbsyncs.empty()) {
            std::printf(
                "mbsync:           %.2f s (whole messages into a Maildir; server idle %.2f s, waiting for a "
                "core "
                "%.2f s); mirror ratio %.2fx, target <= 1.50x\n",
                bench::median(mbsyncs), bench::median(mbsyncIdle), bench::median(mbsyncWaiting),
                bench::median(mirrors) / bench::median(mbsyncs));
        } else if (std::system("command -v mbsync >/dev/null 2>&1") != 0) {
            std::printf("mbsync: not installed\n");
        } else {
            std::printf("mbsync: failed (its output is above)\n");
        }
        if (runs("library") && pagedMessages != static_cast<std::size_t>(messages)) status = 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench failed: %s\n", error.what());
        status = 1;
    }
    return status;
}
