/*
 * Reads style sheet text once from left to right and notes the byte range, decoded address and
 * enclosing block of what it would load: url() functions, strings in image-set() and the targets
 * of @import. Comments, strings and names are stepped over whole, so a brace or semicolon inside
 * one is not taken for structure. The stacks of open parentheses and blocks and the one open
 * @import are shared by the steps; blocks and rules remember the depth they began at, which
 * decides what a later closing character may end. ownText() then works on the result and needs the
 * same text, as blocks hold only offsets.
 */
#include "MIME/CSSReferences.h"

#include <algorithm>

#include "MIME/HTMLSanitizer.h"
#include "MIME/URLPlace.h"
#include "Support/Text.h"

namespace corvane {
namespace {

constexpr bool isCSSNewline(char c) { return c == '\n' || c == '\r' || c == '\f'; }
constexpr bool isCSSSpace(char c) { return c == ' ' || c == '\t' || isCSSNewline(c); }
// Bytes from 0x80 up count as name bytes, so a UTF-8 character of several bytes is walked through
// without being decoded.
constexpr bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
// Code points that make an unquoted url() bad.
constexpr bool isNonPrintable(char c) {
    // Without the cast, a signed char from 0x80 up would be negative and pass the first test.
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x08 || b == 0x0B || (b >= 0x0E && b <= 0x1F) || b == 0x7F;
}

// The CSS place of a function or at-rule name (lower-case), or nullptr.
const URLPlace* cssPlaceNamed(std::string_view name) {
    // Filled on the first call. The pointers are kept for the rest of the program, so the places
    // must stay where they are.
    static const std::vector<const URLPlace*> places = [] {
        std::vector<const URLPlace*> css;
        for (const URLPlace& place : URLPlace::all())
            if (place.markup == URLPlace::Markup::css) css.push_back(&place);
        return css;
    }();
    for (const URLPlace* place : places)
        if (place->name == name) return place;
    return nullptr;
}

// Good for one run(), which moves the result out. It holds only a view of the text, which must
// outlive the scan.
class CSSReferenceScanner {
public:
    explicit CSSReferenceScanner(std::string_view css) : css_(css), n_(css.size()) {}

    CSSReferences run() {
        std::size_t i = 0;
        while (i < n_) {
            const char c = css_[i];
            if (c == '/' && i + 1 < n_ && css_[i + 1] == '*') {
                const std::size_t close = css_.find("*/", i + 2);
                i = close == std::string_view::npos ? n_ : close + 2;
            } else if (c == '"' || c == '\'') {
                i = quoted(i, c);
            } else if (c == '@' && i + 1 < n_ && startsName(i + 1)) {
                const Name read = name(i + 1);
                const URLPlace* place = cssPlaceNamed(read.spelled);
                // One @import is tracked at a time: another met while it is open starts no rule of
                // its own.
                if (place != nullptr && place->form == URLPlace::Form::cssImport && !rule_) {
                    rule_ = OpenRule{i, parens_.size(), blocks_.size(), place};
                }
                i = read.next;
            } else if (c == '#' && i + 1 < n_ && startsName(i + 1)) {
                // A hash: its name is no function.
                i = name(i + 1).next;
            } else if (startsName(i)) {
                const Name read = name(i);
                // The "(" must follow at once; in "url (" the name is passed over and the
                // parenthesis counts as a plain one.
                if (read.next < n_ && css_[read.next] == '(') {
                    const URLPlace* place = cssPlaceNamed(read.spelled);
                    if (place != nullptr && place->form == URLPlace::Form::cssURL) {
                        CSSReferences::Reference reference;
                        reference.begin = i;
                        reference.place = place;
                        reference.block = currentBlock();
                        const Argument argument = urlArgument(read.next + 1, reference.address);
                        reference.end = argument.next;
                        i = argument.next;
                        // A url() with a bad argument is stepped over but leaves no reference.
                        if (argument.loads) addressFound(std::move(reference));
                    } else {
                        // Other functions push nullptr, so in image-set("a.png" type("image/png"))
                        // the second string sees type() as its innermost parenthesis and is not an
                        // address.
                        parens_.push_back(place != nullptr && place->form == URLPlace::Form::cssImageSet ? place : nullptr);
                        i = read.next + 1;
                    }
                } else {
                    i = read.next;
                }
            } else {
                punctuation(i, c);
                ++i;
            }
        }
        // An @import or block still open here reaches to the end of the text.
        if (rule_) closeRule(n_);
        while (!blocks_.empty()) closeBlock(n_);
        return std::move(found_);
    }

private:
    struct Name {
        std::size_t next;
        // Lower-cased with escapes resolved; empty when longer than any place's name.
        std::string spelled;
    };
    struct Argument {
        std::size_t next;
        bool loads;
    };
    // parens and blocks are the depths at the "@"; only characters met at those depths can end the
    // rule or give its address.
    struct OpenRule {
        std::size_t begin;
        std::size_t parens;
        std::size_t blocks;
        const URLPlace* place;
        bool addressSeen = false;
        bool inItsBlock = false;
    };
    // index points into found_.blocks, which may move its elements as it grows; parens is the
    // depth at the "{".
    struct OpenBlock {
        std::size_t index;
        std::size_t parens;
    };

    bool startsEscape(std::size_t p) const { return css_[p] == '\\' && (p + 1 >= n_ || !isCSSNewline(css_[p + 1])); }
    // Reads css_[p], so p must be below n_; callers test that first.
    bool startsName(std::size_t p) const { return isNameByte(css_[p]) || startsEscape(p); }

    std::optional<std::size_t> currentBlock() const {
        if (blocks_.empty()) return std::nullopt;
        return blocks_.back().index;
    }

    // The escape whose backslash is at p (no line break after it), appended to out; the position
    // after it. At the end of the text it stands for U+FFFD.
    std::size_t escape(std::size_t p, std::string& out) const {
        if (p + 1 >= n_) {
            text::appendScalar(out, U'\uFFFD');
            return n_;
        }
        return HTMLSanitizer::appendCSSEscape(css_, p + 1, out);
    }

    Name name(std::size_t p) const {
        // In bytes. A place with a longer name would never be matched, so this must grow with the
        // table.
        constexpr std::size_t kLongerThanEveryPlace = 24;
        std::string spelled;
        bool tooLong = false;
        const auto keep = [&](std::string_view piece) {
            if (tooLong) return;
            if (spelled.size() + piece.size() > kLongerThanEveryPlace) {
                tooLong = true;
                return;
            }
            // Lower-cased after decoding, so "\55rl" becomes "Url" and then "url".
            for (const char c : piece) spelled.push_back(text::asciiLower(c));
        };
        while (p < n_) {
            if (isNameByte(css_[p])) {
                keep(css_.substr(p, 1));
                ++p;
            } else if (startsEscape(p)) {
                std::string decoded;
                p = escape(p, decoded);
                keep(decoded);
            } else {
                break;
            }
        }
        if (tooLong) spelled.clear();
        return {p, std::move(spelled)};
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
            // The position is that of the line break itself, and out keeps what was read so far;
            // callers must drop it.
            if (isCSSNewline(c)) return {p, true};
            if (c == '\\') {
                if (p + 1 >= n_) return {n_, false};
                // CR LF is one line break, so three bytes are passed; with two, the LF left over
                // would make the string bad.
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

    // A string at `at`: an address when it stands directly in an image-set() or is the first
    // thing an @import names. The position after it.
    std::size_t quoted(std::size_t at, char quote) {
        CSSReferences::Reference reference;
        const StringEnd end = string(at + 1, quote, reference.address);
        if (end.bad) return end.next;
        const bool inImageSet = !parens_.empty() && parens_.back() != nullptr;
        // Only the first address at the rule's own depth counts, so a string inside a function
        // such as supports() is not taken.
        const bool imported = rule_ && !rule_->addressSeen && parens_.size() == rule_->parens;
        if (inImageSet || imported) {
            reference.begin = at;
            reference.end = end.next;
            reference.place = inImageSet ? parens_.back() : rule_->place;
            reference.block = currentBlock();
            addressFound(std::move(reference));
        }
        return end.next;
    }

    void addressFound(CSSReferences::Reference reference) {
        // A url() pushes nothing on parens_, so one standing directly in the rule is found at the
        // rule's depth and uses up its address.
        if (rule_ && parens_.size() == rule_->parens) rule_->addressSeen = true;
        found_.references.push_back(std::move(reference));
    }

    // Parentheses, braces and the ";" that ends an at-rule.
    void punctuation(std::size_t at, char c) {
        switch (c) {
            case '(': parens_.push_back(nullptr); break;
            case ')':
                // A ")" cannot close a parenthesis opened outside the current block: in "f({)})"
                // the first one is ignored and the second closes "f(".
                if (!parens_.empty() && (blocks_.empty() || parens_.size() > blocks_.back().parens)) parens_.pop_back();
                break;
            case '{':
                if (rule_ && !rule_->inItsBlock && blocks_.size() == rule_->blocks) rule_->inItsBlock = true;
                // Stored before blocks_ grows, so currentBlock() still gives the parent. The close
                // is n_ until a "}" is met.
                found_.blocks.push_back({at, n_, currentBlock(), {}});
                if (!blocks_.empty()) found_.blocks[blocks_.back().index].children.push_back(found_.blocks.size() - 1);
                blocks_.push_back({found_.blocks.size() - 1, parens_.size()});
                break;
            case '}':
                // A "}" closing the block an unended @import stands in ends the rule before it.
                if (rule_ && !rule_->inItsBlock && blocks_.size() == rule_->blocks && !blocks_.empty()) closeRule(at);
                if (!blocks_.empty()) closeBlock(at);
                // Tested after closeBlock(), which brings the depth back to the rule's own. The
                // range takes in this "}", while a rule ended by its parent's "}" stops before it.
                if (rule_ && rule_->inItsBlock && blocks_.size() == rule_->blocks) closeRule(at + 1);
                break;
            case ';':
                // A ";" within parentheses or a nested block leaves the rule open.
                if (rule_ && !rule_->inItsBlock && blocks_.size() == rule_->blocks && parens_.size() == rule_->parens)
                    closeRule(at + 1);
                break;
            default: break;
        }
    }

    void closeBlock(std::size_t at) {
        found_.blocks[blocks_.back().index].close = at;
        // Parentheses left open inside the block go with it: after "a{b(}" the depth is 0 again.
        parens_.resize(std::min(parens_.size(), blocks_.back().parens));
        blocks_.pop_back();
    }

    void closeRule(std::size_t end) {
        if (rule_->place->handling == URLPlace::Handling::sanitizerRemovesRule)
            found_.removedRules.push_back({rule_->begin, end, rule_->place});
        rule_.reset();
    }

    std::size_t skipSpaces(std::size_t p) const {
        while (p < n_ && isCSSSpace(css_[p])) ++p;
        return p;
    }

    // After a url() that a browser drops: on to its ")" or the end.
    std::size_t badURLRemnants(std::size_t p) const {
        while (p < n_ && css_[p] != ')') p += (css_[p] == '\\' && p + 1 < n_) ? 2 : 1;
        // A backslash was passed together with the byte after it, so "\)" does not end the
        // remnants.
        return p < n_ ? p + 1 : n_;
    }

    // The argument of a url() whose "(" ends just before p.
    Argument urlArgument(std::size_t p, std::string& address) const {
        p = skipSpaces(p);
        if (p < n_ && (css_[p] == '"' || css_[p] == '\'')) {
            const StringEnd end = string(p + 1, css_[p], address);
            if (end.bad) return {end.next, false};
            p = skipSpaces(end.next);
            // The end of the text closes a url() as ")" would, and the address still loads.
            if (p >= n_) return {n_, true};
            if (css_[p] == ')') return {p + 1, true};
            return {badURLRemnants(p), false};
        }
        while (p < n_) {
            const char c = css_[p];
            if (c == ')') return {p + 1, true};
            // White space may only stand at the edges: "url( a )" gives "a", while "url(a b)" is
            // bad.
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
    CSSReferences found_;
    // The open parentheses, each with the image-set place it belongs to (nullptr for others).
    std::vector<const URLPlace*> parens_;
    std::vector<OpenBlock> blocks_;
    std::optional<OpenRule> rule_;
};

}  // namespace

CSSReferences CSSReferences::find(std::string_view css) { return CSSReferenceScanner(css).run(); }

// For "a{b{c}d}" the outer block gives "bd": nested braces and what they hold go, the text before
// them stays.
std::string CSSReferences::ownText(std::string_view css, std::size_t block) const {
    const Block& outer = blocks[block];
    std::string text;
    std::size_t at = std::min(outer.open + 1, outer.close);
    for (const std::size_t child : outer.children) {
        text.append(css.substr(at, blocks[child].open - at));
        // An unclosed child ends at n_, as its parent does; without the limit the next start would
        // lie past the end and the length below would wrap around.
        at = std::min(blocks[child].close + 1, outer.close);
    }
    text.append(css.substr(at, outer.close - at));
    return text;
}

}  // namespace corvane
