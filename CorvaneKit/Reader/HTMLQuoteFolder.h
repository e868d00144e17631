#pragma once
// Finds the quoted history at the end of an HTML reply (a cite blockquote with its attribution
// line, Gmail and Yahoo quote containers, Outlook's reply headers and separator rules) and wraps
// exactly that stretch into the collapsible block of QuoteFolder. A fold is made only when the
// quote runs to the end of the message, something readable stands before it and the quote holds
// at least 12 letters or digits. No document tree: one tag list per message, byte offsets.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane::HTMLQuoteFolder {

// One tag found in the HTML.
struct Tag {
    std::string name;        // lower-cased
    bool closing = false;    // began with "</"
    std::size_t start = 0;   // offset of its "<"
    std::size_t end = 0;     // offset just after its ">"
    std::string attributes;  // the raw text between the name and the ">"

    friend bool operator==(const Tag&, const Tag&) = default;
};

enum class MarkerKind {
    element,           // the marker element itself, up to its matching end tag
    toEndOfContainer,  // from the marker to the end of the element that contains it
};

struct Marker {
    std::size_t tag = 0;  // index into the tag list
    MarkerKind kind = MarkerKind::element;

    friend bool operator==(const Marker&, const Marker&) = default;
};

// Half-open byte range of the quote.
using Range = std::pair<std::size_t, std::size_t>;

inline constexpr std::array<std::string_view, 14> voidElements{
    "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track", "wbr"};
inline constexpr std::array<std::string_view, 11> optionalEndElements{
    "p", "li", "dt", "dd", "tr", "td", "th", "option", "thead", "tbody", "tfoot"};
// Labels that open an Outlook reply header, compared case-sensitively.
inline constexpr std::array<std::string_view, 8> replyHeaderLabels{"From:", "Von:", "De:", "De :",
                                                                   "Da:",   "Van:", "Från:", "Fra:"};
// How attribution lines begin, compared case-sensitively.
inline constexpr std::array<std::string_view, 6> attributionPrefixes{"On ", "Am ", "Le ", "El ", "Il ", "Op "};

// The HTML with its quote folded, or nothing when no quote qualifies.
std::optional<std::string> fold(std::string_view html);
// The byte range of the quote, or nothing.
std::optional<Range> locateQuote(std::string_view html);

// The steps, exposed for tests. Where the quote of a marker ends is worked out inside
// locateQuote from tables built once per message.
std::vector<Tag> tags(std::string_view html);
std::vector<Marker> markers(const std::vector<Tag>& tags, std::string_view html);
std::optional<std::size_t> attributionStart(const std::vector<Tag>& tags, std::size_t marker, std::string_view html);
std::optional<std::size_t> separatorStart(const std::vector<Tag>& tags, std::size_t marker, std::string_view html);
// The readable text of a byte range: tags dropped (each ">" a space), style content skipped,
// references decoded, white space collapsed; collection stops at `limit` bytes.
std::string text(std::string_view html, std::size_t from, std::size_t to,
                 std::size_t limit = static_cast<std::size_t>(-1));

}  // namespace corvane::HTMLQuoteFolder
