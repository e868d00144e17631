#include "MIME/HTMLSanitizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "MIME/HTMLText.h"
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
bool contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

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
            if (hexDigitValue(s[i]) >= 0) {
                std::uint32_t value = 0;
                for (int k = 0; k < 6 && i < n && hexDigitValue(s[i]) >= 0; ++k, ++i)
                    value = value * 16 + static_cast<std::uint32_t>(hexDigitValue(s[i]));
                if (i + 1 < n && s[i] == '\r' && s[i + 1] == '\n')
                    i += 2;
                else if (i < n && (isSpace(s[i])))
                    ++i;
                appendScalarOrReplacement(out, value);
            } else if (isCssNewline(s[i])) {
                i += (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') ? 2 : 1;
            } else {
                const std::size_t start = i;
                text::nextScalar(s, i);
                out.append(s.substr(start, i - start));
            }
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
    std::string squeezed;
    squeezed.reserve(std::min<std::size_t>(decoded.size(), 64));
    for (char c : decoded) {
        if (static_cast<unsigned char>(c) <= 0x20) continue;
        squeezed.push_back(text::asciiLower(c));
        if (squeezed.size() >= 32) break;  // longer than every prefix below
    }
    static constexpr std::array<std::string_view, 6> prefixes{
        "javascript:", "vbscript:", "livescript:", "data:text/html", "data:application", "data:image/svg"};
    for (auto prefix : prefixes)
        if (squeezed.starts_with(prefix)) return true;
    return false;
}

// True when some candidate URL of a srcset value has a dangerous scheme. Candidates are a URL
// followed by optional descriptors and separated by commas (the parsing rules of srcset).
bool hasDangerousSrcsetCandidate(std::string_view value) {
    const std::size_t n = value.size();
    std::size_t i = 0;
    while (i < n) {
        while (i < n && (isSpace(value[i]) || value[i] == ',')) ++i;
        if (i >= n) break;
        const std::size_t start = i;
        while (i < n && !isSpace(value[i])) ++i;
        std::string_view url = value.substr(start, i - start);
        if (url.ends_with(',')) {
            while (url.ends_with(',')) url.remove_suffix(1);
        } else {
            int depth = 0;
            while (i < n && !(value[i] == ',' && depth == 0)) {
                if (value[i] == '(')
                    ++depth;
                else if (value[i] == ')' && depth > 0)
                    --depth;
                ++i;
            }
        }
        if (hasDangerousScheme(url)) return true;
    }
    return false;
}

bool isDangerousSrcset(std::string_view value) {
    for (const std::string& decoded : {HTMLText::decodeEntities(value), decodeReferencesFully(value)}) {
        if (hasDangerousScheme(decoded) || hasDangerousSrcsetCandidate(decoded)) return true;
    }
    return false;
}

bool hasDangerousCSSPattern(std::string_view lowered) {
    return contains(lowered, "expression(") || contains(lowered, "javascript:") ||
           contains(lowered, "-moz-binding") || contains(lowered, "behavior:");
}

// Any url(...) in decoded, lower-cased CSS whose target is a dangerous URL. Only the start of
// the target decides, so the argument is read no further than that (which also keeps many
// unclosed "url(" linear).
bool hasDangerousCSSURL(std::string_view lowered) {
    constexpr std::size_t kEnough = 256;
    std::size_t at = 0;
    while ((at = lowered.find("url(", at)) != std::string_view::npos) {
        std::size_t p = at + 4;
        while (p < lowered.size() && isSpace(lowered[p])) ++p;
        char close = ')';
        if (p < lowered.size() && (lowered[p] == '"' || lowered[p] == '\'')) close = lowered[p++];
        std::size_t end = p;
        while (end < lowered.size() && end - p < kEnough && lowered[end] != close) ++end;
        if (hasDangerousScheme(lowered.substr(p, end - p))) return true;
        at += 4;
    }
    return false;
}

// --- The scanner ----------------------------------------------------------------------------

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

void writeAttributeValue(std::string& out, std::string_view value) {
    out += "=\"";
    // Runs without a character to escape are copied whole.
    while (!value.empty()) {
        std::size_t special = 0;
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

void writeAttribute(std::string& out, const std::string& name, std::optional<std::string_view> value) {
    if (name.starts_with("on") || name == "ping" || name == "attributionsrc" || !isSafeAttributeName(name))
        return;
    if (name == "style" && value && isDangerousCSS(*value)) return;
    out.push_back(' ');
    out += name;
    if (!value) return;
    if (urlAttributes().contains(name)) {
        const bool dangerous = name == "srcset" ? isDangerousSrcset(*value) : isDangerousURL(*value);
        if (dangerous) value = "#";
    }
    writeAttributeValue(out, *value);
}

std::string sanitizeValid(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    const std::size_t n = s.size();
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
        const std::string name = text::asciiLowercased(s.substr(nameStart, nameEnd - nameStart));
        const auto readTag = [&](auto&& sink) {
            return nameEnd < n ? readAttributes(s, nameEnd, sink) : TagEnd{n, false};
        };

        if (isEnd) {
            i = readTag(ignore).next;
            if (!removedTags().contains("/" + name)) {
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
                out.append(css);
                out += "</style>";
            }
            continue;
        }
        if (removedWithContent().contains(name)) {
            const TagEnd tag = readTag(ignore);
            if ((name == "svg" || name == "math") && tag.selfClosing) {
                i = tag.next;
                continue;
            }
            const std::size_t close = closingTagIndex(s, tag.next, name);
            i = close < n ? pastClosingTag(s, close) : n;
            continue;
        }
        if (removedTags().contains(name)) {
            i = readTag(ignore).next;
            continue;
        }
        out.push_back('<');
        out += name;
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
    static const std::unordered_set<std::string_view> names{
        "href",   "src",    "action", "formaction", "background", "poster",   "xlink:href", "srcset",
        "lowsrc", "dynsrc", "data",   "codebase",   "cite",       "longdesc", "usemap",     "ping"};
    return names;
}

std::string sanitize(std::string_view html) {
    if (text::isValidUtf8(html)) return sanitizeValid(html);
    return sanitizeValid(text::repairUtf8(html));
}

bool isDangerousCSS(std::string_view css) {
    const std::string lowered = text::asciiLowercased(css);
    if (hasDangerousCSSPattern(lowered)) return true;
    // Without a character reference, an escape or a comment, decoding changes nothing: most
    // style attributes of real mail take this path.
    if (std::none_of(css.begin(), css.end(), [](char c) { return c == '&' || c == '\\'; }) &&
        css.find("/*") == std::string_view::npos)
        return hasDangerousCSSURL(lowered);
    const std::string decoded = text::asciiLowercased(cssUnescaped(decodeReferencesFully(css)));
    return hasDangerousCSSPattern(decoded) || hasDangerousCSSURL(decoded);
}

bool isDangerousURL(std::string_view value) {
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
