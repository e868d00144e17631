#pragma once
// Seeded random rich documents for the converters' round-trip tests and the compose benchmark:
// nested lists and quotes, headings, code blocks, every run style, links, inline images, and
// words in several scripts (right-to-left ones included). Each document is in the form the
// converters keep (runs in normal form, no trailing spaces in code lines), so that a round trip
// must give it back.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Compose/QuotedOriginal.h"
#include "Compose/RichDocument.h"
#include "Compose/RichHTMLWriter.h"

namespace corvane::testing {

struct RichSampleOptions {
    bool images = true;             // image runs (Markdown has none)
    bool underlineAndSize = true;   // Markdown has no form for them
    bool codeWithStyles = true;     // Markdown writes a code run without its other styles
    bool quotedOriginal = true;     // a reply or forward quote as the last block
    std::uint32_t wordsPerRun = 3;  // at most; prose has longer runs than the tests need
    std::uint32_t segments = 4;     // differently formatted stretches per paragraph, at most
};

inline const std::vector<std::string>& richSampleWords() {
    static const std::vector<std::string> words{"hello",
                                                "world",
                                                "meeting",
                                                "Friday",
                                                "budget",
                                                "release",
                                                "Gr\u00FC\u00DFe",
                                                "na\u00EFve",
                                                "\u0395\u03BB\u03BB\u03AC\u03B4\u03B1",
                                                "\u65E5\u672C\u8A9E",
                                                "\u0645\u0631\u062D\u0628\u0627",
                                                "\u05E9\u05DC\u05D5\u05DD",
                                                "\U0001F44B\U0001F3FD",
                                                "a*b",
                                                "x_y",
                                                "[note]",
                                                "Tom & Jerry",
                                                "<tag>",
                                                "\"quoted\"",
                                                "it's",
                                                "caf\u00E9",
                                                "e\u0301t\u00E9",
                                                "back\\slash",
                                                "tilde~"};
    return words;
}

inline std::string richSampleText(std::mt19937& random, std::size_t words) {
    const auto& pool = richSampleWords();
    std::string out;
    for (std::size_t i = 0; i < words; ++i) {
        if (i > 0) out += ' ';
        out += pool[random() % pool.size()];
    }
    return out;
}

inline RichRun richSampleRun(std::mt19937& random, const RichSampleOptions& options) {
    static const std::vector<std::string> links{"https://example.com/a?b=1&c=2", "mailto:ann@example.com",
                                                "https://example.org", "tel:+15551234",
                                                "https://\u00FCber.example/\u00E4"};
    if (options.images && random() % 12 == 0) {
        RichImage image;
        image.contentID = "img" + std::to_string(random() % 5) + "@corvane.example";
        if (random() % 2) image.width = 1 + random() % 800;
        if (random() % 2) image.height = 1 + random() % 600;
        image.alt = random() % 2 ? "" : "logo \"Q\" & \u00FC";
        RichRun run = RichRun::imageRun(image);
        if (random() % 3 == 0) run.link = links[random() % links.size()];
        return run;
    }
    RichRun run = RichRun::textRun(richSampleText(random, 1 + random() % options.wordsPerRun));
    const std::uint32_t roll = random();
    run.code = roll % 5 == 0;
    if (!run.code || options.codeWithStyles) {
        run.bold = (roll >> 3) % 3 == 0;
        run.italic = (roll >> 5) % 3 == 0;
        run.strikethrough = (roll >> 7) % 5 == 0;
        if (options.underlineAndSize) {
            run.underline = (roll >> 9) % 5 == 0;
            const std::uint32_t size = (roll >> 11) % 8;
            run.size = size == 0   ? RichTextSize::small
                       : size == 1 ? RichTextSize::large
                       : size == 2 ? RichTextSize::huge
                                   : RichTextSize::normal;
        }
    }
    if ((roll >> 14) % 6 == 0) run.link = links[(roll >> 17) % links.size()];
    return run;
}

// Segments of one formatting separated by plain single spaces, so that no emphasis marker of
// the Markdown form ever touches a letter of its neighbour.
inline std::vector<RichRun> richSampleRuns(std::mt19937& random, const RichSampleOptions& options) {
    std::vector<RichRun> runs;
    const std::size_t segments = 1 + random() % options.segments;
    for (std::size_t i = 0; i < segments; ++i) {
        if (i > 0) runs.push_back(RichRun::textRun(" "));
        runs.push_back(richSampleRun(random, options));
    }
    if (random() % 10 == 0) {
        // Leading, repeated and trailing spaces.
        runs.insert(runs.begin(), RichRun::textRun("  "));
        runs.push_back(RichRun::textRun("  two  spaces  "));
    }
    return RichParagraph::merged(runs);
}

inline std::vector<RichBlock> richSampleCodeBlock(std::mt19937& random, std::int64_t quoteLevel) {
    static const std::vector<std::string> lines{
        "int main() {", "    return a < b && c > \"d\";", "\tif (x) y = 'z';",
        "// \u00FCber \u0645\u0631\u062D\u0628\u0627", "*not* _emphasis_"};
    std::vector<RichBlock> blocks;
    const std::size_t count = 1 + random() % 4;
    for (std::size_t i = 0; i < count; ++i) {
        // Empty lines only inside a block: an empty last line of a pre element does not come back.
        const bool empty = i > 0 && i + 1 < count && random() % 3 == 0;
        RichParagraph paragraph = RichParagraph::fromText(empty ? "" : lines[random() % lines.size()]);
        paragraph.style = RichParagraphStyle::codeBlock();
        paragraph.quoteLevel = quoteLevel;
        blocks.emplace_back(std::move(paragraph));
    }
    return blocks;
}

inline RichDocument richSampleDocument(std::mt19937& random, std::size_t paragraphs,
                                       const RichSampleOptions& options = {}) {
    RichDocument document;
    while (document.blocks.size() < paragraphs) {
        const std::int64_t quoteLevel = random() % 5 == 0 ? 1 + random() % 2 : 0;
        const std::uint32_t kind = random() % 20;
        if (kind < 2) {
            for (RichBlock& block : richSampleCodeBlock(random, quoteLevel))
                document.blocks.push_back(std::move(block));
            continue;
        }
        RichParagraph paragraph;
        paragraph.quoteLevel = quoteLevel;
        if (kind == 2) {
            document.blocks.emplace_back(std::move(paragraph));  // an empty line
            continue;
        }
        paragraph.runs = richSampleRuns(random, options);
        if (kind < 5) {
            paragraph.style = RichParagraphStyle::heading(1 + random() % 3);
        } else if (kind < 11) {
            paragraph.list = random() % 2 ? RichListKind::bullet : RichListKind::numbered;
            paragraph.listLevel = random() % 4;
        }
        document.blocks.emplace_back(std::move(paragraph));
    }
    if (options.quotedOriginal && random() % 2) {
        QuotedOriginal quoted;
        quoted.kind = random() % 2 ? QuotedOriginal::Kind::reply : QuotedOriginal::Kind::forward;
        quoted.header =
            quoted.kind == QuotedOriginal::Kind::reply
                ? "On Tue, 3 Mar 2026 at 09:15, Ann O'Neil <ann@example.com> wrote:"
                : "---------- Forwarded message ----------\nFrom: J\u00FCrgen <j@example.de>\nSubject: "
                  "<br> & \u0645\u0631\u062D\u0628\u0627";
        quoted.html = RichHTMLWriter::quotableHTML(
            "<html><head><title>t</title><style>p{}</style></head><body><p>Hi <b>there</b> &amp; "
            "\u00FCber</p><blockquote><p>older</p></blockquote></body></html>",
            "");
        document.blocks.emplace_back(std::move(quoted));
    }
    return document;
}

}  // namespace corvane::testing
