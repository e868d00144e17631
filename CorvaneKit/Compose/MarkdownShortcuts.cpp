/*
 * Matches the text before the caret against fixed Markdown markers and reports what it finds,
 * changing nothing. The block check compares the whole text with each marker. The inline check
 * works back from the end: it tries closing markers in table order, then seeks the nearest opener.
 */
#include "Compose/MarkdownShortcuts.h"

#include <array>
#include <utility>
#include <vector>

#include "Support/CharacterClass.h"
#include "Support/CharacterWalk.h"

namespace corvane {

std::optional<MarkdownShortcuts::Block> MarkdownShortcuts::blockShortcut(std::string_view text) {
    if (text == "- " || text == "* " || text == "+ " || text == "\u2022 ")
        return Block::list(RichListKind::bullet);
    if (text == "# ") return Block::heading(1);
    if (text == "## ") return Block::heading(2);
    if (text == "### ") return Block::heading(3);
    if (text == "> ") return Block::quote();
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    // Nothing may follow the marker: "12. " and "3) " match, while "1234. " and "1. x" do not.
    if (digits >= 1 && digits <= 3 && (text.substr(digits) == ". " || text.substr(digits) == ") "))
        return Block::list(RichListKind::numbered);
    return std::nullopt;
}

std::optional<MarkdownShortcuts::InlineMatch> MarkdownShortcuts::inlineMatch(std::string_view text) {
    // The two-character markers come first, so "**b**" is tried as bold before italic.
    static constexpr std::array<std::pair<std::string_view, InlineStyle>, 6> kMarkers{
        {{"**", InlineStyle::bold},
         {"__", InlineStyle::bold},
         {"~~", InlineStyle::strikethrough},
         {"`", InlineStyle::code},
         {"*", InlineStyle::italic},
         {"_", InlineStyle::italic}}};
    std::vector<std::string_view> c;
    forEachCharacter(text, [&](std::string_view character) { c.push_back(character); });
    const std::size_t n = c.size();
    auto markerAt = [&](std::size_t i, std::string_view marker) {
        if (i + marker.size() > n) return false;
        for (std::size_t k = 0; k < marker.size(); ++k)
            if (c[i + k].size() != 1 || c[i + k][0] != marker[k]) return false;
        return true;
    };
    for (const auto& [marker, style] : kMarkers) {
        const std::size_t length = marker.size();
        if (n <= 2 * length || !markerAt(n - length, marker)) continue;
        const std::size_t close = n - length;
        if (length == 1 && c[close - 1] == marker) continue;
        std::optional<std::size_t> open;
        // Starts at close - length, so the opener cannot overlap the closer. For "a **b**" n is 7
        // and close is 5; s = 3 fails and s = 2 matches, giving length 5 and text "b".
        for (std::size_t s = close - length + 1; s-- > 0;)
            if (markerAt(s, marker)) {
                open = s;
                break;
            }
        if (!open) continue;
        const std::size_t contentStart = *open + length;
        if (contentStart >= close || c[contentStart] == " " || c[close - 1] == " ") continue;
        if (length == 1 && *open > 0) {
            const std::string_view before = c[*open - 1];
            // In "**b*", one key short of bold, the nearest "*" has another before it, so italic
            // is not reported early.
            if (before == marker) continue;
            // Keeps "snake_case_" literal. Code and the two-character markers may open right after
            // a letter.
            if ((marker == "*" || marker == "_") && CharacterClass::isLetterOrDigit(before)) continue;
        }
        InlineMatch match;
        match.length = static_cast<std::int64_t>(n - *open);
        for (std::size_t k = contentStart; k < close; ++k) match.text += c[k];
        match.style = style;
        return match;
    }
    return std::nullopt;
}

}  // namespace corvane
