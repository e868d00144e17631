// The outbox file with 1,000 queued messages: loading it (read, parse, decode every item) and
// saving it (encode, write atomically with its sync), each within 20 ms. The items look like real
// mail: a few recipients, a subject, a plain body, an HTML body on half of them, a reply context on
// a third, and an 8 KB attachment on one in twenty. Two sizes of body: short notes of 2-5 lines
// (about a 1.3 MB file) and letters of 20-40 lines (about 3.8 MB); the file's size is printed.
#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "Accounts/OwnerLock.h"
#include "Support/FileContents.h"
#include "Triage/OutboxStore.h"

namespace {

using namespace corvane;

const Date kEpoch = *iso8601::parse("2025-01-01T00:00:00Z");

Outbox makeOutbox(std::size_t count, std::size_t minLines) {
    std::mt19937 random(7);
    const Uuid account = Uuid::random();
    Outbox outbox;
    for (std::size_t i = 0; i < count; ++i) {
        std::string body;
        const std::size_t lines = minLines + random() % (minLines + 1);
        for (std::size_t l = 0; l < lines; ++l)
            body += "Thanks for the numbers, see the notes below before Friday.\n";
        OutboxItem item(Uuid::random(), account,
                        "Ann Example <ann" + std::to_string(i % 300) + "@example.com>",
                        i % 4 == 0 ? "bob@example.org, carol@example.net" : "", "",
                        "Quarterly report #" + std::to_string(i), body, std::nullopt, {},
                        OutgoingMessage::makeMessageID("example.com"), {}, std::nullopt, std::nullopt, false,
                        i % 10 == 0, std::nullopt, kEpoch + std::chrono::seconds(i * 60),
                        kEpoch + std::chrono::seconds(i * 60 + 10), i % 3 == 0, OutboxItem::Scheduled{}, 0);
        if (i % 2 == 0) item.htmlBody = "<div><p>" + body + "</p></div>";
        if (i % 3 == 0) {
            item.inReplyTo = "<parent" + std::to_string(i) + "@example.com>";
            item.references = {"<root" + std::to_string(i) + "@example.com>", *item.inReplyTo};
            item.replyMailbox = "INBOX";
            item.replyUID = static_cast<std::uint32_t>(1000 + i);
            item.followUpDays = 3;
        }
        if (i % 20 == 0)
            item.attachments.emplace_back(Uuid::random(), "notes.pdf", "application/pdf",
                                          std::string(8192, '\x5a'));
        if (i % 7 == 0) item.retryNote = "Waiting for the network";
        item.format = i % 2 == 0 ? "rich" : "plain";
        outbox.items.push_back(std::move(item));
    }
    return outbox;
}

// A fresh folder under the temporary folder, made before the lock and the store that live in it.
std::filesystem::path scratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-outbox-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

struct Fixture {
    Fixture() {
        if (!lock.tryLock()) std::abort();
    }
    ~Fixture() {
        lock.unlock();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    const std::filesystem::path folder = scratchFolder();
    asio::io_context context;
    OwnerLock lock{folder / "Outbox" / "owner.lock"};
    OutboxStore store{folder / "Outbox" / "outbox.json", lock, context.get_executor()};
};

void BM_OutboxSave(benchmark::State& state) {
    Fixture fixture;
    const Outbox outbox =
        makeOutbox(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    if (!fixture.store.save(outbox)) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!fixture.store.save(outbox)) state.SkipWithError("save failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(fixture.store.fileURL()));
}

void BM_OutboxLoad(benchmark::State& state) {
    Fixture fixture;
    const Outbox outbox =
        makeOutbox(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    if (!fixture.store.save(outbox)) state.SkipWithError("save failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(fixture.store.fileURL()));
    for (auto _ : state) {
        auto loaded = fixture.store.loadChecked();
        if (!loaded.isLoaded() || loaded.valuePointer()->items.size() != outbox.items.size())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
}

// The floor under the load: parsing the same bytes into a JSON document, no item decoded.
void BM_OutboxParseOnly(benchmark::State& state) {
    Fixture fixture;
    const Outbox outbox =
        makeOutbox(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    if (!fixture.store.save(outbox)) state.SkipWithError("save failed");
    const auto bytes = readFileContents(fixture.store.fileURL());
    if (!bytes) state.SkipWithError("read failed");
    for (auto _ : state) {
        auto document = JsonDocument::parse(*bytes);
        benchmark::DoNotOptimize(document);
    }
}

}  // namespace

BENCHMARK(BM_OutboxParseOnly)
    ->Args({1000, 2})
    ->Args({1000, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OutboxLoad)->Args({1000, 2})->Args({1000, 20})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OutboxSave)->Args({1000, 2})->Args({1000, 20})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
