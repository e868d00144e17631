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

// The byte ranges of the attributes to drop from one start tag, each with the white space before
// it; nothing when the tag doesn't scan (an unclosed quote): the page's policy still holds it.
std::optional<std::vector<std::pair<std::size_t, std::size_t>>> droppedAttributes(std::string_view tag) {
    std::vector<std::pair<std::size_t, std::size_t>> dropped;
    std::size_t at = 1;
    while (at < tag.size() && !isTagSpace(tag[at]) && tag[at] != '>' && tag[at] != '/') ++at;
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
    }
    return dropped;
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
        const auto dropped = isStartTag(tag) ? droppedAttributes(tag) : std::nullopt;
        if (!dropped || dropped->empty()) {
            out += tag;
            continue;
        }
        std::size_t kept = 0;
        for (const auto& [from, to] : *dropped) {
            out += tag.substr(kept, from - kept);
            kept = to;
        }
        out += tag.substr(kept);
    }
    return out;
}

}  // namespace corvane
