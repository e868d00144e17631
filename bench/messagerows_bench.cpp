// The message list's two stages over 10,000 and 100,000 messages: the base stage (conversations,
// snoozes, mutes, screener, smart tabs and custom tabs) within 50 ms and 400 ms, the rows stage
// (tabs, quick filter, pinned and VIP sections, sender groups, counts) within 5 ms and 40 ms.
//
// The inbox is generated from a seed: a few hundred senders, reply trees, unread and flagged
// mail, attachments, list mail; every book is in use with realistic sizes (snoozes, mutes,
// screener decisions, VIPs, tab corrections, a custom tab with conditions, hand assignments,
// pins). The rows stage is timed with tabs and the unread filter (also as the first run after a
// fresh base stage), and with sender grouping, VIPs first and a few expanded groups.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "MessageRows/ListProjection.h"
#include "Organize/MailCondition.h"

namespace {

using namespace corvane;

const Date kEpoch = *iso8601::parse("2024-01-01T00:00:00Z");

std::vector<MessageSummary> inbox(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<MessageSummary> messages;
    messages.reserve(count);
    std::uint32_t uid = 1;
    std::int64_t minute = 0;
    while (messages.size() < count) {
        const std::uint32_t roll = random() % 100;
        const std::size_t size = roll < 60 ? 1 : roll < 85 ? 2 + random() % 3 : 5 + random() % 10;
        const std::uint32_t sender = random() % 400;
        const bool bulk = sender % 5 == 0;
        const std::string topic = "Topic " + std::to_string(random() % 50000);
        std::vector<std::string> ids;
        for (std::size_t k = 0; k < size && messages.size() < count; ++k, ++uid) {
            MessageSummary m;
            m.uid = uid;
            m.mailbox = "INBOX";
            const std::uint32_t who = k == 0 ? sender : random() % 400;
            const std::string local = who % 5 == 0 ? "newsletter" + std::to_string(who) : "person" + std::to_string(who);
            m.from = {MailAddress("Sender " + std::to_string(who), local + "@example" + std::to_string(who % 40) + ".com")};
            m.date = kEpoch + std::chrono::minutes(minute += 1 + random() % 30);
            m.subject = (k == 0 ? "" : "Re: ") + topic;
            m.flags = random() % 4 == 0 ? std::vector<std::string>{} : std::vector<std::string>{"\\Seen"};
            if (random() % 25 == 0) m.flags.push_back("\\Flagged");
            m.hasAttachments = random() % 10 == 0;
            m.snippet = "Thanks, see the numbers below.";
            m.messageID = "<CA" + std::to_string(random()) + "." + std::to_string(uid) + "@mail.example.com>";
            if (k > 0) {
                m.inReplyTo = ids[random() % ids.size()];
                m.references = TextList{ids.front(), *m.inReplyTo};
            }
            if (bulk) {
                const std::string listID = "<list" + std::to_string(sender) + ".example.com>";
                const std::string unsubscribe = "<https://example.com/u/" + std::to_string(sender) + ">";
                m.listInfo = ListHeaders({.listID = listID, .listUnsubscribe = unsubscribe});
            }
            ids.push_back(*m.messageID);
            messages.push_back(std::move(m));
        }
    }
    std::reverse(messages.begin(), messages.end());  // newest first, as the store hands them over
    return messages;
}

struct Fixture {
    ListBaseInput input;
    ListRowsOptions tabs;
    ListRowsOptions grouped;
};

Fixture fixture(std::size_t count) {
    Fixture f;
    ListBaseInput& in = f.input;
    const Uuid account = Uuid::random();
    in.messages = inbox(count, 11);
    in.conversations = true;
    in.inboxView = true;
    in.now = in.messages.front().date;
    in.account = account;
    in.snoozes.fallbackAccount = account;
    in.myAddresses = {"me@example.org"};
    in.screenerBook.enabledSince = kEpoch + std::chrono::hours(24 * 20);
    std::mt19937 random(5);
    for (std::size_t i = 0; i < 100; ++i) {
        const MessageSummary& m = in.messages[random() % in.messages.size()];
        // Half of them snoozed on, half back already.
        const Date until = i % 2 ? in.now + std::chrono::hours(5) : in.now - std::chrono::hours(static_cast<int>(i));
        in.snoozes.books[account].snooze(m, until, until - std::chrono::hours(1));
        if (i < 50) in.mutes.mute(MessageThread{{in.messages[random() % in.messages.size()]}}, in.now);
        if (i < 60) {
            in.tabAssignments.emplace(*in.messages[random() % in.messages.size()].messageID,
                                      TabTarget::builtIn(InboxTab::paperTrail));
            in.screenerBook.known.insert("person" + std::to_string(i) + "@example" + std::to_string(i % 40) + ".com");
        }
    }
    for (std::uint32_t who = 0; who < 400; who += 7)
        in.screenerBook.decisions.emplace("person" + std::to_string(who) + "@example" + std::to_string(who % 40) + ".com",
                                          who % 2 ? ScreenerDecision::promotions : ScreenerDecision::allowed);
    in.vips = VIPList({"person1@example1.com", "person2@example2.com", "person3@example3.com"});
    in.tabOverrides.domains = {{"example7.com", InboxTab::updates}};
    in.tabOverrides.senders = {{"person9@example9.com", InboxTab::paperTrail}};
    in.customTabs.emplace_back(Uuid::random(), "Work", "briefcase",
                               ConditionSet(ConditionSet::Match::any,
                                            {MailCondition(Uuid::random(), ConditionField::from,
                                                           ConditionOperator::contains, "example12.com")}));

    f.tabs.showsTabs = true;
    f.tabs.tab = InboxTab::primary;
    f.tabs.quickFilter = QuickFilter::unread;
    f.tabs.vips = in.vips;
    f.tabs.pinsApply = true;
    for (std::size_t i = 0; i < 20; ++i)
        f.tabs.pins.pin(MessageThread{{in.messages[random() % in.messages.size()]}}, account, in.now);
    f.tabs.keeping = {in.messages[count / 2].id()};
    f.grouped = f.tabs;
    f.grouped.showsTabs = false;
    f.grouped.quickFilter = QuickFilter::all;
    f.grouped.groupBySender = true;
    f.grouped.vipsFirst = true;
    f.grouped.expandedGroups = {SenderGroup::idFor("person4@example4.com"), SenderGroup::idFor("person8@example8.com")};
    return f;
}

void BM_BaseStage(benchmark::State& state) {
    const Fixture f = fixture(static_cast<std::size_t>(state.range(0)));
    std::size_t threads = 0;
    for (auto _ : state) {
        ListBase base = ListProjection::base(f.input);
        threads = base.threads.size();
        benchmark::DoNotOptimize(base.threads.data());
        state.PauseTiming();
        base = {};  // freeing is the caller's, later
        state.ResumeTiming();
    }
    state.counters["conversations"] = static_cast<double>(threads);
}

void rowsStage(benchmark::State& state, bool grouped) {
    const Fixture f = fixture(static_cast<std::size_t>(state.range(0)));
    const ListBase base = ListProjection::base(f.input);
    std::size_t rows = 0;
    for (auto _ : state) {
        ListRows out = ListProjection::rows(base, grouped ? f.grouped : f.tabs);
        rows = out.rows.size();
        benchmark::DoNotOptimize(out.rows.data());
        state.PauseTiming();
        out = {};
        state.ResumeTiming();
    }
    state.counters["conversations"] = static_cast<double>(base.threads.size());
    state.counters["rows"] = static_cast<double>(rows);
}

// The first rows stage after a fresh base stage, as the app runs them when the mail changes: the
// allocator then still settles what the base stage freed.
void BM_RowsStageAfterBase(benchmark::State& state) {
    const Fixture f = fixture(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        ListBase base = ListProjection::base(f.input);
        state.ResumeTiming();
        ListRows out = ListProjection::rows(base, f.tabs);
        benchmark::DoNotOptimize(out.rows.data());
        state.PauseTiming();
        out = {};
        base = {};
        state.ResumeTiming();
    }
}

void BM_RowsStageTabs(benchmark::State& state) { rowsStage(state, false); }
void BM_RowsStageGrouped(benchmark::State& state) { rowsStage(state, true); }

BENCHMARK(BM_BaseStage)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowsStageTabs)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowsStageAfterBase)->Arg(10'000)->Arg(100'000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowsStageGrouped)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
