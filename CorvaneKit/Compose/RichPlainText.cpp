#include "Compose/RichPlainText.h"

#include <algorithm>
#include <cstdint>

#include "Compose/PlainTextWrapper.h"
#include "Compose/RichDocument.h"
#include "Compose/RichLink.h"
#include "Support/Text.h"

namespace corvane {

namespace {

std::size_t nonNegative(std::int64_t value) { return value > 0 ? static_cast<std::size_t>(value) : 0; }

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Line separators (U+2028) as line feeds.
std::string withLineFeeds(const std::string& text) {
    if (text.find("\u2028") == std::string::npos) return text;
    std::string out;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find("\u2028", start)) != std::string::npos; start = found + 3) {
        out.append(text, start, found - start);
        out += '\n';
    }
    out.append(text, start, std::string::npos);
    return out;
}

void appendParagraph(const RichParagraph& paragraph, std::vector<std::int64_t>& counters, std::string& out,
                     bool& first) {
    const std::string quote = repeated("> ", nonNegative(paragraph.quoteLevel));
    std::string listPrefix;
    if (!paragraph.list) {
        counters.clear();
    } else {
        const std::size_t depth = nonNegative(paragraph.listLevel);
        counters.resize(depth + 1, 0);
        listPrefix = repeated("   ", depth);
        if (*paragraph.list == RichListKind::numbered) {
            ++counters[depth];
            listPrefix += std::to_string(counters[depth]) + ". ";
        } else {
            counters[depth] = 0;
            listPrefix += "\u2022 ";
        }
    }
    const std::string continuation(text::characterCount(listPrefix), ' ');

    const std::string body = withLineFeeds(RichPlainText::paragraphText(paragraph.mergedRuns()));

    std::size_t start = 0;
    for (bool firstPiece = true;; firstPiece = false) {
        const std::size_t end = body.find('\n', start);
        const std::string_view piece =
            std::string_view(body).substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!first) out += '\n';
        first = false;
        const std::size_t lineStart = out.size();
        out += quote;
        out += firstPiece ? listPrefix : continuation;
        out += piece;
        if (!quote.empty() && piece.empty() && out.size() > lineStart && out.back() == ' ') out.pop_back();
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

}  // namespace

std::string RichPlainText::paragraphText(const std::vector<RichRun>& runs) {
    std::string out;
    for (const RichRun& run : runs) {
        if (run.image) {
            if (!run.image->alt.empty()) out += "[" + run.image->alt + "]";
            continue;
        }
        out += run.text;
        if (!run.link) continue;
        const std::optional<std::string> target = RichLink::normalized(*run.link);
        if (!target) continue;
        const std::string_view shown =
            std::string_view(*target).starts_with("mailto:") ? std::string_view(*target).substr(7) : *target;
        const std::string_view trimmed = text::trimWhitespace(run.text);
        if (!trimmed.empty() && trimmed != shown && trimmed != *target) {
            out += " <";
            out += shown;
            out += ">";
        }
    }
    return out;
}

std::string RichPlainText::text(const RichDocument& document) {
    std::string out;
    std::vector<std::int64_t> counters;
    bool first = true;
    for (const RichBlock& block : document.blocks) {
        if (const QuotedOriginal* quoted = block.quoted()) {
            counters.clear();
            if (!first) out += '\n';
            first = false;
            out += quoted->plainText();
            continue;
        }
        appendParagraph(*block.paragraph(), counters, out, first);
    }
    return out;
}

std::string RichPlainText::wrappedText(const RichDocument& document) {
    return PlainTextWrapper::wrap(text(document), PlainTextWrapper::kMailWidth);
}

}  // namespace corvane
