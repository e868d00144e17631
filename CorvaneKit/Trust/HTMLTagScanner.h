#pragma once
// PrivacyShield's scanners over the bytes of message HTML (Attribute::parse, tagNameMatches,
// tagEnd, tags) and over host names written in text (host, hostMatches), shared by the privacy
// shield, the sign-in link finder and the reader. None builds a document tree: a tag is
// found by scanning bytes, positions are byte offsets into the UTF-8 HTML, a tag ends at the
// first ">" outside a quoted value, and tag and attribute names compare in lower case. All are
// pure functions that never fail.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::PrivacyShield {

// A half-open range of byte offsets.
struct ByteRange {
    std::size_t lower = 0;
    std::size_t upper = 0;

    std::size_t size() const { return upper - lower; }
    bool empty() const { return upper == lower; }
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// One attribute of one start tag.
struct Attribute {
    // Lower-cased (ASCII and beyond).
    std::string name;
    // The raw value as written: no quotes, entities not decoded, invalid UTF-8 repaired; empty
    // when the attribute has no value.
    std::string value;
    // Where the value sits in the tag's bytes (the "<" is offset 0); for an attribute without a
    // value, an empty range where scanning stopped after the name.
    ByteRange valueRange;

    // The attributes of one tag, given from its "<" through its ">" inclusive, in document order
    // with duplicates kept (lookups take the first of a name). The last byte is not looked at.
    static std::vector<Attribute> parse(std::string_view tag);

    friend bool operator==(const Attribute&, const Attribute&) = default;
};

// The first attribute with that (lower-case) name, or nullptr.
const Attribute* firstAttribute(std::span<const Attribute> attributes, std::string_view name);

// The host that free text (a link's visible text, say) names, lower-cased, or nothing: at most
// 299 characters, an optional scheme, no spaces without one, no "@", two or more labels of
// letters, digits and "-", the last one at least two letters.
std::optional<std::string> host(std::string_view text);

// True when the host equals an entry, ends with "." and the entry, or contains an entry that
// has no "." anywhere.
bool hostMatches(std::string_view host, std::span<const std::string_view> entries);

// True when the bytes at position spell the lower-case name (A to Z folded) followed by a tab,
// line feed, form feed, carriage return, space, "/" or ">".
bool tagNameMatches(std::string_view bytes, std::size_t position, std::string_view name);

// The position of the first ">" from position that is outside a quoted value, or nothing.
std::optional<std::size_t> tagEnd(std::string_view bytes, std::size_t from);

// The visible text of a link whose start tag ends just before position: text outside tags up
// to the link's "</a" end tag, looking at no more than 4096 bytes and keeping no more than 400,
// repaired as UTF-8 and with character references decoded.
std::string tags(std::string_view bytes, std::size_t from);

// Bytes the link text looks at and keeps at most.
inline constexpr std::size_t linkTextWindow = 4096;
inline constexpr std::size_t linkTextLimit = 400;

}  // namespace corvane::PrivacyShield
