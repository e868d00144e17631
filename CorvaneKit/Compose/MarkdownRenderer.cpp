#include "Compose/MarkdownRenderer.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "Compose/PlainTextWrapper.h"
#include "Compose/RichDocument.h"
#include "Compose/RichHTMLWriter.h"
#include "Compose/RichLink.h"
#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane {

namespace {

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    out.reserve(text.size());
    forEachCharacter(text, [&](std::string_view c) { out.push_back(c); });
    return out;
}

// A letter or a decimal digit, judged by the character's first scalar.
bool isLetterOrDigit(std::string_view c) {
    std::size_t p = 0;
    return !c.empty() && u_isalnum(static_cast<UChar32>(text::nextScalar(c, p)));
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

class InlineParser {
public:
    InlineParser(const std::vector<std::string_view>& chars, std::vector<RichRun>& out)
        : c_(chars), out_(out) {}

    void parse(std::size_t begin, std::size_t end, const Format& format) {
        std::string pending;
        auto flush = [&] {
            if (pending.empty()) return;
            out_.push_back(RichRun::textRun(std::move(pending), format.bold, format.italic, false,
                                            format.strikethrough, false, format.link));
            pending.clear();
        };
        std::size_t i = begin;
        while (i < end) {
            // Escapes.
            if (is(i, end, "\\") && i + 1 < end && c_[i + 1].size() == 1 &&
                std::string_view("\\`*_~[]()<>#+-.!").find(c_[i + 1][0]) != std::string_view::npos) {
                pending += c_[i + 1];
                i += 2;
                continue;
            }
            // Code spans.
            if (is(i, end, "`") && i + 1 < end && !is(i + 1, end, "`")) {
                std::size_t j = i + 2;
                while (j < end && !is(j, end, "`")) ++j;
                if (j < end) {
                    flush();
                    out_.push_back(RichRun::textRun(join(i + 1, j), format.bold, format.italic, false,
                                                    format.strikethrough, true, format.link));
                    i = j + 1;
                    continue;
                }
            }
            if (const auto emphasis = findEmphasis(i, begin, end)) {
                flush();
                Format inner = format;
                if (emphasis->marker == "**" || emphasis->marker == "__")
                    inner.bold = true;
                else if (emphasis->marker == "~~")
                    inner.strikethrough = true;
                else
                    inner.italic = true;
                const std::size_t length = emphasis->marker.size();
                parse(i + length, emphasis->close, inner);
                i = emphasis->close + length;
                continue;
            }
            if (is(i, end, "[")) {
                if (const auto link = findLink(i, end)) {
                    flush();
                    Format inner = format;
                    inner.link = link->target;
                    parse(i + 1, link->labelEnd, inner);
                    i = link->next;
                    continue;
                }
            }
            if (is(i, end, "<") && i + 1 < end) {
                std::size_t q = i + 1;
                while (q < end && !is(q, end, ">")) ++q;
                if (q < end) {
                    const std::string inner = join(i + 1, q);
                    const std::string lower = text::asciiLowercased(inner);
                    if (lower.starts_with("http://") || lower.starts_with("https://") ||
                        lower.starts_with("mailto:")) {
                        if (auto target = RichLink::normalized(inner)) {
                            flush();
                            std::string shown = inner.starts_with("mailto:") ? inner.substr(7) : inner;
                            out_.push_back(RichRun::textRun(std::move(shown), format.bold, format.italic,
                                                            false, format.strikethrough, false,
                                                            std::move(target)));
                            i = q + 1;
                            continue;
                        }
                    }
                }
            }
            if (!format.link && is(i, end, "h") && (i == begin || !isLetterOrDigit(c_[i - 1]))) {
                const std::string head = text::asciiLowercased(join(i, std::min(end, i + 8)));
                if (head.starts_with("http://") || head.starts_with("https://")) {
                    std::size_t k = i;
                    while (k < end && !isWhite(c_[k]) && !is(k, end, "<") && !is(k, end, ">")) ++k;
                    while (k > i && c_[k - 1].size() == 1 &&
                           std::string_view(".,;:!?)\"'").find(c_[k - 1][0]) != std::string_view::npos)
                        --k;
                    if (k - i > 8) {
                        std::string address = join(i, k);
                        if (auto target = RichLink::normalized(address)) {
                            flush();
                            out_.push_back(RichRun::textRun(std::move(address), format.bold, format.italic,
                                                            false, format.strikethrough, false,
                                                            std::move(target)));
                            i = k;
                            continue;
                        }
                    }
                }
            }
            pending += c_[i];
            ++i;
        }
        flush();
    }

private:
    struct Emphasis {
        std::string_view marker;
        std::size_t close;
    };
    struct Link {
        std::size_t labelEnd;  // the "]"
        std::string target;
        std::size_t next;  // after the ")"
    };

    const std::vector<std::string_view>& c_;
    std::vector<RichRun>& out_;

    bool is(std::size_t i, std::size_t end, std::string_view what) const { return i < end && c_[i] == what; }

    bool markerAt(std::size_t i, std::size_t end, std::string_view marker) const {
        if (i + marker.size() > end) return false;
        for (std::size_t k = 0; k < marker.size(); ++k)
            if (c_[i + k].size() != 1 || c_[i + k][0] != marker[k]) return false;
        return true;
    }

    std::string join(std::size_t from, std::size_t to) const {
        std::string out;
        for (std::size_t k = from; k < to; ++k) out += c_[k];
        return out;
    }

    std::optional<Emphasis> findEmphasis(std::size_t i, std::size_t begin, std::size_t end) const {
        static constexpr std::array<std::string_view, 5> kMarkers{"**", "__", "~~", "*", "_"};
        for (const std::string_view marker : kMarkers) {
            const std::size_t length = marker.size();
            if (!markerAt(i, end, marker) || i + length >= end || c_[i + length] == " ") continue;
            if (length == 1 && c_[i + 1] == marker) continue;
            if ((marker == "_" || marker == "__" || marker == "*") && i > begin && isLetterOrDigit(c_[i - 1]))
                continue;
            for (std::size_t j = i + length; j < end;) {
                if (c_[j] == "\\") {
                    j += 2;
                    continue;
                }
                if (marker == "*" && c_[j] == "*" && j + 1 < end && c_[j + 1] == "*") {
                    j += 2;
                    continue;
                }
                if (markerAt(j, end, marker) && j > i + length && c_[j - 1] != " " &&
                    (marker != "_" || j + 1 >= end || !isLetterOrDigit(c_[j + 1])))
                    return Emphasis{marker, j};
                ++j;
            }
        }
        return std::nullopt;
    }

    std::optional<Link> findLink(std::size_t i, std::size_t end) const {
        std::size_t depth = 0, k = i + 1;
        for (; k < end; ++k) {
            if (c_[k] == "\\") {
                ++k;
            } else if (c_[k] == "[") {
                ++depth;
            } else if (c_[k] == "]") {
                if (depth == 0) break;
                --depth;
            }
        }
        if (k >= end || !is(k + 1, end, "(") || k + 2 >= end) return std::nullopt;
        std::size_t close = k + 2;
        while (close < end && !is(close, end, ")")) ++close;
        if (close >= end) return std::nullopt;
        auto target = RichLink::normalized(text::trimSpacesAndTabs(join(k + 2, close)));
        if (!target) return std::nullopt;
        return Link{k, std::move(*target), close + 1};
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
    InlineParser(chars, out).parse(0, chars.size(), Format{});
    return RichParagraph::merged(out);
}

RichDocument MarkdownRenderer::document(std::string_view source) {
    RichDocument document;
    bool inCode = false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = source.find('\n', start);
        std::string_view line =
            source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        if (auto paragraph = lineParagraph(line, inCode)) document.blocks.emplace_back(std::move(*paragraph));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return document;
}

MarkdownRenderer::Rendered MarkdownRenderer::render(std::string_view source) {
    return Rendered{PlainTextWrapper::wrap(source, PlainTextWrapper::kMailWidth),
                    "<html><body>" + RichHTMLWriter::html(document(source)) + "</body></html>"};
}

}  // namespace corvane
