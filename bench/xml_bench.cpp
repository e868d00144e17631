// The small XML reader on huge and hostile documents, each at one and two times its size: a
// linear reader takes about twice as long for the second, a quadratic one four times. The tests
// check what these inputs give; the time they take is measured here.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "Support/MiniXML.h"

namespace {

using namespace corvane;

std::size_t scale(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

void BM_MiniXMLDeepOpenings(benchmark::State& state) {
    std::string deep;
    for (std::size_t i = 0; i < 1'000'000 * scale(state); ++i) deep += "<e>";
    for (auto _ : state) benchmark::DoNotOptimize(MiniXML::parse(deep));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(deep.size()));
}

void BM_MiniXMLWideDocument(benchmark::State& state) {
    std::string wide = "<r>";
    for (std::size_t i = 0; i < 200'000 * scale(state); ++i) wide += "<c a='1'>x &amp; y</c>";
    wide += "</r>";
    for (auto _ : state) benchmark::DoNotOptimize(MiniXML::parse(wide));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(wide.size()));
}

void BM_MiniXMLHostileRuns(benchmark::State& state) {
    const std::size_t n = scale(state);
    const std::string ampersands(2'000'000 * n, '&');
    std::string attributes = "a";
    for (std::size_t i = 0; i < 100'000 * n; ++i) attributes += " n" + std::to_string(i) + "='v'";
    const std::string comment = "<a>" + std::string(2'000'000 * n, 'x') + "<!--" + std::string(2'000'000 * n, '-');
    const std::string spaces = "<a " + std::string(4'000'000 * n, ' ');
    for (auto _ : state) {
        benchmark::DoNotOptimize(MiniXML::decodeEntities(ampersands));
        benchmark::DoNotOptimize(MiniXML::parseStartTag(attributes));
        benchmark::DoNotOptimize(MiniXML::parse(comment));
        benchmark::DoNotOptimize(MiniXML::parse(spaces));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(ampersands.size() + attributes.size() + comment.size() +
                                                 spaces.size()));
}

BENCHMARK(BM_MiniXMLDeepOpenings)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MiniXMLWideDocument)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MiniXMLHostileRuns)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
