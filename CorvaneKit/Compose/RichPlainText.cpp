/*
 * Turns a rich document into readable plain text and can test whether a given string equals that
 * text. text() walks the blocks in order, passing paragraphs to appendParagraph and taking a
 * quoted original's own plain text as it stands. One body buffer, one set of list counters and one
 * "first line" flag live through the whole walk, so numbering and line breaks carry over from
 * block to block. textIs() repeats the result of text() by comparison alone for plain documents,
 * so a change to how lines are joined has to be made in both.
 */
#include "Compose/RichPlainText.h"

#include <algorithm>
#include <cstdint>

#include "Compose/PlainTextWrapper.h"
#include "Compose/RichDocument.h"
#include "Compose/RichLink.h"
#include "Support/Text.h"

namespace corvane {

namespace {

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// A run's contribution: "[alt]" for an image, else the text and a target it does not show.
void appendRunText(const RichRun& run, std::string& out) {
    if (run.image) {
        if (!run.image->alt.empty()) out += "[" + run.image->alt + "]";
        return;
    }
    out += run.text;
    if (!run.link) return;
    // A link for which no normalized target comes back leaves just the run's text.
    const std::optional<std::string> target = RichLink::normalized(*run.link);
    if (!target) return;
    const std::string_view shown =
        std::string_view(*target).starts_with("mailto:") ? std::string_view(*target).substr(7) : *target;
    // Compared without surrounding whitespace, so a linked "Docs " still counts as "Docs". Blank
    // text gets no target, and a mailto link whose text is the bare address is not repeated.
    const std::string_view trimmed = text::trimWhitespace(run.text);
    if (!trimmed.empty() && trimmed != shown && trimmed != *target) {
        out += " <";
        out += shown;
        out += ">";
    }
}

// Appends one paragraph, which may span several output lines. `counters` holds one running number
// per list depth and must be the same vector for consecutive paragraphs; `body` is scratch space,
// overwritten here.
void appendParagraph(const RichParagraph& paragraph, std::vector<std::int64_t>& counters, std::string& body,
                     std::string& out, bool& first) {
    const std::size_t quoteLevel = RichParagraph::writtenDepth(paragraph.quoteLevel);
    std::string listPrefix;
    if (!paragraph.list) {
        // A paragraph outside a list ends the list, so the next numbered item starts at 1 again.
        counters.clear();
    } else {
        const std::size_t depth = RichParagraph::writtenDepth(paragraph.listLevel);
        // Growing adds zeros for new depths, while shrinking drops the deeper ones. Numbered items
        // at depths 0, 1, 1, 0, 1 therefore come out as 1, 1, 2, 2, 1.
        counters.resize(depth + 1, 0);
        listPrefix = repeated("   ", depth);
        if (*paragraph.list == RichListKind::numbered) {
            ++counters[depth];
            listPrefix += std::to_string(counters[depth]) + ". ";
        } else {
            // A bullet interrupts the numbering at its own depth but leaves the outer depths
            // counting.
            counters[depth] = 0;
            listPrefix += "\u2022 ";
        }
    }

    body.clear();
    RichParagraph::forEachMergedRun(paragraph.runs,
                                    [&](const RichRun& run, bool) { appendRunText(run, body); });
    // Line separators (U+2028) count as line feeds.
    if (body.find("\u2028") != std::string::npos) {
        // Compacts in place: three bytes become one, so `write` never overtakes `read`.
        std::size_t write = 0;
        for (std::size_t read = 0; read < body.size();) {
            if (body.compare(read, 3, "\u2028") == 0) {
                body[write++] = '\n';
                read += 3;
            } else {
                body[write++] = body[read++];
            }
        }
        body.resize(write);
    }

    std::size_t start = 0;
    // Runs at least once, so an empty paragraph still yields its line and list marker.
    for (bool firstPiece = true;; firstPiece = false) {
        const std::size_t end = body.find('\n', start);
        const std::string_view piece =
            std::string_view(body).substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!first) out += '\n';
        first = false;
        for (std::size_t i = 0; i < quoteLevel; ++i) out += "> ";
        // The marker appears on the first line; later lines are indented by its width in
        // characters, because the bullet takes three bytes but one column.
        if (firstPiece)
            out += listPrefix;
        else
            out.append(text::characterCount(listPrefix), ' ');
        out += piece;
        // An empty quoted line ends as ">" instead of "> ", without trailing space.
        if (quoteLevel > 0 && piece.empty() && out.back() == ' ') out.pop_back();
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

}  // namespace

// Goes run by run, without the merging that appendParagraph asks for, and leaves U+2028 as it is.
std::string RichPlainText::paragraphText(const std::vector<RichRun>& runs) {
    std::string out;
    for (const RichRun& run : runs) appendRunText(run, out);
    return out;
}

std::string RichPlainText::text(const RichDocument& document) {
    std::string out;
    out.reserve(document.blocks.size() * 48);
    std::string body;  // one paragraph's text, its capacity reused
    std::vector<std::int64_t> counters;
    bool first = true;
    for (const RichBlock& block : document.blocks) {
        if (const QuotedOriginal* quoted = block.quoted()) {
            // A quoted original also ends a list, as a paragraph outside a list does.
            counters.clear();
            if (!first) out += '\n';
            first = false;
            out += quoted->plainText();
            continue;
        }
        appendParagraph(*block.paragraph(), counters, body, out, first);
    }
    return out;
}

bool RichPlainText::textIs(const RichDocument& document, std::string_view text) {
    // The parameter hides the member function text(), hence the qualified call.
    if (!document.isPlain()) return RichPlainText::text(document) == text;
    // Without lists, quotes, links or images the text is each paragraph's runs joined, with line
    // separators as line feeds, and the paragraphs joined by line feeds.
    constexpr std::string_view lineSeparator = "\u2028";
    std::size_t at = 0;
    std::string joined;  // a paragraph of several runs, whose separator may span two of them
    bool first = true;
    for (const RichBlock& block : document.blocks) {
        const auto& runs = block.paragraph()->runs;
        // `at` never exceeds text.size(): the end is tested before each read, which also keeps the
        // substr calls below from throwing. For paragraphs "a" and "b" against "a\nb" it moves 1,
        // 2, 3 and ends at the size.
        if (!first && (at == text.size() || text[at++] != '\n')) return false;
        first = false;
        std::string_view body;
        if (runs.size() == 1) {
            body = runs.front().text;
        } else if (runs.size() > 1) {
            joined.clear();
            for (const RichRun& run : runs) joined += run.text;
            body = joined;
        }
        for (std::size_t from = 0;;) {
            const std::size_t found = body.find(lineSeparator, from);
            const std::string_view piece = body.substr(from, found == std::string_view::npos ? found : found - from);
            if (text.substr(at, piece.size()) != piece) return false;
            at += piece.size();
            if (found == std::string_view::npos) break;
            if (at == text.size() || text[at++] != '\n') return false;
            from = found + lineSeparator.size();
        }
    }
    // Anything left over in `text` means it is longer than the document's text.
    return at == text.size();
}

std::string RichPlainText::wrappedText(const RichDocument& document) {
    return PlainTextWrapper::wrap(text(document), PlainTextWrapper::kMailWidth);
}

}  // namespace corvane
