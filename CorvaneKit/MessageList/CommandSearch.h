#pragma once
// The command bar's loose match, shared with the move palette's folder ranking.
#include <string_view>

namespace corvane::CommandSearch {

// True when every character of the query other than a space occurs in the target in the same
// order, not necessarily adjacent (characters compared exactly, as grapheme clusters); true for
// an empty query.
bool isSubsequence(std::string_view query, std::string_view target);

}  // namespace corvane::CommandSearch
