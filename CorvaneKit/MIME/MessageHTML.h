#pragma once
// Turns parsed messages into the HTML that the app's web views show: one message's body (its own
// HTML made safe, or its plain text escaped, linked and optionally with the quote folded away),
// and a fragment form of it for embedding. The conversation page around the bodies is
// ReaderDocument::threadPage's. Every class name written here begins with "zq-". Pure functions
// of their inputs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct ParsedMessage;

struct MessageHTML {
    // One message of a conversation as the conversation page (ReaderDocument::threadPage) shows it.
    struct Entry {
        std::string sender;      // as displayed
        std::string recipients;  // as displayed; empty when there is nothing to show
        std::string date;        // already formatted by the caller
        std::string snippet;     // one-line preview shown while collapsed
        std::string bodyHTML;    // an HTML fragment, inserted as it is
        bool expanded = false;
        std::string initials;               // the sender's avatar initials (initialsFor)
        std::optional<std::uint32_t> ring;  // avatar ring colour 0xRRGGBB
        bool isFlagged = false;
        bool isUnread = false;

        // One or two upper-case initials of a name ("Ann Lee" -> "AL"); one letter for an
        // address; "" when no word begins with a letter.
        static std::string initialsFor(std::string_view name);

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // The body of `message` as HTML. `shieldedHTML`, when given and not empty, stands in for the
    // message's own HTML (the caller has already made it safe); without HTML the plain text is
    // escaped and linked, its quote folded into a details block with `foldQuotes`. `embedded`
    // reduces an HTML result to a fragment (no style, title, html, head or body tags).
    static std::string body(const ParsedMessage& message, bool embedded,
                            const std::optional<std::string>& shieldedHTML = std::nullopt,
                            bool foldQuotes = false);
    // Removes the tags named `name` (end tags when it begins with "/"), keeping their content.
    static std::string removeTags(std::string_view html, std::string_view name);
    // Turns the http:// and https:// addresses of HTML-escaped text into links.
    static std::string linkify(std::string_view escaped);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MessageHTML::Entry> {
    std::size_t operator()(const corvane::MessageHTML::Entry& entry) const noexcept;
};
