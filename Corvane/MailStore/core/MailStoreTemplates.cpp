// The template book and the domains the user trusts, which the privacy checks of a shown
// message are given.
#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <array>
#include <string_view>

#include "Accounts/LocalJSONStore.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/MailStore.h"
#include "Protocols/SenderKey.h"
#include "Trust/PrivacyShield.h"

namespace corvane {

namespace {

// The big public mailbox providers: sharing one of them with someone says nothing about trust.
constexpr std::array<std::string_view, 6> consumerDomains{"gmail.com",   "icloud.com",  "me.com",
                                                          "outlook.com", "hotmail.com", "yahoo.com"};

}  // namespace

void MailStore::saveTemplate(const MailTemplate& mailTemplate) {
    changeTemplates([mailTemplate](std::vector<MailTemplate>& templates) {
        const auto found = std::ranges::find(templates, mailTemplate.id, &MailTemplate::id);
        if (found != templates.end())
            *found = mailTemplate;
        else
            templates.push_back(mailTemplate);
    });
}

void MailStore::deleteTemplate(const Uuid& id) {
    changeTemplates([id](std::vector<MailTemplate>& templates) {
        std::erase_if(templates, [&](const MailTemplate& t) { return t.id == id; });
    });
}

void MailStore::changeTemplates(std::function<void(std::vector<MailTemplate>&)> change) {
    changeBooks([&](StoreBooks& books) { change(books.templates); });
    // Saved before the stored book was read, the built-in templates would replace it: the
    // change is made again on the loaded book instead.
    if (!triageBooksLoaded_) {
        earlyTemplateChanges_.push_back(std::move(change));
        return;
    }
    templateStore_->saveAsync(books_.templates);
}

std::set<std::string> MailStore::trustedAddresses() const {
    std::set<std::string> domains;
    for (const auto& account : accounts_)
        domains.insert(MailAddress(account.name.empty() ? std::nullopt : std::optional<std::string_view>(account.name),
                                   account.email)
                           .domain());
    for (const auto& email : vips_.sortedEmails()) domains.insert(SenderKey::domainPart(email));
    for (const auto& [sender, decision] : books_.screenerBook.decisions)
        if (decision == ScreenerDecision::allowed) domains.insert(SenderKey::domainPart(sender));
    domains.erase(std::string());
    for (const auto domain : consumerDomains) domains.erase(std::string(domain));
    return domains;
}

asio::awaitable<std::optional<PrivacyShield::Result>> MailStore::shieldResult(std::shared_ptr<const ParsedMessage> message) {
    // The analysis gets its own copies and never touches the store.
    auto analyze = [message, trusted = trustedAddresses()]() -> asio::awaitable<std::optional<PrivacyShield::Result>> {
        co_return PrivacyShield::protect(*message, trusted);
    };
    auto run = asio::co_spawn(env_.background, std::move(analyze), asio::use_awaitable);
    co_return co_await std::move(run);
}

}  // namespace corvane
