// The settings search as a person types: every keystroke of a few queries runs the search over
// every setting's entry, as the settings window does (within 5 ms a keystroke).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Settings/core/SettingsNavigator.h"

namespace {

using namespace corvane;

const std::vector<std::string> typedQueries{"dark mode", "undo send", "notifications", "verification codes",
                                            "lock corvane", "zzzz", "apple intelligence"};

void BM_SettingsSearchPerKeystroke(benchmark::State& state) {
    SettingsNavigator navigator([](std::chrono::milliseconds, std::function<void()>) { return SettingsNavigator::Cancel(); });
    std::size_t keystrokes = 0;
    for (auto _ : state) {
        for (const auto& query : typedQueries) {
            for (std::size_t length = 1; length <= query.size(); ++length) {
                navigator.setQuery(query.substr(0, length));
                benchmark::DoNotOptimize(navigator.searchResults());
                ++keystrokes;
            }
        }
    }
    state.counters["per_keystroke"] =
        benchmark::Counter(static_cast<double>(keystrokes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SettingsSearchPerKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
