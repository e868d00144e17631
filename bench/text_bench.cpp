// Character counting: every length limit, preview cut and column width in the app goes through
// it, over message bodies that are mostly ASCII with CR LF line ends and the odd emoji.
#include <benchmark/benchmark.h>

#include <string>

#include "Support/Text.h"

namespace {

std::string repeated(const std::string& line, std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += line;
    return out;
}

// A mail body: mostly ASCII, CR LF line ends, accented letters, emoji with skin tones, ZWJ
// families and flags.
const std::string kMixedLine =
    "Hi Zo\u00EB, the caf\u00E9 meeting moved to 3pm \U0001F44D\U0001F3FD see you there!\r\n"
    "Family trip \U0001F468\u200D\U0001F469\u200D\U0001F467 to \U0001F1EB\U0001F1F7 next week.\r\n"
    "> Quoted reply with plain ASCII text only, as most of a long thread is.\r\n";
const std::string kAsciiLine = "Plain ASCII body text with CR LF line ends, as in most mail.\r\n";
const std::string kCjkLine =
    "\u4F1A\u8B70\u306F\u5348\u5F8C\u4E09\u6642\u306B\u5909\u66F4\u3055\u308C\u307E\u3057\u305F\u3002\r\n";

void countCharacters(benchmark::State& state, const std::string& line) {
    const std::string text = repeated(line, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(corvane::text::characterCount(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_CharacterCountMixed(benchmark::State& state) { countCharacters(state, kMixedLine); }
void BM_CharacterCountAscii(benchmark::State& state) { countCharacters(state, kAsciiLine); }
void BM_CharacterCountCjk(benchmark::State& state) { countCharacters(state, kCjkLine); }

BENCHMARK(BM_CharacterCountMixed)->Arg(64)->Arg(64 << 10);
BENCHMARK(BM_CharacterCountAscii)->Arg(64 << 10);
BENCHMARK(BM_CharacterCountCjk)->Arg(64 << 10);

}  // namespace

BENCHMARK_MAIN();
