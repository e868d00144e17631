#include "Reading/core/InertImageSources.h"

#include <optional>
#include <utility>
#include <vector>

#include "Reader/HTMLTextSegments.h"
#include "Support/Text.h"

namespace corvane {

namespace {

bool isTagSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool loadsSource(std::string_view name) {
    const auto lower = text::lowercased(name);
    return lower == "src" || lower == "srcset" || lower == "background" || lower == "poster";
}

bool isDataURL(std::string_view value) {
    std::size_t at = 0;
    while (at < value.size() && isTagSpace(value[at])) ++at;
    return text::lowercased(value.substr(at, 5)) == "data:";
}

// What a blocked image that shows nothing gets instead: an empty picture of no size of its own, so
// it lays out as the engine's empty broken-image stand-in does, without that stand-in's cost.
constexpr std::string_view kEmptyPicture =
    " src=\"data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='0' height='0'/%3E\"";

bool isAtMostOnePixel(std::string_view value) {
    while (!value.empty() && isTagSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && isTagSpace(value.back())) value.remove_suffix(1);
    return value == "0" || value == "1";
}

// A style that may give the image a size (and with it a visible stand-in box).
bool mentionsSize(std::string_view style) {
    const auto lower = text::lowercased(style);
    for (const std::string_view word : {"width", "height", "size", "aspect"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

struct StartTagScan {
    // The byte ranges of the attributes to drop, each with the white space before it.
    std::vector<std::pair<std::size_t, std::size_t>> dropped;
    // Where the tag's name ends.
    std::size_t nameEnd = 0;
    bool hasSource = false;
    bool keepsSource = false;
    bool hasAlt = false;
    bool hasAltText = false;
    bool hasStyle = false;
    bool sizedByStyle = false;
    bool hasWidth = false;
    bool hasHeight = false;
    bool tinyWidth = false;
    bool tinyHeight = false;
};

// One start tag's attributes; nothing when the tag doesn't scan (an unclosed quote): the page's
// policy still holds it.
std::optional<StartTagScan> scanStartTag(std::string_view tag) {
    StartTagScan scan;
    auto& dropped = scan.dropped;
    std::size_t at = 1;
    while (at < tag.size() && !isTagSpace(tag[at]) && tag[at] != '>' && tag[at] != '/') ++at;
    scan.nameEnd = at;
    while (at < tag.size()) {
        const std::size_t start = at;
        while (at < tag.size() && (isTagSpace(tag[at]) || tag[at] == '/')) ++at;
        if (at >= tag.size() || tag[at] == '>') break;
        const std::size_t nameStart = at;
        while (at < tag.size() && !isTagSpace(tag[at]) && tag[at] != '/' && tag[at] != '>' && tag[at] != '=')
            ++at;
        const auto name = tag.substr(nameStart, at - nameStart);
        std::size_t cursor = at;
        while (cursor < tag.size() && isTagSpace(tag[cursor])) ++cursor;
        std::string_view value;
        bool hasValue = false;
        if (cursor < tag.size() && tag[cursor] == '=') {
            ++cursor;
            while (cursor < tag.size() && isTagSpace(tag[cursor])) ++cursor;
            if (cursor >= tag.size()) return std::nullopt;
            hasValue = true;
            if (tag[cursor] == '"' || tag[cursor] == '\'') {
                const auto close = tag.find(tag[cursor], cursor + 1);
                if (close == std::string_view::npos) return std::nullopt;
                value = tag.substr(cursor + 1, close - cursor - 1);
                cursor = close + 1;
            } else {
                const std::size_t valueStart = cursor;
                while (cursor < tag.size() && !isTagSpace(tag[cursor]) && tag[cursor] != '>') ++cursor;
                value = tag.substr(valueStart, cursor - valueStart);
            }
            at = cursor;
        }
        if (name.empty()) return std::nullopt;
        if (hasValue && loadsSource(name) && !isDataURL(value)) dropped.emplace_back(start, at);
        // The first of a repeated attribute is the one the page sees.
        const auto lower = text::lowercased(name);
        if (lower == "src" && !scan.hasSource) {
            scan.hasSource = true;
            scan.keepsSource = hasValue && isDataURL(value);
        }
        if (lower == "alt" && !scan.hasAlt) {
            scan.hasAlt = true;
            scan.hasAltText = !value.empty();
        }
        if (lower == "style" && !scan.hasStyle) {
            scan.hasStyle = true;
            scan.sizedByStyle = mentionsSize(value);
        }
        if (lower == "width" && !scan.hasWidth) {
            scan.hasWidth = true;
            scan.tinyWidth = isAtMostOnePixel(value);
        }
        if (lower == "height" && !scan.hasHeight) {
            scan.hasHeight = true;
            scan.tinyHeight = isAtMostOnePixel(value);
        }
    }
    return scan;
}

// A blocked image that shows nothing: no alt text, and no box of its own beyond a pixel (a tracking
// pixel, a spacer). The engine would still build a broken-image stand-in for each of these, a
// newsletter's hundreds of them a large part of its open time.
bool showsNothing(std::string_view tag, const StartTagScan& scan) {
    if (scan.nameEnd != 4 || text::lowercased(tag.substr(1, 3)) != "img") return false;
    if (scan.dropped.empty() || scan.keepsSource || scan.hasAltText || scan.sizedByStyle) return false;
    return !(scan.hasWidth && scan.hasHeight) || (scan.tinyWidth && scan.tinyHeight);
}

bool isStartTag(std::string_view markup) {
    if (markup.size() < 2 || markup[0] != '<') return false;
    const char first = markup[1];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
    return text::lowercased(markup.substr(1, 5)) != "style";
}

}  // namespace

std::string InertImageSources::strip(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    for (const auto& piece : HTMLTextSegments::split(html).pieces) {
        const auto* markup = std::get_if<HTMLTextSegments::Markup>(&piece);
        if (!markup) {
            out += std::get<HTMLTextSegments::Text>(piece).text;
            continue;
        }
        const std::string_view tag = markup->text;
        const auto scan = isStartTag(tag) ? scanStartTag(tag) : std::nullopt;
        if (!scan || scan->dropped.empty()) {
            out += tag;
            continue;
        }
        std::size_t kept = 0;
        if (showsNothing(tag, *scan)) {
            out += tag.substr(0, scan->nameEnd);
            out += kEmptyPicture;
            kept = scan->nameEnd;
        }
        for (const auto& [from, to] : scan->dropped) {
            out += tag.substr(kept, from - kept);
            kept = to;
        }
        out += tag.substr(kept);
    }
    return out;
}

}  // namespace corvane
