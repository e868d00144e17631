// Queueing a message with 1,000 items already in the Outbox, headless: from the compose hand-over
// (MailStore::enqueueSend) to the item written into Outbox/outbox.json (read again and written
// under its lock, off the main thread) and the Sending toast shown. Rounds alternate with a
// reference round, a plain save of the same outbox, and the medians of both are printed.
#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Accounts/AccountStore.h"
#include "Accounts/OwnerLock.h"
#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"
#include "PresetKeychain.h"
#include "Support/Clock.h"
#include "Triage/OutboxStore.h"

namespace corvane {
namespace {

constexpr std::size_t queued = 1000;

// Queued mail as people write it: a few recipients, a subject, a body of a few lines to a letter,
// HTML on half, a reply context on a third, an 8 KB attachment on one in twenty.
Outbox realisticOutbox(const Uuid& account, Date start) {
    std::mt19937 random(7);
    Outbox outbox;
    for (std::size_t i = 0; i < queued; ++i) {
        std::string body;
        const std::size_t lines = 2 + random() % 12;
        for (std::size_t l = 0; l < lines; ++l) body += "Thanks for the numbers, see the notes below before Friday.\n";
        OutboxItem item(Uuid::random(), account, "Ann Example <ann" + std::to_string(i % 300) + "@example.com>",
                        i % 4 == 0 ? "bob@example.org, carol@example.net" : "", "",
                        "Quarterly report #" + std::to_string(i), body, std::nullopt, {},
                        OutgoingMessage::makeMessageID("example.com"), {}, std::nullopt, std::nullopt, false, false,
                        std::nullopt, start, start + std::chrono::hours(24 + i), true, OutboxItem::Scheduled{}, 0);
        if (i % 2 == 0) item.htmlBody = "<div><p>" + body + "</p></div>";
        if (i % 3 == 0) {
            item.inReplyTo = "<parent" + std::to_string(i) + "@example.com>";
            item.references = {*item.inReplyTo};
            item.replyMailbox = "INBOX";
            item.replyUID = static_cast<std::uint32_t>(1000 + i);
        }
        if (i % 20 == 0) item.attachments.emplace_back(Uuid::random(), "notes.pdf", "application/pdf", std::string(8192, 'Z'));
        outbox.items.push_back(std::move(item));
    }
    return outbox;
}

struct Bench {
    asio::io_context context;
    std::filesystem::path root;
    MailAccount account;
    std::shared_ptr<OwnerLock> lock;
    std::shared_ptr<MailStore> store;
    Outbox initial;

    Bench() {
        root = std::filesystem::temp_directory_path() / ("corvane-sending-bench-" + Uuid::random().string());
        account.id = Uuid::random();
        account.email = "user@example.test";
        account.imap.host = "imap.example.test";
        account.imap.port = 993;
        account.smtp.host = "smtp.example.test";
        account.smtp.port = 465;
        (void)AccountStore(root).save({account});
        lock = std::make_shared<OwnerLock>(root / "Outbox" / "owner.lock");
        if (!lock->tryLock()) std::abort();
        initial = realisticOutbox(account.id, corvane::currentDate());
        MailStoreEnvironment env;
        env.main = context.get_executor();
        env.background = context.get_executor();
        env.clock = std::make_shared<SystemClock>();
        env.supportDirectory = root;
        env.defaults = std::make_shared<DefaultsDomain>(root / "Defaults.json");
        env.keychain = std::make_shared<bench::PresetKeychain>();
        env.ownerLock = lock;
        store = MailStore::create(std::move(env));
        context.run_for(std::chrono::milliseconds(200));
        store->setUndoSeconds(10);
    }
    ~Bench() {
        store.reset();
        context.run_for(std::chrono::milliseconds(10));
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // The outbox as the app has it after start: the file and the published book agree.
    void reset() {
        (void)OutboxStore(root / "Outbox" / "outbox.json", *lock, context.get_executor()).save(initial);
        store->changeBooks([this](StoreBooks& books) { books.outbox = initial; });
        store->dismissToast();
    }
    // Runs the main executor until everything queued for the files is written.
    void flush() {
        bool done = false;
        store->flushStores([&done] { done = true; });
        while (!done) {
            context.restart();
            context.run_one_for(std::chrono::milliseconds(50));
        }
    }
    ComposeDraft draft(std::size_t round) const {
        ComposeDraft made;
        made.id = Uuid::random();
        made.accountID = account.id;
        made.to = "Ann Example <ann@example.com>, bob@example.org";
        made.subject = "Re: Quarterly report #" + std::to_string(round);
        for (int line = 0; line < 12; ++line) made.body += "Thanks for the numbers, see the notes below before Friday.\n";
        return made;
    }
};

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_QueueMessageWithThousandInOutbox(benchmark::State& state) {
    Bench b;
    // The reference writes a file of its own, so the store's outbox file stays the one it wrote.
    const OutboxStore plain(b.root / "Outbox" / "reference.json", *b.lock, b.context.get_executor());
    b.reset();
    b.flush();
    std::vector<double> queueing, reference, mainThread;
    std::size_t round = 0;
    for (auto _ : state) {
        // Reference: one plain save of the same outbox.
        auto started = std::chrono::steady_clock::now();
        (void)plain.save(b.initial);
        reference.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());

        const ComposeDraft composed = b.draft(round++);
        started = std::chrono::steady_clock::now();
        auto item = b.store->enqueueSend(composed, {});
        mainThread.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        b.flush();
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        if (!item || !b.store->toast() || b.store->books().outbox.items.size() != queued + 1) {
            std::printf("queued: %d, toast: %d, items: %zu\n", item.has_value(), b.store->toast().has_value(),
                        b.store->books().outbox.items.size());
            state.SkipWithError("the message was not queued");
            return;
        }
        queueing.push_back(elapsed);
        state.SetIterationTime(elapsed / 1000);
        // Back to 1,000 items, as the runner would leave it after sending.
        b.store->changeOutbox([id = item->id](Outbox& outbox) { outbox.remove(id); });
        b.store->dismissToast();
        b.flush();
    }
    state.counters["queue_median_ms"] = median(queueing);
    state.counters["reference_save_median_ms"] = median(reference);
    state.counters["main_thread_median_ms"] = median(mainThread);
    std::printf("queueing with %zu in the Outbox: median %.2f ms over %zu rounds, of which %.2f ms on the main "
                "thread (reference plain save: %.2f ms)\n",
                queued, median(queueing), queueing.size(), median(mainThread), median(reference));
}
BENCHMARK(BM_QueueMessageWithThousandInOutbox)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
