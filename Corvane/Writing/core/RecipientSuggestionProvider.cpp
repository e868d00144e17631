#include "Writing/core/RecipientSuggestionProvider.h"

#include "MailStore/core/MailStore.h"
#include "MessageRows/RecipientSuggester.h"

namespace corvane {

RecipientSuggestionProvider::RecipientSuggestionProvider(CorrespondentIndex people, std::set<std::string> ownAddresses)
    : people_(std::move(people)), own_(std::move(ownAddresses)) {}

RecipientSuggestionProvider RecipientSuggestionProvider::fromStore(const MailStore& store) {
    std::set<std::string> own = store.ownAddresses();
    CorrespondentIndex people(store.inboxLists(), store.currentSentLists(), own);
    return RecipientSuggestionProvider(std::move(people), std::move(own));
}

std::vector<RecipientSuggestion> RecipientSuggestionProvider::suggestions(std::string_view query,
                                                                          const std::set<std::string>& excluding,
                                                                          std::size_t limit) const {
    if (query.empty()) return {};
    static const std::vector<ContactEntry> noContacts;
    return RecipientSuggester::suggestions(query, people_.people, noContacts, excluding, own_, limit);
}

}  // namespace corvane
