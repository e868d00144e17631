// The MCP mail tools on a store in virtual time whose cached lists are fresh, so no server is
// asked: list_messages on a 10,000-message Inbox and search_messages over a 20,000-message
// Archive, call after call; prints p50 and p95 of each. Targets: list_messages p95 <= 50 ms,
// search_messages p95 <= 100 ms.
//
//   bench_mcp_mail_tools [rounds, default 30]
#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AIAccess/core/MCPMailTools.h"
#include "Accounts/AccountStore.h"
#include "Accounts/MailCache.h"
#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"
#include "PresetKeychain.h"
#include "RealisticMail.h"
#include "Support/Clock.h"
#include "Support/ExecutorPool.h"

namespace {

using namespace corvane;
using Stopwatch = std::chrono::steady_clock;

// Refuses whatever it is asked, at once, so a tool that did seek approval would finish with a
// refusal instead of holding up the run.
class NeverAsked : public MCPMailApproval {
public:
    asio::awaitable<bool> requestApproval(Request) override { co_return false; }
};

// Messages numbered 1 to `count`, the number serving as UID, in ascending order. Both mailboxes
// count from 1, so the Inbox is made from the same numbers as the first 10,000 messages of the
// Archive.
std::vector<MessageSummary> mailbox(const std::string& path, int count) {
    std::vector<MessageSummary> list;
    list.reserve(static_cast<std::size_t>(count));
    for (int number = 1; number <= count; ++number)
        list.push_back(bench::RealisticMail::make(number, false).summary(static_cast<std::uint32_t>(number), path));
    return list;
}

// Nearest rank, on a copy, so the caller's samples keep their order. With 30 samples a share of
// 0.95 gives 0.95 * 29 + 0.5 = 28.05, index 28, the 29th smallest; a share of 0.5 gives 15.
double percentile(std::vector<double> values, double share) {
    // Without samples, size() - 1 would wrap round to a huge index. That happens with 0 rounds,
    // where only the untimed first call is made.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
    const auto root = std::filesystem::temp_directory_path() / ("corvane-mcp-tools-bench-" + Uuid::random().string());
    MailAccount account;
    account.id = Uuid::random();
    account.email = "reader@example.test";
    account.imap.host = "imap.example.test";
    account.smtp.host = "smtp.example.test";
    {
        // This pool serves only to write the fixture. The cache is declared after it and so is
        // destroyed first, and both are gone before the store opens the same folder.
        ExecutorPool pool;
        pool.start();
        auto cache = MailCache::create(root / "Cache", pool.executor());
        cache->saveMailboxes({Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, 10'000),
                              Mailbox("Archive", "/", {}, SpecialUse::archive, 0, 20'000)},
                             account.id);
        // Stamped in the virtual clock's time, not the wall clock's, since the store judges age by
        // the clock it is given.
        cache->saveMessages(CachedMailbox{1, mailbox("INBOX", 10'000), VirtualClock::defaultStart()}, account.id, "INBOX");
        cache->saveMessages(CachedMailbox{1, mailbox("Archive", 20'000), VirtualClock::defaultStart()}, account.id,
                            "Archive");
        (void)AccountStore(root).save({account});
    }

    ExecutorPool pool;
    pool.start();
    asio::io_context context;
    // Without the guard the context would stop whenever it ran out of handlers, and run_one()
    // would then return at once in the waiting loops below.
    auto guard = asio::make_work_guard(context);
    auto clock = std::make_shared<VirtualClock>(context);
    MailStoreEnvironment env;
    env.main = context.get_executor();
    env.background = pool.executor();
    env.clock = clock;
    env.supportDirectory = root;
    env.defaults = std::make_shared<DefaultsDomain>(root / "Defaults.json");
    env.keychain = std::make_shared<bench::PresetKeychain>();
    // The mailboxes appear only as the context's handlers run, so the context is stepped here
    // until they do.
    auto store = MailStore::create(std::move(env));
    while (store->mailboxes().empty()) context.run_one();
    NeverAsked approval;
    MCPMailTools tools(root, context.get_executor(), clock, [] { return MCPAccessPolicy{}; }, approval,
                       [&store] { return store; });

    const auto& words = bench::realistic::words();
    // Makes rounds + 1 calls one after another, each driven to its reply on this thread, and
    // returns the real milliseconds of all but the first.
    auto measure = [&](const std::string& name, MCPJSON::Object arguments) {
        std::vector<double> times;
        for (int round = 0; round <= rounds; ++round) {
            std::optional<MCPMailTools::Reply> reply;
            const auto started = Stopwatch::now();
            // The handler writes to `reply` by reference, which holds because the loop below
            // doesn't leave the round before it is set.
            asio::co_spawn(context, tools.call(name, arguments, MCPClientInfo{"Bench", {}, {}}, {MCPScope::readMetadata}),
                           [&reply](std::exception_ptr, MCPMailTools::Reply value) { reply = std::move(value); });
            while (!reply) context.run_one();
            // Read before the failure check, so printing stays out of the figure; a failed call's
            // time still counts.
            const double elapsed = std::chrono::duration<double, std::milli>(Stopwatch::now() - started).count();
            if (reply->result.isError) std::printf("%s failed: %s\n", name.c_str(), reply->result.text.c_str());
            if (round > 0) times.push_back(elapsed);  // the first warms the caches
        }
        return times;
    };
    const auto listed = measure("list_messages", {{"limit", MCPJSON(100)}});
    const auto searched = measure("search_messages", {{"query", MCPJSON(words[2] + " " + words[10])}, {"mailbox", "Archive"}});
    const double listP95 = percentile(listed, 0.95), searchP95 = percentile(searched, 0.95);
    std::printf("list_messages, 10,000-message Inbox, %d rounds: p50 %.2f ms, p95 %.2f ms (target p95 <= 50 ms): %s\n",
                rounds, percentile(listed, 0.5), listP95, listP95 <= 50 ? "met" : "NOT met");
    std::printf("search_messages, 20,000 messages, %d rounds: p50 %.2f ms, p95 %.2f ms (target p95 <= 100 ms): %s\n",
                rounds, percentile(searched, 0.5), searchP95, searchP95 <= 100 ? "met" : "NOT met");
    // Handlers left ready by letting go of the store run now, while the clock and the pool still
    // exist; poll() doesn't wait for more.
    store.reset();
    context.poll();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
