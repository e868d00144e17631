/*
 * Trims a subject, shortens it on character boundaries and puts curly quotes round it.
 */
#include "MailStore/core/QuotedSnippet.h"

#include <cstddef>

namespace corvane {

namespace {

// ASCII blanks only: bytes of multi-byte characters never match, so trimming can't cut into one.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Byte offsets of the first `count` characters of UTF-8 text; the text's size when it has fewer.
std::size_t prefixBytes(std::string_view text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes (10xxxxxx) don't count as characters. For "aéb" and a count of 2 the
        // result is 3, the byte where "b" starts.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters == count) return i;
        ++characters;
    }
    return text.size();
}

}  // namespace

std::string quotedSnippet(std::optional<std::string_view> text) {
    if (!text) return {};
    std::string_view trimmed = *text;
    while (!trimmed.empty() && isBlank(trimmed.front())) trimmed.remove_prefix(1);
    while (!trimmed.empty() && isBlank(trimmed.back())) trimmed.remove_suffix(1);
    // Blank text returns here, or it would come out as an empty pair of quotes.
    if (trimmed.empty()) return {};
    std::string body(trimmed);
    if (prefixBytes(trimmed, 49) < trimmed.size()) body = std::string(trimmed.substr(0, prefixBytes(trimmed, 46))) + "\u2026";
    return "\u201C" + body + "\u201D";
}

}  // namespace corvane
