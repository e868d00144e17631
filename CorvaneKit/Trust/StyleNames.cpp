/*
 * Reads the rules of a style sheet, already split into blocks by CSSReferences, to learn which
 * class and id names are hidden and which may be shown. preludesOf cuts out and cleans each
 * block's selector text, and parsePrelude reduces it to the names its last compounds pick.
 * subjects returns those names block by block; add also tests the block's compacted declarations
 * and files the names in the object's sets. The sets only grow, and the queries in the header let
 * a shown name override a hidden one, so sheets may be added in any order.
 */
#include "Trust/StyleNames.h"

#include <algorithm>
#include <unordered_map>

#include "MIME/CSSReferences.h"
#include "Support/Text.h"

namespace corvane::PrivacyShield {
namespace {

constexpr bool isSelectorSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
// Bytes from 0x80 up keep UTF-8 names whole. The cast matters where char is signed: such bytes are
// negative there and would never reach 0x80.
constexpr bool isIdentByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The prelude of a rule without comments and without the "<!--" and "-->" a sheet may hold, from
// after the last ";" of the statements before it.
std::string cleanPrelude(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size();) {
        if (text.substr(k, 2) == "/*") {
            const std::size_t close = text.find("*/", k + 2);
            // A comment that never closes swallows the rest of the text, as in CSS.
            k = close == std::string_view::npos ? text.size() : close + 2;
            out += ' ';
        } else if (text.substr(k, 4) == "<!--") {
            k += 4;
            out += ' ';
        } else if (text.substr(k, 3) == "-->") {
            k += 3;
            out += ' ';
        } else if (text[k] == ';') {
            // For '@charset "utf-8"; .a' only ".a" is left; otherwise parsePrelude would see the
            // leading "@" and take the rule for an at-rule.
            out.clear();
            ++k;
        } else {
            out += text[k++];
        }
    }
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(out);
    return std::string(trimmed);
}

// The class or id names an attribute test picks by whole words: [class="a b"], [class~=a],
// [id="x"] (the test's text inside its brackets).
void attributeNames(std::string_view test, std::vector<std::string>& names) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(test);
    std::size_t at = 0;
    while (at < trimmed.size() && isIdentByte(trimmed[at])) ++at;
    const std::string attribute = text::asciiLowercased(trimmed.substr(0, at));
    if (attribute != "class" && attribute != "id") return;
    std::string_view rest = text::trimWhitespaceAndNewlines(trimmed.substr(at));
    if (rest.starts_with("~=")) {
        rest.remove_prefix(2);
    } else if (rest.starts_with('=')) {
        rest.remove_prefix(1);
    } else {
        // A bare [class] matches any value, and operators such as ^= and *= match parts of one, so
        // no whole name can be taken from them.
        return;
    }
    rest = text::trimWhitespaceAndNewlines(rest);
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
        const std::size_t close = rest.find(rest.front(), 1);
        // Without a closing quote the value runs to the end of the test.
        rest = rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    } else {
        std::size_t end = 0;
        while (end < rest.size() && isIdentByte(rest[end])) ++end;
        rest = rest.substr(0, end);
    }
    // The mark keeps classes and ids apart in one set of names: [class="a b"] adds ".a" and ".b",
    // [id="x"] adds "#x".
    const char mark = attribute == "class" ? '.' : '#';
    for (std::size_t k = 0; k < rest.size();) {
        while (k < rest.size() && isSelectorSpace(rest[k])) ++k;
        std::size_t end = k;
        while (end < rest.size() && !isSelectorSpace(rest[end])) ++end;
        if (end > k) names.push_back(mark + std::string(rest.substr(k, end - k)));
        k = end;
    }
}

// Describes only the subject, the last compound: "div .a.b" leaves the names ".a" and ".b", with
// single false.
struct Selector {
    std::vector<std::string> names;
    // One compound of one class or id and nothing else.
    bool single = false;
};

struct ParsedPrelude {
    std::vector<Selector> selectors;
    bool pseudoElement = false;
};

// The selectors of a rule's prelude; nothing for an at-rule.
std::optional<ParsedPrelude> parsePrelude(std::string_view prelude) {
    if (prelude.empty() || prelude.front() == '@') return std::nullopt;
    ParsedPrelude parsed;
    Selector current;
    std::size_t tokens = 0;  // in the current compound
    bool combined = false;   // a combinator came before it
    // Set by a space or combinator, but acted on only when another compound starts. In ".a , .b"
    // the space before the comma therefore leaves ".a" a single name.
    bool pendingCombinator = false;
    const auto finish = [&] {
        // ".a" qualifies; "p.a" has two tokens and "div .a" has a combinator, so neither says that
        // every element named ".a" is styled.
        current.single = !combined && tokens == 1 && current.names.size() == 1;
        parsed.selectors.push_back(std::move(current));
        current = {};
        tokens = 0;
        combined = false;
        pendingCombinator = false;
    };
    // After a combinator, the next compound is the one that counts.
    const auto newCompound = [&] {
        if (!pendingCombinator) return;
        // What stood before the combinator only limits where the rule applies: ".a > .b" keeps
        // ".b". combined then stays set until the selector ends.
        current.names.clear();
        tokens = 0;
        combined = true;
        pendingCombinator = false;
        parsed.pseudoElement = false;
    };
    const std::size_t n = prelude.size();
    for (std::size_t k = 0; k < n;) {
        const char c = prelude[k];
        if (c == '(' || c == '[') {
            // Arguments and attribute tests: nothing in them is the subject's own name, but for a
            // class or id test by a whole word ([class="name"], [id~=name]).
            newCompound();
            ++tokens;
            const std::size_t open = k;
            int depth = 0;
            // Both bracket kinds share one depth count, and everything up to the matching close is
            // passed over, so the comma in ":not(.a, .c)" doesn't split the list.
            for (; k < n; ++k) {
                if (prelude[k] == '(' || prelude[k] == '[') ++depth;
                if ((prelude[k] == ')' || prelude[k] == ']') && --depth == 0) break;
            }
            if (c == '[') {
                // Picking whole attribute values, it is never one name alone.
                const std::size_t before = current.names.size();
                // k equals n when the bracket never closes; the test then runs to the end of the
                // prelude.
                attributeNames(prelude.substr(open + 1, std::min(k, n) - open - 1), current.names);
                // The bracket was already counted once, so [class=x] ends with two tokens and
                // fails the single test.
                if (current.names.size() > before) ++tokens;
            }
            ++k;
            continue;
        }
        if (c == ',') {
            finish();
            ++k;
            continue;
        }
        if (isSelectorSpace(c) || c == '>' || c == '+' || c == '~') {
            // Leading white space, as after a comma, follows nothing and is no combinator.
            if (tokens > 0 || !current.names.empty()) pendingCombinator = true;
            ++k;
            continue;
        }
        newCompound();
        if ((c == '.' || c == '#') && k + 1 < n && isIdentByte(prelude[k + 1])) {
            std::size_t end = k + 1;
            while (end < n && isIdentByte(prelude[end])) ++end;
            // A name spelled with an escape is left unread: the compound is not one name then.
            if (end < n && prelude[end] == '\\') {
                // Two tokens at once, since single asks for exactly one. No name is recorded
                // either, so if the compound has no other, subjects gives nothing for the block.
                ++tokens;
                ++tokens;
                k = end + 1;
                continue;
            }
            current.names.emplace_back(prelude.substr(k, end - k));
            ++tokens;
            k = end;
            continue;
        }
        if (c == ':') {
            std::size_t at = k + 1;
            const bool doubled = at < n && prelude[at] == ':';
            if (doubled) ++at;
            std::size_t end = at;
            while (end < n && isIdentByte(prelude[end])) ++end;
            const std::string name = text::asciiLowercased(prelude.substr(at, end - at));
            // These four pseudo-elements may also be written with a single colon, the older CSS
            // spelling.
            if (doubled || name == "before" || name == "after" || name == "first-line" || name == "first-letter")
                parsed.pseudoElement = true;
            ++tokens;
            k = end;
            continue;
        }
        if (c == '*') {
            // Not counted as a token, because it narrows nothing within its compound: "*.a" is
            // still one name alone.
            ++k;
            continue;
        }
        // A type name, or anything else.
        ++tokens;
        while (k < n && !isSelectorSpace(prelude[k]) && prelude[k] != ',' && prelude[k] != '.' && prelude[k] != '#' &&
               prelude[k] != ':' && prelude[k] != '[' && prelude[k] != '(' && prelude[k] != '>' && prelude[k] != '+' &&
               prelude[k] != '~')
            ++k;
    }
    // The last selector has no comma after it to close it.
    finish();
    return parsed;
}

// The prelude of every block: from the end of the statement or block before it (in the same
// block) to its "{".
std::vector<std::string> preludesOf(std::string_view css, const CSSReferences& found) {
    std::vector<std::string> preludes;
    preludes.reserve(found.blocks.size());
    std::unordered_map<std::size_t, std::size_t> lastClose;  // by parent (0: the top level, else index + 1)
    for (const CSSReferences::Block& b : found.blocks) {
        // The added 1 keeps children of block 0 apart from top-level blocks. Siblings must be
        // listed in text order for lastClose to hold the nearest one before.
        const std::size_t parentKey = b.parent ? *b.parent + 1 : 0;
        std::size_t start = b.parent ? found.blocks[*b.parent].open + 1 : 0;
        // In ".a{} .b{}" the first block closes at 3, so the second prelude starts at 4 and runs
        // to the "{" at 7, giving ".b" once trimmed.
        if (const auto before = lastClose.find(parentKey); before != lastClose.end()) start = before->second;
        lastClose[parentKey] = b.close + 1;
        // Keeps the unsigned length b.open - start from wrapping around.
        if (start > b.open) start = b.open;
        preludes.push_back(cleanPrelude(css.substr(start, b.open - start)));
    }
    return preludes;
}

// Some declaration sets a display other than none or a visible visibility.
bool showsAgain(std::string_view style) {
    // Every display declaration is looked at, not just the last: "display:none;display:block"
    // counts as showing. The style must be compacted first, or the space in "display: none" would
    // make it look like another value.
    for (std::size_t at = style.find("display:"); at != std::string_view::npos; at = style.find("display:", at + 1))
        if (!style.substr(at + 8).starts_with("none")) return true;
    return style.find("visibility:visible") != std::string_view::npos;
}

}  // namespace

bool isHiddenStyle(std::string_view style) {
    const auto has = [&](std::string_view fragment) { return style.find(fragment) != std::string_view::npos; };
    // The semicolon keeps "opacity:0.5" from matching; ends_with catches a final "opacity:0"
    // written without one.
    return (has("width:1px") && has("height:1px")) || has("display:none") || has("visibility:hidden") ||
           has("max-height:0") || has("opacity:0;") || style.ends_with("opacity:0");
}

ContentHiding contentHiding(std::string_view style) {
    ContentHiding hiding;
    hiding.hides = style.find("display:none") != std::string_view::npos ||
                   style.find("opacity:0;") != std::string_view::npos || style.ends_with("opacity:0");
    // The last visibility decides, as a later declaration overrides an earlier one:
    // "visibility:hidden;visibility:visible" gives false. Another value, such as inherit, leaves
    // the field empty.
    const std::size_t last = style.rfind("visibility:");
    if (last != std::string_view::npos) {
        const std::string_view value = style.substr(last + 11);
        if (value.starts_with("hidden") || value.starts_with("collapse"))
            hiding.visibilityHidden = true;
        else if (value.starts_with("visible"))
            hiding.visibilityHidden = false;
    }
    return hiding;
}

std::string compactStyle(std::string_view declarations) {
    std::string style = text::lowercased(declarations);
    // Turns "Display: None" into "display:none", so plain substring searches work. Spaces inside
    // values go too ("0 1px" becomes "01px"), so the result is for testing only.
    std::erase_if(style, [](char c) { return isSelectorSpace(c); });
    return style;
}

std::vector<std::optional<StyleNames::Subject>> StyleNames::subjects(std::string_view css, const CSSReferences& found) {
    std::vector<std::optional<Subject>> subjects;
    for (const std::string& prelude : preludesOf(css, found)) {
        auto parsed = parsePrelude(prelude);
        // The slot is added before the at-rule test, so entry i always belongs to found.blocks[i].
        std::optional<Subject>& subject = subjects.emplace_back();
        if (!parsed) continue;
        subject.emplace();
        subject->pseudoElement = parsed->pseudoElement;
        for (Selector& selector : parsed->selectors) {
            if (selector.names.empty()) {
                // One nameless selector voids the whole list: ".a, p" may style any p, so
                // reporting ".a" alone would mislead the caller.
                subject.reset();
                break;
            }
            subject->selectors.push_back(std::move(selector.names));
        }
    }
    return subjects;
}

void StyleNames::add(std::string_view css, const CSSReferences& found) {
    const std::vector<std::string> preludes = preludesOf(css, found);
    for (std::size_t block = 0; block < found.blocks.size(); ++block) {
        const CSSReferences::Block& b = found.blocks[block];
        const auto parsed = parsePrelude(preludes[block]);
        if (!parsed) continue;
        const std::string style = compactStyle(found.ownText(css, block));
        // A block inside another may apply only sometimes, so whatever it declares, its names are
        // filed as possibly shown and never as hidden.
        const bool conditional = b.parent.has_value();
        const bool showing = conditional || showsAgain(style);
        const ContentHiding hiding = contentHiding(style);
        const bool pixel = isHiddenStyle(style);
        for (const Selector& selector : parsed->selectors) {
            if (showing) {
                // Showing needs no certainty, so every name counts: ".a .b{display:block}" marks
                // ".b" as shown, while ".a .b{display:none}" records nothing.
                for (const std::string& name : selector.names) shown_.insert(name);
                continue;
            }
            if (!selector.single || parsed->pseudoElement) continue;
            const std::string& name = selector.names.front();
            if (hiding.hides) hidden_.insert(name);
            // No visibility declared means the inherited one, which is not proof of hiding.
            if (hiding.visibilityHidden.value_or(false)) invisible_.insert(name);
            if (pixel) pixel_.insert(name);
        }
    }
}

}  // namespace corvane::PrivacyShield
