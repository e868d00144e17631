#include "MIME/NormalizedAddress.h"

#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane {

std::optional<std::string> normalizedAddress(std::string_view text) {
    std::string_view trimmed = text::trimWhitespaceAndNewlines(text);
    if (text::isASCII(trimmed)) {
        // Every ASCII byte is a character of its own here ("\r\n" is one, but neither half is
        // a bracket or an at sign), so bytes give the same answer without a character walk.
        if (trimmed.size() >= 2 && trimmed.front() == '<' && trimmed.back() == '>')
            trimmed = trimmed.substr(1, trimmed.size() - 2);
        const std::size_t at = trimmed.find('@');
        if (at == std::string_view::npos || at == 0 || at + 1 == trimmed.size()) return std::nullopt;
        return text::asciiLowercased(trimmed);
    }
    // Whole characters: a bracket carrying a combining mark is not a bracket.
    if (text::characterPrefix(trimmed, 1) == "<" && text::characterSuffix(trimmed, 1) == ">" &&
        text::characterCount(trimmed) >= 2) {
        trimmed = trimmed.substr(1, trimmed.size() - 2);
    }
    std::string lowered = text::lowercased(trimmed);
    std::size_t index = 0;
    std::size_t count = 0;
    std::optional<std::size_t> at;
    forEachCharacter(lowered, [&](std::string_view character) {
        if (!at && character == "@") at = index;
        ++index;
        ++count;
    });
    if (!at || *at == 0 || *at + 1 == count) return std::nullopt;
    return lowered;
}

}  // namespace corvane
