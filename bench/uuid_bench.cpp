// Identifier generation: every Message-ID, Content-ID and boundary costs one.
#include <benchmark/benchmark.h>

#include "Support/Uuid.h"

namespace {

void BM_UuidRandomString(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(corvane::Uuid::random().string());
}
BENCHMARK(BM_UuidRandomString);

}  // namespace

BENCHMARK_MAIN();
