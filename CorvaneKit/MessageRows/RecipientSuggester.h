#pragma once
// Ranked completions for the text typed in a recipient field, drawn from the people index and
// the contacts directory. Pure functions: the caller keeps the index between keystrokes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "MessageList/ContactEntry.h"
#include "MessageList/Correspondent.h"
#include "MessageRows/RecipientSuggestion.h"
#include "Support/Date.h"

namespace corvane::RecipientSuggester {

// One scored candidate.
struct Candidate {
    RecipientSuggestion suggestion;
    int quality = 0;          // 0 whole name or address, 1 a name word, 2 an address part
    std::int64_t weight = 0;  // larger is better
    Date date{};              // later is better
};

// At most `limit` suggestions, best first. `excluding` (the field's recipients) and
// `ownAddresses` hold normalised addresses; neither ever comes back. Case and diacritics are
// ignored, without locale.
std::vector<RecipientSuggestion> suggestions(std::string_view typed,
                                             const std::unordered_map<std::string, Correspondent>& people,
                                             const std::vector<ContactEntry>& contacts,
                                             const std::set<std::string>& excluding,
                                             const std::set<std::string>& ownAddresses, std::size_t limit);

// How an already folded query matches: 0 a prefix of the whole name or address, 1 of a name
// word (split at space - , . and "("), 2 of an address part (split at @ . _ - +); none when
// nothing matches.
std::optional<int> matchQuality(std::string_view foldedQuery, const std::optional<std::string>& name,
                                std::string_view email);

// Stores the candidate under its normalised address unless excluded or own; against one stored
// there, the strictly better (source, then quality, then weight) wins and borrows the other's
// display name and account when it has none.
void offer(Candidate candidate, const std::set<std::string>& excluding, const std::set<std::string>& ownAddresses,
           std::unordered_map<std::string, Candidate>& into);

// Source, quality, larger weight, later date, then ascending normalised address.
bool ranksBefore(const Candidate& a, const Candidate& b);

}  // namespace corvane::RecipientSuggester
