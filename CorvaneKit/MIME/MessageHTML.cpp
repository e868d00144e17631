/*
 * Picks a message body from the first source that has one: the caller's shielded HTML, the
 * message's own HTML after sanitizing, then its plain text. Plain text is escaped and then linked,
 * while an HTML result can be cut down to a fragment by removeTags. removeTags and linkify are
 * both single forward passes that use the same case-insensitive search and copy untouched
 * stretches in bulk. The initials and the hash serve Entry alone and take no part in building
 * bodies.
 */
#include "MIME/MessageHTML.h"

#include "MIME/HTMLSanitizer.h"
#include "MIME/HTMLText.h"
#include "MIME/InlineImages.h"
#include "MIME/ParsedMessage.h"
#include "MIME/QuoteFolder.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

#include <unicode/uchar.h>

#include <array>
#include <vector>

namespace corvane {
namespace {

bool startsWithIgnoringAsciiCase(std::string_view text, std::size_t at, std::string_view prefix) {
    // The first test must come first: with at beyond the end, the unsigned subtraction would wrap
    // to a huge number and let the loop read outside the text.
    if (at > text.size() || text.size() - at < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (text::asciiLower(text[at + i]) != text::asciiLower(prefix[i])) return false;
    return true;
}

// Position of the first occurrence of `needle` at or after `from`, ignoring ASCII case.
std::size_t findIgnoringAsciiCase(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
    const char first = text::asciiLower(needle[0]);
    // A first character that is not a letter, such as the "<" of a tag, has one form only, so find
    // can jump straight to it. A letter has to be tested in both cases, byte by byte.
    const bool caseless = first < 'a' || first > 'z';
    for (std::size_t i = from; i < text.size(); ++i) {
        if (caseless) {
            i = text.find(first, i);  // memchr
            if (i == std::string_view::npos) return i;
        } else if (text::asciiLower(text[i]) != first) {
            continue;
        }
        if (startsWithIgnoringAsciiCase(text, i, needle)) return i;
    }
    return std::string_view::npos;
}

// Escaping has to come before linking, or the angle brackets and quotes of the generated anchors
// would be escaped too.
std::string escapedAndLinked(std::string_view text) { return MessageHTML::linkify(HTMLText::escape(text)); }

std::string plainDiv(std::string_view text) {
    return "<div class=\"zq-plain\">" + escapedAndLinked(text) + "</div>";
}

std::string plainTextHTML(const ParsedMessage& message, bool foldQuotes) {
    const std::string text = message.plainText();
    if (!foldQuotes) return plainDiv(text);
    // The split is made on the raw text, so each half is escaped and linked on its own afterwards.
    const QuoteFolder::PlainSplit split = QuoteFolder::foldPlain(text);
    if (!split.quoted) return plainDiv(text);
    std::string html = plainDiv(split.visible);
    html += QuoteFolder::opening;
    html += QuoteFolder::bar;
    html += "<div class=\"zq-quote-body zq-plain\">";
    html += escapedAndLinked(*split.quoted);
    html += QuoteFolder::closing;
    return html;
}

}  // namespace

std::string MessageHTML::body(const ParsedMessage& message, bool embedded,
                              const std::optional<std::string>& shieldedHTML, bool foldQuotes) {
    std::string html;
    // An empty shielded string counts as absent and falls through to the message's own HTML, which
    // is sanitized here.
    if (shieldedHTML && !shieldedHTML->empty())
        html = *shieldedHTML;
    else if (message.htmlBody)
        html = InlineImages::resolve(HTMLSanitizer::sanitize(*message.htmlBody), message.attachments);
    else
        return plainTextHTML(message, foldQuotes);

    if (!embedded) return html;
    // Style and title go as whole elements because removeTags keeps what stands between tags:
    // unwrapping the head alone would leave them in the fragment. A plain-text result has returned
    // before this point.
    html = HTMLText::removeElements(html, "style");
    html = HTMLText::removeElements(html, "title");
    for (std::string_view tag : {"html", "/html", "head", "/head", "body", "/body"})
        html = removeTags(html, tag);
    return html;
}

std::string MessageHTML::removeTags(std::string_view html, std::string_view name) {
    const std::string needle = "<" + std::string(name);
    std::string out;
    out.reserve(html.size());
    std::size_t copied = 0;  // html[copied...] is still to be copied
    std::size_t from = 0;
    for (;;) {
        const std::size_t match = findIgnoringAsciiCase(html, needle, from);
        if (match == std::string_view::npos) break;
        const std::size_t after = match + needle.size();
        if (after >= html.size()) break;
        const char next = html[after];
        // The needle "<head" also matches the start of "<header>". There the next character is
        // "e", so the tag is left alone; only from moves on, and copied stays put so that the
        // stretch is still written later.
        if (next != '>' && next != ' ' && next != '\t' && next != '\n' && next != '/') {
            from = after;  // part of a longer name
            continue;
        }
        const std::size_t close = html.find('>', after);
        // A tag that is never closed ends the scan, and the text from copied onwards, that tag
        // included, is kept as it is.
        if (close == std::string_view::npos) break;
        out.append(html, copied, match - copied);
        copied = from = close + 1;
    }
    out.append(html.substr(copied));
    return out;
}

// The input must already be HTML-escaped, because the address goes into the href as it stands.
// Everything before rest has already been written to out.
std::string MessageHTML::linkify(std::string_view escaped) {
    static constexpr std::array<std::string_view, 4> stoppers{"&gt;", "&lt;", "&quot;", "&#39;"};
    static constexpr std::string_view trailers = ".,;:!?)";
    std::string out;
    out.reserve(escaped.size());
    std::size_t rest = 0;
    for (;;) {
        const std::size_t match = findIgnoringAsciiCase(escaped, "http", rest);
        if (match == std::string_view::npos) break;
        if (!startsWithIgnoringAsciiCase(escaped, match, "http://") &&
            !startsWithIgnoringAsciiCase(escaped, match, "https://")) {
            out.append(escaped, rest, match + 4 - rest);
            rest = match + 4;
            continue;
        }
        out.append(escaped, rest, match - rest);

        std::size_t end = match;
        while (end < escaped.size()) {
            if (escaped[end] == '&') {
                bool stops = false;
                for (auto s : stoppers) stops = stops || escaped.substr(end).starts_with(s);
                if (stops) break;
            }
            // end moves only once the whole character is known to belong to the address, so a
            // multi-byte character is never cut in two.
            std::size_t next = end;
            const char32_t scalar = text::nextScalar(escaped, next);
            if (text::isWhitespaceOrNewline(scalar)) break;
            end = next;
        }
        std::string_view address = escaped.substr(match, end - match);
        std::size_t keep = address.size();
        while (keep > 0 && trailers.find(address[keep - 1]) != std::string_view::npos) --keep;
        const std::string_view trailing = address.substr(keep);
        address = address.substr(0, keep);

        out += "<a href=\"";
        out += address;
        out += "\">";
        out += address;
        out += "</a>";
        out += trailing;
        rest = end;
    }
    out.append(escaped.substr(rest));
    return out;
}

std::string MessageHTML::Entry::initialsFor(std::string_view name) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    std::size_t wordStart = 0;
    while (pos < name.size()) {
        const std::size_t scalarStart = pos;
        const char32_t c = text::nextScalar(name, pos);
        if (text::isWhitespaceOrNewline(c) || c == U'.' || c == U'_' || c == U'@') {
            // Separators in a row, or one at the start, leave nothing between them and add no
            // word.
            if (scalarStart > wordStart) words.push_back(name.substr(wordStart, scalarStart - wordStart));
            wordStart = pos;
        }
    }
    if (name.size() > wordStart) words.push_back(name.substr(wordStart));

    std::vector<std::string> firsts;
    for (auto word : words) {
        std::size_t p = 0;
        const char32_t first = text::nextScalar(word, p);
        // Words that begin with a digit or a sign are passed over, so "Ann (Work) Lee" still gives
        // "AL".
        if (!u_hasBinaryProperty(static_cast<UChar32>(first), UCHAR_ALPHABETIC)) continue;
        firsts.push_back(text::characterPrefix(word, 1));
        if (firsts.size() == 2) break;
    }
    if (firsts.empty()) return {};
    std::string result = firsts[0];
    if (firsts.size() == 2 && name.find('@') == std::string_view::npos) result += firsts[1];
    return text::uppercased(result);
}

}  // namespace corvane

namespace {
void combine(std::size_t& seed, std::size_t value) {
    corvane::hashCombine(seed, value);
}
}  // namespace

std::size_t std::hash<corvane::MessageHTML::Entry>::operator()(
    const corvane::MessageHTML::Entry& entry) const noexcept {
    const std::hash<std::string> text;
    std::size_t seed = 0;
    for (const std::string* s :
         {&entry.sender, &entry.recipients, &entry.date, &entry.snippet, &entry.bodyHTML, &entry.initials})
        combine(seed, text(*s));
    combine(seed, entry.expanded);
    // Adding one keeps a black ring, 0x000000, apart from no ring, which hashes as 0.
    combine(seed, entry.ring ? *entry.ring + 1ULL : 0);
    combine(seed, entry.isFlagged);
    combine(seed, entry.isUnread);
    return seed;
}
