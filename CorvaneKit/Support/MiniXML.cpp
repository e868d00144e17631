#include "Support/MiniXML.h"

#include <cstdint>
#include <type_traits>
#include <utility>

#include "Support/HashCombine.h"
#include "Support/Hex.h"
#include "Support/Text.h"

namespace corvane::MiniXML {

// Children are moved, never copied, while the tree is built.
static_assert(std::is_nothrow_move_constructible_v<Element>);

namespace {

// The position of the first white-space scalar at or after `pos`, or the end.
std::size_t nextWhitespace(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        std::size_t next = pos;
        if (text::isWhitespaceOrNewline(text::nextScalar(text, next))) return pos;
        pos = next;
    }
    return text.size();
}

// The position of the first scalar at or after `pos` that is not white space, or the end.
std::size_t skipWhitespace(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!text::isWhitespaceOrNewline(text::nextScalar(text, next))) return pos;
        pos = next;
    }
    return text.size();
}

// The code point of a numeric reference's digits, when they read and name a Unicode scalar.
std::optional<char32_t> numericReference(std::string_view digits, unsigned base) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0) return std::nullopt;
        value = value * base + static_cast<unsigned>(digit);
        if (value > 0xFFFF'FFFFu) return std::nullopt;  // does not read as 32 bits
    }
    if (value >= 0x110000 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(value);
}

// Appends what the reference `name` (between "&" and ";") stands for; false when it is none.
bool appendReference(std::string& out, std::string_view name) {
    if (name == "amp") {
        out += '&';
    } else if (name == "lt") {
        out += '<';
    } else if (name == "gt") {
        out += '>';
    } else if (name == "quot") {
        out += '"';
    } else if (name == "apos") {
        out += '\'';
    } else if (name.starts_with("#x")) {
        const auto scalar = numericReference(name.substr(2), 16);
        if (!scalar) return false;
        text::appendScalar(out, *scalar);
    } else if (name.starts_with('#')) {
        const auto scalar = numericReference(name.substr(1), 10);
        if (!scalar) return false;
        text::appendScalar(out, *scalar);
    } else {
        return false;
    }
    return true;
}

// A finished element goes into its parent, or becomes the root (replacing an earlier one).
void attach(std::vector<Element>& open, std::optional<Element>& root, Element element) {
    if (open.empty()) {
        root = std::move(element);
    } else {
        open.back().children.push_back(std::move(element));
    }
}

}  // namespace

const Element* Element::firstChild(std::string_view childName) const {
    for (const Element& child : children)
        if (child.name == childName) return &child;
    return nullptr;
}

std::vector<const Element*> Element::childrenNamed(std::string_view childName) const {
    std::vector<const Element*> found;
    for (const Element& child : children)
        if (child.name == childName) found.push_back(&child);
    return found;
}

std::optional<Element> parse(std::string_view text, std::size_t* bytesSearched) {
    if (text.empty()) return std::nullopt;
    std::vector<Element> open;
    std::optional<Element> root;
    std::size_t p = 0;
    // How far each search went from p (the whole rest when it failed).
    std::size_t searched = 0;
    const auto searchedTo = [&](std::size_t end) {
        searched += (end == std::string_view::npos ? text.size() : end) - p;
        if (bytesSearched) *bytesSearched = searched;
        return end;
    };
    // Every construct is found by one forward search from p and consumed whole: linear time.
    while (p < text.size()) {
        if (text[p] != '<') {
            std::size_t end = searchedTo(text.find('<', p));
            if (end == std::string_view::npos) end = text.size();
            if (!open.empty()) open.back().rawText += decodeEntities(text.substr(p, end - p));
            p = end;
            continue;
        }
        const std::string_view rest = text.substr(p);
        if (rest.starts_with("<!--")) {
            // Searched from the opener itself, so "<!-->" is a whole comment.
            const std::size_t end = searchedTo(text.find("-->", p));
            if (end == std::string_view::npos) return std::nullopt;
            p = end + 3;
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = searchedTo(text.find("]]>", p));
            if (end == std::string_view::npos) return std::nullopt;
            if (!open.empty()) open.back().rawText += text.substr(p + 9, end - (p + 9));
            p = end + 3;
            continue;
        }
        if (rest.starts_with("<?") || rest.starts_with("<!")) {
            const std::size_t end = searchedTo(text.find('>', p));
            if (end == std::string_view::npos) return std::nullopt;
            p = end + 1;
            continue;
        }
        // Quotes are not considered: a ">" inside an attribute value ends the tag.
        const std::size_t end = searchedTo(text.find('>', p + 1));
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view tag = text.substr(p + 1, end - p - 1);
        p = end + 1;

        if (tag.starts_with('/')) {
            const std::string_view closing = text::trimSpacesAndTabs(tag.substr(1));
            if (open.empty()) return std::nullopt;
            Element element = std::move(open.back());
            open.pop_back();
            if (element.name != closing) return std::nullopt;
            attach(open, root, std::move(element));
            continue;
        }
        const bool selfClosing = tag.ends_with('/');
        if (selfClosing) tag.remove_suffix(1);
        auto element = parseStartTag(tag);
        if (!element || open.size() >= maxDepth) return std::nullopt;
        if (selfClosing) {
            attach(open, root, std::move(*element));
        } else {
            open.push_back(std::move(*element));
        }
    }
    if (!open.empty()) return std::nullopt;
    return root;
}

std::optional<Element> parseStartTag(std::string_view tag) {
    const std::string_view text = text::trimWhitespaceAndNewlines(tag);
    const std::size_t nameEnd = nextWhitespace(text, 0);
    if (nameEnd == 0) return std::nullopt;
    Element element;
    element.name = std::string(text.substr(0, nameEnd));

    std::size_t pos = nameEnd;
    while (true) {
        pos = skipWhitespace(text, pos);
        if (pos == text.size()) break;
        const std::size_t equals = text.find('=', pos);
        // Words without a value are ignored.
        if (equals == std::string_view::npos) break;
        const std::string_view name = text::trimSpacesAndTabs(text.substr(pos, equals - pos));
        pos = skipWhitespace(text, equals + 1);
        if (pos == text.size()) return std::nullopt;
        const char quote = text[pos];
        if (quote != '"' && quote != '\'') return std::nullopt;
        const std::size_t close = text.find(quote, pos + 1);
        if (close == std::string_view::npos) return std::nullopt;
        element.attributes.insert_or_assign(std::string(name),
                                            decodeEntities(text.substr(pos + 1, close - pos - 1)));
        pos = close + 1;
    }
    return element;
}

std::string decodeEntities(std::string_view text) {
    std::size_t amp = text.find('&');
    if (amp == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    while (amp != std::string_view::npos) {
        out.append(text.substr(copied, amp - copied));
        // A reference name is at most nine characters: look for its ";" only that far, so a
        // long run of lone ampersands stays linear.
        const std::string_view window = text.substr(amp + 1, 10);
        const std::size_t semicolon = window.find(';');
        if (semicolon != std::string_view::npos && appendReference(out, window.substr(0, semicolon))) {
            copied = amp + 1 + semicolon + 1;
        } else {
            out += '&';
            copied = amp + 1;
        }
        amp = text.find('&', copied);
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace corvane::MiniXML

std::size_t std::hash<corvane::MiniXML::Element>::operator()(
    const corvane::MiniXML::Element& element) const noexcept {
    std::size_t seed = std::hash<std::string>{}(element.name);
    auto mix = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    for (const auto& [name, value] : element.attributes) {
        mix(std::hash<std::string>{}(name));
        mix(std::hash<std::string>{}(value));
    }
    for (const auto& child : element.children) mix((*this)(child));
    mix(std::hash<std::string>{}(element.rawText));
    return seed;
}
