/*
 * Turns message HTML into readable plain text, cuts one-line previews from plain text, escapes
 * text for HTML and detects markup that would load from the network. The conversion to text is a
 * pipeline: whole elements are cut out first, then tags become line structure, then entities are
 * decoded, and last the lines are trimmed and blank runs shortened. The scans work on UTF-8 byte
 * offsets and decode a scalar where character boundaries matter, so that a delimiter carrying a
 * combining mark counts as ordinary text. The functions share no mutable state, just constant
 * tables and the helpers at the top.
 */
#include "MIME/HTMLText.h"

#include <unicode/uchar.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "Support/Hex.h"
#include "Support/Text.h"

namespace corvane::HTMLText {
namespace {

// A scalar that belongs to the character before it (combining marks, ZWJ, spacing marks): a
// delimiter followed by one is part of a larger character and no longer that delimiter.
bool extendsCharacter(char32_t c) {
    // No scalar below U+0300 has one of the three break classes tested here, so ASCII and Latin
    // text skips the ICU lookup.
    if (c < 0x300) return false;
    const auto gcb = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return gcb == U_GCB_EXTEND || gcb == U_GCB_ZWJ || gcb == U_GCB_SPACING_MARK;
}

// True when the ASCII delimiter at s[pos] stands alone as a character.
bool standsAlone(std::string_view s, std::size_t pos) {
    // An ASCII byte or the end of the text can't extend the delimiter, so a scalar is decoded only
    // when the next byte is 0x80 or above.
    std::size_t next = pos + 1;
    if (next >= s.size() || static_cast<unsigned char>(s[next]) < 0x80) return true;
    return !extendsCharacter(text::nextScalar(s, next));
}

// Byte offset of the next "<" + name (ASCII case ignored) at or after from, or npos.
std::size_t findOpening(std::string_view s, std::string_view name, std::size_t from) {
    while (from < s.size()) {
        const std::size_t lt = s.find('<', from);
        // Giving up here is final: a later "<" has even fewer bytes after it, so the name couldn't
        // fit there either.
        if (lt == std::string_view::npos || s.size() - lt - 1 < name.size()) return std::string_view::npos;
        if (text::equalsIgnoringAsciiCase(s.substr(lt + 1, name.size()), name)) return lt;
        // Moves past this "<" alone, because the next candidate may start inside the bytes just
        // compared, as in "<st<style".
        from = lt + 1;
    }
    return std::string_view::npos;
}

// Byte offset just past the next "</" + name + ">" at or after from, or npos.
std::size_t findClosingEnd(std::string_view s, std::string_view name, std::size_t from) {
    while (from < s.size()) {
        const std::size_t lt = s.find("</", from);
        // The extra byte is for the ">", which keeps the index in the test below inside the text.
        if (lt == std::string_view::npos || s.size() - lt - 2 < name.size() + 1)
            return std::string_view::npos;
        // For "</style>" at offset 0 the name has 5 bytes, so the ">" is expected at 7 and the
        // result is 8.
        if (text::equalsIgnoringAsciiCase(s.substr(lt + 2, name.size()), name) &&
            s[lt + 2 + name.size()] == '>')
            return lt + 3 + name.size();
        from = lt + 1;
    }
    return std::string_view::npos;
}

// Tops up the line feeds at the end of out to count and never removes any: "a\n" with count 2
// gains one, "a\n\n" gains none. Empty output stays empty, so a leading block tag doesn't open the
// text with blank lines.
void ensureTrailingLineFeeds(std::string& out, int count) {
    if (out.empty()) return;
    int present = 0;
    for (auto it = out.rbegin(); it != out.rend() && *it == '\n' && present < count; ++it) ++present;
    out.append(static_cast<std::size_t>(count - present), '\n');
}

struct NamedEntity {
    std::string_view name;
    std::string_view replacement;
};

// Names must be in lower case, because the lookup lower-cases the reference before comparing. The
// two joiners map to an empty text and so vanish, while "nbsp" yields U+00A0, which toPlainText
// and snippet later turn into a plain space.
constexpr std::array<NamedEntity, 21> kNamedEntities{{
    {"amp", "&"},         {"lt", "<"},         {"gt", ">"},         {"quot", "\""},       {"apos", "'"},
    {"nbsp", "\u00A0"},   {"mdash", "\u2014"}, {"ndash", "\u2013"}, {"hellip", "\u2026"}, {"rsquo", "\u2019"},
    {"lsquo", "\u2018"},  {"rdquo", "\u201D"}, {"ldquo", "\u201C"}, {"copy", "\u00A9"},   {"reg", "\u00AE"},
    {"trade", "\u2122"},  {"zwnj", ""},        {"zwj", ""},         {"euro", "\u20AC"},   {"bull", "\u2022"},
    {"middot", "\u00B7"},
}};

// An unsigned 32-bit number in the given base; a leading "+" is accepted, nothing else.
std::optional<std::uint32_t> parseUnsigned(std::string_view digits, unsigned base) {
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    // The limit is tested after each digit, so value is at most 0xFFFFFFFF before the next
    // multiplication and the 64-bit product can't overflow, however long the digits run.
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0) return std::nullopt;
        value = value * base + static_cast<unsigned>(digit);
        if (value > 0xFFFFFFFFULL) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// What a reference name stands for, or nullopt when it doesn't qualify.
std::optional<std::string> resolveReference(std::string_view name) {
    // "#65" is read in base 10 and "#x41" in base 16, and both give "A". A bare "#" or "#x" leaves
    // no digits and is refused.
    if (!name.empty() && name.front() == '#') {
        std::optional<std::uint32_t> number;
        if (name.size() >= 2 && (name[1] == 'x' || name[1] == 'X'))
            number = parseUnsigned(name.substr(2), 16);
        else
            number = parseUnsigned(name.substr(1), 10);
        // Surrogates and numbers past U+10FFFF aren't Unicode scalars and have no valid UTF-8
        // form, so such a reference stays in the text as written.
        if (!number || *number >= 0x110000 || (*number >= 0xD800 && *number <= 0xDFFF)) return std::nullopt;
        std::string out;
        text::appendScalar(out, static_cast<char32_t>(*number));
        return out;
    }
    // Every name in the table is ASCII, so lower-casing other scripts can't produce a hit.
    const std::string lower = text::asciiLowercased(name);
    for (const auto& entity : kNamedEntities)
        if (entity.name == lower) return std::string(entity.replacement);
    return std::nullopt;
}

bool isLineBreakScalar(char32_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Replaces every U+00A0 by an ordinary space.
std::string replacingNoBreakSpaces(std::string s) {
    // U+00A0 takes two bytes in UTF-8 and shrinks to one. The search resumes at the new space,
    // which can't match, so neighbouring ones are found too.
    std::size_t at = 0;
    while ((at = s.find("\u00A0", at)) != std::string::npos) s.replace(at, 2, " ");
    return s;
}

}  // namespace

// Output is split in two while the loop runs: out holds bytes that are settled, carry the last few
// that could still begin a new start tag. Their concatenation is the result so far, so both must
// be written before the rest of the input.
std::string removeElements(std::string_view html, std::string_view name) {
    if (name.empty()) return std::string(html);
    // Removing an element joins the text around it, which may form a new "<"+name across the
    // seam; only the last name.size() bytes before the seam can take part in it, so they are
    // carried back and searched again instead of rescanning from the start.
    const std::string opening = "<" + std::string(name);
    std::string out;
    out.reserve(html.size());
    std::string carry;
    std::size_t pos = 0;
    while (true) {
        // A match that starts within the carried bytes and runs on into the input.
        std::size_t matchInCarry = std::string::npos;
        // With name "style" and the input "<st<style>x</style>yle>y</style>", the first removal
        // leaves "<st" in carry and "yle>" next in the input. At c = 0, three bytes come from
        // carry and three from the input, together "<style", so the second element goes as well.
        for (std::size_t c = 0; c < carry.size() && matchInCarry == std::string::npos; ++c) {
            const std::size_t fromCarry = carry.size() - c;
            // A later c takes fewer bytes from carry and needs more from the input, so once the
            // input is too short no further c can match.
            if (html.size() - pos < opening.size() - fromCarry) break;
            if (text::equalsIgnoringAsciiCase(std::string_view(carry).substr(c),
                                              std::string_view(opening).substr(0, fromCarry)) &&
                text::equalsIgnoringAsciiCase(html.substr(pos, opening.size() - fromCarry),
                                              std::string_view(opening).substr(fromCarry)))
                matchInCarry = c;
        }
        std::size_t matchEnd;
        std::size_t matchStart = std::string::npos;
        if (matchInCarry != std::string::npos) {
            // The search for the end tag starts after the part of the opening that lies in the
            // input; in the example that is 6 - 3 = 3 bytes past pos.
            matchEnd = pos + (opening.size() - (carry.size() - matchInCarry));
        } else {
            // The carried bytes come before the remaining input, so this search runs only when no
            // match starts in them.
            matchStart = findOpening(html, name, pos);
            if (matchStart == std::string::npos) break;
            matchEnd = matchStart + opening.size();
        }
        const std::size_t closingEnd = findClosingEnd(html, name, matchEnd);
        // Without an end tag after this point no later start could be closed either, so the loop
        // ends and carry and the remaining input are kept unchanged.
        if (closingEnd == std::string::npos) break;
        if (matchInCarry != std::string::npos) {
            // Carried bytes from the match onwards belong to the start tag and are dropped; those
            // before it are kept.
            out.append(carry, 0, matchInCarry);
        } else {
            out += carry;
            out.append(html.substr(pos, matchStart - pos));
        }
        pos = closingEnd;
        // One byte less than the opening is enough: a match lying wholly in the kept text would
        // have been found earlier, so a new one needs at least one byte from beyond the seam. It
        // also means that carry never holds a full opening.
        const std::size_t keep = std::min(out.size(), opening.size() - 1);
        carry.assign(out, out.size() - keep, keep);
        out.resize(out.size() - keep);
    }
    out += carry;
    out.append(html.substr(pos));
    return out;
}

// A two-state scan: outside a tag text is copied, inside one the name is gathered until it ends,
// and the ">" then decides which line breaks to write. Attributes are passed over.
std::string stripTags(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    bool inTag = false;
    bool readingName = false;
    std::string name;

    const std::size_t n = html.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = html[i];
        // Source line breaks are spaces: CR LF as one, then any other LF.
        const bool lineBreak = c == '\n' || (c == '\r' && i + 1 < n && html[i + 1] == '\n');
        const std::size_t width = (c == '\r' && lineBreak) ? 2 : 1;
        const char ch = lineBreak ? ' ' : c;

        if (!inTag) {
            if (ch == '<' && standsAlone(html, i)) {
                name.clear();
                readingName = true;
                inTag = true;
                i += width;
            } else if ((ch == ' ' || ch == '\t') && (lineBreak || standsAlone(html, i))) {
                // Dropping spaces after a line feed also keeps the trailing line feeds countable:
                // in "</p> <p>" the space vanishes, so the second tag finds both line feeds
                // present and adds none.
                if (!out.empty() && out.back() != ' ' && out.back() != '\n') out.push_back(' ');
                i += width;
            } else {
                out.push_back(ch);
                i += width;
            }
            continue;
        }

        // The flag is consulted only for ASCII delimiters, so bytes of multi-byte characters skip
        // the look at the next scalar.
        const bool alone = lineBreak || static_cast<unsigned char>(ch) >= 0x80 || standsAlone(html, i);
        if (ch == '>' && alone) {
            inTag = false;
            readingName = false;
            const std::string lower = text::asciiLowercased(name);
            if (lower == "br") {
                // Unlike the block tags, each br adds a line feed whatever precedes it, so two in
                // a row leave a blank line.
                out.push_back('\n');
            } else if (lower == "li") {
                // The bullet must start a line, but the "/li" before it has often written the line
                // feed already: two items "a" and "b" come out as two lines with no gap between
                // them.
                if (!out.empty() && out.back() != '\n') out.push_back('\n');
                out += "\u2022 ";
            } else if (lower == "p" || lower == "/p" || lower == "blockquote" || lower == "/blockquote" ||
                       lower == "table" || lower == "/table") {
                // Two line feeds make a blank line. In "a</p><p>b" the end tag writes both and the
                // start tag finds them there, which gives one blank line and not two.
                ensureTrailingLineFeeds(out, 2);
            } else if (lower == "div" || lower == "/div" || lower == "tr" || lower == "/tr" ||
                       lower == "ul" || lower == "/ul" || lower == "ol" || lower == "/ol" || lower == "/li" ||
                       lower == "hr" ||
                       (lower.size() == 2 && lower[0] == 'h' && lower[1] >= '1' && lower[1] <= '6') ||
                       (lower.size() == 3 && lower[0] == '/' && lower[1] == 'h' && lower[2] >= '1' &&
                        lower[2] <= '6')) {
                ensureTrailingLineFeeds(out, 1);
            }
            i += width;
            continue;
        }
        if (readingName) {
            if ((ch == ' ' || ch == '\t') && alone) {
                readingName = false;
            } else if (ch == '/' && alone) {
                // A slash in front is part of the name and tells "/p" from "p"; a later one ends
                // it, so "<br/>" is read as "br".
                if (name.empty())
                    name.push_back('/');
                else
                    readingName = false;
            } else {
                // Non-ASCII or combined characters go into the name whole; they never match a
                // name of the table.
                std::size_t end = i;
                if (lineBreak)
                    end += width;
                else
                    text::nextScalar(html, end);
                name.append(lineBreak ? std::string_view(" ") : html.substr(i, end - i));
                i = end;
                continue;
            }
        }
        i += width;
    }
    return out;
}

std::string decodeEntities(std::string_view input) {
    if (input.find('&') == std::string_view::npos) return std::string(input);
    std::string out;
    out.reserve(input.size());
    const std::size_t n = input.size();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t amp = input.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(input.substr(i));
            break;
        }
        out.append(input.substr(i, amp - i));
        i = amp + 1;
        // An ampersand with a combining mark on it is a character of its own and can't open a
        // reference.
        if (!standsAlone(input, amp)) {
            out.push_back('&');
            continue;
        }
        // Look for ";" within the next eleven characters.
        std::size_t semicolon = std::string_view::npos;
        std::size_t p = amp + 1;
        // The semicolon may be the eleventh character, which leaves ten for the name. Combining
        // marks are skipped uncounted, so the limit is in characters, not bytes; it also bounds
        // the work for each "&".
        for (int characters = 0; p < n && characters < 11;) {
            const std::size_t at = p;
            const char32_t c = text::nextScalar(input, p);
            if (characters > 0 && extendsCharacter(c)) continue;
            if (c == ';' && standsAlone(input, at)) {
                semicolon = at;
                break;
            }
            ++characters;
        }
        if (semicolon == std::string_view::npos) {
            out.push_back('&');
            continue;
        }
        if (auto replacement = resolveReference(input.substr(amp + 1, semicolon - amp - 1))) {
            out += *replacement;
            // Scanning goes on after the semicolon, so a replacement is never read again:
            // "&amp;lt;" becomes "&lt;" and stays that.
            i = semicolon + 1;
        } else {
            // Only the "&" is written and the scan resumes right after it. In "&amp &lt;" the
            // first name reads "amp &lt" and fails, yet the second "&" is still found and the
            // result is "&amp <".
            out.push_back('&');
        }
    }
    return out;
}

std::string toPlainText(std::string_view html) {
    // Elements must go while their tags still exist, since stripping tags first would leave style
    // rules and script code behind as text. The title has its own pass for one that stands outside
    // the head.
    std::string working = removeElements(html, "style");
    working = removeElements(working, "script");
    working = removeElements(working, "head");
    working = removeElements(working, "title");
    // Tags are stripped before entities are decoded. The other way round, "&lt;b&gt;" would turn
    // into a tag and disappear instead of showing as "<b>".
    working = decodeEntities(stripTags(working));

    std::string out;
    out.reserve(working.size());
    bool firstLine = true;
    int blankRun = 0;
    std::size_t start = 0;
    // The test includes the size itself, so the last line is handled even when it is empty; start
    // then becomes size + 1 and the loop ends.
    while (start <= working.size()) {
        std::size_t end = working.find('\n', start);
        if (end == std::string::npos) end = working.size();
        std::string_view raw(working.data() + start, end - start);
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.remove_suffix(1);
        const std::string line = replacingNoBreakSpaces(std::string(raw));
        const std::string_view trimmed = text::trimWhitespace(line);
        if (trimmed.empty()) {
            // Only the first blank line of a run writes a line feed, and the next full line writes
            // its own. The lines "a", "", "", "b" give "a\n\nb".
            if (blankRun++ == 0) {
                if (!firstLine) out.push_back('\n');
                firstLine = false;
            }
        } else {
            blankRun = 0;
            if (!firstLine) out.push_back('\n');
            firstLine = false;
            out.append(trimmed);
        }
        start = end + 1;
    }
    return std::string(text::trimWhitespaceAndNewlines(out));
}

// Collects the lines worth showing as views into the input, joins them with spaces, collapses
// white space and cuts the result to length. Lengths are counted in characters, not bytes.
std::string snippet(std::string_view input, std::size_t maxLength) {
    std::vector<std::string_view> kept;
    std::size_t total = 0;
    std::size_t lineStart = 0;
    std::size_t p = 0;
    const std::size_t n = input.size();
    bool done = false;
    while (!done && lineStart <= n) {
        // Find the end of this line.
        std::size_t lineEnd = n;
        // One past the end marks that no line break was found, which ends the outer loop. CR LF
        // counts as two breaks, and the empty line between them is skipped below.
        std::size_t next = n + 1;
        for (p = lineStart; p < n;) {
            const std::size_t at = p;
            const char32_t c = text::nextScalar(input, p);
            if (isLineBreakScalar(c)) {
                lineEnd = at;
                next = p;
                break;
            }
        }
        const std::string_view line = text::trimWhitespace(input.substr(lineStart, lineEnd - lineStart));
        lineStart = next;
        if (line.empty() || (line.front() == '>' && standsAlone(line, 0))) continue;
        // Leaves the outer loop, so nothing after the attribution is read. Both its start and its
        // end must be on the same line.
        if (line.starts_with("On ") && standsAlone(line, 2) && line.ends_with("wrote:")) break;
        kept.push_back(line);
        total += text::characterCount(line);
        if (total > maxLength) done = true;
    }

    std::string joined;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        if (k > 0) joined.push_back(' ');
        joined.append(kept[k]);
    }
    // Has to come before the collapsing, so that no-break spaces merge with the ordinary ones
    // around them.
    joined = replacingNoBreakSpaces(std::move(joined));
    std::string collapsed;
    collapsed.reserve(joined.size());
    for (std::size_t k = 0; k < joined.size();) {
        if (joined[k] == ' ' || joined[k] == '\t') {
            std::size_t runEnd = k;
            while (runEnd < joined.size() && (joined[runEnd] == ' ' || joined[runEnd] == '\t')) ++runEnd;
            // A run at the start or the end of the text writes nothing, so the preview needs no
            // further trimming.
            if (!collapsed.empty() && runEnd < joined.size()) collapsed.push_back(' ');
            k = runEnd;
        } else {
            collapsed.push_back(joined[k++]);
        }
    }
    // The ellipsis comes on top of maxLength, so a shortened preview is one character longer than
    // the limit.
    if (text::characterCount(collapsed) > maxLength)
        return text::characterPrefix(collapsed, maxLength) + "\u2026";
    return collapsed;
}

namespace {

// Replaces in a single pass, so the "&" of a written entity is not escaped again. Comparing bytes
// is enough, because in UTF-8 no byte of a multi-byte character equals an ASCII one.
std::string escaped(std::string_view input, bool apostrophe) {
    std::string out;
    out.reserve(input.size() + input.size() / 8);
    for (char c : input) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                if (apostrophe)
                    out += "&#39;";
                else
                    out.push_back(c);
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string escape(std::string_view input) { return escaped(input, true); }

std::string escapeAttributeValue(std::string_view value) { return escaped(value, false); }

// Searches a lower-cased copy without spaces, tabs and line feeds, so that 'SRC = "http:' is found
// by the one spelling 'src="http:'.
bool hasRemoteContent(std::string_view html) {
    std::string squeezed;
    {
        const std::string lower = text::lowercased(html);
        squeezed.reserve(lower.size());
        for (char c : lower)
            if (c != ' ' && c != '\n' && c != '\t') squeezed.push_back(c);
    }
    const auto contains = [&](std::string_view needle) { return squeezed.find(needle) != std::string::npos; };

    static constexpr std::array<std::string_view, 4> attributes{"src=", "background=", "srcset=", "poster="};
    // The empty entry covers unquoted values.
    static constexpr std::array<std::string_view, 3> quotes{"\"", "'", ""};
    static constexpr std::array<std::string_view, 3> starts{"http:", "https:", "//"};
    for (auto attribute : attributes)
        for (auto quote : quotes)
            for (auto start : starts) {
                std::string needle(attribute);
                needle += quote;
                needle += start;
                if (contains(needle)) return true;
            }
    // "http" without a colon covers both http and https addresses.
    for (auto quote : quotes)
        for (std::string_view start : {"http", "//"}) {
            std::string needle = "url(";
            needle += quote;
            needle += start;
            if (contains(needle)) return true;
        }
    if (contains("@import")) return true;
    return contains("srcset=") && contains(",http");
}

}  // namespace corvane::HTMLText
