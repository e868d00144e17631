/*
 * Reduces a plain text body to what its sender wrote, in one pass over its lines. Each line is
 * either skipped, kept or taken as the start of old material, where reading stops for good. The
 * kept lines are views into one normalised copy of the text and are joined only at the end.
 */
#include "Store/QuoteStripper.h"

#include <vector>

#include "MIME/QuoteFolder.h"
#include "Support/Text.h"

namespace corvane::QuoteStripper {

namespace {

bool isBlank(std::string_view line) { return text::trimWhitespace(line).empty(); }

// "From:" opening a header block: "Sent:" or "Date:" within the next three lines.
bool opensHeaderBlock(const std::vector<std::string_view>& lines, std::size_t index) {
    for (std::size_t k = index + 1; k < lines.size() && k <= index + 3; ++k) {
        const std::string_view next = text::trimWhitespace(lines[k]);
        if (next.starts_with("Sent:") || next.starts_with("Date:")) return true;
    }
    return false;
}

}  // namespace

bool isAttributionLine(std::string_view line, std::string_view next) {
    return QuoteFolder::isAttributionLine(line, next);
}

std::string strip(std::string_view text) {
    // Must outlive `lines` and `kept`, whose views point into it.
    const std::string unified = text::withLineFeeds(text);
    const std::vector<std::string_view> lines = text::splitLines(unified);

    std::vector<std::string_view> kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view trimmed = text::trimWhitespace(lines[i]);
        // Trimming lets the customary "-- " with its trailing space match as well.
        if (trimmed == "--") break;
        // Tested before the attribution check, so a quoted "> On ... wrote:" is merely skipped and
        // a reply typed below it is still kept.
        if (trimmed.starts_with(">")) continue;
        const std::string_view next =
            i + 1 < lines.size() ? text::trimWhitespace(lines[i + 1]) : std::string_view();
        if (isAttributionLine(trimmed, next)) break;
        if (trimmed.starts_with("-----Original Message-----") ||
            trimmed.starts_with("________________________________"))
            break;
        if (trimmed.starts_with("From:") && i + 1 < lines.size() && opensHeaderBlock(lines, i)) break;
        // A blank line only separates: none at the start and never two in a row.
        if (isBlank(lines[i]) && (kept.empty() || isBlank(kept.back()))) continue;
        // The untrimmed line is kept, so indentation survives.
        kept.push_back(lines[i]);
    }
    while (!kept.empty() && isBlank(kept.back())) kept.pop_back();

    std::string out;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += '\n';
        out += kept[i];
    }
    return out;
}

}  // namespace corvane::QuoteStripper
