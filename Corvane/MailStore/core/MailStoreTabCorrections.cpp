// Corrections of the inbox's smart tabs for one sender or a whole domain, with a toast and undo,
// and the tab of a conversation as the store sees it. Saved whole to TabCorrections.json.
#include <cctype>

#include "Accounts/LocalJSONStore.h"
#include "MIME/MailAddress.h"
#include "MailStore/core/MailStore.h"
#include "Triage/SmartTabClassifier.h"

namespace corvane {

void MailStore::setTab(std::optional<InboxTab> tab, const MailAddress& sender, bool wholeDomain) {
    const TabOverrides before = books_.tabOverrides;
    changeTabOverrides([tab, address = sender.email, wholeDomain](TabOverrides& overrides) {
        overrides.set(tab, address, wholeDomain);
    });
    std::string label;
    if (wholeDomain) {
        const auto at = sender.email.find('@');
        std::string domain = at == std::string::npos ? std::string() : sender.email.substr(at + 1);
        for (auto& c : domain) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        label = "everyone at " + domain;
    } else {
        label = sender.name && !sender.name->empty() ? *sender.name : sender.email;
    }
    std::weak_ptr<MailStore> weak = weak_from_this();
    const auto undo = [weak, before] {
        if (auto self = weak.lock()) self->changeTabOverrides([&](TabOverrides& overrides) { overrides = before; });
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
