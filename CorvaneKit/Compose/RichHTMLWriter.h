#pragma once
// Writes a rich document as the HTML fragment a rich message carries (callers wrap it in
// "<html><body>"), and prepares an original message's body for quoting. The element and class
// names written here are what RichHTMLReader looks for when a saved draft is opened again.
// Nothing is written between elements. Pure functions; linear in the document's size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compose/RichParagraph.h"

namespace corvane {

struct QuotedOriginal;
struct RichDocument;

struct RichHTMLWriter {
    // One open element while a document is written: a list (ul or ol) or a blockquote.
    struct Container {
        enum class Kind : std::uint8_t { list, quote };
        Kind kind = Kind::quote;
        RichListKind listKind = RichListKind::bullet;  // lists only; quotes keep bullet

        static Container quote() { return {}; }
        static Container list(RichListKind listKind) { return {Kind::list, listKind}; }
        friend bool operator==(const Container&, const Container&) = default;
    };

    // The fragment; an empty document gives "".
    static std::string html(const RichDocument& document);
    // An original message's body ready to be quoted: its HTML without active content, style and
    // title elements and document tags; or, when the HTML is absent or blank, the plain text as
    // one div per line.
    static std::string quotableHTML(const std::optional<std::string>& html, std::string_view plainText);

    // The steps, for the converters that share them.
    static std::string quotedOriginalHTML(const QuotedOriginal& quoted);
    // Text with spaces as "&nbsp;" where a plain space would collapse, tabs as four "&nbsp;",
    // line breaks as "<br>", and & < > " escaped. `previousWasSpace` carries across runs.
    static void escapeText(std::string_view text, bool& previousWasSpace, bool isLast, std::string& out);
    // The open elements a paragraph needs: its quote levels, then its outer list levels (at most
    // 8, reusing the kinds open at each depth) and its own list.
    static std::vector<Container> targetContainers(const RichParagraph& paragraph,
                                                   const std::vector<Container>& open);
    // Closes the open elements beyond the common prefix with `target` and opens the rest.
    static void moveContainers(std::vector<Container>& open, const std::vector<Container>& target,
                               std::string& out);
};

}  // namespace corvane
