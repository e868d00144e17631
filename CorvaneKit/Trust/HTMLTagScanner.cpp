/*
 * Picks tags, attributes, link text and host names out of raw bytes in forward scans.
 * tagNameMatches tests the name at an offset and tagEnd finds where a tag stops; Attribute::parse
 * takes the bytes through that ">", and firstAttribute looks a name up in its result. For links,
 * tags gathers the visible text, host reads a host name from such text, and hostMatches tests one
 * against a list. parse, tagEnd and tags report the bytes they covered to ScanWork.
 */
#include "Trust/HTMLTagScanner.h"

#include <cstring>

#include "MIME/HTMLText.h"
#include "Support/CharacterClass.h"
#include "Support/CharacterWalk.h"
#include "Support/Text.h"
#include "Trust/ScanWork.h"

namespace corvane::PrivacyShield {
namespace {

// Counts characters, not bytes. A text never has more characters than bytes, so host tests the
// byte size first and counts only when that is over the limit.
constexpr std::size_t kMaxHostTextCharacters = 299;

// Tab, line feed, form feed, carriage return and space: the white space between attributes.
constexpr bool isTagSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

constexpr bool isNameDelimiter(char c) { return isTagSpace(c) || c == '/' || c == '>'; }

// Characters of a text, with CR LF as one (as grapheme clusters count it).
std::size_t characterCountUpTo(std::string_view s) {
    // ASCII text needs no cluster walk: "a\r\nb" has 4 bytes and counts as 3.
    if (!text::isASCII(s)) return text::characterCount(s);
    std::size_t count = s.size();
    for (std::size_t k = 1; k < s.size(); ++k)
        if (s[k] == '\n' && s[k - 1] == '\r') --count;
    return count;
}

char32_t firstScalar(std::string_view character) {
    std::size_t pos = 0;
    return text::nextScalar(character, pos);
}

// A label character: a letter or a number by Unicode property (judged by the character's first
// scalar), or "-".
bool isLabelCharacter(std::string_view character) {
    if (character == "-") return true;
    const char32_t c = firstScalar(character);
    return CharacterClass::isLetter(c) || CharacterClass::isNumber(c);
}

bool isLetterCharacter(std::string_view character) { return CharacterClass::isLetter(firstScalar(character)); }

}  // namespace

std::vector<Attribute> Attribute::parse(std::string_view tag) {
    std::vector<Attribute> attributes;
    if (tag.empty()) return attributes;
    ScanWork::add(tag.size());
    const std::size_t last = tag.size() - 1;

    // Offset 0 is the "<", so the tag name starts at 1. In <a href="x"> last is 11, the tag name
    // ends at 2, href spans 3 to 7 and its value range is {9, 10}.
    std::size_t p = 1;
    while (p < last && !isTagSpace(tag[p]) && tag[p] != '>') ++p;
    if (p >= last) return attributes;

    while (p < last) {
        while (p < last && (isTagSpace(tag[p]) || tag[p] == '/')) ++p;
        if (p >= last) break;
        const std::size_t nameStart = p;
        while (p < last && !isTagSpace(tag[p]) && tag[p] != '=' && tag[p] != '>') ++p;
        // Neither loop above moves past a ">", so without this step the outer loop would stay at
        // the same byte forever.
        if (p == nameStart && tag[p] == '>') {
            // A stray ">" (possible only in bytes that did not come from tagEnd) names nothing.
            ++p;
            continue;
        }
        Attribute attribute;
        attribute.name = text::lowercased(tag.substr(nameStart, p - nameStart));

        std::size_t q = p;
        while (q < last && isTagSpace(tag[q])) ++q;
        if (q < last && tag[q] == '=') {
            ++q;
            while (q < last && isTagSpace(tag[q])) ++q;
            std::size_t valueStart = q;
            std::size_t valueEnd = q;
            if (q < last && (tag[q] == '"' || tag[q] == '\'')) {
                const char quote = tag[q];
                valueStart = q + 1;
                // The search stops short of the last byte, so a quote standing there cannot close
                // the value. An unclosed value runs up to that byte and ends the parse.
                const std::size_t close = tag.substr(0, last).find(quote, valueStart);
                if (close == std::string_view::npos) {
                    valueEnd = last;
                    p = last;
                } else {
                    valueEnd = close;
                    p = close + 1;
                }
            } else {
                while (valueEnd < last && !isTagSpace(tag[valueEnd])) ++valueEnd;
                p = valueEnd;
            }
            const std::string_view value = tag.substr(valueStart, valueEnd - valueStart);
            attribute.value = text::isASCII(value) ? std::string(value) : text::repairUtf8(value);
            // The range counts the bytes as written, while repair may change the length of value;
            // cut or replace in the tag by the range, never by value.size().
            attribute.valueRange = {valueStart, valueEnd};
        } else {
            attribute.valueRange = {q, q};
            p = q;
        }
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

// The pointer leads into the caller's attributes and holds only as long as they stay in place.
const Attribute* firstAttribute(std::span<const Attribute> attributes, std::string_view name) {
    for (const Attribute& attribute : attributes)
        if (attribute.name == name) return &attribute;
    return nullptr;
}

std::optional<std::string> host(std::string_view text) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(text);
    if (trimmed.empty()) return std::nullopt;
    // Long texts name no host; telling so needs no lower-casing (which keeps characters whole).
    if (trimmed.size() > kMaxHostTextCharacters && characterCountUpTo(trimmed) > kMaxHostTextCharacters)
        return std::nullopt;
    const std::string lowered = text::lowercased(trimmed);
    // Lower-casing can lengthen a text, so the limit is tested again.
    if (characterCountUpTo(lowered) > kMaxHostTextCharacters) return std::nullopt;

    std::string_view rest = lowered;
    if (const std::size_t scheme = rest.find("://"); scheme != std::string_view::npos)
        rest.remove_prefix(scheme + 3);
    else if (rest.find(' ') != std::string_view::npos)
        return std::nullopt;
    rest = rest.substr(0, rest.find_first_of("/?#: "));
    if (rest.find('@') != std::string_view::npos) return std::nullopt;

    const std::vector<std::string_view> labels = text::nonEmptyPieces(rest, '.');
    if (labels.size() < 2) return std::nullopt;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        bool ok = true;
        std::size_t characters = 0;
        const bool lastLabel = k + 1 == labels.size();
        forEachCharacter(labels[k], [&](std::string_view character) {
            ++characters;
            if (!isLabelCharacter(character) || (lastLabel && !isLetterCharacter(character))) ok = false;
        });
        if (!ok || (lastLabel && characters < 2)) return std::nullopt;
    }
    return std::string(rest);
}

bool hostMatches(std::string_view host, std::span<const std::string_view> entries) {
    for (const std::string_view entry : entries) {
        if (host == entry) return true;
        // The byte before the suffix must be a dot: for the entry example.com, mail.example.com
        // has one at 16 - 11 - 1 = 4 and matches, while badexample.com has a "d" at 2 and does
        // not.
        if (host.size() > entry.size() && host.ends_with(entry) && host[host.size() - entry.size() - 1] == '.')
            return true;
        if (entry.find('.') == std::string_view::npos && host.find(entry) != std::string_view::npos) return true;
    }
    return false;
}

bool tagNameMatches(std::string_view bytes, std::size_t position, std::string_view name) {
    // The first test keeps the subtraction from wrapping around; the second asks for one byte
    // beyond the name, so a name cut off by the end of the text does not match.
    if (position > bytes.size() || bytes.size() - position <= name.size()) return false;
    for (std::size_t k = 0; k < name.size(); ++k)
        if (text::asciiLower(bytes[position + k]) != name[k]) return false;
    return isNameDelimiter(bytes[position + name.size()]);
}

// The scan must start outside a quoted value, or it would take the closing quote for an opening
// one. In <a title="1>0"> the result is 14, not the ">" at 11. A quote that never closes gives
// nothing.
std::optional<std::size_t> tagEnd(std::string_view bytes, std::size_t from) {
    const std::size_t n = bytes.size();
    for (std::size_t p = from; p < n; ++p) {
        const char c = bytes[p];
        if (c == '"' || c == '\'') {
            // A quoted value (most of a long tag's bytes) is passed over in one search.
            const void* close = std::memchr(bytes.data() + p + 1, c, n - p - 1);
            if (close == nullptr) break;
            p = static_cast<std::size_t>(static_cast<const char*>(close) - bytes.data());
        } else if (c == '>') {
            ScanWork::add(p + 1 - from);
            return p;
        }
    }
    if (from < n) ScanWork::add(n - from);
    return std::nullopt;
}

std::string tags(std::string_view bytes, std::size_t from) {
    std::string collected;
    if (from >= bytes.size()) return collected;
    const std::size_t end = bytes.size() - from > linkTextWindow ? from + linkTextWindow : bytes.size();
    std::size_t p = from;
    while (p < end && collected.size() < linkTextLimit) {
        if (bytes[p] != '<') {
            collected.push_back(bytes[p]);
            ++p;
            continue;
        }
        // The byte after the "a" is checked so that </abbr> does not end the link text.
        if (p + 2 < bytes.size() && bytes[p + 1] == '/' && text::asciiLower(bytes[p + 2]) == 'a' &&
            (p + 3 == bytes.size() || isTagSpace(bytes[p + 3]) || bytes[p + 3] == '>'))
            break;
        const void* close = std::memchr(bytes.data() + p + 1, '>', end - (p + 1));
        // A tag that does not close within the window hides the rest of it, so the text ends here.
        if (close == nullptr) {
            p = end;
            break;
        }
        p = static_cast<std::size_t>(static_cast<const char*>(close) - bytes.data()) + 1;
    }
    ScanWork::add(p - from);
    // The byte limit may have cut a character in two, hence the repair. References are decoded
    // last, so a decoded "<" is kept as text and not taken for a tag.
    return HTMLText::decodeEntities(text::repairUtf8(collected));
}

}  // namespace corvane::PrivacyShield
