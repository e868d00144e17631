#include "Compose/PlainTextWrapper.h"

#include <unicode/uchar.h>

#include <vector>

#include "Support/Text.h"

namespace corvane::PlainTextWrapper {

namespace {

std::int64_t length(std::string_view s) { return static_cast<std::int64_t>(text::characterCount(s)); }

bool isNumeric(char32_t c) {
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// "• ", "- ", "* ", or one to three numeric characters and ". "; empty when none.
std::string_view marker(std::string_view rest) {
    for (const std::string_view bullet : {"\u2022 ", "- ", "* "})
        if (rest.starts_with(bullet)) return rest.substr(0, bullet.size());
    std::size_t p = 0, count = 0;
    while (p < rest.size()) {
        std::size_t next = p;
        if (!isNumeric(text::nextScalar(rest, next))) break;
        p = next;
        ++count;
    }
    if (count >= 1 && count <= 3 && rest.substr(p).starts_with(". ")) return rest.substr(0, p + 2);
    return {};
}

}  // namespace

std::string_view trimmingTrailingSpaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string wrapLine(std::string_view line, std::int64_t width) {
    if (line == "-- " || length(line) <= width) return std::string(line);

    std::size_t p = 0;
    while (p < line.size() && line[p] == '>') {
        ++p;
        if (p < line.size() && line[p] == ' ') ++p;
    }
    const std::string_view quote = line.substr(0, p);
    const std::size_t indentStart = p;
    while (p < line.size() && line[p] == ' ') ++p;
    const std::string_view indent = line.substr(indentStart, p - indentStart);
    const std::string_view mark = marker(line.substr(p));
    p += mark.size();

    const std::string firstPrefix = std::string(quote) + std::string(indent) + std::string(mark);
    const std::string continuationPrefix =
        std::string(quote) + std::string(static_cast<std::size_t>(length(indent) + length(mark)), ' ');
    const std::int64_t continuationLength = length(continuationPrefix);

    const std::vector<std::string_view> words = text::nonEmptyPieces(line.substr(p), ' ');
    if (words.empty()) return std::string(trimmingTrailingSpaces(firstPrefix));

    std::string out;
    std::string current = firstPrefix + std::string(words.front());
    std::int64_t currentLength = length(current);
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::int64_t wordLength = length(words[i]);
        if (currentLength + 1 + wordLength > width) {
            out += trimmingTrailingSpaces(current);
            out += '\n';
            current = continuationPrefix;
            current += words[i];
            currentLength = continuationLength + wordLength;
        } else {
            current += ' ';
            current += words[i];
            currentLength += 1 + wordLength;
        }
    }
    out += trimmingTrailingSpaces(current);
    return out;
}

std::string wrap(std::string_view text, std::int64_t width) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        out += wrapLine(line, width);
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace corvane::PlainTextWrapper
