/*
 * Turns an HTML body into paragraphs plus at most one quoted original. The entry point sanitises
 * the text, looks for the quote wrapper in the sanitised result, and runs the parser over what
 * stands before it. The parser moves forward once, alternating between stretches of text and tags:
 * a tag changes counters and stacks, and text or an image becomes a run that takes its formatting
 * from them. A paragraph is opened only when its first run or an explicit break needs it, and is
 * cleaned up and stored when a block tag, a break or the end of input closes it.
 */
#include "Compose/RichHTMLReader.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "Compose/RichDocument.h"
#include "Compose/RichLink.h"
#include "MIME/HTMLSanitizer.h"
#include "MIME/HTMLText.h"
#include "MIME/InlineImages.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Few per tag: a list searched by name beats a map. A later attribute of a name replaces an
// earlier one.
using Attributes = std::vector<std::pair<std::string, std::string>>;

// What readTag hands to handleTag. Comments and declarations travel as a tag named "!", which
// matches no rule and so vanishes from the output.
struct Tag {
    std::string name;  // lower-cased; "!" for comments and declarations
    bool closing = false;
    Attributes attributes;
    std::size_t end = 0;  // offset just past the tag
};

bool isASCIIDigit(char32_t c) { return c >= '0' && c <= '9'; }

bool isASCIILetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Character references decoded; most values and texts have none.
std::string decoded(std::string_view text) {
    return text.find('&') == std::string_view::npos ? std::string(text) : HTMLText::decodeEntities(text);
}

std::string lowercasedName(std::string_view name) {
    return text::isASCII(name) ? text::asciiLowercased(name) : text::lowercased(name);
}

// Collapsible white space: everything but the no-break space, which HTML keeps.
bool isCollapsible(char32_t c) { return c != 0xA0 && text::isWhitespaceOrNewline(c); }

// Trailing line breaks (not spaces) of the quoted body's text.
bool isLineBreak(char32_t c) { return text::isWhitespaceOrNewline(c) && !text::isWhitespace(c); }

// One forward pass notes where the first scalar that is not a line break starts and where the last
// one ends. LF, space, a, space, LF gives "a" with both its spaces. If there are only line breaks,
// begin stays at the size and end at 0, which yields an empty view. The result points into s and
// must not outlive it.
std::string_view trimmingLineBreaks(std::string_view s) {
    std::size_t begin = s.size(), end = 0;
    for (std::size_t p = 0; p < s.size();) {
        const std::size_t start = p;
        if (isLineBreak(text::nextScalar(s, p))) continue;
        begin = std::min(begin, start);
        end = p;
    }
    return begin < end ? s.substr(begin, end - begin) : std::string_view();
}

// The search text must not be empty, because the scan resumes at found + what.size() and would
// otherwise never advance. Inserted text is not searched again.
std::string replacingAll(std::string_view s, std::string_view what, std::string_view with) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t found; (found = s.find(what, start)) != std::string_view::npos;
         start = found + what.size()) {
        out.append(s.substr(start, found - start));
        out.append(with);
    }
    out.append(s.substr(start));
    return out;
}

// RichParagraph::merged without copying: the runs the reader builds are its own.
void mergeInPlace(std::vector<RichRun>& runs) {
    // Runs before this index are final; the loop writes there while reading ahead at i. Text runs
    // "a", "" and "b" of equal formatting end as the single run "ab": the empty one is dropped
    // first, so it cannot keep its neighbours apart. Images are kept even though they have no
    // text, and never merge.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        RichRun& run = runs[i];
        if (!run.image && run.text.empty()) continue;
        if (!run.image && kept > 0 && !runs[kept - 1].image && runs[kept - 1].sameFormatting(run)) {
            runs[kept - 1].text += run.text;
            continue;
        }
        if (kept != i) runs[kept] = std::move(run);
        ++kept;
    }
    runs.resize(kept);
}

// readTag throws away any attribute not named here, so a new rule that calls attribute() with
// another name finds nothing until the name is added.
bool isReadAttribute(std::string_view name) {
    return name == "href" || name == "style" || name == "size" || name == "src" || name == "width" ||
           name == "height" || name == "alt";
}

// The two tag sets, tested without hashing: this runs once per tag.
bool isSkipped(std::string_view name) {
    return name == "style" || name == "script" || name == "title" || name == "head";
}

bool isBlock(std::string_view name) {
    // The length test lets longer names skip these comparisons. Digits 1 to 6 count as headings,
    // so "h7" is not a block.
    if (name.size() == 2 &&
        ((name[0] == 'h' && name[1] >= '1' && name[1] <= '6') || name == "li" || name == "ul" ||
         name == "ol" || name == "tr" || name == "hr" || name == "dl" || name == "dt" || name == "dd"))
        return true;
    return name == "div" || name == "p" || name == "blockquote" || name == "pre" || name == "table" ||
           name == "section" || name == "article" || name == "header" || name == "footer" || name == "center";
}

// Meant for one text per instance: parse does not reset the counters and stacks, so elements left
// open would colour a second text.
class Parser {
public:
    std::vector<RichParagraph> paragraphs;

    void parse(std::string_view html) {
        const std::size_t n = html.size();
        std::size_t bufferStart = 0;  // the text buffer is always html[bufferStart, i)
        std::size_t i = 0;
        while (i < n) {
            const std::size_t lt = html.find('<', i);
            if (lt == std::string_view::npos) break;
            // A "<" that starts no tag stays in the running text. In "a < b" followed by a br tag,
            // the space after "<" makes readTag give up, bufferStart does not move, and "a < b"
            // later arrives as one piece.
            std::optional<Tag> tag = readTag(html, lt);
            if (!tag) {
                i = lt + 1;  // the "<" stays in the buffer as text
                continue;
            }
            // Text before the tag must be added before the tag is handled, because runs take the
            // formatting in force at that moment.
            if (lt > bufferStart) appendText(html.substr(bufferStart, lt - bufferStart));
            handleTag(*tag);
            i = bufferStart = tag->end;
        }
        if (n > bufferStart) appendText(html.substr(bufferStart));
        // Input may end inside an open paragraph; this stores it, or drops it if it has no
        // content.
        finishParagraph(false);
    }

private:
    // Empty between paragraphs. Its being set is what tells a break that ends a line from one that
    // makes a blank line.
    std::optional<RichParagraph> current_;
    // Depths rather than flags: with two nested b elements, text after the first closing tag is
    // still bold.
    std::int64_t bold_ = 0, italic_ = 0, underline_ = 0, strike_ = 0, code_ = 0;
    // One entry per open a element, with nullopt for one without a usable link. Pushing in that
    // case too keeps each closing tag paired with its own opening tag.
    std::vector<std::optional<std::string>> links_;
    // One entry per open span or font element: the size in force inside it (its own, else the
    // one around it), so the innermost element that set a size applies in constant time.
    std::vector<RichTextSize> sizes_;
    std::int64_t quoteLevel_ = 0;
    std::vector<RichListKind> lists_;
    std::optional<std::int64_t> heading_;
    std::int64_t inPre_ = 0;
    // While this is above zero, text is dropped and only the skipped elements' own tags are acted
    // on.
    std::int64_t skipDepth_ = 0;
    std::string collapsed_;  // appendText's buffer, its capacity reused

    // Stops at zero, so a closing tag without an opening one does not cancel an element opened
    // later.
    static void step(std::int64_t& counter, std::int64_t by) {
        counter = std::max<std::int64_t>(0, counter + by);
    }

    // Reads the tag whose "<" is at i. Returns nullopt if no name follows, which makes the "<"
    // plain text. A returned tag has an end beyond i, so parse moves forward with each one, and a
    // tag cut off by the end of input ends there.
    static std::optional<Tag> readTag(std::string_view html, std::size_t i) {
        const std::size_t n = html.size();
        if (i + 1 >= n) return std::nullopt;
        Tag tag;
        std::size_t p = i + 1;
        if (html[p] == '/') {
            tag.closing = true;
            ++p;
            if (p >= n) return std::nullopt;
        } else if (html[p] == '!') {
            tag.name = "!";
            std::size_t end;
            // A comment ends only at its three-character close, so a ">" inside it does not cut it
            // short; other declarations end at the first ">". Without a close, either takes the
            // rest of the input.
            if (html.substr(i).starts_with("<!--")) {
                const std::size_t close = html.find("-->", i + 4);
                end = close == std::string_view::npos ? n : close + 3;
            } else {
                const std::size_t close = html.find('>', i + 1);
                end = close == std::string_view::npos ? n : close + 1;
            }
            tag.end = end;
            return tag;
        }
        const std::size_t nameStart = p;
        while (p < n) {
            if (isASCIILetterOrDigit(html[p])) {
                ++p;
                continue;
            }
            if (static_cast<unsigned char>(html[p]) < 0x80) break;
            std::size_t next = p;
            // Decoding moves next and not p, so a scalar that cannot belong to a name is left for
            // the attribute scan below.
            const char32_t c = text::nextScalar(html, next);
            if (!isASCIIDigit(c) && !u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) break;
            p = next;
        }
        if (p == nameStart) return std::nullopt;
        tag.name = lowercasedName(html.substr(nameStart, p - nameStart));

        while (p < n) {
            const char c = html[p];
            if (c == '>') {
                tag.end = p + 1;
                return tag;
            }
            if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '/') {
                ++p;
                continue;
            }
            const std::size_t attributeStart = p;
            std::size_t q = html.find_first_of(" /=>", p);
            if (q == std::string_view::npos) q = n;
            const std::string name = lowercasedName(html.substr(p, q - p));
            std::string_view value;
            if (q < n && html[q] == '=') {
                ++q;
                // Within quotes only the same quote character ends the value, so an alt text "a >
                // b" does not end the tag. A missing closing quote takes the rest of the input.
                if (q < n && (html[q] == '"' || html[q] == '\'')) {
                    const std::size_t close = html.find(html[q], q + 1);
                    const std::size_t valueEnd = close == std::string_view::npos ? n : close;
                    value = html.substr(q + 1, valueEnd - q - 1);
                    q = close == std::string_view::npos ? n : close + 1;
                } else {
                    // Here "/" is not a delimiter, unlike in the name search above: an unquoted
                    // src of cid:a/b keeps its slash.
                    std::size_t valueEnd = html.find_first_of(" >", q);
                    if (valueEnd == std::string_view::npos) valueEnd = n;
                    value = html.substr(q, valueEnd - q);
                    q = valueEnd;
                }
            }
            // Only the attributes some rule reads are kept, so a tag with thousands of others
            // costs no more than reading past them.
            if (isReadAttribute(name)) {
                auto existing = std::find_if(tag.attributes.begin(), tag.attributes.end(),
                                             [&](const auto& attribute) { return attribute.first == name; });
                if (existing != tag.attributes.end())
                    existing->second = decoded(value);
                else
                    tag.attributes.emplace_back(name, decoded(value));
            }
            // Guarantees at least one byte of progress per round, so the loop ends on any input.
            p = std::max(q, attributeStart + 1);
        }
        tag.end = n;
        return tag;
    }

    // nullopt means the attribute is absent; one written without a value gives an empty string.
    static std::optional<std::string> attribute(const Tag& tag, std::string_view name) {
        for (const auto& [key, value] : tag.attributes)
            if (key == name) return value;
        return std::nullopt;
    }

    void handleTag(const Tag& tag) {
        const std::int64_t by = tag.closing ? -1 : 1;
        const std::string_view name = tag.name;
        // Tested before the depth check, since the closing tag of a skipped element has to get
        // through to lower the depth again. A title inside a head raises it to 2, and the two
        // closing tags bring it back to 0.
        if (isSkipped(name)) {
            step(skipDepth_, by);
            return;
        }
        if (skipDepth_ > 0) return;
        // Opening and closing block tags both end the paragraph, so "a" in a div directly followed
        // by an inner div with "b" gives two paragraphs. The next one is created by its first run,
        // after the branches below have updated the state.
        if (isBlock(name)) finishParagraph(false);

        if (name == "b" || name == "strong") {
            step(bold_, by);
        } else if (name == "i" || name == "em") {
            step(italic_, by);
        } else if (name == "u" || name == "ins") {
            step(underline_, by);
        } else if (name == "s" || name == "strike" || name == "del") {
            step(strike_, by);
        } else if (name == "code" || name == "tt" || name == "kbd") {
            step(code_, by);
        } else if (name == "a") {
            if (tag.closing) {
                if (!links_.empty()) links_.pop_back();
            } else {
                const auto href = attribute(tag, "href");
                // An inner a element without a usable link hides the outer one's link until it
                // closes.
                links_.push_back(href ? RichLink::normalized(*href) : std::nullopt);
            }
        } else if (name == "span" || name == "font") {
            if (tag.closing) {
                if (!sizes_.empty()) sizes_.pop_back();
            } else {
                const std::optional<RichTextSize> own = elementSize(tag);
                sizes_.push_back(own ? *own : currentSize());
            }
        } else if (name == "blockquote") {
            step(quoteLevel_, by);
        } else if (name == "ul" || name == "ol") {
            if (tag.closing) {
                if (!lists_.empty()) lists_.pop_back();
            } else {
                lists_.push_back(name == "ul" ? RichListKind::bullet : RichListKind::numbered);
            }
        } else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
            // Headings do not nest: one remembered level, cleared by any heading's closing tag.
            // Levels above 3 are stored as 3, so h5 reads as level 3.
            if (tag.closing)
                heading_.reset();
            else
                heading_ = std::min<std::int64_t>(name[1] - '0', 3);
        } else if (name == "pre") {
            step(inPre_, by);
        } else if (name == "br") {
            // A break with no paragraph open makes an empty one, which keepEmpty then preserves.
            // "a", br, br, "b" gives "a", a blank paragraph and "b": the first break ends "a" and
            // the second finds nothing open. A p holding only a br gives one blank paragraph, as
            // its closing tag has nothing left to end.
            if (!current_) newParagraph();
            finishParagraph(true);
        } else if (name == "img" && !tag.closing) {
            appendImage(tag);
        }
    }

    RichTextSize currentSize() const {
        return sizes_.empty() ? RichTextSize(RichTextSize::normal) : sizes_.back();
    }

    // For font elements a numeric size attribute overrides a font-size in the style: 2 and below
    // is small, 3 normal, 4 and 5 large, 6 and above huge. nullopt means the element sets no size,
    // and the caller then keeps the surrounding one.
    static std::optional<RichTextSize> elementSize(const Tag& tag) {
        std::optional<RichTextSize> size;
        if (const auto style = attribute(tag, "style"))
            if (const auto fontSize = RichHTMLReader::cssValue(*style, "font-size"))
                size = RichTextSize::fromCSSFontSize(*fontSize);
        if (tag.name == "font") {
            if (const auto sizeAttribute = attribute(tag, "size"))
                if (const auto number = text::parseInteger(*sizeAttribute)) {
                    if (*number <= 2)
                        size = RichTextSize::small;
                    else if (*number == 3)
                        size = RichTextSize::normal;
                    else if (*number <= 5)
                        size = RichTextSize::large;
                    else
                        size = RichTextSize::huge;
                }
        }
        return size;
    }

    void appendImage(const Tag& tag) {
        const auto src = attribute(tag, "src");
        // Only images referring to a part of the message by Content-ID are kept, with the scheme
        // in any letter case. An image with any other source leaves no run. Passing this test also
        // means that src has the four characters removed below.
        if (!src || !text::asciiLowercased(std::string_view(*src).substr(0, 4)).starts_with("cid:")) return;
        RichImage image;
        image.contentID = InlineImages::normalize(std::string_view(*src).substr(4));
        if (const auto width = attribute(tag, "width")) image.width = text::parseInteger(*width);
        if (const auto height = attribute(tag, "height")) image.height = text::parseInteger(*height);
        image.alt = attribute(tag, "alt").value_or("");
        RichRun run = RichRun::imageRun(std::move(image));
        if (!links_.empty()) run.link = links_.back();
        appendRun(std::move(run));
    }

    // Has two modes. Outside pre, white space collapses and the piece becomes one run with the
    // current formatting; inside pre, spacing stays and line feeds split paragraphs.
    void appendText(std::string_view raw) {
        if (skipDepth_ > 0) return;
        // Collapsing comes before decoding, so white space written as a character reference is not
        // folded: two references to a space between "a" and "b" give two spaces.
        if (inPre_ == 0) {
            std::string& collapsed = collapsed_;
            collapsed.clear();
            bool inWhite = false;
            for (std::size_t p = 0; p < raw.size();) {
                const unsigned char b = static_cast<unsigned char>(raw[p]);
                // ASCII bytes are handled without decoding a scalar; the range from tab to
                // carriage return covers the ASCII line breaks.
                if (b < 0x80) {
                    ++p;
                    if (b == ' ' || (b >= '\t' && b <= '\r')) {
                        if (!inWhite) collapsed += ' ';
                        inWhite = true;
                    } else {
                        collapsed += static_cast<char>(b);
                        inWhite = false;
                    }
                    continue;
                }
                const std::size_t start = p;
                const char32_t c = text::nextScalar(raw, p);
                if (isCollapsible(c)) {
                    if (!inWhite) collapsed += ' ';
                    inWhite = true;
                } else {
                    collapsed.append(raw.substr(start, p - start));
                    inWhite = false;
                }
            }
            std::string_view piece = collapsed;
            // Leading white space goes only at the start of a paragraph, so the indentation
            // between two block tags opens no paragraph, while the space before a bold word in
            // mid-sentence survives.
            if (!current_ || current_->runs.empty()) {
                while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
                if (piece.empty()) return;
            }
            std::string text = decoded(piece);
            if (text.empty()) return;
            appendRun(RichRun::textRun(std::move(text), bold_ > 0, italic_ > 0, underline_ > 0, strike_ > 0,
                                       code_ > 0, links_.empty() ? std::nullopt : links_.back(),
                                       currentSize()));
            return;
        }
        // Decoding comes first here, so a line feed written as a reference splits lines as well.
        const std::string lines = replacingAll(decoded(raw), "\r\n", "\n");
        std::size_t start = 0;
        for (bool first = true;; first = false) {
            const std::size_t end = lines.find('\n', start);
            // Each pass after the first stands for one line feed, which ends the open paragraph or
            // adds a blank one. The lines "a", "" and "b" store "a" and a blank paragraph and
            // leave "b" open for text that follows the next tag. A final line feed adds no extra
            // paragraph.
            if (!first) {
                if (!current_) newParagraph();
                finishParagraph(true);
            }
            const std::string_view piece = std::string_view(lines).substr(
                start, end == std::string::npos ? std::string::npos : end - start);
            if (!piece.empty()) appendRun(RichRun::textRun(std::string(piece)));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }

    // Style, list and quote level are fixed here, when the paragraph gets its first content; tags
    // that come later in it do not change them. pre wins over a heading.
    void newParagraph() {
        RichParagraph paragraph;
        if (inPre_ > 0)
            paragraph.style = RichParagraphStyle::codeBlock();
        else if (heading_)
            paragraph.style = RichParagraphStyle::heading(*heading_);
        if (!lists_.empty()) paragraph.list = lists_.back();
        // Levels count from zero: two open lists give level 1. With no list open the depth is -1,
        // which the clamp raises to 0.
        const auto depth = static_cast<std::int64_t>(lists_.size()) - 1;
        paragraph.listLevel = std::clamp<std::int64_t>(depth, 0, RichParagraph::maxNesting);
        paragraph.quoteLevel = std::min(quoteLevel_, RichParagraph::maxNesting);
        current_ = std::move(paragraph);
    }

    void appendRun(RichRun run) {
        if (!current_) newParagraph();
        current_->runs.push_back(std::move(run));
    }

    // Closes the open paragraph, if there is one. Without keepEmpty, a paragraph left with no runs
    // is discarded; only explicit breaks ask to keep it.
    void finishParagraph(bool keepEmpty) {
        if (!current_) return;
        RichParagraph paragraph = std::move(*current_);
        current_.reset();
        // Trailing spaces must go before no-break spaces turn into ordinary ones. "a" followed by
        // a no-break space ends as "a" plus a space; in the other order that space would be
        // trimmed away.
        if (!paragraph.runs.empty() && !paragraph.runs.back().image) {
            std::string& last = paragraph.runs.back().text;
            while (!last.empty() && last.back() == ' ') last.pop_back();
        }
        for (RichRun& run : paragraph.runs)
            if (run.text.find("\u00A0") != std::string::npos)
                run.text = replacingAll(run.text, "\u00A0", " ");
        // Comes last because trimming can leave the final run empty, and this is what removes it.
        mergeInPlace(paragraph.runs);
        if (paragraph.runs.empty() && !keepEmpty) return;
        paragraphs.push_back(std::move(paragraph));
    }
};

}  // namespace

// The parser uses the same test, so outside callers and the parser agree on the names.
bool RichHTMLReader::isSkippedTag(std::string_view name) { return isSkipped(name); }

bool RichHTMLReader::isBlockTag(std::string_view name) { return isBlock(name); }

// The first matching declaration wins. Names are compared in lower case, so property has to be
// passed in lower case. The split is at the first colon, so later colons stay in the value:
// "FONT-SIZE : 12px" asked for "font-size" gives "12px".
std::optional<std::string> RichHTMLReader::cssValue(std::string_view style, std::string_view property) {
    for (const std::string_view declaration : text::nonEmptyPieces(style, ';')) {
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = declaration.substr(0, colon);
        const std::string_view value = declaration.substr(colon + 1);
        if (name.empty() || value.empty()) continue;
        if (lowercasedName(text::trimWhitespace(name)) == property)
            return std::string(text::trimWhitespace(value));
    }
    return std::nullopt;
}

std::optional<RichHTMLReader::FoundQuote> RichHTMLReader::quotedOriginal(std::string_view html) {
    // The class value is left unclosed in the search text, so further class names may follow it.
    const std::size_t start = html.find("<div class=\"corvane-quote");
    if (start == std::string_view::npos) return std::nullopt;
    const std::string_view wrapper = html.substr(start);

    QuotedOriginal quoted;
    // Only the first 80 characters are searched, so the same word further down in the quoted
    // message does not turn a reply into a forward.
    quoted.kind = text::scalarPrefix(wrapper, 80).find("corvane-forward") != std::string_view::npos
                      ? QuotedOriginal::Kind::forward
                      : QuotedOriginal::Kind::reply;

    constexpr std::string_view kHeaderOpen = "corvane-quote-header\">";
    const std::size_t headerOpen = wrapper.find(kHeaderOpen);
    if (headerOpen == std::string_view::npos) return std::nullopt;
    const std::size_t headerStart = headerOpen + kHeaderOpen.size();
    const std::size_t headerEnd = wrapper.find("</div>", headerStart);
    if (headerEnd == std::string_view::npos) return std::nullopt;
    // Breaks become line feeds before entities are decoded; the other way round, a header that
    // mentions an escaped br tag as text would be split there.
    quoted.header = HTMLText::decodeEntities(
        replacingAll(wrapper.substr(headerStart, headerEnd - headerStart), "<br>", "\n"));
    const std::string_view rest = wrapper.substr(headerEnd + 6);

    std::string_view body;
    if (quoted.kind == QuotedOriginal::Kind::forward) {
        constexpr std::string_view kOriginal = "<div class=\"corvane-original\">";
        const std::size_t open = rest.find(kOriginal);
        if (open == std::string_view::npos) return std::nullopt;
        const std::size_t bodyStart = open + kOriginal.size();
        // Searching from the end finds the pair that closes the original and its wrapper, so div
        // elements inside the message stay in the body. A close exactly at bodyStart is accepted
        // and gives an empty body.
        const std::size_t close = rest.rfind("</div></div>");
        if (close == std::string_view::npos || close < bodyStart) return std::nullopt;
        body = rest.substr(bodyStart, close - bodyStart);
    } else {
        const std::size_t open = rest.find("<blockquote");
        if (open == std::string_view::npos) return std::nullopt;
        const std::size_t tagEnd = rest.find('>', open);
        if (tagEnd == std::string_view::npos) return std::nullopt;
        // The last closing tag is taken, so quotes nested inside the message stay whole.
        const std::size_t close = rest.rfind("</blockquote>");
        if (close == std::string_view::npos || close <= tagEnd) return std::nullopt;
        body = rest.substr(tagEnd + 1, close - tagEnd - 1);
    }
    quoted.html = std::string(body);
    // Derived from the same body as the HTML, so the two forms describe one message; only line
    // breaks at the ends are trimmed.
    quoted.text = std::string(trimmingLineBreaks(HTMLText::toPlainText(body)));
    return FoundQuote{start, std::move(quoted)};
}

RichDocument RichHTMLReader::document(std::string_view html) {
    const std::string safe = HTMLSanitizer::sanitize(html);
    // The search runs on the sanitised text because start is an offset into it and is used below
    // to cut that same string; an offset found in the raw input would not fit.
    const std::optional<FoundQuote> found = quotedOriginal(safe);
    Parser parser;
    parser.parse(found ? std::string_view(safe).substr(0, found->start) : std::string_view(safe));
    RichDocument document;
    // One extra place for the quoted block, which has to be appended after the paragraphs.
    document.blocks.reserve(parser.paragraphs.size() + 1);
    for (RichParagraph& paragraph : parser.paragraphs) document.blocks.emplace_back(std::move(paragraph));
    if (found) document.blocks.emplace_back(std::move(found->quoted));
    return document;
}

}  // namespace corvane
