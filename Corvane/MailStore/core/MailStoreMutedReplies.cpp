// Replies to muted conversations: they are kept out of notifications and the code scan, their
// own Message-IDs join the mute, and they are moved to the account's Archive (else All Mail).
// While the move runs the removal engine's keys hide them; once it has succeeded they leave the
// message store and the lists before the keys go, so an archived reply never shows again.
#include <algorithm>

#include "MailStore/core/MailStore.h"
#include "MessageList/BulkPlan.h"
#include "Platform/Logger.h"
#include "Protocols/MailErrorText.h"
#include "Store/MessageLibrary.h"

namespace corvane {

namespace {

// The account's Archive mailbox, else its All Mail; none when neither exists or `source` is it.
std::optional<std::string> archivePath(const MailStore& store, const MailboxRef& source) {
    auto target = store.specialMailbox(SpecialUse::archive, source.accountID);
    if (!target) target = store.specialMailbox(SpecialUse::all, source.accountID);
    if (!target || target->path == source.path) return std::nullopt;
    return target->path;
}

}  // namespace

std::vector<MessageSummary> MailStore::archiveMutedReplies(std::vector<MessageSummary> messages, const MailboxRef& ref) {
    if (books_.muteBook.isEmpty() || messages.empty()) return messages;
    auto [muted, rest] = books_.muteBook.partition(messages);
    if (muted.empty()) return messages;
    if (MuteBook probe = books_.muteBook; probe.absorb(muted))
        changeMutes([muted](MuteBook& book) { book.absorb(muted); });
    const auto target = archivePath(*this, ref);
    if (!target) return rest;
    auto current = session(ref.accountID);
    if (!current) return rest;

    std::vector<std::uint32_t> uids;
    std::set<std::string> keys;
    for (const auto& message : muted) {
        uids.push_back(message.uid);
        keys.insert(PendingRemoval::key(ref.accountID, message));
    }
    holdKeys(keys);
    hideMutedReplies();
    std::weak_ptr<MailStore> weak = weak_from_this();
    auto moving = movingTo(*target);
    StoreTask::spawn(env_.main, [weak, moving, current, ref, uids, keys, muted](TaskHandle) -> asio::awaitable<void> {
        auto move = moving.work(current, ref, uids);
        auto moved = co_await std::move(move);
        auto self = weak.lock();
        if (!self) co_return;
        if (!moved) {
            Logger("operations").error("Corvane: couldn't archive muted replies: " + MailErrorText::message(moved.error()));
            self->releaseKeys(keys);
            self->showMutedRepliesAgain(muted, ref);
            co_return;
        }
        self->showMarkedDeletedNote(*moved, ref, uids.size());
        // Gone from the store and the lists while the keys still hide them.
        self->library_->deleteMessages(uids, ref.accountID, ref.path);
        self->hideMutedReplies();
        self->releaseKeys(keys);
    });
    return rest;
}

void MailStore::hideMutedReplies() {
    const bool single = selectedMailbox_ && selectedMailbox_->accountID != MailboxRef::virtualAccountID();
    const auto shownAccount = single ? std::optional(selectedMailbox_->accountID) : std::nullopt;
    auto shown = hidingPendingRemovals(messages_, shownAccount);
    if (shown.size() != messages_.size()) setMessages(std::move(shown));
    for (const auto& [account, list] : SharedInboxLists::Lists(inboxLists_.get())) {
        auto kept = hidingPendingRemovals(list, account);
        if (kept.size() != list.size()) setInboxLists(account, std::move(kept));
    }
    for (auto& [account, list] : unifiedSources_) list = hidingPendingRemovals(std::move(list), account);
    unifiedMergeRevision_.reset();
}

void MailStore::showMutedRepliesAgain(const std::vector<MessageSummary>& replies, const MailboxRef& ref) {
    const auto addMissing = [&](std::vector<MessageSummary> list, bool withAccount) {
        std::set<std::string> present;
        for (const auto& message : list) present.insert(message.id());
        for (auto reply : replies) {
            if (withAccount) reply.accountID = ref.accountID;
            if (present.insert(reply.id()).second) list.push_back(std::move(reply));
        }
        std::stable_sort(list.begin(), list.end(), MessageSummary::newestFirst);
        return list;
    };
    if (selectedMailbox_ == ref) setMessages(addMissing(messages_, false));
    if (ref.path != inboxPath(ref.accountID)) return;
    if (const auto list = inboxLists_.find(ref.accountID); list != inboxLists_.end())
        setInboxLists(ref.accountID, addMissing(list->second, false));
    if (const auto source = unifiedSources_.find(ref.accountID); source != unifiedSources_.end()) {
        source->second = addMissing(std::move(source->second), true);
        if (isUnifiedInboxSelected()) showUnifiedSources();
    }
}

bool MailStore::archiveMutedConversations(const std::vector<MessageThread>& threads, const std::string& title,
                                          std::function<void()> undo) {
    if (!selectedMailbox_ || !(isUnifiedInboxSelected() || isInbox(*selectedMailbox_))) return false;
    return removeMessages(BulkPlan::messages(threads), title, "bell.slash", true, std::move(undo),
                          [this](const MailboxRef& source) -> std::optional<PendingRemoval::Operation> {
                              const auto path = archivePath(*this, source);
                              if (!path) return std::nullopt;
                              return movingTo(*path);
                          });
}

}  // namespace corvane
