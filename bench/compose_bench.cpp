// The compose body converters on a 1 MB document (about 300 pages of mixed formatting: headings,
// nested lists and quotes, code blocks, every run style, links, inline images, several scripts):
// writing it as HTML and as wrapped plain text, the two parts of an outgoing rich message,
// within 30 ms together; reading the HTML back (a reopened draft, sanitiser included) within
// 60 ms. The document comes from the seeded generator the round-trip tests use.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "Compose/RichCompose.h"
#include "Compose/RichDocument.h"
#include "Compose/RichHTMLReader.h"
#include "Compose/RichHTMLWriter.h"
#include "Compose/RichPlainText.h"
#include "Compose/tests/RichDocumentSamples.h"

namespace {

using namespace corvane;

constexpr std::size_t kTextBytes = 1'000'000;

// A document whose plain text is about 1 MB.
const RichDocument& largeDocument() {
    static const RichDocument document = [] {
        std::mt19937 random(2026);
        testing::RichSampleOptions options;
        options.quotedOriginal = false;
        // Prose: paragraphs of a few hundred characters, a few formatted stretches in each.
        options.wordsPerRun = 16;
        options.segments = 6;
        RichDocument out;
        std::size_t bytes = 0;
        while (bytes < kTextBytes) {
            RichDocument chunk = testing::richSampleDocument(random, 200, options);
            bytes += RichPlainText::text(chunk).size() + 1;
            for (RichBlock& block : chunk.blocks) out.blocks.push_back(std::move(block));
        }
        return out;
    }();
    return document;
}

void BM_WriteHTMLAndPlainText(benchmark::State& state) {
    const RichDocument& document = largeDocument();
    std::size_t htmlBytes = 0, textBytes = 0;
    for (auto _ : state) {
        const RichCompose::BodyParts parts = RichCompose::bodyParts(document);
        htmlBytes = parts.html.size();
        textBytes = parts.text.size();
        benchmark::DoNotOptimize(parts.html.data());
        benchmark::DoNotOptimize(parts.text.data());
    }
    state.counters["blocks"] = static_cast<double>(document.blocks.size());
    state.counters["html_bytes"] = static_cast<double>(htmlBytes);
    state.counters["text_bytes"] = static_cast<double>(textBytes);
    state.counters["budget_ms"] = 30;
}

void BM_ReadHTML(benchmark::State& state) {
    const std::string html = RichCompose::stripDocumentWrapper(RichCompose::bodyParts(largeDocument()).html);
    std::size_t blocks = 0;
    for (auto _ : state) {
        const RichDocument document = RichHTMLReader::document(html);
        blocks = document.blocks.size();
        benchmark::DoNotOptimize(document.blocks.data());
    }
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["html_bytes"] = static_cast<double>(html.size());
    state.counters["budget_ms"] = 60;
}

}  // namespace

BENCHMARK(BM_WriteHTMLAndPlainText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHTML)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
