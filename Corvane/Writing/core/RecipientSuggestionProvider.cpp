/*
 * Collects what a recipient field needs for its completions and passes it to the suggester on each
 * query. The own addresses and account colours are taken from the store in one go and held by
 * value, so an account added later shows up only in a newly built provider. Queries then go
 * through suggestions, and the account of a suggestion can be turned into its colour slot through
 * colorIndex.
 */
#include "Writing/core/RecipientSuggestionProvider.h"

#include "MailStore/core/MailStore.h"
#include "MessageRows/RecipientSuggester.h"

namespace corvane {

RecipientSuggestionProvider::RecipientSuggestionProvider(CorrespondentIndex people,
                                                         std::set<std::string> ownAddresses,
                                                         std::map<Uuid, int> accountColors,
                                                         std::vector<ContactEntry> contacts)
    : people_(std::move(people)),
      own_(std::move(ownAddresses)),
      colors_(std::move(accountColors)),
      contacts_(std::move(contacts)) {}

RecipientSuggestionProvider RecipientSuggestionProvider::fromStore(const MailStore& store,
                                                                   std::vector<ContactEntry> contacts) {
    std::set<std::string> own = store.ownAddresses();
    // The index is built while own still holds its addresses; the return below moves the set away,
    // so the order of these two lines matters.
    CorrespondentIndex people(store.inboxLists(), store.currentSentLists(), own);
    std::map<Uuid, int> colors;
    // With a single account the map stays empty, which makes colorIndex answer none for its id.
    if (store.accounts().size() >= 2)
        for (const auto& account : store.accounts()) colors[account.id] = store.colorIndex(account.id);
    return RecipientSuggestionProvider(std::move(people), std::move(own), std::move(colors), std::move(contacts));
}

std::optional<int> RecipientSuggestionProvider::colorIndex(const std::optional<Uuid>& accountID) const {
    if (!accountID) return std::nullopt;
    const auto it = colors_.find(*accountID);
    return it == colors_.end() ? std::nullopt : std::optional(it->second);
}

std::vector<RecipientSuggestion> RecipientSuggestionProvider::suggestions(std::string_view query,
                                                                          const std::set<std::string>& excluding,
                                                                          std::size_t limit) const {
    // An empty field offers nothing instead of passing a blank query to the suggester.
    if (query.empty()) return {};
    return RecipientSuggester::suggestions(query, people_.people, contacts_, excluding, own_, limit);
}

}  // namespace corvane
