// Corrections of the inbox's smart tabs for one sender or a whole domain, with a toast and undo,
// and the tab of a conversation as the store sees it. Saved whole to TabCorrections.json.
#include <cctype>

#include "Accounts/LocalJSONStore.h"
#include "MIME/MailAddress.h"
#include "MIME/NormalizedAddress.h"
#include "MailStore/core/MailStore.h"
#include "Triage/SmartTabClassifier.h"

namespace corvane {

void MailStore::setTab(std::optional<InboxTab> tab, const MailAddress& sender, bool wholeDomain) {
    // The undo puts back the two entries a correction can touch as the correction found them in
    // the book it changed, so it never takes away corrections that reached the book otherwise
    // (the stored ones, when both were made before the books were loaded).
    const std::optional<std::string> senderKey = normalizedAddress(sender.email);
    std::optional<std::string> domainKey;
    if (senderKey) {
        const std::size_t at = senderKey->rfind('@');
        domainKey = at == std::string::npos ? *senderKey : senderKey->substr(at + 1);
    }
    struct Touched {
        std::optional<InboxTab> sender, domain;
    };
    auto touched = std::make_shared<Touched>();
    changeTabOverrides(
        [tab, address = sender.email, wholeDomain, senderKey, domainKey, touched](TabOverrides& overrides) {
            const auto entryOf = [](const std::map<std::string, InboxTab>& entries,
                                    const std::optional<std::string>& key) {
                std::optional<InboxTab> found;
                if (key)
                    if (const auto at = entries.find(*key); at != entries.end()) found = at->second;
                return found;
            };
            *touched = {entryOf(overrides.senders, senderKey), entryOf(overrides.domains, domainKey)};
            overrides.set(tab, address, wholeDomain);
        });
    std::string label;
    if (wholeDomain) {
        const auto at = sender.email.find('@');
        std::string domain = at == std::string::npos ? std::string() : sender.email.substr(at + 1);
        for (auto& c : domain) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        label = "everyone at " + domain;
    } else {
        label = sender.shownName();
    }
    std::weak_ptr<MailStore> weak = weak_from_this();
    const auto undo = [weak, senderKey, domainKey, touched, wholeDomain] {
        auto self = weak.lock();
        if (!self || !senderKey) return;
        self->changeTabOverrides([senderKey, domainKey, touched, wholeDomain](TabOverrides& overrides) {
            const auto restore = [](std::map<std::string, InboxTab>& entries, const std::string& key,
                                    const std::optional<InboxTab>& value) {
                if (value)
                    entries.insert_or_assign(key, *value);
                else
                    entries.erase(key);
            };
            restore(overrides.senders, *senderKey, touched->sender);
            if (wholeDomain) restore(overrides.domains, *domainKey, touched->domain);
        });
    };
    if (!tab)
        showUndoToast("Tab reset for " + label, "arrow.uturn.backward", undo);
    else
        showUndoToast("Mail from " + label + " goes to " + std::string(tab->title()), std::string(tab->symbol()), undo);
}

InboxTab MailStore::inboxTab(const std::vector<MessageSummary>& messages) const {
    return SmartTabClassifier::tabForMessages(messages, books_.tabOverrides, vips_,
                                              books_.screenerBook.promotionSenders());
}

void MailStore::changeTabOverrides(std::function<void(TabOverrides&)> change) {
    changeBooks([&](StoreBooks& books) { change(books.tabOverrides); });
    if (!triageBooksLoaded_) {
        earlyTabChanges_.push_back(std::move(change));
        return;
    }
    saveTabOverrides();
}

void MailStore::saveTabOverrides() { tabStore_->saveAsync(books_.tabOverrides); }

}  // namespace corvane
