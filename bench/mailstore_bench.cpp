// MailStore start-up: from building the store to the first published inbox list (the unified
// inbox of 5 accounts with 100,000 cached messages between them), headless, with no server; and
// the process's resident memory once that list is up.
#include <benchmark/benchmark.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "Accounts/AccountStore.h"
#include "Accounts/MailCache.h"
#include "MailStore/core/KeychainPort.h"
#include "PresetKeychain.h"
#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"
#include "Store/MailboxSyncWrite.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"

namespace corvane {
namespace {

constexpr int accountCount = 5;
constexpr int messagesPerAccount = 20'000;

using bench::PresetKeychain;

// Scans the process's status file, which Linux provides, for the resident-set line. std::stol
// skips the blanks after the colon and stops at the unit, so "VmRSS:   51200 kB" gives 51200. The
// result is 0 when the file can't be opened or has no such line.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return 0;
}

// A support folder with the accounts, their folder lists and their message stores, made once.
const std::filesystem::path& supportFolder() {
    // The lambda initialises a function-local static, so the folder is filled on the first call
    // and later calls return the same path without writing anything.
    static const std::filesystem::path folder = [] {
        auto root = std::filesystem::temp_directory_path() / ("corvane-mailstore-bench-" + Uuid::random().string());
        std::vector<MailAccount> accounts;
        asio::io_context context;
        auto library = MessageLibrary::create(root / "Cache", context.get_executor());
        auto cache = MailCache::create(root / "Cache", context.get_executor());
        // Read once, so a given uid has the same date in all five accounts and their messages
        // interleave in a list ordered by date. Uid 1 is the newest, one minute old; uid 20,000 is
        // almost 14 days old.
        const Date now = corvane::currentDate();
        for (int index = 0; index < accountCount; ++index) {
            MailAccount account;
            account.id = Uuid::random();
            account.email = "user" + std::to_string(index) + "@example.test";
            account.imap.host = "imap.example.test";
            account.imap.port = 993;
            account.smtp.host = "smtp.example.test";
            account.smtp.port = 465;
            accounts.push_back(account);
            cache->saveMailboxes({Mailbox("INBOX", "/", {}, SpecialUse::inbox, 10, messagesPerAccount)}, account.id);
            std::vector<MessageSummary> messages;
            messages.reserve(messagesPerAccount);
            for (int uid = 1; uid <= messagesPerAccount; ++uid) {
                MessageSummary message;
                message.uid = static_cast<std::uint32_t>(uid);
                message.mailbox = "INBOX";
                message.subject = "Subject number " + std::to_string(uid);
                message.from = {MailAddress(std::string_view("Sender"), "sender" + std::to_string(uid % 97) + "@example.test")};
                message.date = now - std::chrono::minutes(uid);
                message.messageID = "<" + std::to_string(uid) + "." + std::to_string(index) + "@example.test>";
                message.snippet = "A short preview of the message text.";
                // Every third uid has no flags and so counts as unread, which makes 6,666 unread
                // messages per account.
                message.flags = uid % 3 == 0 ? std::vector<std::string>{} : std::vector<std::string>{"\\Seen"};
                messages.push_back(std::move(message));
            }
            library->applySyncWrite(MailboxSyncWrite{"INBOX", 1, std::move(messages), std::nullopt, messagesPerAccount},
                                    account.id);
        }
        bool done = false;
        asio::co_spawn(
            context,
            [library, &done]() -> asio::awaitable<void> {
                auto close = library->closeAllStores();
                co_await std::move(close);
                done = true;
            },
            asio::detached);
        while (!done) context.run_one();
        // Runs the handlers still left after the close, because the context is local to this
        // lambda and is destroyed when it returns.
        context.run();
        (void)AccountStore(root).save(accounts);
        return root;
    }();
    // Removed when the program ends.
    static const struct Cleanup {
        // Constructed after the folder path, so destroyed before it, and the path is still valid
        // here. The error_code overload reports a failed removal without throwing from a
        // destructor.
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } cleanup;
    return folder;
}

void BM_StartupToFirstInboxList(benchmark::State& state) {
    // Called ahead of the loop, so building the folder is never part of an iteration.
    const auto& support = supportFolder();
    long memory = 0;
    for (auto _ : state) {
        // A fresh context per iteration serves as both the main and the background executor. One
        // thread therefore runs everything, and background work counts towards the measured time.
        asio::io_context context;
        MailStoreEnvironment env;
        env.main = context.get_executor();
        env.background = context.get_executor();
        env.clock = std::make_shared<SystemClock>();
        env.supportDirectory = support;
        env.defaults = std::make_shared<DefaultsDomain>(support / "Defaults.json");
        env.keychain = std::make_shared<PresetKeychain>();
        // Started once the environment is complete, so the time covers creating the store and
        // running handlers until messages() is no longer empty.
        const auto started = std::chrono::steady_clock::now();
        auto store = MailStore::create(std::move(env));
        while (store->messages().empty()) context.run_one();
        const auto elapsed = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        // Read while the store is still alive. Each iteration overwrites the value, so the counter
        // reports the last one.
        memory = residentKilobytes();
        benchmark::DoNotOptimize(store->messages().size());
        // The store is released before its context, and the short run lets handlers that are still
        // queued finish.
        store.reset();
        context.run_for(std::chrono::milliseconds(10));
    }
    state.counters["resident_MB"] = static_cast<double>(memory) / 1024.0;
    state.counters["accounts"] = accountCount;
    state.counters["cached_messages"] = accountCount * messagesPerAccount;
}
BENCHMARK(BM_StartupToFirstInboxList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
