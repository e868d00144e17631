/*
 * Ranks catalogue commands against typed text. Both entry points fold the query first and hand it
 * to the same per-field scoring; search reads the fields the catalogue folded beforehand, while
 * score folds those of its single item on each call. A blank query counts as a match with score 0,
 * not as a miss. The subsequence test takes its arguments as they are, so callers fold them.
 */
#include "MessageList/CommandSearch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Support/CharacterWalk.h"

namespace corvane::CommandSearch {

namespace {

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    forEachCharacter(text, [&](std::string_view c) { out.push_back(c); });
    return out;
}

// The tests run from strongest to weakest, so the first that holds gives the field's best score.
// For the field "reply to all", "to" gives 75, "to all" gives 55 because no single word holds a
// space, "rta" gives 50 and "rpl" gives 30.
std::optional<int> baseScore(const CommandCatalogue::Field& field, std::string_view query) {
    const std::string_view folded = field.folded;
    if (folded == query) return 100;
    if (folded.starts_with(query)) return 90;
    if (std::any_of(field.words.begin(), field.words.end(),
                    [&](const std::string& w) { return std::string_view(w).starts_with(query); }))
        return 75;
    if (folded.find(query) != std::string_view::npos) return 55;
    if (field.words.size() >= 2 && std::string_view(field.initials).starts_with(query)) return 50;
    if (isSubsequence(query, folded)) return 30;
    return std::nullopt;
}

// The score of a query already folded and not empty.
std::optional<int> foldedScore(std::string_view q, const std::vector<CommandCatalogue::Field>& fields) {
    std::optional<int> best;
    for (const auto& field : fields) {
        const auto base = baseScore(field, q);
        if (!base) continue;
        // The deduction is small enough that an equal keyword (95) still beats a title that merely
        // begins with the query (90).
        const int s = field.isTitle ? *base : *base - 5;
        if (!best || s > *best) best = s;
    }
    return best;
}

}  // namespace

std::optional<int> score(std::string_view query, const CommandItem& item) {
    const std::string q = CommandCatalogue::folded(query);
    if (q.empty()) return 0;
    return foldedScore(q, CommandCatalogue::fieldsOf(item));
}

std::vector<CommandItem> search(std::string_view query, const CommandCatalogue& catalogue, std::size_t limit) {
    struct Hit {
        int score;
        std::size_t position;
    };
    const std::string q = CommandCatalogue::folded(query);
    const auto& items = catalogue.items();
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (auto s = q.empty() ? std::optional<int>(0) : foldedScore(q, catalogue.fields(i))) hits.push_back({*s, i});
    // Stability keeps equal scores in catalogue order, which for a blank query leaves the whole
    // list as it was.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.score > b.score; });
    std::vector<CommandItem> out;
    for (std::size_t i = 0; i < hits.size() && i < limit; ++i) out.push_back(items[hits[i].position]);
    return out;
}

bool isSubsequence(std::string_view query, std::string_view target) {
    // Where every byte is a character of its own (nearly every command), bytes are compared.
    if (detail::eachByteIsACharacter(query) && detail::eachByteIsACharacter(target)) {
        std::size_t next = 0;
        for (const char c : query) {
            if (c == ' ') continue;
            // Searching resumes after the last match, so one target character can't serve twice:
            // "aa" is not found in "ab".
            next = target.find(c, next);
            if (next == std::string_view::npos) return false;
            ++next;
        }
        return true;
    }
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
