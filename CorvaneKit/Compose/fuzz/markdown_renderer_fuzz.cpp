// Fuzz target for the Markdown renderer, which reads what the person types in a Markdown
// message, pasted text included: any bytes must render without crashing or hanging, every line
// comes out as at most one paragraph, and a line's runs hold no byte more than the line (markers,
// brackets and link targets are dropped, never added). Built with AFL++ by ./run-afl-markdown;
// the seed corpus in markdown-corpus/ replays as an ordinary test
// (MarkdownRendererFuzzCorpusReplayTests), which calls corvaneMarkdownRendererFuzzOne directly
// because the test binary holds two fuzz targets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Compose/MarkdownRenderer.h"
#include "Compose/RichDocument.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int corvaneMarkdownRendererFuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::size_t lines = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\n', start);
        const std::string_view line = input.substr(start, end == std::string_view::npos ? end : end - start);
        ++lines;
        std::size_t kept = 0;
        for (const RichRun& run : MarkdownRenderer::runs(line)) kept += run.text.size();
        check(kept <= line.size());
        if (end == std::string_view::npos) break;
        start = end + 1;
    }

    check(MarkdownRenderer::document(input).blocks.size() <= lines);
    const MarkdownRenderer::Rendered rendered = MarkdownRenderer::render(input);
    check(std::string_view(rendered.html).starts_with("<html><body>"));
    check(std::string_view(rendered.html).ends_with("</body></html>"));
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneMarkdownRendererFuzzOne(data, size);
}
#endif
