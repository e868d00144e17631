#pragma once
// Address completions for a recipient field: the people the user writes to and hears from (the
// people index over the loaded inbox and Sent lists) and the contacts of the desktop's address
// books, ranked by the library's suggester, never
// the user's own addresses or those already in the field. Built once when a field starts
// editing; each keystroke only ranks.
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "MessageList/ContactEntry.h"
#include "MessageList/CorrespondentIndex.h"
#include "MessageRows/RecipientSuggestion.h"

namespace corvane {

class MailStore;

class RecipientSuggestionProvider {
public:
    // `accountColors`: each account's colour slot, given only when there are two accounts or more
    // (a single account shows no colour beside its suggestions).
    RecipientSuggestionProvider(CorrespondentIndex people, std::set<std::string> ownAddresses,
                                std::map<Uuid, int> accountColors = {}, std::vector<ContactEntry> contacts = {});
    // The index of the store's current inbox and Sent lists, and the contacts directory's entries.
    static RecipientSuggestionProvider fromStore(const MailStore& store, std::vector<ContactEntry> contacts);

    // At most `limit` suggestions for the typed query, best first; `excluding` holds normalised
    // addresses.
    std::vector<RecipientSuggestion> suggestions(std::string_view query, const std::set<std::string>& excluding,
                                                 std::size_t limit) const;
    // The colour slot of the account a suggestion came from; none for a single account, no
    // account, or one since removed.
    std::optional<int> colorIndex(const std::optional<Uuid>& accountID) const;

private:
    CorrespondentIndex people_;
    std::set<std::string> own_;
    std::map<Uuid, int> colors_;
    std::vector<ContactEntry> contacts_;
};

}  // namespace corvane
