#include "Compose/PlainTextWrapper.h"

#include <unicode/uchar.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Support/Text.h"

namespace corvane::PlainTextWrapper {

namespace {

// The grapheme-break class of a scalar; the scalars below U+3000 and the CJK ideographs (all of
// class Other) without a call into ICU, as this runs for every non-ASCII scalar of a body.
std::int32_t graphemeClass(char32_t c) {
    static const auto table = [] {
        std::array<std::uint8_t, 0x3000> classes{};
        for (char32_t s = 0; s < classes.size(); ++s)
            classes[s] = static_cast<std::uint8_t>(
                u_getIntPropertyValue(static_cast<UChar32>(s), UCHAR_GRAPHEME_CLUSTER_BREAK));
        return classes;
    }();
    if (c < table.size()) return table[c];
    if (c >= 0x4E00 && c <= 0x9FFF) return U_GCB_OTHER;
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
}

// Characters of a text. Most text needs only three of the break rules: controls stand alone
// (CR LF together), Extend and SpacingMark scalars join what comes before them (unless that is
// a control), and everything else of the class Other stands alone. Texts with the rarer classes
// (ZWJ sequences, Prepend, Hangul jamo, regional indicators) are counted by the full rules.
std::int64_t length(std::string_view s) {
    std::int64_t count = 0;
    bool joinable = false;  // whether an Extend or SpacingMark here joins the previous character
    for (std::size_t p = 0; p < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[p]);
        if (b >= 0x20 && b < 0x7F) {
            ++p;
            ++count;
            joinable = true;
            continue;
        }
        const char32_t c = text::nextScalar(s, p);
        switch (graphemeClass(c)) {
            case U_GCB_OTHER:
                ++count;
                joinable = true;
                break;
            case U_GCB_EXTEND:
            case U_GCB_SPACING_MARK:
                if (!joinable) ++count;
                joinable = true;
                break;
            case U_GCB_CR:
                if (p < s.size() && s[p] == '\n') ++p;
                [[fallthrough]];
            case U_GCB_LF:
            case U_GCB_CONTROL:
                ++count;
                joinable = false;
                break;
            default:
                return static_cast<std::int64_t>(text::characterCount(s));
        }
    }
    return count;
}

bool isNumeric(char32_t c) {
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::int32_t breakClass(std::string_view s, std::size_t at) {
    return u_getIntPropertyValue(static_cast<UChar32>(text::nextScalar(s, at)), UCHAR_GRAPHEME_CLUSTER_BREAK);
}

// The characters of a whole line, counted word by word so that one word with a combining mark
// does not send the whole line through the break rules. A space is a character of its own
// unless a mark after it or a Prepend scalar before it joins it; no other rule reaches across.
std::int64_t lineLength(std::string_view line) {
    std::int64_t count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = line.find(' ', start);
        const std::size_t end = space == std::string_view::npos ? line.size() : space;
        count += length(line.substr(start, end - start));
        if (space == std::string_view::npos) break;
        ++count;
        if (space + 1 < line.size() && static_cast<unsigned char>(line[space + 1]) >= 0x80) {
            const std::int32_t after = breakClass(line, space + 1);
            if (after == U_GCB_EXTEND || after == U_GCB_ZWJ || after == U_GCB_SPACING_MARK) --count;
        }
        if (space > 0 && static_cast<unsigned char>(line[space - 1]) >= 0x80) {
            std::size_t lead = space - 1;
            while (lead > 0 && space - lead < 4 && (static_cast<unsigned char>(line[lead]) & 0xC0) == 0x80)
                --lead;
            if (breakClass(line, lead) == U_GCB_PREPEND) --count;
        }
        start = space + 1;
    }
    return count;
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

void appendWrappedLine(std::string_view line, std::int64_t width, std::string& out);

std::string_view trimmingTrailingSpaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string wrapLine(std::string_view line, std::int64_t width) {
    std::string out;
    appendWrappedLine(line, width, out);
    return out;
}

void appendWrappedLine(std::string_view line, std::int64_t width, std::string& out) {
    // A line of no more bytes than the width has no more characters either.
    if (line == "-- " || static_cast<std::int64_t>(line.size()) <= width || lineLength(line) <= width) {
        out += line;
        return;
    }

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
    if (words.empty()) {
        out += trimmingTrailingSpaces(firstPrefix);
        return;
    }

    // The current line is built in place at the end of `out`, from lineStart on.
    std::size_t lineStart = out.size();
    auto endLine = [&] {
        while (out.size() > lineStart && out.back() == ' ') out.pop_back();
    };
    out += firstPrefix;
    out += words.front();
    std::int64_t currentLength = length(std::string_view(out).substr(lineStart));
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::int64_t wordLength = length(words[i]);
        if (currentLength + 1 + wordLength > width) {
            endLine();
            out += '\n';
            lineStart = out.size();
            out += continuationPrefix;
            out += words[i];
            currentLength = continuationLength + wordLength;
        } else {
            out += ' ';
            out += words[i];
            currentLength += 1 + wordLength;
        }
    }
    endLine();
}

std::string wrap(std::string_view text, std::int64_t width) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    bool first = true;
    for (const std::string_view line : text::splitLinesAtLFOrCRLF(text)) {
        if (!first) out += '\n';
        first = false;
        appendWrappedLine(line, width, out);
    }
    return out;
}

}  // namespace corvane::PlainTextWrapper
