/*
 * Finds the stretch of a reply that quotes earlier mail and returns the HTML with it wrapped for
 * folding. fold calls locateQuote, which lists the tags once, picks those that may open a quote
 * and asks attributionStart or separatorStart whether the fold should begin earlier. Document
 * keeps tables over the same list that tell where a quote ends and how many letters and digits
 * precede a point. Results travel as byte offsets into the input and indices into the tag list, so
 * neither may change meanwhile. Markers must be tried in ascending order, because Document's
 * record of open elements never moves back.
 */
#include "Reader/HTMLQuoteFolder.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "MIME/HTMLText.h"
#include "MIME/QuoteFolder.h"
#include "Store/QuoteStripper.h"
#include "Support/Text.h"
#include "Trust/HTMLTag.h"
#include "Trust/ScanWork.h"

namespace corvane::HTMLQuoteFolder {
namespace {

// Stands for "no such tag" in the tables of indices. A real index is below the size of its list
// and so can never equal it.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool isASCIILetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isASCIIDigit(char c) { return c >= '0' && c <= '9'; }
bool isASCIISpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& set, std::string_view name) {
    return std::find(set.begin(), set.end(), name) != set.end();
}

// "<" followed by "style" in any ASCII case.
bool opensStyle(std::string_view html, std::size_t at) {
    // An end tag does not pass, since its "/" shifts the name by one byte. This lets a caller that
    // has jumped to a style end tag go on with it as an ordinary tag.
    return at + 6 <= html.size() && text::equalsIgnoringAsciiCase(html.substr(at + 1, 5), "style");
}


std::string lowered(std::string_view attributes) { return text::lowercased(attributes); }

bool isAttribution(std::string_view textBetween) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(textBetween);
    return !trimmed.empty() && text::characterCount(trimmed) <= 399 && QuoteStripper::isAttributionLine(trimmed, "");
}

// Tables built once per message, so that the test of every marker costs little beyond its own
// bounded look-arounds: matching end tags, the containers' end tags, the open elements as the
// markers go by, and the running count of readable letters and digits at every tag boundary.
class Document {
public:
    // Keeps a view and a reference, so the HTML and the tag list must outlive the object.
    // internNames has to run before matchElements, which reads the ids and the per-name sequences.
    Document(std::string_view html, const std::vector<Tag>& tags) : html_(html), tags_(tags) {
        internNames();
        matchElements();
        countReadableText();
    }

    std::size_t length() const { return html_.size(); }

    // Position and readable count before it of where an element marker's quote ends.
    std::pair<std::size_t, std::size_t> elementEnd(std::size_t marker) const {
        // An element that is never closed is taken to run to the end of the HTML, with the whole
        // count before it.
        const std::size_t match = match_[marker];
        if (match == kNone) return {html_.size(), total_};
        return {tags_[match].end, countAtEnd_[match]};
    }

    // The same for a marker that runs to its container's end tag (which stays outside).
    std::pair<std::size_t, std::size_t> containerEnd(std::size_t marker) {
        // Brings the open elements up to the marker, without the marker itself, so that
        // open_.back() is the innermost element around it. This cannot be wound back, hence the
        // need for ascending markers.
        advanceOpenElements(marker);
        if (open_.empty()) return {html_.size(), total_};
        const std::size_t container = open_.back();
        const std::vector<std::size_t>& sequence = sequences_[nameIds_[container]];
        // The last tag of the container's name before the marker, then the first later one at
        // which the depth of that name falls below it.
        const auto after = std::lower_bound(sequence.begin(), sequence.end(), marker);
        // The container itself stands before the marker, so the position found is at least 1 and
        // the subtraction cannot wrap. Example: for div, div, /div, marker div, /div, /div the
        // depths are 1, 2, 1, 2, 1, 0. The last div tag before the marker has index 2 and depth 1,
        // and the next lower depth is at index 5, the container's own end tag.
        const std::size_t last = static_cast<std::size_t>(after - sequence.begin()) - 1;
        const std::size_t drop = nextLower_[nameIds_[container]][last];
        if (drop == kNone) return {html_.size(), total_};
        const std::size_t closing = sequence[drop];
        return {tags_[closing].start, countAtStart_[closing]};
    }

    // Readable count before a tag's start.
    std::size_t countBefore(std::size_t tag) const { return countAtStart_[tag]; }
    std::size_t total() const { return total_; }

    // The tag that starts at a position, or kNone.
    std::size_t tagStartingAt(std::size_t position) const {
        // The binary search relies on the list being sorted by start, which holds because tags()
        // scans forward.
        const auto it = std::lower_bound(tags_.begin(), tags_.end(), position,
                                         [](const Tag& tag, std::size_t p) { return tag.start < p; });
        return it != tags_.end() && it->start == position ? static_cast<std::size_t>(it - tags_.begin()) : kNone;
    }

private:
    void internNames() {
        std::unordered_map<std::string_view, std::size_t> ids;
        nameIds_.reserve(tags_.size());
        for (const Tag& tag : tags_) {
            // The id is the map's size before the insertion, so new names get 0, 1, 2 and so on:
            // div, p, div gives the ids 0, 1, 0 and the sequences {0, 2} and {1}. The keys are
            // views of the names in the tag list.
            const auto [it, added] = ids.try_emplace(tag.name, ids.size());
            nameIds_.push_back(it->second);
        }
        names_ = ids.size();
        sequences_.assign(names_, {});
        for (std::size_t k = 0; k < tags_.size(); ++k) sequences_[nameIds_[k]].push_back(k);
        perNameOpen_.assign(names_, {});
    }

    void matchElements() {
        // A start tag's end tag is where the count of its name returns to zero.
        match_.assign(tags_.size(), kNone);
        std::vector<std::vector<std::size_t>> pending(names_);
        for (std::size_t k = 0; k < tags_.size(); ++k) {
            // With one stack per name, wrongly nested tags of different names do not disturb each
            // other: in b, i, /b, /i both pairs are matched. An end tag with nothing pending
            // closes nothing.
            auto& stack = pending[nameIds_[k]];
            if (!tags_[k].closing) {
                stack.push_back(k);
            } else if (!stack.empty()) {
                match_[stack.back()] = k;
                stack.pop_back();
            }
        }
        // Per name: depth after each of its tags, and the next of its tags where the depth is lower.
        nextLower_.assign(names_, {});
        for (std::size_t id = 0; id < names_; ++id) {
            const std::vector<std::size_t>& sequence = sequences_[id];
            // Signed, because stray end tags can take the depth below zero.
            std::vector<std::int64_t> depth(sequence.size());
            std::int64_t d = 0;
            for (std::size_t i = 0; i < sequence.size(); ++i) depth[i] = d += tags_[sequence[i]].closing ? -1 : 1;
            std::vector<std::size_t>& lower = nextLower_[id];
            lower.assign(sequence.size(), kNone);
            std::vector<std::size_t> stack;
            // Walks from the right with a stack of indices whose depths rise towards the top. An
            // entry at least as deep as the current one cannot be the answer for anything further
            // left, so it is dropped for good, which keeps the work linear. Depths 1, 2, 1, 0 give
            // the next lower positions 3, 2, 3 and kNone.
            for (std::size_t i = sequence.size(); i-- > 0;) {
                while (!stack.empty() && depth[stack.back()] >= depth[i]) stack.pop_back();
                if (!stack.empty()) lower[i] = stack.back();
                stack.push_back(i);
            }
        }
    }

    void advanceOpenElements(std::size_t upTo) {
        for (; advanced_ < upTo; ++advanced_) {
            const Tag& tag = tags_[advanced_];
            // These elements may lawfully lack an end tag, so one of them would otherwise pass for
            // the container of all that follows. A marker inside a td therefore gets the table, or
            // whatever is open inside the cell, as its container.
            if (contains(voidElements, tag.name) || contains(optionalEndElements, tag.name)) continue;
            const std::size_t id = nameIds_[advanced_];
            if (tag.closing) {
                if (perNameOpen_[id].empty()) continue;
                // The place in open_ of the innermost open element of this name. That element and
                // all opened inside it are closed together: with div, table, span open, an end tag
                // for table leaves just div. Both structures are filled in the same order, so a
                // popped element is also the last in the list of its name.
                const std::size_t depth = perNameOpen_[id].back();
                while (open_.size() > depth) {
                    perNameOpen_[nameIds_[open_.back()]].pop_back();
                    open_.pop_back();
                }
            } else if (!tag.attributes.ends_with('/')) {
                // The place is the size of open_ before the push, so these two pushes cannot be
                // swapped.
                perNameOpen_[id].push_back(open_.size());
                open_.push_back(advanced_);
            }
        }
    }

    // One walk over the whole text with the rules of text(from:to:), counting the letters and
    // digits of its words at every tag boundary. Words are decoded one at a time: a character
    // reference never spans white space or a tag, so the counts add up to those of any range
    // that starts where the walk is outside a tag.
    void countReadableText() {
        countAtStart_.assign(tags_.size(), 0);
        countAtEnd_.assign(tags_.size(), 0);
        std::size_t count = 0;
        std::string word;
        const auto flush = [&] {
            if (word.empty()) return;
            // Decoding needs the whole word, or the letters of a split reference such as &amp;
            // would be counted as text.
            count += QuoteFolder::alphanumericCount(HTMLText::decodeEntities(text::repairUtf8(word)));
            word.clear();
        };
        std::size_t boundary = 0;  // 2k: start of tag k, 2k + 1: its end
        const auto boundaryPosition = [&](std::size_t b) { return b % 2 == 0 ? tags_[b / 2].start : tags_[b / 2].end; };
        const auto record = [&](std::size_t upTo) {
            // Several boundaries can fall due at once, for instance after a jump over a style
            // sheet. The pending word is counted first, since it stands before the boundary.
            while (boundary < 2 * tags_.size() && boundaryPosition(boundary) <= upTo) {
                flush();
                (boundary % 2 == 0 ? countAtStart_ : countAtEnd_)[boundary / 2] = count;
                ++boundary;
            }
        };
        const std::size_t n = html_.size();
        bool inTag = false;
        std::size_t i = 0;
        while (i < n) {
            // Runs before the byte at i is looked at, so the recorded count covers just the text
            // ahead of it. For a p element holding Hi, the counts around its start tag are 0, and
            // those around its end tag and the total are 2.
            record(i);
            const char c = html_[i];
            if (c == '<') {
                flush();
                if (opensStyle(html_, i)) {
                    const std::size_t close = html_.find("</", i + 1);
                    ScanWork::add((close == std::string_view::npos ? n : close) - i);
                    i = close == std::string_view::npos ? n : close;
                    continue;
                }
                inTag = true;
            } else if (c == '>') {
                flush();
                inTag = false;
            } else if (!inTag) {
                if (isASCIISpace(c))
                    flush();
                else
                    word += c;
            }
            ScanWork::add(1);
            ++i;
        }
        // A tag that ends with the input has its end at n, which the loop does not reach. A word
        // after the last tag is still pending and goes into the total alone.
        record(n);
        flush();
        total_ = count;
    }

    std::string_view html_;
    const std::vector<Tag>& tags_;
    std::vector<std::size_t> nameIds_;
    std::size_t names_ = 0;
    std::vector<std::vector<std::size_t>> sequences_;
    // By start tag, the index of its end tag; kNone for end tags and for elements that never
    // close.
    std::vector<std::size_t> match_;
    // Holds positions within the sequence of the same name, not indices into the tag list.
    std::vector<std::vector<std::size_t>> nextLower_;
    std::vector<std::size_t> countAtStart_;
    std::vector<std::size_t> countAtEnd_;
    std::size_t total_ = 0;
    // Open elements before tag advanced_: tag indices, and per name their places in open_.
    std::size_t advanced_ = 0;
    std::vector<std::size_t> open_;
    std::vector<std::vector<std::size_t>> perNameOpen_;
};

}  // namespace

std::vector<Tag> tags(std::string_view html) {
    std::vector<Tag> out;
    const std::size_t n = html.size();
    std::size_t p = 0;
    while (p < n) {
        if (html[p] != '<' || p + 1 >= n) {
            ++p;
            continue;
        }
        const bool closing = html[p + 1] == '/';
        const std::size_t nameStart = closing ? p + 2 : p + 1;
        // A "<" without a letter after it, as in a comparison or at the opening of a comment,
        // starts no tag, and the scan moves on by one byte.
        if (nameStart >= n || !isASCIILetter(html[nameStart])) {
            ++p;
            continue;
        }
        std::size_t q = nameStart;
        while (q < n && (isASCIILetter(html[q]) || isASCIIDigit(html[q]) || html[q] == ':' || html[q] == '-')) ++q;
        const std::size_t gt = html.find('>', q);
        ScanWork::add((gt == std::string_view::npos ? n : gt + 1) - p);
        // With no ">" left, no later tag can be complete either, so the scan ends instead of
        // searching the rest again for each further "<".
        if (gt == std::string_view::npos) break;
        Tag tag{text::asciiLowercased(html.substr(nameStart, q - nameStart)), closing, p, gt + 1,
                std::string(html.substr(q, gt - q))};
        p = gt + 1;
        if (!closing && tag.name == "style" && n - p >= 8) {
            // Jump over the style sheet to its end tag; only places that leave room for one count.
            std::size_t next = n - 7;
            for (std::size_t at = html.find("</", p); at != std::string_view::npos && n - at >= 8;
                 at = html.find("</", at + 1)) {
                if (text::equalsIgnoringAsciiCase(html.substr(at + 2, 5), "style")) {
                    next = at;
                    break;
                }
            }
            // The scan resumes at the end tag, so that it is listed too. Without one the last 7
            // bytes are still scanned; n - 7 lies beyond p because at least 8 bytes were left.
            ScanWork::add(next - p);
            p = next;
        }
        out.push_back(std::move(tag));
    }
    return out;
}

std::string text(std::string_view html, std::size_t from, std::size_t to, std::size_t limit) {
    // from must lie outside a tag, or the rest of that tag would be read as text. An empty or
    // reversed range gives an empty string.
    to = std::min(to, html.size());
    if (from >= to) return {};
    std::string collected;
    bool inTag = false;
    std::size_t i = from;
    // The limit applies to the raw bytes, before references are decoded and white space is
    // collapsed, so the result may well be shorter.
    while (i < to && collected.size() < limit) {
        const char c = html[i];
        if (c == '<') {
            if (opensStyle(html, i)) {
                const std::size_t close = html.substr(0, to).find("</", i + 1);
                ScanWork::add((close == std::string_view::npos ? to : close) - i);
                // The search was confined to the range; a sheet that goes on beyond it leaves no
                // more text to collect.
                if (close == std::string_view::npos) break;
                i = close;
                continue;
            }
            inTag = true;
        } else if (c == '>') {
            // The space keeps the words on both sides of a tag apart, so that Hi and there with a
            // br between them do not run together.
            collected += ' ';
            inTag = false;
        } else if (!inTag) {
            collected += c;
        }
        ScanWork::add(1);
        ++i;
    }
    // Repair comes first because the range or the limit may cut a character in two. References are
    // decoded after the tags are gone, so an escaped "<" comes out as text and is not taken for
    // the start of a tag.
    return text::collapsedWhitespace(HTMLText::decodeEntities(text::repairUtf8(collected)));
}

std::vector<Marker> markers(const std::vector<Tag>& tags, std::string_view html) {
    std::vector<Marker> out;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        const Tag& tag = tags[k];
        if (tag.closing) continue;
        // Lower-casing lets divRplyFwdMsg match the literal below. A tag yields at most one
        // marker, and the list comes out in ascending tag order, on which locateQuote depends.
        const std::string attributes = lowered(tag.attributes);
        if (tag.name == "blockquote" && HTMLTag::attributeValue("type", attributes) == "cite") {
            out.push_back({k, MarkerKind::element});
            continue;
        }
        if (const auto classes = HTMLTag::attributeValue("class", attributes)) {
            // Whole class words are compared, so my_gmail_quote does not count.
            const auto words = text::nonEmptyPieces(*classes, ' ');
            if (std::any_of(words.begin(), words.end(), [](std::string_view word) {
                    return word == "gmail_quote" || word == "gmail_quote_container" || word == "yahoo_quoted";
                })) {
                out.push_back({k, MarkerKind::element});
                continue;
            }
        }
        if (const auto id = HTMLTag::attributeValue("id", attributes); id == "divrplyfwdmsg" || id == "appendonsend") {
            out.push_back({k, MarkerKind::toEndOfContainer});
            continue;
        }
        if (tag.name != "div") continue;
        const auto style = HTMLTag::attributeValue("style", attributes);
        if (!style) continue;
        std::string compact = *style;
        // Without spaces, "border-top: solid" and "border-top:solid" read alike. Both declarations
        // must be present before the costlier look at the text is made.
        std::erase(compact, ' ');
        if (compact.find("border-top:solid") == std::string::npos || compact.find("border:none") == std::string::npos)
            continue;
        const std::string following = text(html, tag.end, html.size(), 400);
        if (std::any_of(replyHeaderLabels.begin(), replyHeaderLabels.end(),
                        [&](std::string_view label) { return following.starts_with(label); }))
            out.push_back({k, MarkerKind::toEndOfContainer});
    }
    return out;
}

std::optional<std::size_t> attributionStart(const std::vector<Tag>& tags, std::size_t marker, std::string_view html) {
    const std::size_t m = tags[marker].start;
    // Looks back over at most 8 tags, end tags included, beginning with the one just before the
    // marker.
    for (std::size_t k = marker, steps = 0; k-- > 0 && steps < 8; ++steps) {
        const Tag& tag = tags[k];
        if (tag.closing) continue;
        const std::string attributes = lowered(tag.attributes);
        if (const auto classes = HTMLTag::attributeValue("class", attributes);
            classes && classes->find("moz-cite-prefix") != std::string::npos)
            return tag.start;
        if (tag.name != "div" && tag.name != "p") continue;
        // The text runs from the candidate up to the marker, so an attribution spread over several
        // inner elements is seen whole. If it is no attribution yet holds a letter or digit, the
        // search by element stops and the raw window below is tried.
        const std::string between = text(html, tag.end, m);
        if (isAttribution(between)) return tag.start;
        if (QuoteFolder::alphanumericCount(between) >= 1) break;
    }

    // No element of its own: the last attribution prefix in the 400 bytes before the quote.
    const std::size_t windowStart = m >= 400 ? m - 400 : 0;
    const std::string_view window = html.substr(windowStart, m - windowStart);
    std::size_t best = kNone;
    for (const std::string_view prefix : attributionPrefixes) {
        // Tries the places of one prefix from the right until one has no letter in front. Place 0
        // has to end the loop, because 0 - 1 would wrap round and search from the end again.
        for (std::size_t at = window.rfind(prefix); at != std::string_view::npos;
             at = at == 0 ? std::string_view::npos : window.rfind(prefix, at - 1)) {
            const std::size_t position = windowStart + at;
            // The byte before is read from html, not from the window, so a prefix at the window's
            // edge is judged by its real neighbour.
            if (position == 0 || !isASCIILetter(html[position - 1])) {
                if (best == kNone || position > best) best = position;
                break;
            }
        }
    }
    ScanWork::add(window.size());
    if (best == kNone) return std::nullopt;
    for (std::size_t k = best; k-- > 0;) {
        ScanWork::add(1);
        if (html[k] == '<') return std::nullopt;  // the prefix sits inside a tag
        if (html[k] == '>') break;
    }
    if (!isAttribution(text(html, best, m))) return std::nullopt;
    return best;
}

std::optional<std::size_t> separatorStart(const std::vector<Tag>& tags, std::size_t marker, std::string_view html) {
    for (std::size_t k = marker, steps = 0; k-- > 0 && steps < 4; ++steps) {
        // Tests the gap between neighbouring tags at each step back, so any text between a rule
        // and the marker rules it out as separator.
        if (!text(html, tags[k].end, tags[k + 1].start).empty()) return std::nullopt;
        if (tags[k].name != "hr") continue;
        // A div opened directly before the rule is taken along. With div, hr, /div, marker the
        // result is the start of the first div.
        if (k > 0 && tags[k - 1].name == "div" && !tags[k - 1].closing &&
            text(html, tags[k - 1].end, tags[k].start).empty())
            return tags[k - 1].start;
        return tags[k].start;
    }
    return std::nullopt;
}

std::optional<Range> locateQuote(std::string_view html) {
    const std::vector<Tag> list = tags(html);
    if (list.empty()) return std::nullopt;
    const std::vector<Marker> found = markers(list, html);
    if (found.empty()) return std::nullopt;
    Document document(html, list);

    // The first marker that qualifies wins. They come in document order, so an outer quote is
    // preferred to one nested in it.
    for (const Marker& marker : found) {
        const Tag& tag = list[marker.tag];
        const auto [end, countBeforeEnd] =
            marker.kind == MarkerKind::element ? document.elementEnd(marker.tag) : document.containerEnd(marker.tag);

        std::optional<std::size_t> start;
        if (marker.kind == MarkerKind::element && tag.name == "blockquote")
            start = attributionStart(list, marker.tag, html);
        else if (marker.kind == MarkerKind::toEndOfContainer)
            start = separatorStart(list, marker.tag, html);
        if (!start) start = tag.start;

        // Letters and digits before the start: from the counts at a tag, or through the text
        // between an attribution written without an element and the quote's own tag.
        std::size_t countBeforeStart;
        const std::size_t startTag = document.tagStartingAt(*start);
        if (startTag != kNone) {
            countBeforeStart = document.countBefore(startTag);
        } else {
            // The attribution began in the middle of text, where no count is recorded, so its own
            // letters are taken off the count at the marker. With "Thanks" and "On Monday you
            // wrote:" ahead of the quote that is 22 - 16 = 6. The comparison below keeps the
            // unsigned difference from wrapping.
            const std::size_t attribution = QuoteFolder::alphanumericCount(text(html, *start, tag.start));
            const std::size_t atTag = document.countBefore(marker.tag);
            countBeforeStart = atTag >= attribution ? atTag - attribution : 0;
        }
        const std::size_t after = document.total() - countBeforeEnd;
        const std::size_t inside = countBeforeEnd >= countBeforeStart ? countBeforeEnd - countBeforeStart : 0;
        // Any letter or digit after the quote prevents the fold, as when the answer is written
        // below it. A quoted "See you at noon" has exactly 12 letters and passes; "See you at six"
        // has 11 and does not.
        if (after == 0 && countBeforeStart >= 1 && inside >= 12 && *start < end) return Range{*start, end};
    }
    return std::nullopt;
}

std::optional<std::string> fold(std::string_view html) {
    const std::optional<Range> range = locateQuote(html);
    if (!range) return std::nullopt;
    const auto [start, end] = *range;
    std::string out;
    out.reserve(html.size() + 400);
    out.append(html.substr(0, start));
    out.append(QuoteFolder::opening);
    out.append(QuoteFolder::bar);
    out.append(QuoteFolder::bodyStart);
    out.append(html.substr(start, end - start));
    out.append(QuoteFolder::closing);
    // The tail has no readable letters or digits, but it may hold end tags, which stay outside the
    // fold.
    out.append(html.substr(end));
    return out;
}

}  // namespace corvane::HTMLQuoteFolder
