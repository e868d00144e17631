/*
 * Ranks settings by how their words begin with the words typed. The query, the titles and the
 * keywords go through the same lower-casing, folding and splitting, so plain prefix comparison is
 * enough afterwards. search() drops an entry once score() meets a token that begins nothing in it,
 * then orders the rest by score.
 */
#include "Surfaces/SettingsSearch.h"

#include <algorithm>

#include "Support/CharacterClass.h"
#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane::SettingsSearch {

namespace {

std::string folded(std::string_view text) { return text::foldedForSearch(text::lowercased(text)); }

bool anyBeginsWith(const std::vector<std::string>& words, std::string_view token) {
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return w.starts_with(token); });
}

// The runs of letters and numbers of text already folded.
std::vector<std::string> wordsOfFolded(std::string_view foldedText) {
    std::vector<std::string> out;
    std::string run;
    forEachCharacter(foldedText, [&](std::string_view c) {
        if (CharacterClass::isLetterOrNumber(c)) {
            run += c;
        } else if (!run.empty()) {
            out.push_back(std::move(run));
            // A moved-from string has an unspecified value, so it is emptied before the next run
            // starts.
            run.clear();
        }
    });
    // Text that ends in a letter or number has no separator to close its last run.
    if (!run.empty()) out.push_back(std::move(run));
    return out;
}

}  // namespace

std::vector<std::string> tokens(std::string_view text) { return wordsOfFolded(folded(text)); }

std::optional<int> score(const std::vector<std::string>& queryTokens, const SettingsSearchEntry& entry) {
    const std::string foldedTitle = folded(entry.title);
    const std::vector<std::string> titleWords = wordsOfFolded(foldedTitle);
    std::vector<std::string> keywordWords;
    for (const std::string& keyword : entry.keywords)
        for (std::string& word : tokens(keyword)) keywordWords.push_back(std::move(word));
    int total = 0;
    for (std::size_t i = 0; i < queryTokens.size(); ++i) {
        const std::string& token = queryTokens[i];
        // For the title "Dark Mode", the query "dark mo" scores 4 + 3 = 7, but "mo dark" scores 3
        // + 3 = 6.
        if (i == 0 && foldedTitle.starts_with(token))
            total += 4;
        else if (anyBeginsWith(titleWords, token))
            total += 3;
        else if (anyBeginsWith(keywordWords, token))
            total += 1;
        else
            return std::nullopt;
    }
    return total;
}

std::vector<SettingsSearchEntry> search(std::string_view query,
                                        const std::vector<SettingsSearchEntry>& entries) {
    const std::vector<std::string> queryTokens = tokens(query);
    // score() gives 0, not nullopt, for no tokens, so without this return an empty query would
    // match every entry.
    if (queryTokens.empty()) return {};
    struct Hit {
        int score;
        std::size_t position;
    };
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (auto s = score(queryTokens, entries[i])) hits.push_back({*s, i});
    // Hits arrive in index order, and an unstable sort could shuffle those with equal scores.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.score > b.score; });
    std::vector<SettingsSearchEntry> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(entries[h.position]);
    return out;
}

}  // namespace corvane::SettingsSearch
