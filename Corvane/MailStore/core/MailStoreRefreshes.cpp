// Keeping counts and flags right without a full sync: fresh counts of the mailboxes a removal
// touched, one folder-list refresh per account a minute later however many removals came, and
// the flags of the messages held for a mailbox after IDLE reported flag changes. Flags from the
// server land only while the mailbox's UIDVALIDITY is the one the store holds (after a reset the
// same UIDs name other messages), with the flags changed here while they were read laid over them.
#include <algorithm>

#include "Accounts/MailCache.h"
#include "MailStore/core/MailStore.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

using namespace std::chrono_literals;

constexpr auto folderRefreshDelay = 60s;
constexpr auto flagRefreshDelay = 2s;
constexpr auto localFlagQuiet = 6s;

bool sameFlags(std::vector<std::string> left, std::vector<std::string> right) {
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    left.erase(std::unique(left.begin(), left.end()), left.end());
    right.erase(std::unique(right.begin(), right.end()), right.end());
    return left == right;
}

// Puts the server's flags on the messages of `list` that `belongs` picks and drops those now
// marked \Deleted; true when a flag or the number of messages changed.
template <class Belongs>
bool applyServerFlags(std::vector<MessageSummary>& list, const MailboxFlags& answer, Belongs belongs) {
    bool changed = false;
    if (!answer.flags.empty()) {
        for (auto& message : list) {
            if (!belongs(message)) continue;
            const auto found = answer.flags.find(message.uid);
            if (found == answer.flags.end() || sameFlags(message.flags.vector(), found->second)) continue;
            message.flags = found->second;
            changed = true;
        }
    }
    const auto before = list.size();
    std::erase_if(list, [&](const MessageSummary& message) { return belongs(message) && message.isDeleted(); });
    return changed || list.size() != before;
}

}  // namespace

asio::awaitable<void> MailStore::refreshCounts(Uuid account, std::vector<std::string> paths) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto current = session(account);
    if (!current || paths.empty()) co_return;
    const Date asked = env_.clock->now();
    auto asking = current->mailboxCounts(std::move(paths));
    auto counts = co_await std::move(asking);
    auto self = weak.lock();
    if (!self) co_return;
    if (!counts) {
        self->reportSyncFailure(counts.error(), account);
        co_return;
    }
    self->applyMailboxStatuses(*counts, account, asked);
}

asio::awaitable<void> MailStore::refreshAfterRemoval(MailboxRef ref, PendingRemoval::Operation operation) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    std::vector<std::string> paths{ref.path};
    for (const SpecialUse use : {SpecialUse::archive, SpecialUse::all, SpecialUse::trash})
        if (const auto mailbox = specialMailbox(use, ref.accountID)) paths.push_back(mailbox->path);
    // The folder the messages went to gained them: in this account it is asked with the rest, in
    // another one on its own.
    const bool elsewhere = operation.destinationAccount && *operation.destinationAccount != ref.accountID;
    if (operation.destination && !elsewhere && std::ranges::find(paths, *operation.destination) == paths.end())
        paths.push_back(*operation.destination);
    auto counting = refreshCounts(ref.accountID, std::move(paths));
    co_await std::move(counting);
    if (elsewhere && operation.destination) {
        auto self = weak.lock();
        if (!self) co_return;
        auto countingThere = self->refreshCounts(*operation.destinationAccount, {*operation.destination});
        self.reset();
        co_await std::move(countingThere);
    }
    if (auto self = weak.lock()) self->scheduleFolderRefresh(ref.accountID);
}

void MailStore::scheduleFolderRefresh(const Uuid& account) {
    if (sync_.mailboxListTasks.contains(account)) return;
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    sync_.mailboxListTasks[account] =
        StoreTask::spawn(env_.main, [weak, clock, account](TaskHandle task) -> asio::awaitable<void> {
            auto sleep = task->sleep(*clock, folderRefreshDelay);
            if (const std::error_code interrupted = co_await std::move(sleep)) co_return;
            auto self = weak.lock();
            if (!self || task->isCancelled()) co_return;
            self->sync_.mailboxListTasks.erase(account);
            auto refresh = self->refreshFolders(account);
            self.reset();
            auto refreshed = co_await std::move(refresh);
            self = weak.lock();
            if (!self || refreshed) co_return;
            if (!self->handleSessionError(refreshed.error(), account, false))
                self->reportSyncFailure(refreshed.error(), account);
        });
}

void MailStore::scheduleFlagRefresh(const MailboxRef& ref) {
    if (const auto pending = sync_.flagRefreshTasks.find(ref); pending != sync_.flagRefreshTasks.end())
        pending->second->cancel();
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto clock = env_.clock;
    sync_.flagRefreshTasks[ref] =
        StoreTask::spawn(env_.main, [weak, clock, ref](TaskHandle task) -> asio::awaitable<void> {
            auto sleep = task->sleep(*clock, flagRefreshDelay);
            if (const std::error_code interrupted = co_await std::move(sleep)) co_return;
            auto self = weak.lock();
            if (!self || task->isCancelled()) co_return;
            self->sync_.flagRefreshTasks.erase(ref);
            const auto changed = self->sync_.lastLocalFlagChange.find(ref.accountID);
            if (changed != self->sync_.lastLocalFlagChange.end() && clock->now() - changed->second < localFlagQuiet)
                co_return;
            auto refresh = self->refreshFlags(ref);
            self.reset();
            co_await std::move(refresh);
        });
}

asio::awaitable<void> MailStore::refreshFlags(MailboxRef ref) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto current = session(ref.accountID);
    if (!current) co_return;
    const bool inbox = isInbox(ref);
    std::vector<std::uint32_t> uids;
    for (const auto& message : messages_) {
        const auto owner = this->ref(message);
        if (owner && *owner == ref) uids.push_back(message.uid);
    }
    if (inbox)
        if (const auto list = inboxLists_.find(ref.accountID); list != inboxLists_.end())
            for (const auto& message : list->second) uids.push_back(message.uid);
    std::sort(uids.begin(), uids.end());
    uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
    if (uids.empty()) co_return;

    const Date asked = env_.clock->now();
    auto fetching = current->fetchFlags(std::move(uids), ref.path);
    auto answer = co_await std::move(fetching);
    auto self = weak.lock();
    if (!self) co_return;
    if (!answer) {
        self->reportSyncFailure(answer.error(), ref.accountID);
        co_return;
    }
    self->clearAccountIssue(ref.accountID);
    self->sync_.localFlagEdits.layOver(ref, asked, answer->flags);
    // The UIDs were collected under the UIDVALIDITY the store holds; under another one they
    // name other messages, and the next sync reloads the mailbox.
    const auto held = self->uidValidity_.find(ref);
    if (held != self->uidValidity_.end() && held->second == answer->uidValidity) {
        std::vector<MessageSummary> list = self->messages_;
        const auto belongs = [&](const MessageSummary& message) {
            const auto owner = self->ref(message);
            return owner && *owner == ref;
        };
        if (applyServerFlags(list, *answer, belongs)) {
            self->setMessages(std::move(list));
            self->storeVisibleMessages();
            self->refreshOpenThread();
        }
        const auto inboxList = self->inboxLists_.find(ref.accountID);
        if (inbox && inboxList != self->inboxLists_.end() && !self->isUnifiedInboxSelected() &&
            self->selectedMailbox_ != ref) {
            auto list = inboxList->second;
            if (applyServerFlags(list, *answer, [](const MessageSummary&) { return true; })) {
                self->setInboxList(list, ref.accountID);
                self->cache_->saveMessagesAsync(CachedMailbox{held->second, list, self->env_.clock->now()},
                                                ref.accountID, ref.path);
            }
        }
    }
    auto counting = self->refreshCounts(ref.accountID, {ref.path});
    self.reset();
    co_await std::move(counting);
}

}  // namespace corvane
