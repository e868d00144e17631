#pragma once
// What the rich-text editor's Markdown typing shortcuts recognise: a block marker typed at the
// start of a line ("# ", "- ", "> ", "1. "), and a closed pair of emphasis markers at the caret.
// The editor applies the result. Counts are user-perceived characters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Compose/RichParagraph.h"

namespace corvane {

struct MarkdownShortcuts {
    struct Block {
        enum class Kind : std::uint8_t { list, heading, quote };
        Kind kind = Kind::quote;
        RichListKind listKind = RichListKind::bullet;  // lists only
        std::int64_t level = 0;                        // headings only, 1 to 3

        static Block list(RichListKind kind) { return {Kind::list, kind, 0}; }
        static Block heading(std::int64_t level) { return {Kind::heading, RichListKind::bullet, level}; }
        static Block quote() { return {}; }
        friend bool operator==(const Block&, const Block&) = default;
    };

    enum class InlineStyle : std::uint8_t { bold, italic, strikethrough, code };

    struct InlineMatch {
        std::int64_t length = 0;  // characters at the end of the text, opening marker to the end
        std::string text;         // between the markers
        InlineStyle style = InlineStyle::bold;
        friend bool operator==(const InlineMatch&, const InlineMatch&) = default;
    };

    // The text from the line's start to the caret, the typed space included, when it is exactly
    // a block marker.
    static std::optional<Block> blockShortcut(std::string_view text);
    // The line up to the caret, when it ends with a closed pair of markers.
    static std::optional<InlineMatch> inlineMatch(std::string_view text);
};

}  // namespace corvane
