// The typed-date parser runs on every keystroke in the send-later field and the time picker, so a
// phrase must read in well under a frame: the budget is 50 us a phrase, shown as us_per_phrase.
#include <benchmark/benchmark.h>

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <array>
#include <chrono>
#include <memory>
#include <string_view>

#include "Compose/WhenParser.h"

namespace {

using namespace std::string_view_literals;

constexpr std::array kPhrases{
    "in 2 hours"sv,   "tomorrow 9am"sv,   "next friday"sv,     "3/4"sv,
    "end of month"sv, "fri at 3"sv,       "tonight"sv,         "5th of march 2031"sv,
    "today"sv,        "in 2h30m"sv,       "next week"sv,       "tomorrow evening 7:30"sv,
    "12/25/25"sv,     "blah blah blah"sv, "in half an hour"sv, "march 5"sv,
};

void BM_WhenParserPhrase(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone("Europe/Berlin"),
                                          icu::Locale("en_US"), status);
    const corvane::WhenParser parser(
        calendar, icu::Locale("en_US"), [] { return corvane::currentDate(); }, 9, 9, 14, 20);
    std::size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.parse(kPhrases[index]));
        index = (index + 1) % kPhrases.size();
    }
    state.counters["us_per_phrase"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

BENCHMARK(BM_WhenParserPhrase);

}  // namespace

BENCHMARK_MAIN();
