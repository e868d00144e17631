#pragma once
// Reads HTML back into a rich document, so that a saved draft (possibly edited by another client)
// opens again in rich mode. It reads exactly what RichHTMLWriter writes, and other HTML as far as
// a single forward pass with a small state allows: no tree, and of CSS only font-size. Never
// fails; linear in the length of its input.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Compose/QuotedOriginal.h"

namespace corvane {

struct RichDocument;

struct RichHTMLReader {
    // Where the quoted-original wrapper starts (a byte offset) and the original rebuilt from it.
    struct FoundQuote {
        std::size_t start = 0;
        QuotedOriginal quoted;
        friend bool operator==(const FoundQuote&, const FoundQuote&) = default;
    };

    // The document of an HTML body. The text is sanitised first (it may come from anywhere);
    // the quoted-original wrapper, when found, ends the paragraphs and becomes the last block.
    static RichDocument document(std::string_view html);
    // The wrapper written for a reply or forward; nullopt when it is missing or incomplete.
    static std::optional<FoundQuote> quotedOriginal(std::string_view html);
    // The value of `property` in a style attribute's declarations, trimmed; nullopt when absent.
    static std::optional<std::string> cssValue(std::string_view style, std::string_view property);

    // Elements whose content is ignored: style, script, title, head (lower-case names).
    static bool isSkippedTag(std::string_view name);
    // The 24 elements that end the current paragraph when they open or close: div, p, li,
    // h1-h6, blockquote, ul, ol, pre, table, tr, section, article, header, footer, center, hr,
    // dl, dt, dd.
    static bool isBlockTag(std::string_view name);
};

}  // namespace corvane
