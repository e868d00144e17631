#include "Compose/RichMarkdownWriter.h"

#include <cstdint>
#include <vector>

#include "Compose/RichDocument.h"
#include "Compose/RichLink.h"

namespace corvane {

namespace {

constexpr std::string_view kFence = "```";

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

std::string RichMarkdownWriter::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (std::string_view("*_`~[]\\").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

std::string RichMarkdownWriter::inlineMarkdown(const RichRun& run) {
    if (run.image) return run.image->alt.empty() ? std::string() : "[" + run.image->alt + "]";
    if (run.text.empty()) return {};
    const std::string_view text = run.text;
    const std::size_t coreStart = text.find_first_not_of(' ');
    if (coreStart == std::string_view::npos) return run.text;
    const std::size_t coreEnd = text.find_last_not_of(' ') + 1;
    const std::string_view core = text.substr(coreStart, coreEnd - coreStart);

    std::string result;
    if (run.code) {
        result = "`" + std::string(core) + "`";
    } else {
        result = escape(core);
        if (run.strikethrough) result = "~~" + result + "~~";
        if (run.italic) result = "_" + result + "_";
        if (run.bold) result = "**" + result + "**";
    }
    if (run.link)
        if (const auto target = RichLink::normalized(*run.link)) result = "[" + result + "](" + *target + ")";
    return std::string(text.substr(0, coreStart)) + result + std::string(text.substr(coreEnd));
}

std::string RichMarkdownWriter::markdown(const RichDocument& document) {
    std::vector<std::string> lines;
    bool fenceOpen = false;
    std::vector<std::int64_t> counters;
    for (const RichBlock& block : document.blocks) {
        if (const QuotedOriginal* quoted = block.quoted()) {
            if (fenceOpen) lines.emplace_back(kFence);
            fenceOpen = false;
            lines.push_back(quoted->plainText());
            continue;
        }
        const RichParagraph& paragraph = *block.paragraph();
        const std::string quote = repeated("> ", RichParagraph::writtenDepth(paragraph.quoteLevel));
        if (paragraph.style.isCodeBlock()) {
            if (!fenceOpen) lines.push_back(quote + std::string(kFence));
            fenceOpen = true;
            lines.push_back(quote + paragraph.plainText());
            continue;
        }
        if (fenceOpen) lines.emplace_back(kFence);
        fenceOpen = false;

        std::string prefix;
        if (!paragraph.list) {
            counters.clear();
            if (paragraph.style.isHeading())
                prefix = std::string(RichParagraph::writtenDepth(paragraph.style.level()), '#') + " ";
        } else {
            const std::size_t depth = RichParagraph::writtenDepth(paragraph.listLevel);
            counters.resize(depth + 1, 0);
            prefix = repeated("  ", depth);
            if (*paragraph.list == RichListKind::numbered) {
                ++counters[depth];
                prefix += std::to_string(counters[depth]) + ". ";
            } else {
                counters[depth] = 0;
                prefix += "- ";
            }
        }
        if (paragraph.isEmpty() && !quote.empty()) {
            lines.push_back(quote.substr(0, quote.size() - 1));
            continue;
        }
        std::string line = quote + prefix;
        for (const RichRun& run : paragraph.mergedRuns()) line += inlineMarkdown(run);
        lines.push_back(std::move(line));
    }
    if (fenceOpen) lines.emplace_back(kFence);

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace corvane
