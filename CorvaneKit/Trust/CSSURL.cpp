#include "Trust/CSSURL.h"

#include "MIME/HTMLSanitizer.h"
#include "Support/Text.h"
#include "Trust/ScanWork.h"

namespace corvane {
namespace {

constexpr bool isCSSNewline(char c) { return c == '\n' || c == '\r' || c == '\f'; }
constexpr bool isCSSSpace(char c) { return c == ' ' || c == '\t' || isCSSNewline(c); }
constexpr bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
// Code points that make an unquoted url() bad.
constexpr bool isNonPrintable(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x08 || b == 0x0B || (b >= 0x0E && b <= 0x1F) || b == 0x7F;
}

class Scanner {
public:
    explicit Scanner(std::string_view css) : css_(css), n_(css.size()) {}

    std::vector<CSSURL> run() {
        std::vector<CSSURL> found;
        std::size_t i = 0;
        while (i < n_) {
            const char c = css_[i];
            if (c == '/' && i + 1 < n_ && css_[i + 1] == '*') {
                const std::size_t close = css_.find("*/", i + 2);
                i = close == std::string_view::npos ? n_ : close + 2;
            } else if (c == '"' || c == '\'') {
                std::string ignored;
                i = string(i + 1, c, ignored).next;
            } else if ((c == '#' || c == '@') && i + 1 < n_ && startsName(i + 1)) {
                // A hash or an at-keyword: its name is no function.
                i = name(i + 1).next;
            } else if (startsName(i)) {
                const Name read = name(i);
                if (read.isURL && read.next < n_ && css_[read.next] == '(') {
                    CSSURL url;
                    url.begin = i;
                    const Argument argument = urlArgument(read.next + 1, url.address);
                    url.end = argument.next;
                    i = argument.next;
                    if (argument.loads) found.push_back(std::move(url));
                } else {
                    i = read.next;
                }
            } else {
                ++i;
            }
        }
        return found;
    }

private:
    struct Name {
        std::size_t next;
        bool isURL;
    };
    struct Argument {
        std::size_t next;
        bool loads;
    };

    bool startsEscape(std::size_t p) const { return css_[p] == '\\' && (p + 1 >= n_ || !isCSSNewline(css_[p + 1])); }
    bool startsName(std::size_t p) const { return isNameByte(css_[p]) || startsEscape(p); }

    // The escape whose backslash is at p (no line break after it), appended to out; the position
    // after it. At the end of the text it stands for U+FFFD.
    std::size_t escape(std::size_t p, std::string& out) const {
        if (p + 1 >= n_) {
            text::appendScalar(out, U'\uFFFD');
            return n_;
        }
        return HTMLSanitizer::appendCSSEscape(css_, p + 1, out);
    }

    // The name from p, and whether it spells "url" in any letter case.
    Name name(std::size_t p) const {
        std::string spelled;
        while (p < n_) {
            if (isNameByte(css_[p])) {
                if (spelled.size() < 4) spelled.push_back(text::asciiLower(css_[p]));
                ++p;
            } else if (startsEscape(p)) {
                std::string decoded;
                p = escape(p, decoded);
                if (spelled.size() < 4) spelled += text::asciiLowercased(decoded);
            } else {
                break;
            }
        }
        return {p, spelled == "url"};
    }

    // The string whose first byte after the quote is at p, appended to out. It ends at the same
    // quote or at the end of the text; a line break first makes it a bad string.
    struct StringEnd {
        std::size_t next;
        bool bad;
    };
    StringEnd string(std::size_t p, char quote, std::string& out) const {
        while (p < n_) {
            const char c = css_[p];
            if (c == quote) return {p + 1, false};
            if (isCSSNewline(c)) return {p, true};
            if (c == '\\') {
                if (p + 1 >= n_) return {n_, false};
                if (isCSSNewline(css_[p + 1])) {
                    // An escaped line break continues the string.
                    p += (css_[p + 1] == '\r' && p + 2 < n_ && css_[p + 2] == '\n') ? 3 : 2;
                    continue;
                }
                p = escape(p, out);
                continue;
            }
            out.push_back(c);
            ++p;
        }
        return {n_, false};
    }

    std::size_t skipSpaces(std::size_t p) const {
        while (p < n_ && isCSSSpace(css_[p])) ++p;
        return p;
    }

    // After a url() that a browser drops: on to its ")" or the end.
    std::size_t badURLRemnants(std::size_t p) const {
        while (p < n_ && css_[p] != ')') p += (css_[p] == '\\' && p + 1 < n_) ? 2 : 1;
        return p < n_ ? p + 1 : n_;
    }

    // The argument of a url() whose "(" ends just before p.
    Argument urlArgument(std::size_t p, std::string& address) const {
        p = skipSpaces(p);
        if (p < n_ && (css_[p] == '"' || css_[p] == '\'')) {
            const StringEnd end = string(p + 1, css_[p], address);
            if (end.bad) return {end.next, false};
            p = skipSpaces(end.next);
            if (p >= n_) return {n_, true};
            if (css_[p] == ')') return {p + 1, true};
            return {badURLRemnants(p), false};
        }
        while (p < n_) {
            const char c = css_[p];
            if (c == ')') return {p + 1, true};
            if (isCSSSpace(c)) {
                p = skipSpaces(p);
                if (p >= n_) return {n_, true};
                if (css_[p] == ')') return {p + 1, true};
                return {badURLRemnants(p), false};
            }
            if (c == '"' || c == '\'' || c == '(' || isNonPrintable(c)) return {badURLRemnants(p), false};
            if (c == '\\') {
                if (!startsEscape(p)) return {badURLRemnants(p), false};
                p = escape(p, address);
                continue;
            }
            address.push_back(c);
            ++p;
        }
        return {n_, true};
    }

    std::string_view css_;
    std::size_t n_;
};

}  // namespace

std::vector<CSSURL> CSSURL::find(std::string_view css) {
    ScanWork::add(css.size());
    return Scanner(css).run();
}

}  // namespace corvane
