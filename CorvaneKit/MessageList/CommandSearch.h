#pragma once
// The command bar's matching, scoring and ordering of commands against the typed text; its
// loose match is shared with the move palette's folder ranking.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "MessageList/CommandCatalogue.h"
#include "MessageList/CommandItem.h"

namespace corvane::CommandSearch {

// The best score among the item's title, keywords and subtitle (query and fields folded for case
// and diacritics and trimmed): equal 100, begins 90, a word begins 75, contains 55, initials 50,
// letters in order 30; 5 less for a keyword or the subtitle. 0 for a blank query; nullopt when no
// field matches.
std::optional<int> score(std::string_view query, const CommandItem& item);

// The matching items best first, equal scores in catalogue order, at most `limit` of them.
std::vector<CommandItem> search(std::string_view query, const CommandCatalogue& catalogue, std::size_t limit);

// True when every character of the query other than a space occurs in the target in the same
// order, not necessarily adjacent (characters compared exactly, as grapheme clusters); true for
// an empty query.
bool isSubsequence(std::string_view query, std::string_view target);

}  // namespace corvane::CommandSearch
