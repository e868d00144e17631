/*
 * Builds Markdown as a list of lines and joins them at the end. markdown() carries two pieces of
 * state from block to block, whether a code fence is open and the item counters per list depth,
 * and for ordinary paragraphs it puts quote and list or heading prefixes before the inline text
 * from inlineMarkdown. literal() stands apart: it escapes plain text so that it reads back as
 * itself, and markdown() does not use it.
 */
#include "Compose/RichMarkdownWriter.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "Compose/RichDocument.h"
#include "Compose/RichLink.h"
#include "Support/Text.h"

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

// Going byte by byte is fine for UTF-8, because bytes of multi-byte characters never equal these
// ASCII markers. Markers that matter only at a line's start are left alone; literal() covers
// those.
std::string RichMarkdownWriter::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (std::string_view("*_`~[]\\").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

std::string RichMarkdownWriter::literal(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            out += c;
            lineStart = true;
            continue;
        }
        // Leading spaces keep `lineStart` set, since an indented marker can still count: "  # x"
        // gives "  \# x".
        if (lineStart && c == ' ') {
            out += c;
            continue;
        }
        // A web address reads as a link whatever it holds, backslashes included: it goes as it is.
        if ((c == 'h' || c == 'H') && (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            const std::string head = text::asciiLowercased(text.substr(i, 8));
            if (head.starts_with("http://") || head.starts_with("https://")) {
                const std::size_t end = text.find_first_of(" \t\n\r<>", i);
                const std::size_t stop = end == std::string_view::npos ? text.size() : end;
                out.append(text.substr(i, stop - i));
                // Stops one short because the loop's own increment follows; the character that
                // ended the address is then handled normally.
                i = stop - 1;
                lineStart = false;
                continue;
            }
        }
        bool marker = std::string_view("*_`~[]\\<").find(c) != std::string_view::npos;
        if (lineStart) {
            // A quote, a heading, a bullet, or (below) the digits of a numbered item.
            marker = marker || c == '>' || c == '#' || c == '-' || c == '+';
            // The backslash goes before the dot or parenthesis, since Markdown does not treat one
            // before a digit as an escape. "12. x" gives "12\. x", while "12 x" is unchanged.
            if (c >= '0' && c <= '9') {
                std::size_t end = i;
                while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
                out.append(text.substr(i, end - i));
                i = end - 1;
                if (end < text.size() && (text[end] == '.' || text[end] == ')')) {
                    out += '\\';
                    out += text[end];
                    i = end;
                }
                lineStart = false;
                continue;
            }
            lineStart = false;
        }
        if (marker) out += '\\';
        out += c;
    }
    return out;
}

std::string RichMarkdownWriter::inlineMarkdown(const RichRun& run) {
    if (run.image) return run.image->alt.empty() ? std::string() : "[" + run.image->alt + "]";
    if (run.text.empty()) return {};
    const std::string_view text = run.text;
    // Emphasis markers next to a space on their inner side do not work in Markdown, so edge spaces
    // are set aside and put back outside: a bold " hi " gives " **hi** ". A run of spaces only is
    // returned without markers.
    const std::size_t coreStart = text.find_first_not_of(' ');
    if (coreStart == std::string_view::npos) return run.text;
    const std::size_t coreEnd = text.find_last_not_of(' ') + 1;
    const std::string_view core = text.substr(coreStart, coreEnd - coreStart);

    std::string result;
    // Backslashes are literal inside a code span, so the text is not escaped there, and the other
    // styles are skipped.
    if (run.code) {
        result = "`" + std::string(core) + "`";
    } else {
        // Escaping must come before the markers are added, or they would be escaped too. With all
        // three styles, "x" becomes "**_~~x~~_**".
        result = escape(core);
        if (run.strikethrough) result = "~~" + result + "~~";
        if (run.italic) result = "_" + result + "_";
        if (run.bold) result = "**" + result + "**";
    }
    // The link encloses the finished text, code spans included. A refused target leaves just the
    // text.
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
            // Only the first of several consecutive code paragraphs opens a fence. Their text is
            // not escaped, since a fence shows it literally.
            if (!fenceOpen) lines.push_back(quote + std::string(kFence));
            fenceOpen = true;
            lines.push_back(quote + paragraph.plainText());
            continue;
        }
        if (fenceOpen) lines.emplace_back(kFence);
        fenceOpen = false;

        std::string prefix;
        if (!paragraph.list) {
            // A paragraph outside lists ends the numbering, so the next numbered item starts at 1.
            counters.clear();
            if (paragraph.style.isHeading())
                prefix = std::string(RichParagraph::writtenDepth(paragraph.style.level()), '#') + " ";
        } else {
            const std::size_t depth = RichParagraph::writtenDepth(paragraph.listLevel);
            // Resizing drops the counters of deeper levels and adds new ones at 0, so a nested
            // list restarts under each new parent. Numbered items at levels 0, 1, 1, 0, 1 get the
            // numbers 1, 1, 2, 2, 1.
            counters.resize(depth + 1, 0);
            prefix = repeated("  ", depth);
            if (*paragraph.list == RichListKind::numbered) {
                ++counters[depth];
                prefix += std::to_string(counters[depth]) + ". ";
            } else {
                // A bullet interrupts the numbering at its own depth.
                counters[depth] = 0;
                prefix += "- ";
            }
        }
        // An empty quoted paragraph keeps only its quote marks without the trailing space, ">" or
        // "> >", and its list or heading prefix is dropped.
        if (paragraph.isEmpty() && !quote.empty()) {
            lines.push_back(quote.substr(0, quote.size() - 1));
            continue;
        }
        std::string line = quote + prefix;
        // Merged runs keep neighbours of one formatting inside one pair of markers: bold "a" and
        // "b" give "**ab**" and not "**a****b**".
        for (const RichRun& run : paragraph.mergedRuns()) line += inlineMarkdown(run);
        lines.push_back(std::move(line));
    }
    // Closes the fence of a document whose last block is code.
    if (fenceOpen) lines.emplace_back(kFence);

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace corvane
