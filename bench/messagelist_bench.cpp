// Building the message list: threading a mailbox of 10,000 to 400,000 summaries (the cost should
// grow in step with the count; 100,000 within 150 ms) and merging five accounts of 20,000 into
// the unified inbox (within 30 ms). The mailbox comes from a seeded generator: newsletters and
// one-off mail, reply trees a few levels deep with References capped as clients cap them, some
// replies without headers, list tags, foreign prefixes and non-ASCII subjects.
//
// Each runs twice: "Copy" when the caller keeps its list (every summary, 632 bytes with a dozen
// heap blocks, is copied), "Moved" when it hands the list over.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "MessageList/MessageThreader.h"
#include "MessageList/UnifiedInbox.h"

namespace {

using namespace corvane;

const Date kEpoch = *iso8601::parse("2024-01-01T00:00:00Z");

const char* const kTopics[] = {"Quarterly report",     "Lunch on Friday",  "Release plan 4.2",  "Invoice 2024-118",
                               "Offsite agenda",       "Hiring: backend",  "Server migration",  "Budget review",
                               "\u00DCberpr\u00FCfung der Zahlen", "R\u00E9union d'\u00E9quipe", "Board minutes",
                               "Build is red again"};
const char* const kPrefixes[] = {"Re: ", "Re: ", "Re: ", "RE: ", "AW: ", "SV: ", "Fwd: ", "Re: Re: "};
const char* const kTags[] = {"", "", "", "[dev] ", "[ops] "};

std::vector<MessageSummary> mailbox(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<MessageSummary> messages;
    messages.reserve(count);
    std::uint32_t uid = 1;
    std::int64_t minute = 0;
    while (messages.size() < count) {
        // Conversation sizes: most mail stands alone, some threads run long.
        const std::uint32_t roll = random() % 100;
        const std::size_t size = roll < 55 ? 1 : roll < 80 ? 2 + random() % 3 : roll < 96 ? 5 + random() % 8 : 13 + random() % 30;
        const std::string topic = std::string(kTags[random() % std::size(kTags)]) + kTopics[random() % std::size(kTopics)] +
                                  " #" + std::to_string(random() % 5000);
        std::vector<std::string> ids;
        std::vector<std::vector<std::string>> chains;  // each message's References
        for (std::size_t k = 0; k < size && messages.size() < count; ++k, ++uid) {
            MessageSummary m;
            m.uid = uid;
            m.mailbox = "INBOX";
            m.from = {MailAddress("Sender " + std::to_string(random() % 300), "sender" + std::to_string(random() % 300) + "@example.com")};
            m.date = kEpoch + std::chrono::minutes(minute += 1 + random() % 30);
            m.flags = {"\\Seen"};
            m.snippet = "Thanks, see the numbers below and tell me what you think.";
            const std::string id = "<CA" + std::to_string(random()) + "." + std::to_string(uid) + "@mail.example.com>";
            std::vector<std::string> references;
            if (k == 0) {
                m.subject = topic;
            } else {
                // A reply to a random earlier message: its chain plus it, capped at ten entries.
                const std::size_t parent = random() % ids.size();
                references = chains[parent];
                references.push_back(ids[parent]);
                if (references.size() > 10) references.erase(references.begin() + 1, references.end() - 9);
                m.subject = kPrefixes[random() % std::size(kPrefixes)] + topic;
                if (random() % 20 == 0) {
                    references.clear();  // a client that drops the headers: only the subject is left
                } else {
                    m.inReplyTo = ids[parent];
                    if (random() % 8 == 0) references.clear();  // In-Reply-To only
                }
            }
            m.messageID = id;
            if (!references.empty()) m.references = references;
            ids.push_back(id);
            chains.push_back(std::move(references));
            messages.push_back(std::move(m));
        }
    }
    // The store hands summaries over newest first.
    std::reverse(messages.begin(), messages.end());
    return messages;
}

// The caller keeps its list: the call copies it.
void BM_ThreadCopy(benchmark::State& state) {
    const auto messages = mailbox(static_cast<std::size_t>(state.range(0)), 7);
    std::size_t conversations = 0;
    for (auto _ : state) {
        auto threads = MessageThreader::threads(messages);
        conversations = threads.size();
        benchmark::DoNotOptimize(threads.data());
        state.PauseTiming();
        threads = {};  // freeing is the caller's, later
        state.ResumeTiming();
    }
    state.counters["conversations"] = static_cast<double>(conversations);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// The caller hands its list over: no copy.
void BM_ThreadMoved(benchmark::State& state) {
    const auto messages = mailbox(static_cast<std::size_t>(state.range(0)), 7);
    for (auto _ : state) {
        state.PauseTiming();
        auto input = messages;
        state.ResumeTiming();
        auto threads = MessageThreader::threads(std::move(input));
        benchmark::DoNotOptimize(threads.data());
        state.PauseTiming();
        threads = {};  // freeing is the caller's, later
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// Five accounts' lists; `moved` hands them over instead of keeping them.
void unifiedMerge(benchmark::State& state, bool moved) {
    const std::size_t accounts = 5;
    const std::size_t perAccount = static_cast<std::size_t>(state.range(0));
    UnifiedInbox::AccountLists lists;
    std::vector<Uuid> order;
    for (std::size_t a = 0; a < accounts; ++a) {
        const Uuid id = Uuid::random();
        order.push_back(id);
        lists[id] = mailbox(perAccount, static_cast<std::uint32_t>(100 + a));
    }
    for (auto _ : state) {
        std::vector<MessageSummary> merged;
        if (moved) {
            state.PauseTiming();
            auto input = lists;
            state.ResumeTiming();
            merged = UnifiedInbox::mergedMessages(std::move(input), order);
        } else {
            merged = UnifiedInbox::mergedMessages(lists, order);
        }
        benchmark::DoNotOptimize(merged.data());
        state.PauseTiming();
        merged = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * accounts * perAccount));
}

void BM_UnifiedMergeCopy(benchmark::State& state) { unifiedMerge(state, false); }
void BM_UnifiedMergeMoved(benchmark::State& state) { unifiedMerge(state, true); }

BENCHMARK(BM_ThreadCopy)->Arg(10'000)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThreadMoved)->Arg(10'000)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnifiedMergeCopy)->Arg(20'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnifiedMergeMoved)->Arg(20'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
