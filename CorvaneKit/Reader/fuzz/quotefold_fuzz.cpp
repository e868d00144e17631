// Fuzz target for the readers of message HTML in the reader: the quote folder above all (tag
// list, markers, quote ends, attributions, separators, the fold itself), and beside it the plain
// quote split, the design detector, the dark-mode rewrite and the text segments. Every one must
// accept any bytes without crashing or hanging; the fold must wrap exactly the range it reports,
// and the segments must join back into the input. Built with AFL++ by ./run-afl; the seed corpus
// in corpus/ replays as an ordinary test.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "MIME/QuoteFolder.h"
#include "Reader/DarkModeReformatter.h"
#include "Reader/HTMLDesignDetector.h"
#include "Reader/HTMLQuoteFolder.h"
#include "Reader/HTMLTextSegments.h"
#include "Support/Text.h"

extern "C" int corvaneQuoteFoldFuzzOne(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const auto range = HTMLQuoteFolder::locateQuote(input);
    const auto folded = HTMLQuoteFolder::fold(input);
    if (range.has_value() != folded.has_value()) __builtin_trap();
    if (range) {
        const auto [start, end] = *range;
        if (start >= end || end > input.size()) __builtin_trap();
        std::string expected(input.substr(0, start));
        expected += QuoteFolder::opening;
        expected += QuoteFolder::bar;
        expected += QuoteFolder::bodyStart;
        expected += input.substr(start, end - start);
        expected += QuoteFolder::closing;
        expected += input.substr(end);
        if (*folded != expected) __builtin_trap();
        // The counts come from tables built in one walk; away from style sheets they must agree
        // with reading the text of each range directly.
        if (text::asciiLowercased(input).find("<style") == std::string::npos) {
            const auto count = [&](std::size_t from, std::size_t to) {
                return QuoteFolder::alphanumericCount(HTMLQuoteFolder::text(input, from, to));
            };
            if (count(end, input.size()) != 0 || count(0, start) < 1 || count(start, end) < 12) __builtin_trap();
        }
        const std::string opened = QuoteFolder::expanded(*folded);
        if (QuoteFolder::hasFoldedQuote(opened) || QuoteFolder::expanded(opened) != opened) __builtin_trap();
    }
    const auto tags = HTMLQuoteFolder::tags(input);
    for (const auto& marker : HTMLQuoteFolder::markers(tags, input)) {
        if (marker.tag >= tags.size() || tags[marker.tag].closing) __builtin_trap();
        if (const auto at = HTMLQuoteFolder::attributionStart(tags, marker.tag, input); at && *at > tags[marker.tag].start)
            __builtin_trap();
        if (const auto at = HTMLQuoteFolder::separatorStart(tags, marker.tag, input); at && *at > tags[marker.tag].start)
            __builtin_trap();
    }

    const auto split = QuoteFolder::foldPlain(input);
    if (!split.quoted && split.visible != input) __builtin_trap();

    (void)HTMLDesignDetector::classify(input);
    if (!text::isValidUtf8(DarkModeReformatter::neutralize(input))) __builtin_trap();

    const HTMLTextSegments segments = HTMLTextSegments::split(input);
    std::string joined;
    for (const auto& piece : segments.pieces) {
        const std::string& part = std::visit([](const auto& p) -> const std::string& { return p.text; }, piece);
        if (part.empty()) __builtin_trap();
        joined += part;
    }
    if (joined != input) __builtin_trap();
    if (segments.normalizedTexts().size() != segments.texts().size()) __builtin_trap();
    (void)segments.replacingTexts({"one", "two"});
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneQuoteFoldFuzzOne(data, size);
}
#endif
