#include "Writing/core/ComposeFromOption.h"

#include "Compose/AccountIdentities.h"
#include "MailStore/core/MailStore.h"
#include "Support/Text.h"

namespace corvane {

std::string ComposeFromOption::id() const {
    return accountID.string() + "|" + text::lowercased(identity.email);
}

std::vector<ComposeFromOption> ComposeFromOption::all(const MailStore& store) {
    std::vector<ComposeFromOption> options;
    for (const auto& account : store.accounts()) {
        for (auto& identity : AccountIdentities::allIdentities(account))
            options.push_back({account.id, std::move(identity), account.name, account.email,
                               store.colorIndex(account.id), account.presetID == "gmail"});
    }
    return options;
}

}  // namespace corvane
