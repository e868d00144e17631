// What the store feeds the message list's two stages: the base key that decides when the
// expensive base stage runs again, the base input built only then, and the rows options.
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

namespace {

SearchQuery typedQuery(const std::vector<SearchTerm>& tokens, const std::string& text) {
    return SearchQuery::appendingParsed(tokens, text);
}

}  // namespace

ListPipeline::BaseKey MailStore::listBaseKey() {
    ListPipeline::BaseKey key;
    key.messagesRevision = messagesRevision_;
    key.messageCount = messages_.size();
    key.search = typedQuery(searchTokens_, searchText_);
    key.mailbox = selectedMailbox_;
    key.unified = isUnifiedInboxSelected();
    key.inboxView = isInboxSelected();
    key.conversations = conversationView_;
    // Empty values where a view ignores them, so their changes don't recompute the base there.
    if (!isUnifiedSnoozedSelected()) key.snoozes = snoozes_;
    key.screenerBook = books_.screenerBook;
    key.accounts = accounts_;
    // The lists by their revision: making or comparing keys walks no list.
    if (screenerCorpusNeeded()) key.inboxListsRevision = inboxLists_.revision();
    key.vips = vips_;
    key.tabOverrides = books_.tabOverrides;
    key.mutes = books_.muteBook;
    if (key.inboxView) {
        const auto& organizer = this->organizer();
        key.customTabs = organizer.layout.customTabs;
        key.tabAssignments = organizer.rules.tabAssignments;
    }
    return key;
}

ListBaseInput MailStore::listBaseInput() {
    ListBaseInput input;
    // The loaded list is shared, not copied: the base stage may read it on the background
    // executor while the store goes on (a change then copies the store's list first).
    if (isSearchActive())
        input.messages = currentMessages();
    else
        input.messages = messages_.snapshot();
    input.searching = isSearchActive();
    input.unified = isUnifiedInboxSelected();
    input.conversations = conversationView_;
    input.inboxView = isInboxSelected();
    if (!isUnifiedSnoozedSelected()) input.snoozes = snoozeIndex();
    input.now = snoozeClock();
    input.screenerBook = books_.screenerBook;
    for (const auto& account : accounts_) input.myAddresses.push_back(account.email);
    if (screenerCorpusNeeded()) {
        // List by list, sharing the store's storage: a change while the input is out copies it first.
        const auto lists = inboxLists_.snapshot();
        for (const auto& [account, list] : *lists)
            input.screenerCorpus.emplace_back(MessageSnapshot::Storage(lists, &list));
    }
    input.vips = vips_;
    input.tabOverrides = books_.tabOverrides;
    input.mutes = books_.muteBook;
    const auto& organizer = this->organizer();
    input.customTabs = organizer.layout.customTabs;
    input.tabAssignments = organizer.rules.tabAssignments;
    if (selectedMailbox_ && selectedMailbox_->accountID != MailboxRef::virtualAccountID())
        input.account = selectedMailbox_->accountID;
    return input;
}

ListRowsOptions MailStore::listRowsOptions() {
    ListRowsOptions options;
    options.showsTabs = showsInboxTabs();
    options.tab = inboxTab_;
    const auto customTab = selectedCustomTab();
    if (options.showsTabs && customTab) options.customTab = customTab->id;
    options.quickFilter = quickFilter_;
    options.vips = vips_;
    options.keeping = keptMessageIDs();
    options.pinsApply = isInboxSelected() && !isSearchActive();
    options.pins = books_.pinBook;
    options.pinnedFolded = listUI_.pinnedFolded;
    options.groupBySender = options.showsTabs && !customTab && listUI_.groupedTabs.contains(inboxTab_);
    options.expandedGroups = listUI_.expandedGroups;
    options.vipsFirst = vipsFirstApplies();
    return options;
}

std::set<std::string> MailStore::keptMessageIDs() const {
    std::set<std::string> kept;
    for (const auto& id : requests_.bulkSelection)
        if (!SenderGroup::isGroupID(id)) kept.insert(id);
    if (selectedMessageID_) kept.insert(*selectedMessageID_);
    return kept;
}

const ListBase* MailStore::baseKeptForSearch() const {
    // The loaded messages filtered on the way are another answer than the store's (it also has
    // older mail and other folders, and matches whole words), and filtering a large list takes
    // longer than the store does: its rows changed twice for one word, the second time late. A
    // large list changes once, when the store's results are in; a short one is filtered at once.
    if (!searchTask_ || serverResults_ || !isSearchActive() || messages_.size() < ListPipeline::deferralThreshold)
        return nullptr;
    const auto& key = listPipeline_->key();
    if (!key || key->mailbox != selectedMailbox_ || key->conversations != conversationView_) return nullptr;
    return &listPipeline_->cachedBase();
}

const ListRows& MailStore::listRows() {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto options = listRowsOptions();
    if (const auto* kept = baseKeptForSearch()) return listPipeline_->rows(*kept, options);
    // A search's results (at most what the store search hands over, with the servers' hits) are
    // few, and the person waits for them: they are threaded at once, not after a hop to the
    // background. The loaded messages filtered meanwhile may take the background.
    const bool deferring = !(isSearchActive() && serverResults_);
    const ListBase& base = listPipeline_->base(
        listBaseKey(), deferring, [this] { return listBaseInput(); },
        [weak] {
            if (auto self = weak.lock()) self->publishMessages();
        },
        options);
    return listPipeline_->rows(base, options);
}

const ListRows& MailStore::computedRows() {
    if (const auto* kept = baseKeptForSearch()) return listPipeline_->rows(*kept, listRowsOptions());
    const ListBase& base = listPipeline_->base(listBaseKey(), [this] { return listBaseInput(); });
    return listPipeline_->rows(base, listRowsOptions());
}

std::shared_ptr<const ListRows> MailStore::shownRows() {
    computedRows();
    return listPipeline_->sharedRows();
}

bool MailStore::screenerCorpusNeeded() const {
    if (isSearchActive() || !isInboxSelected()) return false;
    return books_.screenerBook.isEnabled() || !books_.screenerBook.decisions.empty();
}

bool MailStore::isUnifiedSnoozedSelected() const {
    return selectedMailbox_ && unifiedFolder(*selectedMailbox_) == UnifiedFolder::snoozed;
}

}  // namespace corvane
