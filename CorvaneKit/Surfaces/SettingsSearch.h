#pragma once
// Matching and ranking of settings against the text typed in the settings search field.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Surfaces/SettingsSearchEntry.h"

namespace corvane::SettingsSearch {

// The entries that match, best first; equal scores keep the index order. Empty for a query
// without words.
std::vector<SettingsSearchEntry> search(std::string_view query,
                                        const std::vector<SettingsSearchEntry>& entries);

// The text lower-cased and folded (case and diacritics, no locale), split into its runs of
// letters and numbers.
std::vector<std::string> tokens(std::string_view text);

// Every query token must begin the title (first token only, 4), a title word (3) or a keyword
// word (1); nullopt when one begins none.
std::optional<int> score(const std::vector<std::string>& queryTokens, const SettingsSearchEntry& entry);

}  // namespace corvane::SettingsSearch
