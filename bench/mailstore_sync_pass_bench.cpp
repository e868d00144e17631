// A sync pass of 5 idle accounts that finds nothing new, as the store runs it against the
// harness's Dovecot (tests/fixtures/mailserver/start; or a running one named by
// $CORVANE_MAILSERVER_ENV): the CPU time of the store's main thread per pass, which the app
// spends on its event loop. Five accounts sign in as the harness's bob, whose inbox holds at
// least 300 realistic messages (RealisticMail); the store runs as the app runs it (the real
// sessions and watchers on a thread pool, the unified inbox selected). Each round asks for new
// mail in every account (the folder lists too) and waits until every account has finished its
// pass; the thread's CPU clock is read around the round. Target: median <= 5 ms.
//
//   bench_mailstore_sync_pass [rounds, default 15]
#include <asio/io_context.hpp>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "MailStore/core/MailStore.h"
#include "Support/ExecutorPool.h"
#include "BenchAppStore.h"
#include "BenchMailServer.h"
#include "BenchSession.h"

namespace {

using namespace corvane;
using Steady = std::chrono::steady_clock;

constexpr int kAccounts = 5;
constexpr int kInboxMessages = 300;

double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// The messages in bob's inbox.
int inboxCount(const fixtures::MailServerEnv& env) {
    bench::RawIMAPSession raw(env);
    const std::string status = raw.command("STATUS INBOX (MESSAGES)");
    const auto at = status.find("MESSAGES ");
    return at == std::string::npos ? 0 : std::atoi(status.c_str() + at + 9);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    int exitStatus = 0;
    const auto root = std::filesystem::temp_directory_path() / ("corvane-sync-pass-" + Uuid::random().string());
    try {
        const bench::BenchHarness harness("corvane-sync-pass");
        const auto env = fixtures::MailServerEnv::loadFile(harness.envFile());
        ::setenv("SSL_CERT_FILE", env.caFile().c_str(), 1);
        asio::io_context context;
        const std::string inbox = "INBOX";  // outlives the coroutine that refers to it
        if (const int held = inboxCount(env); held < kInboxMessages)
            fixtures::runCoroutine(context,
                                   [&]() { return bench::fillThroughSession(env, inbox, kInboxMessages - held, false); });

        std::vector<MailAccount> accounts;
        for (int index = 0; index < kAccounts; ++index) {
            MailAccount account = bench::benchAccount(env);
            account.id = Uuid::random();
            account.name = "Account " + std::to_string(index + 1);
            accounts.push_back(account);
        }
        ExecutorPool pool;
        pool.start();
        auto store = bench::makeAppStore(root, accounts, env.bob().password, context.get_executor(), pool.executor());
        const auto runUntil = [&](const std::function<bool()>& done) {
            bench::runStoreUntil(context, done, "finished a pass", std::chrono::seconds(120));
        };
        const auto lastSyncs = [&] {
            std::map<Uuid, std::optional<Date>> syncs;
            for (const auto& account : accounts) {
                const AccountStatus status = store->syncStatus(account.id);
                const auto* idle = status.as<AccountStatus::Idle>();
                syncs[account.id] = idle ? idle->lastSync : std::nullopt;
            }
            return syncs;
        };
        // One pass: every account's last sync moves on and the unified sync has ended.
        const auto pass = [&] {
            const auto before = lastSyncs();
            store->checkForNewMail();
            runUntil([&] {
                if (store->isSyncing()) return false;
                const auto now = lastSyncs();
                return std::all_of(accounts.begin(), accounts.end(), [&](const MailAccount& account) {
                    return now.at(account.id) && now.at(account.id) != before.at(account.id);
                });
            });
        };

        // The start-up: the unified inbox with every account's messages, and two untimed passes
        // that fetch the folder lists and settle what the first sync left.
        runUntil([&] { return store->selectedMailbox() == MailboxRef::allInboxes() && !store->messages().empty(); });
        pass();
        pass();
        const std::size_t listed = store->messages().size();

        std::vector<double> cpu, wall;
        for (int round = 0; round < rounds; ++round) {
            const double started = threadMilliseconds();
            const auto startedWall = Steady::now();
            pass();
            cpu.push_back(threadMilliseconds() - started);
            wall.push_back(std::chrono::duration<double, std::milli>(Steady::now() - startedWall).count());
        }
        if (store->messages().size() != listed) exitStatus = 2;  // something new after all

        std::printf("sync pass of %d idle accounts (%d messages each in the inbox), %d rounds:\n", kAccounts,
                    kInboxMessages, rounds);
        std::printf("main-thread CPU per pass: median %.2f ms, p95 %.2f ms, max %.2f ms (target median <= 5 ms): %s\n",
                    bench::median(cpu), percentile(cpu, 0.95), percentile(cpu, 1.0),
                    bench::median(cpu) <= 5 ? "met" : "NOT met");
        std::printf("wall time per pass: median %.1f ms\n", bench::median(wall));
        store.reset();
        context.restart();
        context.run_for(std::chrono::milliseconds(200));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench failed: %s\n", error.what());
        exitStatus = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return exitStatus;
}
