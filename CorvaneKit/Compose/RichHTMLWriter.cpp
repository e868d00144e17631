/*
 * Walks the document's blocks once and appends HTML to one string while a stack records which list
 * and blockquote elements are open. For a paragraph, html() asks targetContainers which elements
 * it needs, moveContainers writes the tags that lead from the open stack to that one, and
 * writeParagraph then writes the runs through escapeText. Code paragraphs are held back and joined
 * into one pre element, so the held lines must be flushed before other output or a change of
 * containers. quotableHTML is a separate entry point that turns a message body into markup for
 * quoting.
 */
#include "Compose/RichHTMLWriter.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "Compose/RichDocument.h"
#include "Compose/RichLink.h"
#include "MIME/HTMLSanitizer.h"
#include "MIME/HTMLText.h"
#include "MIME/MessageHTML.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Shared by openContainer and quotedOriginalHTML, so a quoted paragraph and a quoted reply start
// with the same tag.
constexpr std::string_view kBlockquoteOpen =
    "<blockquote type=\"cite\" style=\"margin: 0 0 0 0.8ex; border-left: 2px solid #c8c8c8; padding-left: "
    "1ex\">";
// Counts only the lists around a paragraph's own list, so at most nine list elements are nested.
constexpr std::size_t kMaxOuterListLevels = 8;

void openContainer(const RichHTMLWriter::Container& container, std::string& out) {
    if (container.kind == RichHTMLWriter::Container::Kind::quote)
        out += kBlockquoteOpen;
    else
        out += container.listKind == RichListKind::numbered ? "<ol>" : "<ul>";
}

// Must mirror openContainer: moveContainers hands it the same Container value that opened the
// element, and the tag is derived from that value again.
void closeContainer(const RichHTMLWriter::Container& container, std::string& out) {
    if (container.kind == RichHTMLWriter::Container::Kind::quote)
        out += "</blockquote>";
    else
        out += container.listKind == RichListKind::numbered ? "</ol>" : "</ul>";
}

// An absent `pending` means that no code block is being gathered, while a present one holds one
// entry per code paragraph. Resetting it at the end makes a second call write nothing, so html()
// can call this before any other output without checking first.
void writeCodeBlock(std::optional<std::vector<std::string>>& pending, std::string& out) {
    if (!pending) return;
    out += "<pre>";
    for (std::size_t i = 0; i < pending->size(); ++i) {
        if (i > 0) out += '\n';
        out += HTMLText::escape((*pending)[i]);
    }
    out += "</pre>";
    pending.reset();
}

// Writes one run; the style elements open outermost first: a, b, i, u, s, span, code.
void writeRun(const RichRun& run, bool& previousWasSpace, bool isLast, std::string& out) {
    // A target that RichLink::normalized refuses, such as "ftp:x", gives nullopt: the run loses
    // its anchor but its text or image is still written.
    const std::optional<std::string> target = run.link ? RichLink::normalized(*run.link) : std::nullopt;
    if (target) {
        out += "<a href=\"";
        out += HTMLText::escapeAttributeValue(*target);
        out += "\">";
    }
    if (run.image) {
        // An image counts as visible content, so one space right after it stays a plain space.
        previousWasSpace = false;
        out += "<img src=\"cid:";
        out += HTMLText::escapeAttributeValue(run.image->contentID);
        out += '"';
        // An absent, zero or negative dimension leaves its attribute out.
        if (run.image->width && *run.image->width > 0)
            out += " width=\"" + std::to_string(*run.image->width) + "\"";
        if (run.image->height && *run.image->height > 0)
            out += " height=\"" + std::to_string(*run.image->height) + "\"";
        out += " alt=\"";
        out += HTMLText::escapeAttributeValue(run.image->alt);
        out += "\" style=\"max-width: 100%; height: auto\">";
    } else {
        const std::optional<std::string_view> css = run.size.cssFontSize();
        if (run.bold) out += "<b>";
        if (run.italic) out += "<i>";
        if (run.underline) out += "<u>";
        if (run.strikethrough) out += "<s>";
        if (css) {
            out += "<span style=\"font-size: ";
            out += *css;
            out += "\">";
        }
        if (run.code) out += "<code>";
        // The space flag is shared by the paragraph's runs, since white space collapses across
        // inline tags too. "a " followed by a bold " b" gives "a <b>&nbsp;b</b>".
        RichHTMLWriter::escapeText(run.text, previousWasSpace, isLast, out);
        if (run.code) out += "</code>";
        if (css) out += "</span>";
        if (run.strikethrough) out += "</s>";
        if (run.underline) out += "</u>";
        if (run.italic) out += "</i>";
        if (run.bold) out += "</b>";
    }
    if (target) out += "</a>";
}

void writeParagraph(const RichParagraph& paragraph, std::string& out) {
    // The list test comes first, so a heading that is also a list item becomes a plain li.
    std::string_view name = "div";
    std::string heading;
    if (paragraph.list) {
        name = "li";
    } else if (paragraph.style.isHeading()) {
        // Levels outside 1 to 3 move to the nearest end: level 0 gives h1 and level 5 gives h3.
        heading = "h" + std::to_string(std::clamp<std::int64_t>(paragraph.style.level(), 1, 3));
        name = heading;
    }
    out += '<';
    out += name;
    out += '>';
    const std::size_t contentStart = out.size();
    // Starts as true because a space at the start of a block would collapse, so a leading one
    // becomes "&nbsp;".
    bool previousWasSpace = true;
    RichParagraph::forEachMergedRun(paragraph.runs, [&](const RichRun& run, bool isLast) {
        writeRun(run, previousWasSpace, isLast, out);
    });
    // An empty block has no height, and a break at the very end of a block shows no new line, so
    // both get one more break. No runs give "<div><br></div>", and "a\n" gives
    // "<div>a<br><br></div>".
    if (out.size() == contentStart || std::string_view(out).substr(contentStart).ends_with("<br>"))
        out += "<br>";
    out += "</";
    out += name;
    out += '>';
}

// Whether the ASCII character at `i` is a user-perceived character of its own: no Prepend
// scalar before it, no Extend, ZWJ or SpacingMark scalar after it. Only non-ASCII neighbours can
// join it, so plain text never asks ICU.
bool standsAlone(std::string_view text, std::size_t i) {
    if (i > 0 && static_cast<unsigned char>(text[i - 1]) >= 0x80) {
        // Steps back over UTF-8 continuation bytes to the lead byte of the preceding scalar, at
        // most four bytes, the longest encoding.
        std::size_t start = i - 1;
        while (start > 0 && i - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        std::size_t p = start;
        const char32_t previous = text::nextScalar(text, p);
        // The scalar counts as a neighbour only if its decoding ends exactly at `i`; stray bytes
        // before the character do not join it.
        if (p == i && u_getIntPropertyValue(static_cast<UChar32>(previous), UCHAR_GRAPHEME_CLUSTER_BREAK) ==
                          U_GCB_PREPEND)
            return false;
    }
    if (i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80) {
        std::size_t p = i + 1;
        const auto kind = u_getIntPropertyValue(static_cast<UChar32>(text::nextScalar(text, p)),
                                                UCHAR_GRAPHEME_CLUSTER_BREAK);
        if (kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || kind == U_GCB_SPACING_MARK) return false;
    }
    return true;
}

}  // namespace

// By characters: a character that is one of the escaped ASCII characters with a combining mark
// on it matches no rule and is copied like any other, so the walk goes by bytes and looks at the
// neighbours of those few characters only.
void RichHTMLWriter::escapeText(std::string_view text, bool& previousWasSpace, bool isLast,
                                std::string& out) {
    // The bytes that may begin a character with a rule: the ASCII ones, and 0xE2 for U+2028.
    static constexpr auto kSpecial = [] {
        // One flag per byte value, filled at compile time. Lookups cast to unsigned char, because
        // a plain char may be negative for bytes from 0x80 up.
        std::array<bool, 256> special{};
        for (const unsigned char c : std::string_view(" \t\n\r&<>\"\xE2")) special[c] = true;
        return special;
    }();
    // Marks where this call's output begins, so the last step never changes text that was in `out`
    // before.
    const std::size_t start = out.size();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Everything up to the next such byte is copied as it stands.
        std::size_t plain = i;
        while (plain < n && !kSpecial[static_cast<unsigned char>(text[plain])]) ++plain;
        if (plain > i) {
            out.append(text, i, plain - i);
            previousWasSpace = false;
            i = plain;
            if (i == n) break;
        }
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // 0xE2 leads many three-byte characters, so all three bytes are compared. For another
        // character only the lead byte is copied here, and its continuation bytes follow with the
        // next plain stretch.
        if (b == 0xE2) {
            if (text.substr(i, 3) == "\u2028") {
                out += "<br>";
                previousWasSpace = true;
                i += 3;
            } else {
                out += static_cast<char>(b);
                previousWasSpace = false;
                ++i;
            }
            continue;
        }
        ++i;
        switch (b) {
            // Tabs and line breaks are handled before the neighbour test because control
            // characters never combine with the characters around them.
            case '\t':
                out += "&nbsp;&nbsp;&nbsp;&nbsp;";
                previousWasSpace = true;
                continue;
            case '\r':
                // `i` is already past the CR here. A lone CR falls through and becomes a break
                // like LF.
                if (i < n && text[i] == '\n') {
                    out += "\r\n";  // CR LF is one character that no rule names
                    ++i;
                    previousWasSpace = false;
                    continue;
                }
                [[fallthrough]];
            case '\n':
                out += "<br>";
                previousWasSpace = true;
                continue;
            default:
                break;
        }
        // `i` has moved on, so the character being judged is at i - 1. A space followed by U+0301,
        // for instance, is copied as it is and counts as visible content.
        if (!standsAlone(text, i - 1)) {
            out += static_cast<char>(b);
            previousWasSpace = false;
        } else if (b == ' ') {
            // Only the first space of a row stays plain, which keeps the width and still lets the
            // line wrap: "a  b" gives "a &nbsp;b".
            out += previousWasSpace ? "&nbsp;" : " ";
            previousWasSpace = true;
        } else {
            out += b == '&' ? "&amp;" : b == '<' ? "&lt;" : b == '>' ? "&gt;" : "&quot;";
            previousWasSpace = false;
        }
    }
    // A plain space at the end of a block would vanish, so in the last run it is replaced: "a "
    // gives "a&nbsp;".
    if (isLast && out.size() > start && out.back() == ' ') {
        out.pop_back();
        out += "&nbsp;";
    }
}

std::vector<RichHTMLWriter::Container> RichHTMLWriter::targetContainers(const RichParagraph& paragraph,
                                                                        const std::vector<Container>& open) {
    // Quotes are always outermost. A negative quote level gives none, and one above 64 gives 64.
    std::vector<Container> target(RichParagraph::writtenDepth(paragraph.quoteLevel), Container::quote());
    if (!paragraph.list) return target;
    const std::size_t outer = std::min(RichParagraph::writtenDepth(paragraph.listLevel), kMaxOuterListLevels);
    for (std::size_t step = 0; step < outer; ++step) {
        // `p` is the depth about to be filled. The kind open there is reused only if everything
        // outside it matches as well, so a nested item stays inside its parent list. With a
        // numbered list open, a bullet at level 1 gives ol, ul and only the ul is new; with
        // nothing open it gives ul, ul.
        const std::size_t p = target.size();
        if (p < open.size() && open[p].kind == Container::Kind::list &&
            std::equal(target.begin(), target.end(), open.begin()))
            target.push_back(open[p]);
        else
            target.push_back(Container::list(*paragraph.list));
    }
    // The innermost list always has the paragraph's own kind, so a change from bullets to numbers
    // at one depth closes the old list and opens a new one.
    target.push_back(Container::list(*paragraph.list));
    return target;
}

void RichHTMLWriter::moveContainers(std::vector<Container>& open, const std::vector<Container>& target,
                                    std::string& out) {
    // Elements shared from the outside in stay open, which keeps consecutive items in one list.
    // Going from quote, ul, ol to quote, ul closes only the ol; going from ul to quote, ul closes
    // the ul first, because the first elements differ.
    std::size_t common = 0;
    while (common < open.size() && common < target.size() && open[common] == target[common]) ++common;
    // Closes from the innermost outwards so that the tags nest properly. Afterwards `open` is
    // exactly the common prefix, and the loop below extends it until it equals `target`.
    while (open.size() > common) {
        closeContainer(open.back(), out);
        open.pop_back();
    }
    for (std::size_t i = common; i < target.size(); ++i) {
        openContainer(target[i], out);
        open.push_back(target[i]);
    }
}

std::string RichHTMLWriter::html(const RichDocument& document) {
    std::string out;
    out.reserve(document.blocks.size() * 96);
    std::vector<Container> open;
    std::optional<std::vector<std::string>> pendingCode;
    for (const RichBlock& block : document.blocks) {
        if (const QuotedOriginal* quoted = block.quoted()) {
            // The held code lines go out first, while the quotes they belong to are still open;
            // then all containers close, because a quoted original stands at the top level.
            writeCodeBlock(pendingCode, out);
            moveContainers(open, {}, out);
            out += quotedOriginalHTML(*quoted);
            continue;
        }
        // Dereferenced without a test, so a block that holds no quoted original must hold a
        // paragraph.
        const RichParagraph& paragraph = *block.paragraph();
        // A code paragraph that is a list item takes the ordinary path below and is written as an
        // li.
        if (paragraph.style.isCodeBlock() && !paragraph.list) {
            const std::size_t quoteLevel = RichParagraph::writtenDepth(paragraph.quoteLevel);
            // While code is pending the stack holds quotes only, so comparing its size with the
            // quote level is enough to tell whether this line continues the same block.
            if (!pendingCode || open.size() != quoteLevel) {
                writeCodeBlock(pendingCode, out);
                moveContainers(open, std::vector<Container>(quoteLevel, Container::quote()), out);
                pendingCode.emplace();
            }
            pendingCode->push_back(paragraph.plainText());
            continue;
        }
        writeCodeBlock(pendingCode, out);
        moveContainers(open, targetContainers(paragraph, open), out);
        writeParagraph(paragraph, out);
    }
    // A document may end in code or inside lists and quotes, so the pending lines are written and
    // then everything still open is closed.
    writeCodeBlock(pendingCode, out);
    moveContainers(open, {}, out);
    return out;
}

std::string RichHTMLWriter::quotedOriginalHTML(const QuotedOriginal& quoted) {
    std::string header;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = quoted.header.find('\n', start);
        // `start` is 0 only for the first line, so breaks go between lines: "A\nB" gives "A<br>B".
        // An empty header leaves its div empty.
        if (start > 0) header += "<br>";
        header +=
            HTMLText::escape(std::string_view(quoted.header)
                                 .substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The header is plain text and was escaped above, whereas quoted.html is taken as markup and
    // inserted unchanged. Only a reply gets the blockquote.
    if (quoted.kind == QuotedOriginal::Kind::reply)
        return "<div class=\"corvane-quote\"><div class=\"corvane-quote-header\">" + header + "</div>" +
               std::string(kBlockquoteOpen) + quoted.html + "</blockquote></div>";
    return "<div class=\"corvane-quote corvane-forward\"><div class=\"corvane-quote-header\">" + header +
           "</div><br><div class=\"corvane-original\">" + quoted.html + "</div></div>";
}

std::string RichHTMLWriter::quotableHTML(const std::optional<std::string>& html, std::string_view plainText) {
    if (html && !text::trimWhitespaceAndNewlines(*html).empty()) {
        std::string cleaned = HTMLSanitizer::sanitize(*html);
        cleaned = HTMLText::removeElements(cleaned, "style");
        cleaned = HTMLText::removeElements(cleaned, "title");
        for (const std::string_view tag : {"html", "/html", "head", "/head", "body", "/body"})
            cleaned = MessageHTML::removeTags(cleaned, tag);
        // Trimmed again because the removals can leave white space at the edges.
        return std::string(text::trimWhitespaceAndNewlines(cleaned));
    }
    std::string out;
    for (const std::string_view line : text::splitLinesAtLFOrCRLF(plainText)) {
        if (line.empty()) {
            out += "<div><br></div>";
        } else {
            out += "<div>";
            // Each line is a block of its own, so the flag starts anew and the line counts as the
            // last run: " x " gives "&nbsp;x&nbsp;".
            bool previousWasSpace = true;
            escapeText(line, previousWasSpace, true, out);
            out += "</div>";
        }
    }
    return out;
}

}  // namespace corvane
