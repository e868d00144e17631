// Unified special folders: one role (Sent, Drafts, Trash, ...) of every account of the selected
// profile as one list. Opening reads each source mailbox's first page from the store, then
// refreshes the sources from their servers one after the other; older pages come per source,
// store first. The working state lives on the profile centre; every task checks after each wait
// that the folder is still selected.
#include <algorithm>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "Organize/UnifiedFolderResolver.h"
#include "Store/MailboxSyncWrite.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

// Merges per-account lists, held in folderSources on the profile centre, into the one list on
// screen; rebuildUnifiedFolderList is the step that does the merging. Opening fills those lists
// from the store, while refreshing and loading older pages replace or extend them in tasks of
// their own and then rebuild. Changes to the shown messages travel the other way through
// storeUnifiedFolderMessages. Snoozed has no sources: it is made of inbox messages and branches
// off early. Tasks hold the store weakly and give up their strong reference before waiting, so a
// pending read or sync doesn't keep it alive.
constexpr std::int64_t pageLimit = 300;

MailboxRef sourceRef(const UnifiedFolderSource& source) { return MailboxRef{source.accountID, source.path}; }

}  // namespace

// A unified folder is selected like any mailbox, under the virtual account. The tasks below
// compare this ref with the selection to learn whether their folder is still open.
MailboxRef MailStore::unifiedFolderRef(UnifiedFolder folder) {
    return MailboxRef{MailboxRef::virtualAccountID(), "\x1FUnified:" + std::string(folder.rawValue())};
}

std::optional<UnifiedFolder> MailStore::selectedUnifiedFolder() const {
    return selectedMailbox_ ? unifiedFolder(*selectedMailbox_) : std::nullopt;
}

void MailStore::openUnifiedFolder(UnifiedFolder folder) {
    ProfileCenter& center = profileCenter();
    // Both tasks are cancelled before the lists are cleared, as they would otherwise go on to
    // write the earlier folder's messages into them.
    if (center.folderTask) (*center.folderTask)->cancel();
    if (center.folderOlderTask) {
        // The cancelled load never reaches its last step, which would clear the flag.
        (*center.folderOlderTask)->cancel();
        center.folderOlderTask.reset();
        setLoadingOlder(false);
    }
    center.folderTask.reset();
    center.folderSources.clear();
    center.folderExhausted.clear();
    setMessages({});
    if (folder == UnifiedFolder::snoozed) {
        // Leaves no sources of the previously opened folder behind.
        center.folderSourceList.clear();
        reloadSnoozedFolder();
        return;
    }
    center.folderSourceList = UnifiedFolderResolver::sources(folder, mailboxes_, visibleAccountIDs());
    // With no source there is no task that could end the syncing state, so it is ended here.
    if (center.folderSourceList.empty()) {
        setIsSyncing(false);
        return;
    }
    setIsSyncing(true);
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto library = library_;
    center.folderTask = StoreTask::spawn(env_.main, [weak, library, sources = center.folderSourceList,
                                                     folderRef = unifiedFolderRef(folder)](TaskHandle task)
                                                        -> asio::awaitable<void> {
        std::vector<std::pair<UnifiedFolderSource, MessagePage>> read;
        for (const auto& source : sources) {
            auto reading = library->page(source.accountID, source.path, std::nullopt, pageLimit);
            auto page = co_await std::move(reading);
            // UIDs have meaning only together with their UIDVALIDITY, so a page without one is
            // skipped. That account then has no entry in folderSources until a refresh delivers
            // one.
            if (page && page->uidValidity) read.emplace_back(source, std::move(*page));
        }
        auto self = weak.lock();
        // Checked once after all the reads: until here the task has touched only its own copies,
        // so stopping leaves the store unchanged.
        if (!self || task->isCancelled() || self->selectedMailbox_ != folderRef) co_return;
        ProfileCenter& center = self->profileCenter();
        for (auto& [source, page] : read) {
            center.folderSources[source.accountID] = std::move(page.messages);
            // Remembered for storeUnifiedFolderMessages, which writes a mailbox back only if its
            // validity is known.
            self->uidValidity_[sourceRef(source)] = *page.uidValidity;
        }
        self->rebuildUnifiedFolderList();
        // Has to stay the last step: with a connected source, refreshUnifiedFolder cancels
        // folderTask, which is still this task, and puts the server refresh in its place.
        self->refreshUnifiedFolder();
    });
}

void MailStore::rebuildUnifiedFolderList() {
    const auto folder = selectedUnifiedFolder();
    if (!folder) return;
    if (*folder == UnifiedFolder::snoozed) {
        reloadSnoozedFolder();
        return;
    }
    const ProfileCenter& center = profileCenter();
    std::map<UnifiedFolderSource, std::vector<MessageSummary>> loaded;
    for (const auto& source : center.folderSourceList) {
        const auto list = center.folderSources.find(source.accountID);
        // An account whose page hasn't been read yet is left out, and the list shows the others
        // meanwhile.
        if (list == center.folderSources.end()) continue;
        // Messages about to be removed are hidden in the merged list only; folderSources still
        // holds them.
        loaded[source] = hidingPendingRemovals(list->second, source.accountID);
    }
    setMessages(UnifiedFolderResolver::messages(loaded, center.folderSourceList));
    refreshOpenThread();
}

void MailStore::storeUnifiedFolderMessages() {
    const auto folder = selectedUnifiedFolder();
    if (!folder) return;
    if (*folder == UnifiedFolder::snoozed) {
        // The Snoozed list is made of inbox messages, stamped with their account: changed copies
        // go back into the inbox lists (whose messages carry no account) and the stored inboxes.
        std::unordered_map<std::string, const MessageSummary*> byID;
        // Maps ids to pointers into messages_, so nothing is copied. If an id occurs twice, the
        // first message wins.
        for (const auto& message : messages_) byID.try_emplace(message.id(), &message);
        for (const auto& [account, inbox] : inboxLists()) {
            std::vector<MessageSummary> list = inbox;
            bool changed = false;
            for (auto& message : list) {
                // The shown messages carry an account and the inbox ones don't, so the id is taken
                // from a stamped copy. Only the flags are then carried over, and the inbox message
                // stays unstamped.
                MessageSummary keyed = message;
                keyed.accountID = account;
                const auto found = byID.find(keyed.id());
                if (found == byID.end() || found->second->flags == message.flags) continue;
                message.flags = found->second->flags;
                changed = true;
            }
            if (changed && storeInboxList(account, std::move(list))) publishMessages();
        }
        return;
    }
    std::vector<std::pair<MailboxRef, std::vector<MessageSummary>>> groups;
    for (const auto& message : messages_) {
        // Without an account the message can't be assigned to a mailbox, so it isn't written back.
        if (!message.accountID) continue;
        const MailboxRef mailbox{*message.accountID, message.mailbox};
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == mailbox; });
        if (group == groups.end()) group = groups.insert(groups.end(), {mailbox, {}});
        group->second.push_back(message);
    }
    ProfileCenter& center = profileCenter();
    for (auto& [mailbox, messages] : groups) {
        if (const auto list = center.folderSources.find(mailbox.accountID); list != center.folderSources.end()) {
            std::unordered_map<std::string, const MessageSummary*> byID;
            for (const auto& message : messages) byID.try_emplace(message.id(), &message);
            // Replaces just the messages that are on screen. Loaded ones that are hidden, such as
            // pending removals, keep their place and state.
            for (auto& loaded : list->second)
                if (const auto found = byID.find(loaded.id()); found != byID.end()) loaded = *found->second;
        }
        if (const auto validity = uidValidity_.find(mailbox); validity != uidValidity_.end())
            library_->storeMessages(std::move(messages), validity->second, mailbox.accountID, mailbox.path);
    }
}

std::int64_t MailStore::unifiedFolderCount(UnifiedFolder folder) const {
    if (folder == UnifiedFolder::snoozed) return snoozedCount();
    return UnifiedFolderResolver::count(folder, mailboxes_, visibleAccountIDs());
}

// --- Refresh from the servers ---------------------------------------------------------------------

void MailStore::refreshUnifiedFolder() {
    const auto folder = selectedUnifiedFolder();
    if (!folder) return;
    if (*folder == UnifiedFolder::snoozed) {
        reloadSnoozedFolder();
        setIsSyncing(false);
        return;
    }
    ProfileCenter& center = profileCenter();
    std::vector<UnifiedFolderSource> kept;
    // Accounts without a session are left out of the refresh; what was read for them from the
    // store stays in the list.
    for (const auto& source : center.folderSourceList)
        if (session(source.accountID)) kept.push_back(source);
    if (kept.empty()) {
        setIsSyncing(false);
        return;
    }
    if (center.folderTask) (*center.folderTask)->cancel();
    setIsSyncing(true);
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto library = library_;
    center.folderTask = StoreTask::spawn(env_.main, [weak, library, kept, folderRef = *selectedMailbox_](
                                                        TaskHandle task) -> asio::awaitable<void> {
        // A null store, a cancelled task or another selection each end the work. It is asked again
        // after waits, since any of these may have changed meanwhile.
        const auto stillWanted = [&](const std::shared_ptr<MailStore>& self) {
            return self && !task->isCancelled() && self->selectedMailbox_ == folderRef;
        };
        for (const auto& source : kept) {
            auto self = weak.lock();
            if (!stillWanted(self)) co_return;
            auto current = self->session(source.accountID);
            if (!current) co_return;
            // Taken before the server is asked: its answer may not show flag edits made after this
            // moment, and layOver receives the time together with the answer.
            const Date asked = self->env_.clock->now();
            self.reset();
            auto snapshotRead = library->mailboxSnapshot(source.accountID, source.path, pageLimit);
            const std::optional<CachedMailbox> snapshot = co_await std::move(snapshotRead);
            auto syncing = current->syncMailbox(source.path, snapshot);
            auto result = co_await std::move(syncing);
            self = weak.lock();
            if (!self) co_return;
            if (!result) {
                // A sync that failed after cancellation isn't reported. Any other failure is
                // reported for its account, and the next source still gets its turn.
                if (task->isCancelled()) co_return;
                self->reportSyncFailure(result.error(), source.accountID);
                continue;
            }
            // Comes before the write to the library, so that the stored copy also has the user's
            // recent flag edits rather than the server's older flags.
            self->sync_.localFlagEdits.layOver(sourceRef(source), asked, result->messages);
            // Part of a window is still kept; the account then says why the rest is missing.
            if (result->incomplete) {
                self->reportSyncFailure(*result->incomplete, source.accountID);
            } else {
                self->clearAccountIssue(source.accountID);
            }
            library->applySyncWrite(MailboxSyncWrite{source.path, result->uidValidity, result->messages, std::nullopt,
                                                     result->totalCount},
                                    source.accountID);
            self->uidValidity_[sourceRef(source)] = result->uidValidity;
            // Checked only after the write: an answer that arrives once the folder has been left
            // is still stored, and just the update of the list is dropped.
            if (!stillWanted(self)) co_return;
            const auto loaded = self->profileCenter().folderSources.find(source.accountID);
            // The number of messages already loaded goes into the reread, so older pages can be
            // taken into account: with 600 loaded, 600 is passed rather than one page of 300.
            const auto shown = loaded != self->profileCenter().folderSources.end()
                                   ? static_cast<std::int64_t>(loaded->second.size())
                                   : std::int64_t{0};
            auto rereading = self->storedMessages(sourceRef(source), shown, result->messages);
            self.reset();
            auto messages = co_await std::move(rereading);
            self = weak.lock();
            if (!stillWanted(self)) co_return;
            self->profileCenter().folderSources[source.accountID] = std::move(messages);
            // Rebuilt after each source, so the first accounts' new mail shows while later ones
            // are still syncing.
            self->rebuildUnifiedFolderList();
        }
        auto self = weak.lock();
        // If another mailbox has been selected, the syncing state belongs to that one and is left
        // alone.
        if (self && self->selectedMailbox_ == folderRef) self->setIsSyncing(false);
    });
}

// --- Older pages -----------------------------------------------------------------------------------

bool MailStore::canLoadOlderInUnifiedFolder() const {
    const auto folder = selectedUnifiedFolder();
    // Snoozed has no pages to load, and a search shows its own results. Otherwise one source that
    // isn't exhausted is enough.
    if (!folder || *folder == UnifiedFolder::snoozed || isSearchActive()) return false;
    const ProfileCenter& center = profileCenter();
    return std::any_of(center.folderSourceList.begin(), center.folderSourceList.end(),
                       [&](const UnifiedFolderSource& source) { return !center.folderExhausted.contains(sourceRef(source)); });
}

void MailStore::loadOlderInUnifiedFolder() {
    // The loading flag keeps a second call from starting another task, which would fetch the same
    // pages again.
    if (!canLoadOlderInUnifiedFolder() || requests_.isLoadingOlder || !selectedMailbox_) return;
    ProfileCenter& center = profileCenter();
    std::vector<UnifiedFolderSource> pending;
    for (const auto& source : center.folderSourceList)
        if (!center.folderExhausted.contains(sourceRef(source))) pending.push_back(source);
    setLoadingOlder(true);
    std::weak_ptr<MailStore> weak = weak_from_this();
    center.folderOlderTask = StoreTask::spawn(env_.main, [weak, pending, folderRef = *selectedMailbox_](
                                                             TaskHandle task) -> asio::awaitable<void> {
        for (const auto& source : pending) {
            auto self = weak.lock();
            if (!self || task->isCancelled() || self->selectedMailbox_ != folderRef) co_return;
            const auto& sources = self->profileCenter().folderSources;
            const auto loaded = sources.find(source.accountID);
            std::optional<PageCursor> cursor;
            // The next page starts after the last loaded message of this source. With nothing
            // loaded the cursor stays empty and the fetch has no starting point.
            if (loaded != sources.end() && !loaded->second.empty()) cursor = PageCursor(loaded->second.back());
            auto fetching = self->fetchOlderPage(sourceRef(source), cursor);
            self.reset();
            auto fetched = co_await std::move(fetching);
            self = weak.lock();
            if (!self || task->isCancelled() || self->selectedMailbox_ != folderRef) co_return;
            ProfileCenter& center = self->profileCenter();
            if (!fetched) {
                // No result ends paging for this source; openUnifiedFolder clears the mark. The
                // other sources go on.
                center.folderExhausted.insert(sourceRef(source));
                continue;
            }
            auto& list = center.folderSources[source.accountID];
            std::unordered_set<std::string> known;
            for (const auto& message : list) known.insert(message.id());
            // A fetched page may overlap what is loaded. With ids 1 and 2 known, a page of 2 and 3
            // adds only 3, at the end, where the next cursor is taken from.
            for (auto& message : *fetched)
                if (known.insert(message.id()).second) list.push_back(std::move(message));
        }
        auto self = weak.lock();
        if (!self || self->selectedMailbox_ != folderRef) co_return;
        // One rebuild after all sources, so the list grows once per request instead of shifting
        // with each account.
        self->rebuildUnifiedFolderList();
        self->setLoadingOlder(false);
    });
}

}  // namespace corvane
