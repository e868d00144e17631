#include "Organize/ListIDParser.h"

#include "Support/Text.h"

namespace corvane::ListIDParser {

std::optional<std::string> listID(std::string_view value) {
    const std::size_t open = value.rfind('<');
    const std::size_t close = value.rfind('>');
    std::string_view inside = value;
    if (open != std::string_view::npos && close != std::string_view::npos && open < close)
        inside = value.substr(open + 1, close - open - 1);
    const std::string_view trimmed = text::trimWhitespace(inside);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::optional<std::string> listName(std::string_view value) {
    const std::size_t open = value.rfind('<');
    if (open == std::string_view::npos) return std::nullopt;
    std::string_view name = value.substr(0, open);
    // Blanks and quotes may nest either way round (" \"Name\" ", "\" Name \"").
    for (std::size_t before = name.size() + 1; name.size() != before;) {
        before = name.size();
        name = text::trimWhitespace(name);
        while (!name.empty() && name.front() == '"') name.remove_prefix(1);
        while (!name.empty() && name.back() == '"') name.remove_suffix(1);
    }
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

}  // namespace corvane::ListIDParser
