#pragma once
// A small reader for the modest XML of mail settings documents: elements with their attributes,
// child elements and the character data directly inside them. It knows no namespaces, no
// document type definitions and no encodings (the text is already decoded), and recognises only
// comments, CDATA sections, declarations (skipped) and the five named plus numeric character
// references. Every structural fault makes the whole parse give nothing, without a reason.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::MiniXML {

struct Element {
    std::string name;                               // as written, letter case kept; a "prefix:" is part of it
    std::map<std::string, std::string> attributes;  // entity-decoded; a repeated name keeps its last value
    std::vector<Element> children;                  // in document order
    // All character data directly inside, in document order: text runs entity-decoded, CDATA
    // sections as written, white space kept; the children's text is not included.
    std::string rawText;

    // The first direct child named exactly `childName`.
    const Element* firstChild(std::string_view childName) const;
    // Every direct child named exactly `childName`, in document order.
    std::vector<const Element*> childrenNamed(std::string_view childName) const;

    friend bool operator==(const Element&, const Element&) = default;
};

// Elements nested deeper than this are refused: the tree's copies, comparisons and destruction
// recurse, and a hostile document could otherwise exhaust the stack.
inline constexpr std::size_t maxDepth = 256;

// The root element: the last top-level element completed (text, comments and declarations
// outside it are ignored). Nothing for an empty text, an unterminated comment, CDATA section,
// declaration or tag, a closing tag that does not match the open element, a start tag without a
// name or with a malformed attribute, an element left open, or nesting deeper than maxDepth.
// Tests pass `bytesSearched` to learn how far the forward searches went in all.
std::optional<Element> parse(std::string_view text, std::size_t* bytesSearched = nullptr);

// Reads the text between "<" and ">" of a start tag (without a self-closing "/"): the name up to
// the first white space, then name="value" or name='value' pairs. Words without "=" after the
// name are ignored; an "=" without a quoted value gives nothing.
std::optional<Element> parseStartTag(std::string_view tag);

// Replaces &amp; &lt; &gt; &quot; &apos;, &#NNN; and &#xHHH; (a Unicode scalar value only);
// anything else, a lone "&" included, stays as written.
std::string decodeEntities(std::string_view text);

}  // namespace corvane::MiniXML

template <>
struct std::hash<corvane::MiniXML::Element> {
    std::size_t operator()(const corvane::MiniXML::Element& element) const noexcept;
};
