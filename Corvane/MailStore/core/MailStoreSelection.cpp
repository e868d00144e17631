// Selection, navigation and lookups: the two selection observers and the selected-mailbox loader,
// the operations that move the selection, and the small lookups relating accounts, mailboxes and
// messages.
#include <algorithm>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/ReaderCommandNotice.h"
#include "MessageList/UnifiedInbox.h"
#include "MessageRows/SenderGroup.h"

namespace corvane {

namespace {

// What follows this prefix in a path is the raw value that unifiedFolder() parses. The prefix
// begins with the control character 0x1F, so the match is on that byte as well as on the visible
// text.
constexpr std::string_view unifiedPrefix = "\x1FUnified:";

}  // namespace

// --- Virtual references ----------------------------------------------------------------------------

const MailboxRef& MailStore::toReply() {
    // Built on the first call and kept for the life of the program, so callers may hold the
    // returned reference.
    static const MailboxRef ref{MailboxRef::virtualAccountID(), "\x1FToReply"};
    return ref;
}

std::optional<UnifiedFolder> MailStore::unifiedFolder(const MailboxRef& ref) {
    // Both tests are needed: a real account's folder whose path happened to start with the prefix
    // must not count, and neither must another virtual reference such as toReply(), whose path
    // lacks it. A path of the prefix plus "abc" hands "abc" to fromRawValue().
    if (ref.accountID != MailboxRef::virtualAccountID() || !ref.path.starts_with(unifiedPrefix)) return std::nullopt;
    return UnifiedFolder::fromRawValue(std::string_view(ref.path).substr(unifiedPrefix.size()));
}

bool MailStore::isVirtualSource(const MailboxRef& ref) {
    // The Screener, Blocked, To Reply and smart mailbox lists; the unified inbox has its own loader.
    return ref == MailboxRef::screener() || ref == MailboxRef::blocked() || isVirtual(ref);
}

// An empty selection compares unequal to a reference, so this is false while no mailbox is
// selected.
bool MailStore::isUnifiedInboxSelected() const { return selectedMailbox_ == MailboxRef::allInboxes(); }

// --- Selection observers ---------------------------------------------------------------------------

void MailStore::setSelectedMailbox(std::optional<MailboxRef> ref) {
    // The old value is moved out for the comparison in onSelectedMailboxChanged(), and the new one
    // is stored before anything else runs. The notification goes out even when the value is the
    // same, and before the new mailbox starts to load.
    auto previous = std::move(selectedMailbox_);
    selectedMailbox_ = std::move(ref);
    notify(StoreGroup::selection);
    onSelectedMailboxChanged(previous);
}

void MailStore::onSelectedMailboxChanged(const std::optional<MailboxRef>& previous) {
    // Selecting the same mailbox again reloads nothing, so the open message and a running search
    // survive it.
    if (previous == selectedMailbox_) return;
    // Rows of one account's folder carry no account id: another mailbox's ids may name other mail.
    readAhead_.clear();
    loadSelectedMailbox();
}

void MailStore::setSelectedMessageID(std::optional<std::string> id) {
    // Same order as in setSelectedMailbox(): store, notify, then react with the previous id at
    // hand.
    auto previous = std::move(selectedMessageID_);
    selectedMessageID_ = std::move(id);
    notify(StoreGroup::selection);
    onSelectedMessageChanged(previous);
}

void MailStore::onSelectedMessageChanged(const std::optional<std::string>& previous) {
    if (previous == selectedMessageID_) return;
    clearWokenSnoozes(previous);
    openSelectedMessage();
}

void MailStore::loadSelectedMailbox() {
    // Resets what belonged to the mailbox just left, then picks one way to fill the list. The
    // setter is used so that the message observer still runs for the old id. If no message was
    // selected, that observer returns at once, which is why the open message and thread are also
    // cleared here directly.
    setSelectedMessageID(std::nullopt);
    openMessage_.reset();
    openThread_.clear();
    notify(StoreGroup::reader);
    serverResults_.reset();
    notify(StoreGroup::messages);
    // The text and tokens stay; once the new list is built the search starts again over it.
    if (searchTask_) (*searchTask_)->cancel();
    searchTask_.reset();
    activeSearchQuery_.reset();
    serverHitIDs_.clear();
    setServerSearching(false);
    resetOlderPaging();

    if (!selectedMailbox_) {
        setMessages({});
        return;
    }
    const MailboxRef ref = *selectedMailbox_;
    // The special references are tested first, since whatever falls through to the end is treated
    // as a real folder, with watchers and a first page.
    if (ref == MailboxRef::allInboxes()) {
        loadUnifiedInbox();
        return;
    }
    if (const auto folder = unifiedFolder(ref)) {
        openUnifiedFolder(*folder);
        return;
    }
    if (isVirtualSource(ref)) {
        rebuildMessages();
        return;
    }
    // The outbox starts no page load here, so syncing is switched off explicitly: the folder
    // selected before may have left it on.
    if (ref == MailboxRef::outbox()) {
        setMessages({});
        setIsSyncing(false);
        return;
    }
    // The old rows go before loading starts, so they are not listed under the new mailbox, where
    // their ids could name other mail.
    setMessages({});
    setIsSyncing(true);
    startWatchers();
    startFirstPage(ref);
}

// --- Moving the selection --------------------------------------------------------------------------

void MailStore::showMessage(const Uuid& account, const std::string& path, std::uint32_t uid) {
    const MailboxRef target{account, path};
    // The search is cleared first because the lookups below go through messages_, the plain list,
    // and not through search results.
    setSearchTokens({});
    setSearchText("");
    // A message in the account's inbox that the unified inbox already lists is selected there,
    // without leaving that list. The account is compared as well as the uid, since a uid is unique
    // only within one mailbox.
    if (isUnifiedInboxSelected() && path == inboxPath(account)) {
        const auto found = std::find_if(messages_.begin(), messages_.end(), [&](const MessageSummary& message) {
            return message.accountID == account && message.uid == uid;
        });
        if (found != messages_.end()) {
            setSelectedMessageID(rowID(found->id()));
            return;
        }
    }
    // Having no selected mailbox counts as different, so the target is selected then too.
    if (selectedMailbox_ != target) setSelectedMailbox(target);
    const auto found = std::find_if(messages_.begin(), messages_.end(),
                                    [&](const MessageSummary& message) { return message.uid == uid; });
    // The search covers the rows present at this moment. If the uid is not among them, the mailbox
    // stays selected and the message selection is left as it is.
    if (found == messages_.end()) return;
    setSelectedMessageID(rowID(found->id()));
}

const std::vector<MessageThread>& MailStore::allThreads() const {
    const auto thread = [this] { return UnifiedInbox::threads(listedMessages(), conversationView_); };
    // Outside a search the threads come from a cache keyed by the message revision and the view
    // mode. Search results bypass it and are kept in a member so that a reference can be returned;
    // the next call during a search overwrites them, so callers should not hold that reference
    // across calls.
    if (!isSearchActive()) return conversationCache_.all(messagesRevision_, conversationView_, thread);
    searchThreads_ = thread();
    return searchThreads_;
}

const std::vector<MessageThread>& MailStore::visibleThreads() {
    // The cache is also given the quick filter and the VIPs here, as both decide which threads are
    // visible. During a search the filter runs afresh on allThreads(), and the returned reference
    // lasts until the next such call.
    if (!isSearchActive())
        return conversationCache_.visible(messagesRevision_, conversationView_, quickFilter_, vips_,
                                          [this] { return UnifiedInbox::threads(messages_, conversationView_); });
    searchVisibleThreads_ = quickFilter_.apply(allThreads(), vips_);
    return searchVisibleThreads_;
}

std::string MailStore::rowID(const std::string& messageID) {
    // A conversation's row goes by the id of its latest message. With messages a, b and c, c being
    // the latest, rowID("a") gives "c". An id found in no visible thread, for example because the
    // quick filter hides it, comes back unchanged.
    if (!conversationView_) return messageID;
    for (const auto& thread : visibleThreads())
        if (thread.contains(messageID)) return thread.latest().id();
    return messageID;
}

std::vector<std::string> MailStore::visibleRowIDs() {
    // Yields the latest message's id for each shown row, in list order, so an older message
    // selected inside a conversation is not found among these ids.
    const auto shown = shownRows();
    std::vector<std::string> ids;
    ids.reserve(shown->visible.size());
    for (const auto& thread : shown->visible) ids.push_back(threadOf(thread).latest().id());
    return ids;
}

std::optional<std::string> MailStore::rowBesideGone(const ListRows& shown,
                                                    const std::function<bool(const MessageThread&)>& gone) {
    // The rows as the list shows them: tabs, pins and sender groups applied.
    const auto& rows = shown.visible;
    // Finds the row to select once some rows disappear: the nearest one after the last gone row,
    // otherwise the nearest remaining one before it. With rows A B C D and B and C gone, last is 2
    // and D is chosen; with C and D gone, the walk back passes C and chooses B.
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (gone(threadOf(rows[i]))) last = i;
    if (!last) return std::nullopt;
    for (std::size_t i = *last + 1; i < rows.size(); ++i)
        if (!gone(threadOf(rows[i]))) return threadOf(rows[i]).latest().id();
    // The test happens before the decrement, so the unsigned index starts at the row before last
    // and never wraps inside the body. When last is 0 the loop does not run.
    for (std::size_t i = *last; i-- > 0;)
        if (!gone(threadOf(rows[i]))) return threadOf(rows[i]).latest().id();
    return std::nullopt;
}

void MailStore::selectAdjacent(int step) {
    const auto shown = shownRows();
    const auto& rows = shown->visible;
    if (rows.empty()) return;
    std::optional<std::size_t> position;
    if (selectedMessageID_) {
        // An exact match on a row's own id is tried over the whole list before the wider search
        // inside conversations.
        for (std::size_t index = 0; index < rows.size() && !position; ++index)
            if (threadOf(rows[index]).latest().id() == *selectedMessageID_) position = index;
        // In conversation view an older message of a conversation may be the selection.
        for (std::size_t index = 0; index < rows.size() && !position; ++index)
            if (threadOf(rows[index]).contains(*selectedMessageID_)) position = index;
    }
    // With no selection, or one that no shown row contains, the first row is chosen whatever the
    // step.
    std::size_t target = 0;
    if (position) {
        // Signed arithmetic lets a step back from row 0 become -1 and clamp to 0 instead of
        // wrapping. With five rows, a step of 1 from index 4 gives 5 and clamps to 4. The list is
        // not empty here, so the upper bound is at least 0.
        const auto last = static_cast<long long>(rows.size()) - 1;
        target = static_cast<std::size_t>(std::clamp(static_cast<long long>(*position) + step, 0LL, last));
    }
    setSelectedMessageID(threadOf(rows[target]).latest().id());
}

// --- Lookups ---------------------------------------------------------------------------------------

std::optional<Mailbox> MailStore::specialMailbox(SpecialUse use, const Uuid& account) const {
    // An account without a loaded list and a list without such a mailbox give the same empty
    // result; if several share the use, the first in the list wins.
    const auto list = mailboxes_.find(account);
    if (list == mailboxes_.end()) return std::nullopt;
    for (const auto& mailbox : list->second)
        if (mailbox.specialUse == use) return mailbox;
    return std::nullopt;
}

std::string MailStore::inboxPath(const Uuid& account) const {
    const auto inbox = specialMailbox(SpecialUse::inbox, account);
    // INBOX is the name IMAP reserves for the inbox, so it serves while the account's list is
    // missing or marks no inbox.
    return inbox ? inbox->path : "INBOX";
}

std::optional<MailboxRef> MailStore::ref(const MessageSummary& message) const {
    // A row carrying its account names its own mailbox. One without belongs to the selected
    // folder, but a virtual list is no real location, so there the answer is empty.
    if (message.accountID) return MailboxRef{*message.accountID, message.mailbox};
    if (!selectedMailbox_ || selectedMailbox_->accountID == MailboxRef::virtualAccountID()) return std::nullopt;
    return selectedMailbox_;
}

bool MailStore::isInbox(const MailboxRef& ref) const {
    if (ref.accountID == MailboxRef::virtualAccountID()) return false;
    return ref.path == inboxPath(ref.accountID);
}

std::vector<MessageSummary> MailStore::listedMessages() const {
    return isSearchActive() ? searchResults() : messages_;
}

std::optional<MessageSummary> MailStore::selectedSummary() const {
    if (!selectedMessageID_) return std::nullopt;
    return loadedSummary(*selectedMessageID_);
}

std::optional<MessageSummary> MailStore::loadedSummary(const std::string& id) const {
    // The listed messages in their order, without building the list: a server result only
    // counts when no loaded message has its id, and then none has the one asked for.
    const auto matches = [&](const MessageSummary& message) { return message.id() == id; };
    if (const auto found = std::find_if(messages_.begin(), messages_.end(), matches); found != messages_.end())
        return *found;
    if (!serverResults_) {
        // A search the store has not answered yet lists the loaded messages under their
        // account's ids.
        const auto rows = searchRowIDs({id});
        // No entry means that the id belongs to no loaded row, under either form of id.
        if (rows.empty()) return std::nullopt;
        const auto& loaded = rows.begin()->first;
        const auto found = std::find_if(messages_.begin(), messages_.end(),
                                        [&](const MessageSummary& message) { return message.id() == loaded; });
        if (found == messages_.end()) return std::nullopt;
        MessageSummary row = *found;
        // The account is set on the copy alone, leaving messages_ untouched. With it, ref() takes
        // the mailbox from the row instead of from the selection.
        row.accountID = searchRowAccount(*found);
        return row;
    }
    if (const auto found = std::find_if(serverResults_->begin(), serverResults_->end(), matches);
        found != serverResults_->end())
        return *found;
    return std::nullopt;
}

std::optional<Mailbox> MailStore::selectedMailboxInfo() const {
    if (!selectedMailbox_) return std::nullopt;
    const auto list = mailboxes_.find(selectedMailbox_->accountID);
    if (list == mailboxes_.end()) return std::nullopt;
    for (const auto& mailbox : list->second)
        if (mailbox.path == selectedMailbox_->path) return mailbox;
    return std::nullopt;
}

bool MailStore::selectionIsInTrash() const {
    std::optional<MailboxRef> mailbox;
    // The message's own mailbox comes first, because in a virtual list the selection does not say
    // where a message lies. Without one, the selected real folder decides.
    if (auto summary = selectedSummary()) mailbox = ref(*summary);
    if (!mailbox && selectedMailbox_ && selectedMailbox_->accountID != MailboxRef::virtualAccountID())
        mailbox = selectedMailbox_;
    if (!mailbox) return false;
    const auto trash = specialMailbox(SpecialUse::trash, mailbox->accountID);
    return trash && trash->path == mailbox->path;
}

std::optional<MailAccount> MailStore::defaultComposeAccount() const {
    if (!selectedMailbox_) return accounts_.empty() ? std::nullopt : std::optional(accounts_.front());
    if (selectedMailbox_->accountID == MailboxRef::virtualAccountID()) {
        // In a virtual list the selected message's owner is preferred, then the first account.
        if (auto summary = selectedSummary())
            if (auto owner = account(*summary)) return owner;
        return accounts_.empty() ? std::nullopt : std::optional(accounts_.front());
    }
    if (const MailAccount* selected = findAccount(selectedMailbox_->accountID)) return *selected;
    // A selected real mailbox whose account is not found yields nothing; it does not fall back to
    // the first account.
    return std::nullopt;
}

std::optional<MailboxRef> MailStore::composeAccountMailbox(SpecialUse use) const {
    const auto account = defaultComposeAccount();
    if (!account) return std::nullopt;
    const auto mailbox = specialMailbox(use, account->id);
    if (!mailbox) return std::nullopt;
    return MailboxRef{account->id, mailbox->path};
}

std::optional<MailboxRef> MailStore::homeMailbox() const {
    // The unified inbox is home from two accounts up; a single account uses its own inbox. With no
    // accounts the result is empty, and selectHomeMailbox() then clears the selection.
    if (accounts_.size() >= 2) return MailboxRef::allInboxes();
    if (accounts_.size() == 1) return MailboxRef{accounts_.front().id, inboxPath(accounts_.front().id)};
    return std::nullopt;
}

void MailStore::clearSearch() {
    setSearchText("");
    setSearchTokens({});
}

// --- Navigation ------------------------------------------------------------------------------------

MailStore::NavigationHooks& MailStore::navigationHooks() {
    // One set of hooks shared by all stores and returned by mutable reference, so a replaced hook
    // affects every store. The entries are matched by position and must keep the order of the
    // struct's members. By default there are no profiles, and choosing one leads to the home
    // mailbox.
    static NavigationHooks hooks{
        [](MailStore&) { return std::vector<SearchProfile>{}; },
        [](MailStore&) { return std::optional<SearchProfile>{}; },
        [](MailStore& store, std::optional<SearchProfile>) { store.selectHomeMailbox(); },
        [](MailStore& store) { return store.defaultFavoriteRefs(); },
        [](MailStore& store, GoToDestination destination) { return store.mailbox(destination); },
        [](MailStore&, const Uuid&, Date) { return true; },
        {},
    };
    return hooks;
}

void MailStore::selectHomeMailbox() { setSelectedMailbox(homeMailbox()); }

bool MailStore::goTo(GoToDestination destination) {
    if (auto target = navigationHooks().target(*this, destination)) {
        setSelectedMailbox(std::move(target));
        return true;
    }
    // Flagged alone has a fallback: without a target, the home mailbox is shown with the flagged
    // filter. For other destinations false is returned and the selection does not move.
    if (destination != GoToDestination::flagged) return false;
    auto home = homeMailbox();
    if (!home) return false;
    setSelectedMailbox(std::move(home));
    setQuickFilter(QuickFilter::flagged);
    return true;
}

std::optional<MailboxRef> MailStore::mailbox(GoToDestination destination) {
    switch (destination) {
        case GoToDestination::inbox: return homeMailbox();
        // Has no mailbox by default, so goTo() returns false unless the hook supplies a target.
        case GoToDestination::snoozed: return std::nullopt;
        case GoToDestination::drafts: return composeAccountMailbox(SpecialUse::drafts);
        case GoToDestination::toReply: return toReply();
        case GoToDestination::flagged: return composeAccountMailbox(SpecialUse::flagged);
    }
    return std::nullopt;
}

std::vector<MailboxRef> MailStore::defaultFavoriteRefs() {
    std::vector<MailboxRef> favorites;
    // Order matters, as favorites are chosen by position. Missing mailboxes are left out and later
    // ones move up: without drafts, sent is third instead of fourth when there is a home mailbox.
    if (auto home = homeMailbox()) favorites.push_back(*home);
    favorites.push_back(toReply());
    if (auto drafts = composeAccountMailbox(SpecialUse::drafts)) favorites.push_back(*drafts);
    if (auto sent = composeAccountMailbox(SpecialUse::sent)) favorites.push_back(*sent);
    favorites.push_back(MailboxRef::screener());
    favorites.push_back(MailboxRef::outbox());
    return favorites;
}

bool MailStore::selectFavorite(int position) {
    const auto favorites = navigationHooks().sidebarTargets(*this);
    // Positions count from 1. With six favorites, 6 reads index 5, while 0 and 7 return false and
    // change nothing.
    if (position < 1 || static_cast<std::size_t>(position) > favorites.size()) return false;
    setSelectedMailbox(favorites[static_cast<std::size_t>(position) - 1]);
    return true;
}

bool MailStore::selectProfile(int position) {
    auto& hooks = navigationHooks();
    // Position 0 means no profile; profiles themselves count from 1. A position out of range
    // returns before the search is cleared.
    if (position == 0) {
        hooks.selectProfile(*this, std::nullopt);
    } else {
        const auto profiles = hooks.profiles(*this);
        if (position < 0 || static_cast<std::size_t>(position) > profiles.size()) return false;
        hooks.selectProfile(*this, profiles[static_cast<std::size_t>(position) - 1]);
    }
    clearSearch();
    return true;
}

void MailStore::postReaderCommand(ReaderCommand command) { ReaderCommandNotice::post(command); }

void MailStore::toggleUnreadFilter() {
    // Any other filter, flagged included, switches to unread. Switching back gives all, not the
    // filter used before.
    setQuickFilter(quickFilter_ == QuickFilter::unread ? QuickFilter::all : QuickFilter::unread);
}

void MailStore::toggleSidebarProfiles() {
    // Only a stored false turns them on; missing or any other value counts as on.
    const bool storedFalse = env_.defaults->boolean("sidebarShowsProfiles") == std::optional<bool>(false);
    // The value written is the opposite of what counts as current: a stored false becomes true,
    // while a missing value counts as on and becomes false.
    writeDefault("sidebarShowsProfiles", storedFalse);
}

}  // namespace corvane
