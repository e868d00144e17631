#include "MIME/HTMLSanitizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "MIME/CSSReferences.h"
#include "MIME/HTMLText.h"
#include "MIME/URLPlace.h"
#include "Support/Hex.h"
#include "Support/Text.h"

// Every delimiter the scanner looks for is ASCII and UTF-8 never uses ASCII bytes inside a
// multi-byte scalar, so the scan runs over bytes: the same positions as a scan over scalars,
// without building a scalar array.
namespace corvane::HTMLSanitizer {
namespace {

bool isSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// --- Decoding for the safety tests ---------------------------------------------------------
// A browser resolves character references in attribute values (and CSS escapes in style)
// before it looks at a URL's scheme or a declaration, so the tests look at the same decoded
// text. HTMLText::decodeEntities knows only a small table and short references; this decoder
// also takes references without ";", numbers of any length, and every named reference that
// stands for ASCII punctuation or white space (so "javascript&colon;" and "java&Tab;script:"
// are seen for what they are). Named references for other characters can't spell a scheme.

struct Named {
    std::string_view name;
    std::string_view text;
};

constexpr std::array<Named, 58> kNamedReferences{{
    {"tab", "\t"},         {"newline", "\n"},
    {"excl", "!"},         {"quot", "\""},
    {"num", "#"},          {"dollar", "$"},
    {"percnt", "%"},       {"amp", "&"},
    {"apos", "'"},         {"lpar", "("},
    {"rpar", ")"},         {"ast", "*"},
    {"midast", "*"},       {"plus", "+"},
    {"comma", ","},        {"period", "."},
    {"sol", "/"},          {"colon", ":"},
    {"semi", ";"},         {"lt", "<"},
    {"equals", "="},       {"gt", ">"},
    {"quest", "?"},        {"commat", "@"},
    {"lsqb", "["},         {"lbrack", "["},
    {"bsol", "\\"},        {"rsqb", "]"},
    {"rbrack", "]"},       {"hat", "^"},
    {"lowbar", "_"},       {"underbar", "_"},
    {"grave", "`"},        {"diacriticalgrave", "`"},
    {"lcub", "{"},         {"lbrace", "{"},
    {"verbar", "|"},       {"vert", "|"},
    {"verticalline", "|"}, {"rcub", "}"},
    {"rbrace", "}"},       {"fjlig", "fj"},
    {"nbsp", "\u00A0"},    {"nonbreakingspace", "\u00A0"},
    {"mdash", "\u2014"},   {"ndash", "\u2013"},
    {"hellip", "\u2026"},  {"rsquo", "\u2019"},
    {"lsquo", "\u2018"},   {"rdquo", "\u201D"},
    {"ldquo", "\u201C"},   {"copy", "\u00A9"},
    {"reg", "\u00AE"},     {"trade", "\u2122"},
    {"zwnj", ""},          {"zwj", ""},
    {"euro", "\u20AC"},    {"bull", "\u2022"},
}};

std::optional<std::string_view> namedReference(std::string_view name) {
    const std::string lower = text::asciiLowercased(name);
    for (const auto& entry : kNamedReferences)
        if (entry.name == lower) return entry.text;
    return std::nullopt;
}

void appendScalarOrReplacement(std::string& out, std::uint32_t value) {
    if (value == 0 || value >= 0x110000 || (value >= 0xD800 && value <= 0xDFFF)) value = 0xFFFD;
    text::appendScalar(out, static_cast<char32_t>(value));
}

}  // namespace

std::string decodeReferencesFully(std::string_view s) {
    if (s.find('&') == std::string_view::npos) return std::string(s);
    std::string out;
    out.reserve(s.size());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        if (s[i] != '&') {
            out.push_back(s[i++]);
            continue;
        }
        std::size_t p = i + 1;
        if (p < n && s[p] == '#') {
            ++p;
            const bool hex = p < n && (s[p] == 'x' || s[p] == 'X');
            if (hex) ++p;
            const std::size_t digitsStart = p;
            std::uint32_t value = 0;
            while (p < n) {
                const int digit = digitValue(s[p], hex ? 16 : 10);
                if (digit < 0) break;
                value =
                    value >= 0x110000 ? value : value * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
                ++p;
            }
            if (p == digitsStart) {
                out.push_back(s[i++]);
                continue;
            }
            if (p < n && s[p] == ';') ++p;
            appendScalarOrReplacement(out, value);
            i = p;
            continue;
        }
        while (p < n && p - i <= 32 && (isAsciiLetter(s[p]) || isAsciiDigit(s[p]))) ++p;
        const std::string_view name = s.substr(i + 1, p - i - 1);
        if (!name.empty()) {
            if (auto text = namedReference(name)) {
                out.append(*text);
                i = (p < n && s[p] == ';') ? p + 1 : p;
                continue;
            }
        }
        out.push_back(s[i++]);
    }
    return out;
}

std::size_t appendCSSEscape(std::string_view css, std::size_t at, std::string& out) {
    const std::size_t n = css.size();
    if (hexDigitValue(css[at]) >= 0) {
        std::uint32_t value = 0;
        for (int k = 0; k < 6 && at < n && hexDigitValue(css[at]) >= 0; ++k, ++at)
            value = value * 16 + static_cast<std::uint32_t>(hexDigitValue(css[at]));
        if (at + 1 < n && css[at] == '\r' && css[at + 1] == '\n')
            at += 2;
        else if (at < n && isSpace(css[at]))
            ++at;
        appendScalarOrReplacement(out, value);
        return at;
    }
    const std::size_t start = at;
    text::nextScalar(css, at);
    out.append(css.substr(start, at - start));
    return at;
}

std::vector<std::string_view> srcsetURLs(std::string_view srcset) {
    std::vector<std::string_view> urls;
    const std::size_t n = srcset.size();
    std::size_t i = 0;
    while (i < n) {
        while (i < n && (isSpace(srcset[i]) || srcset[i] == ',')) ++i;
        if (i >= n) break;
        const std::size_t start = i;
        while (i < n && !isSpace(srcset[i])) ++i;
        std::string_view url = srcset.substr(start, i - start);
        if (url.ends_with(',')) {
            // A URL that ends in commas has no descriptors.
            while (url.ends_with(',')) url.remove_suffix(1);
        } else {
            // Descriptors run to the next comma outside parentheses.
            int depth = 0;
            while (i < n && !(srcset[i] == ',' && depth == 0)) {
                if (srcset[i] == '(')
                    ++depth;
                else if (srcset[i] == ')' && depth > 0)
                    --depth;
                ++i;
            }
        }
        if (!url.empty()) urls.push_back(url);
    }
    return urls;
}

namespace {

bool isCssNewline(char c) { return c == '\n' || c == '\r' || c == '\f'; }

// CSS with its escapes resolved and its comments removed (strings are kept, so a "/*" inside
// a string doesn't hide what follows).
std::string cssUnescaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    const std::size_t n = s.size();
    char quote = 0;
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '\\') {
            ++i;
            if (i >= n) break;
            if (isCssNewline(s[i]))
                i += (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') ? 2 : 1;
            else
                i = appendCSSEscape(s, i, out);
            continue;
        }
        if (quote != 0) {
            if (c == quote || isCssNewline(c)) quote = 0;
            out.push_back(c);
            ++i;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            out.push_back(c);
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const std::size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 2;
            continue;
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

// A URL whose scheme runs code or renders active content, judged on already decoded text.
bool hasDangerousScheme(std::string_view decoded) {
    constexpr std::size_t kLongerThanEveryPrefix = 32;
    std::array<char, kLongerThanEveryPrefix> buffer;
    std::size_t length = 0;
    for (char c : decoded) {
        if (static_cast<unsigned char>(c) <= 0x20) continue;
        buffer[length++] = text::asciiLower(c);
        if (length == buffer.size()) break;
    }
    const std::string_view squeezed(buffer.data(), length);
    static constexpr std::array<std::string_view, 6> prefixes{
        "javascript:", "vbscript:", "livescript:", "data:text/html", "data:application", "data:image/svg"};
    for (auto prefix : prefixes)
        if (squeezed.starts_with(prefix)) return true;
    return false;
}

// True when some candidate URL of a srcset value has a dangerous scheme.
bool hasDangerousSrcsetCandidate(std::string_view value) {
    const std::vector<std::string_view> urls = srcsetURLs(value);
    return std::any_of(urls.begin(), urls.end(), hasDangerousScheme);
}

bool isDangerousSrcset(std::string_view value) {
    if (value.find('&') == std::string_view::npos)
        return hasDangerousScheme(value) || hasDangerousSrcsetCandidate(value);
    for (const std::string& decoded : {HTMLText::decodeEntities(value), decodeReferencesFully(value)}) {
        if (hasDangerousScheme(decoded) || hasDangerousSrcsetCandidate(decoded)) return true;
    }
    return false;
}

// True when the letters just before position `end` of css spell `word` (lower-case) in any case.
// Compared from the end, where a word that isn't there usually shows it at once.
bool endsWithWord(std::string_view css, std::size_t end, std::string_view word) {
    if (end < word.size() || end > css.size()) return false;
    for (std::size_t k = 1; k <= word.size(); ++k)
        if (text::asciiLower(css[end - k]) != word[word.size() - k]) return false;
    return true;
}

// Whether the url(...) whose "(" is at `open` has a dangerous target. Only the start of the
// target decides, so the argument is read no further than that (which also keeps many unclosed
// "url(" linear).
bool isDangerousCSSURLAt(std::string_view css, std::size_t open) {
    constexpr std::size_t kEnough = 256;
    std::size_t p = open + 1;
    while (p < css.size() && isSpace(css[p])) ++p;
    char close = ')';
    if (p < css.size() && (css[p] == '"' || css[p] == '\'')) close = css[p++];
    std::size_t end = p;
    while (end < css.size() && end - p < kEnough && css[end] != close) ++end;
    return hasDangerousScheme(css.substr(p, end - p));
}

// What one pass over CSS as written tells: whether it spells a pattern that runs code or binds
// behaviour ("expression(", "javascript:", "-moz-binding", "behavior:", in any letter case),
// whether a url() in it points at a dangerous target, and whether it holds a character
// reference, an escape or a comment (after which only the decoded text can be judged). Each
// pattern is looked for only where one of its rarer bytes stands, and blocks of text without any
// such byte (most of real style text) are passed over whole.
struct CSSScan {
    bool dangerousPattern = false;
    bool dangerousURL = false;
    bool encoded = false;
};

// The bytes the scan stops at: "(" (of "expression(" and "url("), "j" (of "javascript:"), "v"
// (of "behavior:"), "z" (of "-moz-binding"), "&", "\\" and "/" (of "/*").
constexpr bool isCSSMark(char c) {
    const char folded = static_cast<char>(c | 0x20);
    return c == '(' || c == '&' || c == '\\' || c == '/' || folded == 'j' || folded == 'v' || folded == 'z';
}

// Sixteen bytes compared at once (GCC's vector extension: vector instructions where the target
// has them, plain code elsewhere).
using CSSBlock = char __attribute__((vector_size(16)));

// The marks among the sixteen bytes at `bytes`, as two words of eight bytes each, the first byte
// in the lowest bits and a mark's byte with its top bit set.
std::array<std::uint64_t, 2> cssMarksIn(const char* bytes) {
    CSSBlock block;
    std::memcpy(&block, bytes, sizeof block);
    const CSSBlock folded = block | 0x20;
    const auto marks = (block == '(') | (block == '&') | (block == '\\') | (block == '/') | (folded == 'j') |
                       (folded == 'v') | (folded == 'z');
    std::array<std::uint64_t, 2> words;
    std::memcpy(words.data(), &marks, sizeof words);
    for (std::uint64_t& word : words) {
        if constexpr (std::endian::native == std::endian::big) word = std::byteswap(word);
        word &= 0x8080808080808080ULL;
    }
    return words;
}

CSSScan scanCSS(std::string_view css) {
    CSSScan scan;
    const std::size_t n = css.size();
    // Checks the pattern that the mark at k may belong to.
    const auto look = [&](std::size_t k) {
        switch (text::asciiLower(css[k])) {
            case '(':
                if (endsWithWord(css, k, "expression")) scan.dangerousPattern = true;
                if (endsWithWord(css, k, "url") && isDangerousCSSURLAt(css, k)) scan.dangerousURL = true;
                break;
            case 'j':
                if (endsWithWord(css, k + 11, "javascript:")) scan.dangerousPattern = true;
                break;
            case 'v':
                // The "v" of "behavior:" is its fifth letter.
                if (endsWithWord(css, k + 5, "behavior:")) scan.dangerousPattern = true;
                break;
            case 'z':
                // The "z" of "-moz-binding" is its fourth letter.
                if (endsWithWord(css, k + 9, "-moz-binding")) scan.dangerousPattern = true;
                break;
            case '/':
                if (k + 1 < n && css[k + 1] == '*') scan.encoded = true;
                break;
            default: scan.encoded = true; break;  // "&" or "\\"
        }
    };
    std::size_t k = 0;
    for (; k + sizeof(CSSBlock) <= n && !scan.dangerousPattern; k += sizeof(CSSBlock)) {
        const auto words = cssMarksIn(css.data() + k);
        for (std::size_t w = 0; w < words.size(); ++w) {
            for (std::uint64_t marks = words[w]; marks != 0; marks &= marks - 1)
                look(k + w * 8 + static_cast<std::size_t>(std::countr_zero(marks)) / 8);
        }
    }
    for (; k < n && !scan.dangerousPattern; ++k)
        if (isCSSMark(css[k])) look(k);
    return scan;
}

// --- The scanner ----------------------------------------------------------------------------

// Membership in one of the fixed name lists, asked for every tag and attribute: a bit per name
// length and first byte turns most names away before any comparison or hashing.
class NameTable {
public:
    // The names of the list; with `endTags`, only its end-tag keys ("/name"), without the "/".
    NameTable(const std::unordered_set<std::string_view>& list, bool endTags) {
        for (std::string_view name : list) {
            if (name.starts_with('/') != endTags) continue;
            if (endTags) name.remove_prefix(1);
            names_.push_back(name);
            if (name.size() < kLengths) firstBytes_[name.size()].set(static_cast<unsigned char>(name.front()));
        }
    }

    bool contains(std::string_view name) const {
        if (name.empty()) return false;
        if (name.size() < kLengths && !firstBytes_[name.size()].test(static_cast<unsigned char>(name.front())))
            return false;
        return std::find(names_.begin(), names_.end(), name) != names_.end();
    }

private:
    static constexpr std::size_t kLengths = 16;
    std::array<std::bitset<256>, kLengths> firstBytes_{};
    std::vector<std::string_view> names_;
};

const NameTable& removedWithContentTable() {
    static const NameTable table(removedWithContent(), false);
    return table;
}

const NameTable& removedStartTagTable() {
    static const NameTable table(removedTags(), false);
    return table;
}

const NameTable& removedEndTagTable() {
    static const NameTable table(removedTags(), true);
    return table;
}

const NameTable& urlAttributeTable() {
    static const NameTable table(urlAttributes(), false);
    return table;
}

// The attributes the URL places drop on any element that carries them.
const NameTable& removedAttributeTable() {
    static const std::unordered_set<std::string_view> names = [] {
        std::unordered_set<std::string_view> removed;
        for (const URLPlace& place : URLPlace::all())
            if (place.markup == URLPlace::Markup::html && place.handling == URLPlace::Handling::sanitizerRemovesAttribute)
                removed.insert(place.name);
        return removed;
    }();
    static const NameTable table(names, false);
    return table;
}

// The URL attributes whose values are image candidate lists.
const NameTable& srcsetAttributeTable() {
    static const std::unordered_set<std::string_view> names = [] {
        std::unordered_set<std::string_view> srcsets;
        for (const URLPlace& place : URLPlace::all())
            if (place.markup != URLPlace::Markup::css && place.form == URLPlace::Form::srcset) srcsets.insert(place.name);
        return srcsets;
    }();
    static const NameTable table(names, false);
    return table;
}

// Style sheet text without the rules the URL places remove (@import: a sheet from elsewhere loads
// what nothing here looked at).
std::string withoutRemovedRules(std::string_view css) {
    if (css.find('@') == std::string_view::npos) return std::string(css);
    const CSSReferences found = CSSReferences::find(css);
    std::string kept;
    kept.reserve(css.size());
    std::size_t at = 0;
    for (const CSSReferences::Rule& rule : found.removedRules) {
        kept.append(css.substr(at, rule.begin - at));
        at = rule.end;
    }
    kept.append(css.substr(at));
    return kept;
}

struct TagEnd {
    std::size_t next = 0;  // position after the tag
    bool selfClosing = false;
};

// Reads the attributes from p (just after the tag name) to the end of the tag, handing each to
// attribute(name, value) as it is read: the name lower-cased, the value raw or absent. Nothing
// is collected, so a tag with millions of attributes costs no memory.
template <typename Sink>
TagEnd readAttributes(std::string_view s, std::size_t p, Sink&& attribute) {
    const std::size_t n = s.size();
    TagEnd end;
    std::string name;
    while (true) {
        while (p < n && isSpace(s[p])) ++p;
        if (p >= n) break;
        if (s[p] == '>') {
            ++p;
            break;
        }
        if (s[p] == '/') {
            end.selfClosing = true;
            ++p;
            continue;
        }
        const std::size_t nameStart = p;
        while (p < n && !isSpace(s[p]) && s[p] != '=' && s[p] != '>' &&
               !(s[p] == '/' && p + 1 < n && s[p + 1] == '>'))
            ++p;
        if (p == nameStart) {
            ++p;  // a lone "=" (the only way to get here)
            continue;
        }
        name.assign(s.substr(nameStart, p - nameStart));
        for (char& c : name) c = text::asciiLower(c);
        if (p >= n) {
            attribute(name, std::nullopt);
            break;
        }
        while (p < n && isSpace(s[p])) ++p;
        if (p >= n || s[p] != '=') {
            attribute(name, std::nullopt);
            continue;
        }
        ++p;
        while (p < n && isSpace(s[p])) ++p;
        if (p >= n) {
            attribute(name, std::string_view());
            break;
        }
        if (s[p] == '"' || s[p] == '\'') {
            const std::size_t close = s.find(s[p], p + 1);
            const std::size_t valueEnd = close == std::string_view::npos ? n : close;
            attribute(name, s.substr(p + 1, valueEnd - p - 1));
            p = close == std::string_view::npos ? n : close + 1;
        } else {
            const std::size_t valueStart = p;
            while (p < n && !isSpace(s[p]) && s[p] != '>') ++p;
            attribute(name, s.substr(valueStart, p - valueStart));
        }
    }
    end.next = p;
    return end;
}

// First k >= from with "</" + name at k (input case folded) followed by a space, "/", ">" or the
// end; the end of the input when there is none.
std::size_t closingTagIndex(std::string_view s, std::size_t from, std::string_view name) {
    const std::size_t n = s.size();
    while (from < n) {
        const std::size_t k = s.find("</", from);
        if (k == std::string_view::npos || n - k - 2 < name.size()) return n;
        if (text::equalsIgnoringAsciiCase(s.substr(k + 2, name.size()), name)) {
            const std::size_t after = k + 2 + name.size();
            if (after == n || isSpace(s[after]) || s[after] == '/' || s[after] == '>') return k;
        }
        from = k + 1;
    }
    return n;
}

// Position after the first ">" at or after k, or the end.
std::size_t pastClosingTag(std::string_view s, std::size_t k) {
    const std::size_t gt = s.find('>', k);
    return gt == std::string_view::npos ? s.size() : gt + 1;
}

// True when one of the eight bytes at `bytes` is a '"', '<' or '>' (the zero-byte test of each
// byte against each of them, a word at a time).
bool eightBytesHoldSpecial(const char* bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    const auto hasZeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    return (hasZeroByte(word ^ (kOnes * '"')) | hasZeroByte(word ^ (kOnes * '<')) |
            hasZeroByte(word ^ (kOnes * '>'))) != 0;
}

void writeAttributeValue(std::string& out, std::string_view value) {
    out += "=\"";
    // Runs without a character to escape are copied whole.
    while (!value.empty()) {
        std::size_t special = 0;
        while (special + 8 <= value.size() && !eightBytesHoldSpecial(value.data() + special)) special += 8;
        while (special < value.size() && value[special] != '"' && value[special] != '<' && value[special] != '>')
            ++special;
        out.append(value.substr(0, special));
        if (special == value.size()) break;
        switch (value[special]) {
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            default: out += "&gt;"; break;
        }
        value.remove_prefix(special + 1);
    }
    out.push_back('"');
}

void writeAttribute(std::string& out, std::string_view name, std::optional<std::string_view> value) {
    if (name.starts_with("on") || removedAttributeTable().contains(name) || !isSafeAttributeName(name)) return;
    if (name == "style" && value && isDangerousCSS(*value)) return;
    out.push_back(' ');
    out += name;
    if (!value) return;
    if (urlAttributeTable().contains(name)) {
        const bool dangerous = srcsetAttributeTable().contains(name) ? isDangerousSrcset(*value) : isDangerousURL(*value);
        if (dangerous) value = "#";
    }
    writeAttributeValue(out, *value);
}

std::string sanitizeValid(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    const std::size_t n = s.size();
    std::string loweredName;  // one buffer for every tag's name
    const auto ignore = [](const std::string&, std::optional<std::string_view>) {};
    std::size_t i = 0;
    while (i < n) {
        if (s[i] != '<') {
            const std::size_t lt = s.find('<', i);
            const std::size_t end = lt == std::string_view::npos ? n : lt;
            out.append(s.substr(i, end - i));
            i = end;
            continue;
        }
        if (s.substr(i, 4) == "<!--") {
            const std::size_t close = s.find("-->", i + 4);
            i = close == std::string_view::npos ? n : close + 3;
            continue;
        }
        if (i + 1 < n && (s[i + 1] == '?' || s[i + 1] == '!')) {
            const std::size_t gt = s.find('>', i + 1);
            i = gt == std::string_view::npos ? n : gt + 1;
            continue;
        }
        const bool isEnd = i + 1 < n && s[i + 1] == '/';
        const std::size_t nameStart = i + (isEnd ? 2 : 1);
        // Only the first scalar decides whether this is a tag; looking further first would
        // make "<1<1<1..." quadratic.
        if (nameStart >= n || !isAsciiLetter(s[nameStart])) {
            out += "&lt;";
            ++i;
            continue;
        }
        std::size_t nameEnd = nameStart;
        while (nameEnd < n && !isSpace(s[nameEnd]) && s[nameEnd] != '/' && s[nameEnd] != '>') ++nameEnd;
        loweredName.assign(s.substr(nameStart, nameEnd - nameStart));
        for (char& c : loweredName) c = text::asciiLower(c);
        const std::string_view name = loweredName;
        const auto readTag = [&](auto&& sink) {
            return nameEnd < n ? readAttributes(s, nameEnd, sink) : TagEnd{n, false};
        };

        if (isEnd) {
            i = readTag(ignore).next;
            if (!removedEndTagTable().contains(name)) {
                out += "</";
                out += name;
                out += ">";
            }
            continue;
        }
        if (name == "plaintext") break;
        if (name == "style") {
            const std::size_t cssStart = readTag(ignore).next;
            const std::size_t close = closingTagIndex(s, cssStart, "style");
            const std::string_view css = s.substr(cssStart, close - cssStart);
            i = close < n ? pastClosingTag(s, close) : n;
            if (!isDangerousCSS(css)) {
                out += "<style>";
                out += withoutRemovedRules(css);
                out += "</style>";
            }
            continue;
        }
        if (removedWithContentTable().contains(name)) {
            const TagEnd tag = readTag(ignore);
            if ((name == "svg" || name == "math") && tag.selfClosing) {
                i = tag.next;
                continue;
            }
            const std::size_t close = closingTagIndex(s, tag.next, name);
            i = close < n ? pastClosingTag(s, close) : n;
            continue;
        }
        if (removedStartTagTable().contains(name)) {
            i = readTag(ignore).next;
            continue;
        }
        out.push_back('<');
        // A browser builds an img from an image start tag; written as one, it meets every later
        // check of images (the privacy shield, remote-image blocking) under its real name.
        out += name == "image" ? std::string_view("img") : name;
        const TagEnd tag =
            readTag([&](const std::string& attributeName, std::optional<std::string_view> value) {
                writeAttribute(out, attributeName, value);
            });
        if (tag.selfClosing) out += " /";
        out.push_back('>');
        i = tag.next;
    }
    return out;
}

}  // namespace

const std::unordered_set<std::string_view>& removedWithContent() {
    static const std::unordered_set<std::string_view> names{
        "script",   "iframe",   "object",   "embed",    "applet", "frameset", "frame", "noembed",
        "template", "noscript", "noframes", "textarea", "title",  "xmp",      "svg",   "math"};
    return names;
}

const std::unordered_set<std::string_view>& removedTags() {
    static const std::unordered_set<std::string_view> keys{
        "base",      "link",   "meta",    "/iframe",  "/object",   "/embed",     "/applet",
        "/frameset", "/frame", "/script", "/noembed", "/template", "/noscript",  "/noframes",
        "/textarea", "/title", "/xmp",    "/svg",     "/math",     "/plaintext", "/style"};
    return keys;
}

const std::unordered_set<std::string_view>& urlAttributes() {
    static const std::unordered_set<std::string_view> names = [] {
        std::unordered_set<std::string_view> attributes;
        for (const URLPlace& place : URLPlace::all())
            if (place.markup != URLPlace::Markup::css &&
                (place.form == URLPlace::Form::url || place.form == URLPlace::Form::srcset))
                attributes.insert(place.name);
        return attributes;
    }();
    return names;
}

std::string sanitize(std::string_view html) {
    if (text::isValidUtf8(html)) return sanitizeValid(html);
    return sanitizeValid(text::repairUtf8(html));
}

bool isDangerousCSS(std::string_view css) {
    const CSSScan scan = scanCSS(css);
    if (scan.dangerousPattern) return true;
    // Without a character reference, an escape or a comment, decoding changes nothing: most
    // style attributes of real mail take this path.
    if (!scan.encoded) return scan.dangerousURL;
    const CSSScan decoded = scanCSS(cssUnescaped(decodeReferencesFully(css)));
    return decoded.dangerousPattern || decoded.dangerousURL;
}

bool isDangerousURL(std::string_view value) {
    // Without a character reference both decodings give the value itself.
    if (value.find('&') == std::string_view::npos) return hasDangerousScheme(value);
    return hasDangerousScheme(HTMLText::decodeEntities(value)) ||
           hasDangerousScheme(decodeReferencesFully(value));
}

bool isSafeAttributeName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || isAsciiDigit(c) || c == '-' || c == '.' || c == ':' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace corvane::HTMLSanitizer
