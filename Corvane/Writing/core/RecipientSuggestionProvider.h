#pragma once
// Address completions for a recipient field: the people the user writes to and hears from (the
// people index over the loaded inbox and Sent lists), ranked by the library's suggester, never
// the user's own addresses or those already in the field. Built once when a field starts
// editing; each keystroke only ranks.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "MessageList/CorrespondentIndex.h"
#include "MessageRows/RecipientSuggestion.h"

namespace corvane {

class MailStore;
struct ContactEntry;

class RecipientSuggestionProvider {
public:
    RecipientSuggestionProvider(CorrespondentIndex people, std::set<std::string> ownAddresses);
    // The index of the store's current inbox and Sent lists.
    static RecipientSuggestionProvider fromStore(const MailStore& store);

    // At most `limit` suggestions for the typed query, best first; `excluding` holds normalised
    // addresses.
    std::vector<RecipientSuggestion> suggestions(std::string_view query, const std::set<std::string>& excluding,
                                                 std::size_t limit) const;

private:
    CorrespondentIndex people_;
    std::set<std::string> own_;
};

}  // namespace corvane
