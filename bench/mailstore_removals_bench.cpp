// Archiving from a 100,000-message inbox, headless: the main-thread time from the command to the
// rows hidden and the list republished (the server move waits out its undo window and is not
// part of it), for one conversation and for a bulk selection of 1,000 conversations. Before each
// command the list is shown, as the window does, and a message was opened; republishing is the
// rows the window reads after the messages notice.
#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "CachedInbox.h"
#include "MailStore/core/MailStore.h"
#include "OfflineSession.h"
#include "Support/Clock.h"

namespace corvane {
namespace {

constexpr int messageCount = 100'000;
constexpr int perConversation = 4;  // a message and three replies

struct Bench {
    asio::io_context context;
    std::filesystem::path root;
    MailAccount account;
    std::shared_ptr<MailStore> store;
    std::vector<MessageSummary> messages;
    double threading = 0;  // seconds

    Bench() {
        root = std::filesystem::temp_directory_path() / ("corvane-removals-bench-" + Uuid::random().string());
        account = bench::writeBenchAccount(root);
        // A removal needs the account's session to start; its server work waits out the undo window.
        store = MailStore::create(bench::offlineEnvironment(root, context.get_executor(), context.get_executor(),
                                                            std::make_shared<SystemClock>()));
        context.run_for(std::chrono::milliseconds(200));
        store->setUndoSeconds(10);
        store->setConversationView(true);
        store->setMailboxes(account.id, {Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, messageCount),
                                         Mailbox("Archive", "/", {}, SpecialUse::archive, 0, 0)});
        store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
        context.run_for(std::chrono::milliseconds(50));
        const Date now = corvane::currentDate();
        messages.reserve(messageCount);
        for (int uid = messageCount; uid >= 1; --uid) {
            MessageSummary message;
            message.uid = static_cast<std::uint32_t>(uid);
            message.mailbox = "INBOX";
            const int conversation = (uid - 1) / perConversation;
            message.subject = "Subject of conversation " + std::to_string(conversation);
            message.from = {MailAddress(std::string_view("Sender"), "sender" + std::to_string(uid % 97) + "@example.test")};
            message.date = now - std::chrono::minutes(messageCount - uid);
            message.messageID = "<" + std::to_string(uid) + "@example.test>";
            if ((uid - 1) % perConversation != 0)
                message.inReplyTo = "<" + std::to_string(conversation * perConversation + 1) + "@example.test>";
            messages.push_back(std::move(message));
        }
    }
    ~Bench() {
        store.reset();
        context.run_for(std::chrono::milliseconds(10));
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void reset() {
        store->dismissToast();
        // What the last undo started (the inbox list put back) settles before the new list.
        context.poll();
        store->setMessages(messages);
        store->changeRequests([](StoreRequests& requests) { requests.bulkSelection.clear(); });
        // The window shows the new list; a large one is computed in the background.
        (void)store->listRows();
        context.poll();
    }
    // Opens the message, and the window shows the list with it selected, its base computed. The
    // mail operations' conversations of a new list are threaded once, by the first operation; that
    // is timed apart (`threading`).
    void select(const std::string& id) {
        store->setSelectedMessageID(id);
        context.poll();
        threading += timed([&] { benchmark::DoNotOptimize(store->visibleThreads().size()); });
        (void)store->listRows();
        settle();
        (void)store->listRows();
    }
    // Lets a base computed in the background land, also before the process ends: its classifier
    // tables are statics that may be gone by the time this one is destroyed.
    void settle() {
        while (store->listPipeline().computing()) context.run_one();
    }
    template <class Action>
    double timed(Action action) {
        const auto started = std::chrono::steady_clock::now();
        action();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
};

Bench& bench() {
    static Bench instance;
    return instance;
}

void BM_ArchiveOneConversation(benchmark::State& state) {
    auto& b = bench();
    b.threading = 0;
    std::size_t index = 0;
    for (auto _ : state) {
        b.reset();
        b.select(b.messages[(index++ * 4097) % b.messages.size()].id());
        state.SetIterationTime(b.timed([&] {
            b.store->archiveSelected();
            benchmark::DoNotOptimize(b.store->listRows().visible.size());
        }));
        benchmark::DoNotOptimize(b.store->messages().size());
        b.store->performToastUndo();
    }
    b.settle();
    state.counters["messages"] = messageCount;
    // The first operation's threading of a new list, per iteration.
    state.counters["threading_ms"] = b.threading * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ArchiveOneConversation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_ArchiveThousandConversations(benchmark::State& state) {
    auto& b = bench();
    std::size_t offset = 0;
    for (auto _ : state) {
        b.reset();
        // The selection is extended from a message that was opened.
        b.select(b.messages[(offset * perConversation) % b.messages.size()].id());
        std::set<std::string> rows;
        for (std::size_t conversation = 0; conversation < 1000; ++conversation)
            rows.insert(b.messages[(offset + conversation * 7) * perConversation % b.messages.size()].id());
        offset += 1;
        b.store->changeRequests([&rows](StoreRequests& requests) { requests.bulkSelection = rows; });
        state.SetIterationTime(b.timed([&] {
            b.store->archiveBulkSelection();
            benchmark::DoNotOptimize(b.store->listRows().visible.size());
        }));
        benchmark::DoNotOptimize(b.store->messages().size());
        b.store->performToastUndo();
    }
    b.settle();
    state.counters["messages"] = messageCount;
}
BENCHMARK(BM_ArchiveThousandConversations)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)
    ->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
