/*
 * Finds a double-quoted attribute value by plain text search, trying again whenever the match is
 * only the tail of a longer name.
 */
#include "Trust/HTMLTag.h"

#include "Trust/ScanWork.h"

namespace corvane::HTMLTag {

std::optional<std::string> attributeValue(std::string_view name, std::string_view tagText) {
    const std::string pattern = std::string(name) + "=\"";
    std::size_t from = 0;
    while (true) {
        const std::size_t match = tagText.find(pattern, from);
        if (match == std::string_view::npos) return std::nullopt;
        const std::size_t valueStart = match + pattern.size();
        const std::size_t close = tagText.find('"', valueStart);
        ScanWork::add((close == std::string_view::npos ? tagText.size() : close) - from);
        if (close == std::string_view::npos) return std::nullopt;
        if (match == 0 || tagText[match - 1] == ' ' || tagText[match - 1] == '\t' || tagText[match - 1] == '\n')
            return std::string(tagText.substr(valueStart, close - valueStart));
        // With "href", data-href="x" matches behind its "-"; going on from the closing quote keeps
        // that value's own text out of the search.
        from = close;
    }
}

}  // namespace corvane::HTMLTag
