#include "Compose/MarkdownRenderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Compose/PlainTextWrapper.h"
#include "Compose/RichDocument.h"
#include "Compose/RichHTMLWriter.h"
#include "Compose/RichLink.h"
#include "Support/CharacterClass.h"
#include "Support/CharacterWalk.h"
#include "Support/Text.h"
#include "Trust/ScanWork.h"

namespace corvane {

namespace {

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    out.reserve(text.size());
    forEachCharacter(text, [&](std::string_view c) { out.push_back(c); });
    return out;
}

bool isWhite(std::string_view c) {
    std::size_t p = 0;
    return !c.empty() && text::isWhitespaceOrNewline(text::nextScalar(c, p));
}

struct Format {
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    std::optional<std::string> link;
};

// No position.
constexpr std::size_t kNone = SIZE_MAX;

// For each position p of a sequence of `count`, the first position q >= p where `holds(q)`, or
// `count`; built back to front.
template <class Holds>
std::vector<std::size_t> firstFrom(std::size_t count, Holds&& holds) {
    ScanWork::add(count);
    std::vector<std::size_t> table(count + 1, count);
    for (std::size_t p = count; p-- > 0;) table[p] = holds(p) ? p : table[p + 1];
    return table;
}

// What the link rule (RichLink::normalized) decides about a stretch of one line, told from
// tables built once for the line. The rule reads a whole target each time it is asked, and many
// link openings may share one far ")" (each target then the tail of the one before), so asking it
// of every opening would cost the square of the line's length; the tables tell its refusals at
// once, and the rule itself is asked only of targets it takes. This mirrors the rule and the
// address test it uses (MailAddress::looksValid); the renderer's tests hold the two to agree.
class LinkTargets {
public:
    LinkTargets(std::string_view line, const std::vector<std::string_view>& chars) : line_(line), c_(chars) {
        const std::size_t size = line.size();
        ScanWork::add(size);
        // White space by scalar, decoded from the line's start as the rule decodes from any
        // character's start (ill-formed bytes are one scalar each).
        nextSolid_.assign(size + 1, size);
        nextWhite_.assign(size + 1, size);
        std::vector<std::pair<std::size_t, bool>> scalars;  // start, white
        for (std::size_t pos = 0; pos < size;) {
            const std::size_t start = pos;
            scalars.emplace_back(start, text::isWhitespaceOrNewline(text::nextScalar(line, pos)));
        }
        std::size_t solid = size, white = size;
        for (auto scalar = scalars.rbegin(); scalar != scalars.rend(); ++scalar) {
            (scalar->second ? white : solid) = scalar->first;
            nextSolid_[scalar->first] = solid;
            nextWhite_[scalar->first] = white;
        }
        nextDot_ = nextByte('.');
        nextColon_ = nextByte(':');
        nextSlash_ = nextByte('/');
        nextAt_ = nextByte('@');
        nextNonSlash_ = firstFrom(size, [&](std::size_t b) { return line[b] != '/'; });
    }

    // Whether the rule refuses bytes [from, to), both the starts of characters.
    bool refused(std::size_t from, std::size_t to) {
        // Trimmed of white space at both ends; none may be left inside.
        const std::size_t first = nextSolid_[from];
        if (first >= to) return true;
        const std::size_t white = nextWhite_[first];
        if (white < to && nextSolid_[white] < to) return true;
        const std::size_t last = std::min(white, to);

        const std::string scheme =
            text::asciiLowercased(line_.substr(first, std::min<std::size_t>(8, last - first)));
        for (const std::string_view allowed : {"https://", "http://", "mailto:", "tel:"})
            if (scheme.starts_with(allowed)) return last - first == allowed.size();
        // Another scheme: a colon before any dot.
        const std::size_t colon = nextColon_[first];
        if (colon < last && nextDot_[first] > colon) return true;
        if (nextSlash_[first] >= last && nextAt_[first] < last && isAddress(first, last)) return false;
        // A host: the first piece between slashes, with a dot inside.
        const std::size_t hostStart = nextNonSlash_[first];
        if (hostStart >= last) return true;
        const std::size_t hostEnd = std::min(nextSlash_[hostStart], last);
        return nextDot_[hostStart] >= hostEnd || line_[hostStart] == '.' || line_[hostEnd - 1] == '.';
    }

private:
    std::vector<std::size_t> nextByte(char what) const {
        return firstFrom(line_.size(), [&](std::size_t b) { return line_[b] == what; });
    }

    // An address, as the rule's address test has it: exactly two pieces between "@" characters
    // once empty ones are dropped, a "." character in the second, and no control character or
    // angle bracket (white space is already ruled out).
    bool isAddress(std::size_t first, std::size_t last) {
        if (atMark_.empty()) buildAddressTables();
        const std::size_t pieces = pieceStarts_[last] - pieceStarts_[first + 1] + (atMark_[first] ? 0 : 1);
        if (pieces != 2) return false;
        const std::size_t secondEnd = lastFree_[last];           // the second piece's last byte
        const std::size_t secondStart = lastAt_[secondEnd] + 1;  // just past the "@" before it
        return nextDotCharacter_[secondStart] <= secondEnd && controls_[last] == controls_[first] &&
               angles_[last] == angles_[first];
    }

    void buildAddressTables() {
        const std::size_t size = line_.size();
        ScanWork::add(size);
        atMark_.assign(size, false);
        std::vector<bool> dotCharacter(size, false);
        angles_.assign(size + 1, 0);
        for (const std::string_view c : c_) {
            const auto at = static_cast<std::size_t>(c.data() - line_.data());
            if (c == "@") atMark_[at] = true;
            if (c == ".") dotCharacter[at] = true;
            if (c == "<" || c == ">") angles_[at + 1] = 1;
        }
        nextDotCharacter_ = firstFrom(size, [&](std::size_t b) { return dotCharacter[b]; });
        pieceStarts_.assign(size + 1, 0);
        lastFree_.assign(size + 1, kNone);
        lastAt_.assign(size + 1, kNone);
        controls_.assign(size + 1, 0);
        const auto byte = [&](std::size_t b) { return b < size ? static_cast<unsigned char>(line_[b]) : 0u; };
        for (std::size_t b = 0; b < size; ++b) {
            const bool pieceStart = !atMark_[b] && (b == 0 || atMark_[b - 1]);
            pieceStarts_[b + 1] = pieceStarts_[b] + (pieceStart ? 1 : 0);
            lastFree_[b + 1] = atMark_[b] ? lastFree_[b] : b;
            lastAt_[b + 1] = atMark_[b] ? b : lastAt_[b];
            // C0, DEL, U+0080 to U+009F, U+2028 and U+2029, as the address test finds them.
            const unsigned char u = byte(b);
            const bool control =
                u < 0x20 || u == 0x7F || (u == 0xC2 && byte(b + 1) >= 0x80 && byte(b + 1) <= 0x9F) ||
                (u == 0xE2 && byte(b + 1) == 0x80 && (byte(b + 2) == 0xA8 || byte(b + 2) == 0xA9));
            controls_[b + 1] = controls_[b] + (control ? 1 : 0);
            angles_[b + 1] += angles_[b];
        }
    }

    std::string_view line_;
    const std::vector<std::string_view>& c_;
    std::vector<std::size_t> nextSolid_, nextWhite_;  // per byte at which a scalar starts
    std::vector<std::size_t> nextDot_, nextColon_, nextSlash_, nextAt_, nextNonSlash_;
    // The address test's tables, built when first needed. Per byte: whether an "@" character
    // starts there; and up to each byte, the pieces begun, the last byte outside an "@" and the
    // last "@", the control characters and angle brackets begun; the next "." character.
    std::vector<bool> atMark_;
    std::vector<std::size_t> pieceStarts_, lastFree_, lastAt_, controls_, angles_, nextDotCharacter_;
};

// The inline grammar of one line. Where a span ends (its closing marker, the matching "]", the
// next ")" or ">", where a bare link stops) is looked up in tables built once per line, on first
// use, rather than searched for at each opening; nested spans are parsed from a stack of their
// own. So a line costs time in proportion to its length however its markers fall, unclosed ones
// included, and deep nesting uses no native stack.
class InlineParser {
public:
    InlineParser(std::string_view text, const std::vector<std::string_view>& chars, std::vector<RichRun>& out)
        : text_(text), c_(chars), out_(out), n_(chars.size()) {}

    void parse() {
        std::vector<Frame> frames;
        frames.push_back(Frame{0, n_, 0, Format{}, {}});
        while (!frames.empty()) {
            Frame& frame = frames.back();
            if (frame.i >= frame.end) {
                flush(frame);
                frames.pop_back();
                continue;
            }
            ScanWork::add(1);
            if (auto inner = step(frame)) frames.push_back(std::move(*inner));
        }
    }

private:
    // One span being parsed: characters [begin, end) in `format`, read up to `i`.
    struct Frame {
        std::size_t begin;
        std::size_t end;
        std::size_t i;
        Format format;
        std::string pending;
    };
    struct Emphasis {
        std::string_view marker;
        std::size_t close;
    };
    struct Link {
        std::size_t labelEnd;  // the "]"
        std::string target;
        std::size_t next;  // after the ")"
    };

    static constexpr std::array<std::string_view, 5> kMarkers{"**", "__", "~~", "*", "_"};
    static constexpr std::size_t kStar = 3;  // the one marker that steps over "**" inside it

    std::string_view text_;
    const std::vector<std::string_view>& c_;
    std::vector<RichRun>& out_;
    std::size_t n_;

    // The tables, each built when first needed (empty until then).
    std::vector<std::size_t> nextTick_, nextParen_, nextAngleClose_, nextStop_;
    std::vector<std::size_t> punctuationBefore_;  // trailing punctuation ending just before p
    std::vector<std::size_t> bracketCloser_;      // per p: just past the "]" closing at p's depth
    std::array<std::vector<std::size_t>, kMarkers.size()> firstCloser_;
    std::array<std::vector<std::size_t>, 2> skipRunStart_;  // per skip rule: plain, star
    std::optional<LinkTargets> linkTargets_;

    // --- Reading ---

    // Reads at frame.i; a span that opens there comes back as the frame to read first.
    std::optional<Frame> step(Frame& frame) {
        const std::size_t begin = frame.begin, end = frame.end, i = frame.i;
        const Format& format = frame.format;
        // Escapes.
        if (is(i, end, "\\") && i + 1 < end && c_[i + 1].size() == 1 &&
            std::string_view("\\`*_~[]()<>#+-.!").find(c_[i + 1][0]) != std::string_view::npos) {
            frame.pending += c_[i + 1];
            frame.i += 2;
            return std::nullopt;
        }
        // Code spans.
        if (is(i, end, "`") && i + 1 < end && !is(i + 1, end, "`")) {
            const std::size_t j = nextOf(nextTick_, "`")[i + 2];
            if (j < end) {
                flush(frame);
                out_.push_back(RichRun::textRun(join(i + 1, j), format.bold, format.italic, false,
                                                format.strikethrough, true, format.link));
                frame.i = j + 1;
                return std::nullopt;
            }
        }
        if (const auto emphasis = findEmphasis(i, begin, end)) {
            flush(frame);
            Format inner = format;
            if (emphasis->marker == "**" || emphasis->marker == "__")
                inner.bold = true;
            else if (emphasis->marker == "~~")
                inner.strikethrough = true;
            else
                inner.italic = true;
            const std::size_t length = emphasis->marker.size();
            frame.i = emphasis->close + length;
            return Frame{i + length, emphasis->close, i + length, std::move(inner), {}};
        }
        if (is(i, end, "[")) {
            if (auto link = findLink(i, end)) {
                flush(frame);
                Format inner = format;
                inner.link = std::move(link->target);
                frame.i = link->next;
                return Frame{i + 1, link->labelEnd, i + 1, std::move(inner), {}};
            }
        }
        if (is(i, end, "<") && i + 1 < end) {
            const std::size_t q = nextOf(nextAngleClose_, ">")[i + 1];
            if (q < end) {
                const std::string_view inner = between(i + 1, q);
                const std::string head = text::asciiLowercased(read(inner.substr(0, 8)));
                if (head.starts_with("http://") || head.starts_with("https://") ||
                    head.starts_with("mailto:")) {
                    if (auto target = linkTarget(i + 1, q)) {
                        flush(frame);
                        std::string shown(inner.starts_with("mailto:") ? inner.substr(7) : inner);
                        out_.push_back(RichRun::textRun(std::move(shown), format.bold, format.italic, false,
                                                        format.strikethrough, false, std::move(target)));
                        frame.i = q + 1;
                        return std::nullopt;
                    }
                }
            }
        }
        if (!format.link && is(i, end, "h") && (i == begin || !CharacterClass::isLetterOrDigit(c_[i - 1]))) {
            const std::string head = text::asciiLowercased(read(between(i, std::min(end, i + 8))));
            if (head.starts_with("http://") || head.starts_with("https://")) {
                const std::size_t k = bareLinkEnd(i, end);
                if (k - i > 8) {
                    if (auto target = linkTarget(i, k)) {
                        flush(frame);
                        out_.push_back(RichRun::textRun(join(i, k), format.bold, format.italic, false,
                                                        format.strikethrough, false, std::move(target)));
                        frame.i = k;
                        return std::nullopt;
                    }
                }
            }
        }
        frame.pending += c_[i];
        ++frame.i;
        return std::nullopt;
    }

    void flush(Frame& frame) {
        if (frame.pending.empty()) return;
        const Format& format = frame.format;
        out_.push_back(RichRun::textRun(std::move(frame.pending), format.bold, format.italic, false,
                                        format.strikethrough, false, format.link));
        frame.pending.clear();
    }

    bool is(std::size_t i, std::size_t end, std::string_view what) const { return i < end && c_[i] == what; }

    bool markerAt(std::size_t i, std::size_t end, std::string_view marker) const {
        if (i + marker.size() > end) return false;
        for (std::size_t k = 0; k < marker.size(); ++k)
            if (c_[i + k].size() != 1 || c_[i + k][0] != marker[k]) return false;
        return true;
    }

    std::size_t offset(std::size_t k) const {
        return k < n_ ? static_cast<std::size_t>(c_[k].data() - text_.data()) : text_.size();
    }

    // Characters [from, to) as they stand in the line.
    std::string_view between(std::size_t from, std::size_t to) const {
        const std::size_t start = offset(from);
        return text_.substr(start, offset(to) - start);
    }

    // Bytes about to be read through, counted as work.
    static std::string_view read(std::string_view bytes) {
        ScanWork::add(bytes.size());
        return bytes;
    }

    std::string join(std::size_t from, std::size_t to) const { return std::string(read(between(from, to))); }

    // Where a bare link from i stops: before white space, "<" or ">" (or the span's end), and
    // before the punctuation that ends a sentence around it.
    std::size_t bareLinkEnd(std::size_t i, std::size_t end) {
        if (nextStop_.empty()) {
            nextStop_ =
                firstFrom(n_, [&](std::size_t p) { return isWhite(c_[p]) || c_[p] == "<" || c_[p] == ">"; });
            punctuationBefore_.assign(n_ + 1, 0);
            for (std::size_t k = 1; k <= n_; ++k) {
                const std::string_view c = c_[k - 1];
                if (c.size() == 1 && std::string_view(".,;:!?)\"'").find(c[0]) != std::string_view::npos)
                    punctuationBefore_[k] = punctuationBefore_[k - 1] + 1;
            }
        }
        const std::size_t k = std::min(nextStop_[i], end);
        return std::max(i, k - punctuationBefore_[k]);
    }

    // The link rule's target for characters [from, to) (spaces and tabs around them trimmed
    // first when asked); nothing when it refuses them.
    std::optional<std::string> linkTarget(std::size_t from, std::size_t to, bool trimmed = false) {
        if (!linkTargets_) linkTargets_.emplace(text_, c_);
        if (linkTargets_->refused(offset(from), offset(to))) return std::nullopt;
        const std::string_view target = read(between(from, to));
        return RichLink::normalized(trimmed ? text::trimSpacesAndTabs(target) : target);
    }

    const std::vector<std::size_t>& nextOf(std::vector<std::size_t>& table, std::string_view what) {
        if (table.empty()) table = firstFrom(n_, [&](std::size_t p) { return c_[p] == what; });
        return table;
    }

    // --- Emphasis ---

    std::optional<Emphasis> findEmphasis(std::size_t i, std::size_t begin, std::size_t end) {
        for (std::size_t m = 0; m < kMarkers.size(); ++m) {
            const std::string_view marker = kMarkers[m];
            const std::size_t length = marker.size();
            if (!markerAt(i, end, marker) || i + length >= end || c_[i + length] == " ") continue;
            if (length == 1 && c_[i + 1] == marker) continue;
            if ((marker == "_" || marker == "__" || marker == "*") && i > begin && CharacterClass::isLetterOrDigit(c_[i - 1]))
                continue;
            if (const std::size_t close = closer(m, i + length, end); close != kNone)
                return Emphasis{marker, close};
        }
        return std::nullopt;
    }

    // Whether the walk looking for marker m's closer steps over j and the character after it
    // rather than reading j: a backslash escapes what follows, and a single star steps over a
    // double one (for a span ending right after j that one is judged by closer()).
    bool skipsOver(std::size_t m, std::size_t j) const {
        if (c_[j] == "\\") return true;
        return m == kStar && c_[j] == "*" && j + 1 < n_ && c_[j + 1] == "*";
    }

    // Whether marker m closes at j, with the whole line as the span.
    bool closesAt(std::size_t m, std::size_t j) const {
        const std::string_view marker = kMarkers[m];
        return j > 0 && markerAt(j, n_, marker) && c_[j - 1] != " " &&
               (marker != "_" || j + 1 >= n_ || !CharacterClass::isLetterOrDigit(c_[j + 1]));
    }

    // Where marker m, opened with its first inner character at s, closes inside a span ending at
    // `end`: the first position after s that the walk reads and that closes, or kNone. The walk
    // takes the same step from a position whatever its start, so the first closer on the walk
    // from any position is a table entry; only the span's last position, where a shorter span's
    // walk may differ from the whole line's, is judged here.
    std::size_t closer(std::size_t m, std::size_t s, std::size_t end) {
        if (s + 1 >= end) return kNone;
        std::vector<std::size_t>& first = firstCloser_[m];
        if (first.empty()) {
            ScanWork::add(n_);
            first.assign(n_ + 2, kNone);
            for (std::size_t j = n_; j-- > 0;)
                first[j] = skipsOver(m, j) ? first[j + 2] : closesAt(m, j) ? j : first[j + 1];
        }
        const std::size_t found = first[skipsOver(m, s) ? s + 2 : s + 1];
        if (found != kNone && found + 2 <= end) return found;

        // The walk reads end - 1 unless a skip at end - 2 steps over it; in a run of skips the
        // walk reads every other position from where it entered the run.
        const std::size_t last = end - 1, before = end - 2;
        if (skipsOver(m, before)) {
            std::vector<std::size_t>& runStart = skipRunStart_[m == kStar ? 1 : 0];
            if (runStart.empty()) {
                ScanWork::add(n_);
                runStart.assign(n_, 0);
                for (std::size_t j = 0; j < n_; ++j)
                    runStart[j] = j > 0 && skipsOver(m, j) && skipsOver(m, j - 1) ? runStart[j - 1] : j;
            }
            if ((last - std::max(runStart[before], s)) % 2 != 0) return kNone;
        }
        const std::string_view marker = kMarkers[m];
        if (marker.size() != 1 || c_[last] != marker || c_[before] == " ") return kNone;
        return last;
    }

    // --- Links ---

    std::optional<Link> findLink(std::size_t i, std::size_t end) {
        const std::size_t after = bracketCloserFrom(i + 1);
        if (after == kNone) return std::nullopt;
        const std::size_t k = after - 1;  // the "]"
        if (k >= end || !is(k + 1, end, "(") || k + 2 >= end) return std::nullopt;
        const std::size_t close = nextOf(nextParen_, ")")[k + 2];
        if (close >= end) return std::nullopt;
        auto target = linkTarget(k + 2, close, true);
        if (!target) return std::nullopt;
        return Link{k, std::move(*target), close + 1};
    }

    // Just past the "]" that closes a label whose text starts at p: a backslash escapes the next
    // character unless escaped itself, and the balance of the brackets left (opening +1, closing
    // -1) first falls below its value at p there.
    std::size_t bracketCloserFrom(std::size_t p) {
        if (bracketCloser_.empty()) {
            ScanWork::add(n_);
            std::vector<std::int64_t> balance(n_ + 1, 0);
            bool escaped = false;
            for (std::size_t t = 0; t < n_; ++t) {
                std::int64_t change = 0;
                if (!escaped) change = c_[t] == "[" ? 1 : c_[t] == "]" ? -1 : 0;
                balance[t + 1] = balance[t] + change;
                escaped = !escaped && c_[t] == "\\";
            }
            bracketCloser_.assign(n_ + 1, kNone);
            std::vector<std::size_t> lower;  // positions of rising balance, nearest last
            for (std::size_t q = n_ + 1; q-- > 0;) {
                while (!lower.empty() && balance[lower.back()] >= balance[q]) lower.pop_back();
                if (!lower.empty()) bracketCloser_[q] = lower.back();
                lower.push_back(q);
            }
        }
        return bracketCloser_[p];
    }
};

RichParagraph paragraphOf(std::string_view text) {
    RichParagraph paragraph;
    paragraph.runs = MarkdownRenderer::runs(text);
    return paragraph;
}

std::size_t leadingSpaces(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] == ' ') ++n;
    return n;
}

// A list item's marker after the indentation: its kind and the offset of the item's text.
std::optional<std::pair<RichListKind, std::size_t>> listMarker(std::string_view rest) {
    for (const std::string_view bullet : {"- ", "* ", "+ ", "\u2022 "})
        if (rest.starts_with(bullet)) return std::pair{RichListKind::bullet, bullet.size()};
    std::size_t digits = 0;
    while (digits < rest.size() && digits < 4 && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits >= 1 && digits <= 3 && rest.size() >= digits + 2 &&
        (rest[digits] == '.' || rest[digits] == ')') && rest[digits + 1] == ' ')
        return std::pair{RichListKind::numbered, digits + 2};
    return std::nullopt;
}

std::optional<RichParagraph> lineParagraph(std::string_view line, bool& inCode) {
    std::int64_t quoteLevel = 0;
    std::string_view rest = line;
    for (;;) {
        const std::size_t spaces = leadingSpaces(rest);
        if (spaces > 3 || spaces >= rest.size() || rest[spaces] != '>') break;
        quoteLevel = std::min(quoteLevel + 1, RichParagraph::maxNesting);
        rest.remove_prefix(spaces + 1);
        if (rest.starts_with(' ')) rest.remove_prefix(1);
    }
    if (text::trimSpacesAndTabs(rest).starts_with("```")) {
        inCode = !inCode;
        return std::nullopt;
    }
    if (inCode) {
        RichParagraph paragraph = RichParagraph::fromText(rest);
        paragraph.style = RichParagraphStyle::codeBlock();
        paragraph.quoteLevel = quoteLevel;
        return paragraph;
    }
    if (rest == "-- " || rest == "--") return RichParagraph::fromText("-- ");

    std::size_t hashes = 0;
    while (hashes < rest.size() && rest[hashes] == '#') ++hashes;
    if (hashes >= 1 && hashes <= 6 && hashes < rest.size() && rest[hashes] == ' ') {
        RichParagraph paragraph = paragraphOf(rest.substr(hashes + 1));
        paragraph.style =
            RichParagraphStyle::heading(std::min<std::int64_t>(static_cast<std::int64_t>(hashes), 3));
        paragraph.quoteLevel = quoteLevel;
        return paragraph;
    }

    const std::size_t indent = leadingSpaces(rest);
    if (const auto marker = listMarker(rest.substr(indent))) {
        RichParagraph paragraph = paragraphOf(rest.substr(indent + marker->second));
        paragraph.list = marker->first;
        paragraph.listLevel = indent < 12 ? static_cast<std::int64_t>(indent / 2) : 6;
        paragraph.quoteLevel = quoteLevel;
        return paragraph;
    }
    RichParagraph paragraph = paragraphOf(rest);
    paragraph.quoteLevel = quoteLevel;
    return paragraph;
}

}  // namespace

std::vector<RichRun> MarkdownRenderer::runs(std::string_view text) {
    const std::vector<std::string_view> chars = characters(text);
    std::vector<RichRun> out;
    InlineParser(text, chars, out).parse();
    return RichParagraph::merged(out);
}

RichDocument MarkdownRenderer::document(std::string_view source) {
    RichDocument document;
    bool inCode = false;
    for (const std::string_view line : text::splitLinesAtLFOrCRLF(source))
        if (auto paragraph = lineParagraph(line, inCode)) document.blocks.emplace_back(std::move(*paragraph));
    return document;
}

MarkdownRenderer::Rendered MarkdownRenderer::render(std::string_view source) {
    return Rendered{PlainTextWrapper::wrap(source, PlainTextWrapper::kMailWidth),
                    "<html><body>" + RichHTMLWriter::html(document(source)) + "</body></html>"};
}

}  // namespace corvane
