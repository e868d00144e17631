// The list's appearance settings and the small predicates the list reads: which kind of mailbox
// is shown, whether tabs and the VIP section apply, the list the pipeline starts from, its snooze
// index and whether the message in the reader lies in Junk.
#include <algorithm>

#include "MailStore/core/MailStore.h"

namespace corvane {

void MailStore::registerListDefaults() {
    env_.defaults->registerDefaults({
        {"groupBySenderTabs", SenderGroup::defaultTabNames()},
        {"listPreviewLines", std::int64_t{2}},
        {"listDensity", std::string("comfortable")},
        {"listTextSize", std::string("medium")},
        {"listSenderAddressOnHover", true},
        {"readerZoom", 1.0},
    });
}

std::set<InboxTab> MailStore::loadGroupBySenderTabs() {
    registerListDefaults();
    std::set<InboxTab> tabs;
    // A stored value of another type reads as no grouping, not as the registered one (which the
    // domain answers for a value it can't read as texts).
    const DefaultsDomain& defaults = *env_.defaults;
    constexpr std::string_view key = "groupBySenderTabs";
    if (defaults.text(key) || defaults.boolean(key) || defaults.number(key) || defaults.data(key)) return tabs;
    // Names of no tab are dropped.
    for (const auto& name : defaults.texts(key).value_or(std::vector<std::string>{}))
        if (const auto tab = InboxTab::fromRawValue(name)) tabs.insert(*tab);
    return tabs;
}

void MailStore::setGroupBySender(bool on, InboxTab tab) {
    changeListUI([tab, on](ListUIState& ui) {
        if (on)
            ui.groupedTabs.insert(tab);
        else
            ui.groupedTabs.erase(tab);
    });
    std::vector<std::string> names;
    for (const auto grouped : listUI().groupedTabs) names.emplace_back(grouped.rawValue());
    std::ranges::sort(names);
    (void)env_.defaults->set("groupBySenderTabs", names);
}

bool MailStore::isInboxSelected() const {
    if (!selectedMailbox_) return false;
    return *selectedMailbox_ == MailboxRef::allInboxes() || isInbox(*selectedMailbox_);
}

bool MailStore::showsInboxTabs() const { return splitInbox_ && isInboxSelected() && !isSearchActive(); }

std::vector<MessageSummary> MailStore::currentMessages() const { return listedMessages(); }

SnoozeIndex MailStore::snoozeIndex() const {
    SnoozeIndex index;
    index.books.insert(snoozes_.begin(), snoozes_.end());
    if (selectedMailbox_ && selectedMailbox_->accountID != MailboxRef::virtualAccountID())
        index.fallbackAccount = selectedMailbox_->accountID;
    return index;
}

bool MailStore::vipsFirstApplies() const {
    return isInboxSelected() && !isSearchActive() && !vips_.emails.empty() &&
           env_.defaults->boolean("listVIPsFirst").value_or(false);
}

bool MailStore::selectedMessageIsInJunk() const {
    const auto summary = selectedSummary();
    if (!summary) return false;
    const auto mailbox = ref(*summary);
    if (!mailbox || mailbox->accountID == MailboxRef::virtualAccountID()) return false;
    const auto junk = specialMailbox(SpecialUse::junk, mailbox->accountID);
    return junk && junk->path == mailbox->path;
}

}  // namespace corvane
