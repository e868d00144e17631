/*
 * Cuts HTML into pieces of markup and text, and builds it again with other text put in. split
 * makes the pieces; texts and replacingTexts then walk them in the same order and pass over text
 * by the same hasLetter test. That shared test ties the nth replacement to the nth text, so it
 * must not be changed in one of them alone.
 */
#include "Reader/HTMLTextSegments.h"

#include <unicode/uchar.h>

#include "MIME/HTMLText.h"
#include "Trust/TagEndIndex.h"
#include "Support/Text.h"
#include "Trust/HTMLTagScanner.h"
#include "Trust/ScanWork.h"

namespace corvane {
namespace {

// Letters of any script count, while digits and punctuation alone do not: 12:30 gives false.
bool hasLetter(std::string_view decoded) {
    std::size_t pos = 0;
    while (pos < decoded.size())
        if (u_isalpha(static_cast<UChar32>(text::nextScalar(decoded, pos)))) return true;
    return false;
}

bool isUnicodeWhiteSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }


// The piece split around its first and last characters that are not white space.
struct Padding {
    std::string_view leading;
    std::string_view trailing;
};

// Returns views into piece, which must outlive them. For two spaces, Hi and one space, leading is
// the first 2 bytes and trailing the last one. A piece of nothing but white space becomes all
// leading.
Padding padding(std::string_view piece) {
    std::size_t pos = 0;
    std::size_t firstSolid = piece.size();
    std::size_t afterLastSolid = 0;
    while (pos < piece.size()) {
        const std::size_t at = pos;
        const char32_t c = text::nextScalar(piece, pos);
        if (isUnicodeWhiteSpace(c)) continue;
        if (firstSolid == piece.size()) firstSolid = at;
        afterLastSolid = pos;
    }
    if (firstSolid == piece.size()) return {piece, {}};
    return {piece.substr(0, firstSolid), piece.substr(afterLastSolid)};
}

}  // namespace

HTMLTextSegments HTMLTextSegments::split(std::string_view html) {
    HTMLTextSegments segments;
    TagEndIndex ends(html);
    const std::size_t n = html.size();
    std::size_t textStart = 0;
    std::size_t i = 0;
    while (i < n) {
        if (html[i] != '<' || i + 1 >= n) {
            ++i;
            continue;
        }
        const std::optional<std::size_t> close = ends.tagEnd(i + 1);
        if (!close) {
            ++i;  // a "<" that never closes is text
            continue;
        }
        // Everything before textStart is already stored, so the waiting text goes in ahead of the
        // tag. Skipping it when empty keeps empty pieces out.
        if (textStart < i) segments.pieces.emplace_back(Text{std::string(html.substr(textStart, i - textStart))});
        std::size_t last = *close;  // inclusive
        if (PrivacyShield::tagNameMatches(html, i + 1, "style")) {
            // The element's content and end tag go with it, so that CSS is never offered as text.
            std::size_t k = *close + 1;
            for (; k + 8 <= n; ++k) {
                k = html.find("</", k);
                if (k == std::string_view::npos || k + 8 > n) {
                    k = n >= 7 ? std::max(n - 7, *close + 1) : *close + 1;
                    break;
                }
                if (PrivacyShield::tagNameMatches(html, k + 2, "style")) break;
            }
            ScanWork::add(k - *close);
            const std::optional<std::size_t> endTag = ends.tagEnd(k + 1);
            // If no tag closes from k on, the markup piece takes the rest of the input, so
            // unfinished CSS does not turn up as text.
            last = endTag ? *endTag : n - 1;
        }
        segments.pieces.emplace_back(Markup{std::string(html.substr(i, last + 1 - i))});
        i = last + 1;
        textStart = i;
    }
    if (textStart < n) segments.pieces.emplace_back(Text{std::string(html.substr(textStart))});
    return segments;
}

std::vector<std::string> HTMLTextSegments::texts() const {
    std::vector<std::string> out;
    for (const Piece& piece : pieces)
        if (const Text* t = std::get_if<Text>(&piece); t && hasLetter(HTMLText::decodeEntities(t->text)))
            out.push_back(t->text);
    return out;
}

std::vector<std::string> HTMLTextSegments::normalizedTexts() const {
    std::vector<std::string> out;
    for (const std::string& t : texts()) out.push_back(text::collapsedWhitespace(HTMLText::decodeEntities(t)));
    return out;
}

std::string HTMLTextSegments::replacingTexts(const std::vector<std::string>& replacements) const {
    std::string out;
    std::size_t counter = 0;
    for (const Piece& piece : pieces) {
        if (const Markup* m = std::get_if<Markup>(&piece)) {
            out += m->text;
            continue;
        }
        const std::string& t = std::get<Text>(piece).text;
        // A piece without a letter is copied and uses up no replacement, just as texts leaves it
        // out.
        if (counter >= replacements.size() || !hasLetter(HTMLText::decodeEntities(t))) {
            out += t;
            continue;
        }
        const Padding pad = padding(t);
        out += pad.leading;
        // The replacement is plain text, so escaping keeps a "<" or "&" in it from turning into
        // markup.
        out += HTMLText::escape(text::trimWhitespaceAndNewlines(replacements[counter]));
        out += pad.trailing;
        ++counter;
    }
    return out;
}

}  // namespace corvane
