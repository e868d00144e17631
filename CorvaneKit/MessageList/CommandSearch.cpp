#include "MessageList/CommandSearch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane::CommandSearch {

namespace {

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    forEachCharacter(text, [&](std::string_view c) { out.push_back(c); });
    return out;
}

// Case- and diacritic-insensitive, without a locale, then trimmed of space separators and tabs
// (line breaks stay).
std::string normalized(std::string_view text) {
    return std::string(text::trimWhitespace(text::foldedForSearch(text)));
}

std::vector<std::string_view> words(std::string_view field) { return text::nonEmptyPieces(field, ' '); }

std::optional<int> baseScore(std::string_view field, std::string_view query) {
    if (field == query) return 100;
    if (field.starts_with(query)) return 90;
    const std::vector<std::string_view> pieces = words(field);
    if (std::any_of(pieces.begin(), pieces.end(), [&](std::string_view w) { return w.starts_with(query); }))
        return 75;
    if (field.find(query) != std::string_view::npos) return 55;
    if (pieces.size() >= 2) {
        std::string initials;
        for (const std::string_view w : pieces) initials += characters(w).front();
        if (initials.starts_with(query)) return 50;
    }
    if (isSubsequence(query, field)) return 30;
    return std::nullopt;
}

// The score of a query already normalised and not empty.
std::optional<int> normalizedScore(std::string_view q, const CommandItem& item) {
    std::optional<int> best;
    const auto consider = [&](std::string_view field, bool isTitle) {
        if (field.empty()) return;
        const auto base = baseScore(normalized(field), q);
        if (!base) return;
        const int s = isTitle ? *base : *base - 5;
        if (!best || s > *best) best = s;
    };
    consider(item.title, true);
    for (const std::string& keyword : item.keywords) consider(keyword, false);
    consider(item.subtitle.value_or(""), false);
    return best;
}

}  // namespace

std::optional<int> score(std::string_view query, const CommandItem& item) {
    const std::string q = normalized(query);
    if (q.empty()) return 0;
    return normalizedScore(q, item);
}

std::vector<CommandItem> search(std::string_view query, const std::vector<CommandItem>& catalogue,
                                std::size_t limit) {
    struct Hit {
        int score;
        std::size_t position;
    };
    // The query is folded once, not once per item.
    const std::string q = normalized(query);
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (auto s = q.empty() ? std::optional<int>(0) : normalizedScore(q, catalogue[i])) hits.push_back({*s, i});
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.score > b.score; });
    std::vector<CommandItem> out;
    for (std::size_t i = 0; i < hits.size() && i < limit; ++i) out.push_back(catalogue[hits[i].position]);
    return out;
}

bool isSubsequence(std::string_view query, std::string_view target) {
    const std::vector<std::string_view> wanted = characters(query);
    const std::vector<std::string_view> available = characters(target);
    std::size_t next = 0;
    for (const std::string_view c : wanted) {
        if (c == " ") continue;
        while (next < available.size() && available[next] != c) ++next;
        if (next == available.size()) return false;
        ++next;
    }
    return true;
}

}  // namespace corvane::CommandSearch
