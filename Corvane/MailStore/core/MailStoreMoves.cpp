// Move and copy of selected messages to a folder the user picked, within an account or across
// accounts, and the short list of recent target folders in the defaults.
//
// Across accounts the messages travel one at a time (fetched whole from the source, appended to
// the target), so a large selection never sits in memory at once. A move deletes from the source
// only what reached the target: after a refused APPEND the rest stays where it was, and the text
// the user sees says how many moved.
#include <asio/post.hpp>

#include <algorithm>
#include <unordered_set>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "MessageList/BulkPlan.h"
#include "MessageList/FolderPicker.h"
#include "MessageList/MessageThreader.h"
#include "Store/MessageLibrary.h"
#include "Protocols/MailErrorText.h"

namespace corvane {

namespace {

constexpr std::string_view kRecentMoveFolders = "recentMoveFolders";
// Upper bound of the stored list, applied by `FolderPicker::remember` in `rememberMoveFolder`.
constexpr std::int64_t kRecentLimit = 5;

std::vector<std::uint32_t> uidsOf(const std::vector<MessageSummary>& messages) {
    std::vector<std::uint32_t> uids;
    uids.reserve(messages.size());
    for (const auto& message : messages) uids.push_back(message.uid);
    return uids;
}

// The messages of the request among those the list knows, in list order.
std::vector<MessageSummary> requestedMessages(const std::vector<MessageSummary>& known, const MoveRequest& request) {
    // Ids that match no known message are passed over silently: a request for three of which one
    // has left the list yields two.
    std::vector<MessageSummary> found;
    for (const auto& message : known)
        if (request.messageIDs.contains(message.id())) found.push_back(message);
    return found;
}

std::string quotedName(const std::string& name) { return "\u201C" + name + "\u201D"; }

}  // namespace

// No key is given for a message whose mailbox can't be resolved or belongs to the virtual account.
// `moveChoices` then leaves it out of the source folders.
std::optional<MailboxKey> MailStore::mailboxKey(const MessageSummary& message) const {
    const auto mailbox = ref(message);
    if (!mailbox || mailbox->accountID == MailboxRef::virtualAccountID()) return std::nullopt;
    return MailboxKey{mailbox->accountID, mailbox->path};
}

// --- Recent targets -------------------------------------------------------------------------------

std::vector<MailboxKey> MailStore::recentMoveFolders() const {
    // Stored entries that don't parse as a key are skipped, and the next remember or forget writes
    // the list back without them.
    std::vector<MailboxKey> keys;
    for (const auto& entry : env_.defaults->texts(kRecentMoveFolders).value_or(std::vector<std::string>{}))
        if (auto key = MailboxKey::fromStorageID(entry)) keys.push_back(std::move(*key));
    return keys;
}

void MailStore::rememberMoveFolder(const MailboxRef& ref) {
    const auto keys = FolderPicker::remember(MailboxKey{ref.accountID, ref.path}, recentMoveFolders(), kRecentLimit);
    std::vector<std::string> stored;
    for (const auto& key : keys) stored.push_back(key.storageID());
    writeDefault(kRecentMoveFolders, stored);
}

// Compares account and path together, so a folder of the same path in another account stays. The
// list is written back even when nothing matched.
void MailStore::forgetMoveFolder(const MailboxRef& ref) {
    const MailboxKey gone{ref.accountID, ref.path};
    std::vector<std::string> stored;
    for (const auto& key : recentMoveFolders())
        if (key != gone) stored.push_back(key.storageID());
    writeDefault(kRecentMoveFolders, stored);
}

// --- The palette ----------------------------------------------------------------------------------

std::vector<FolderChoice> MailStore::moveChoices(const MoveRequest& request) const {
    std::unordered_set<MailboxKey> sources;
    for (const auto& message : requestedMessages(knownMessages(), request))
        if (auto key = mailboxKey(message)) sources.insert(std::move(*key));
    // One source folder is left out; a selection from several folders may go to any of them.
    std::unordered_set<MailboxKey> excluding;
    // Messages from Inbox alone leave Inbox out of the choices; messages from Inbox and Archive
    // leave out neither, and with no known source nothing is excluded.
    if (sources.size() == 1) excluding = sources;
    std::vector<FolderPicker::Account> accounts;
    for (const auto& account : accounts_) {
        const auto list = mailboxes_.find(account.id);
        // An account whose folders aren't loaded still takes part, with an empty folder list.
        accounts.push_back(
            FolderPicker::Account{account.id, account.email, list == mailboxes_.end() ? std::vector<Mailbox>{} : list->second});
    }
    return FolderPicker::choices(accounts, excluding, recentMoveFolders());
}

// Takes the request by value because the first step resets the one held in the list's state, which
// a reference could be pointing at.
void MailStore::performMove(MoveRequest request, const FolderChoice& choice) {
    changeListUI([](ListUIState& state) { state.moveRequest.reset(); });
    const auto selected = requestedMessages(knownMessages(), request);
    // Nothing known is left of the request: the palette has closed, and the folder is not
    // remembered as a recent target.
    if (selected.empty()) return;
    const MailboxRef target{choice.key.accountID, choice.key.path};
    // Remembered before any server work, whether the move then succeeds or not.
    rememberMoveFolder(target);
    // A copy leaves the rows in place, so it doesn't pass through `removeMessages`.
    if (request.copy) {
        copyMessages(selected, target, choice.name);
        return;
    }
    const std::string title = "Moved " + messageCountText(selected) + " to " + quotedName(choice.name);
    // The callback is asked for the operation of a given source folder. It refers to the local
    // `target`, so it must not be kept beyond this call.
    const bool planned = removeMessages(selected, title, "folder", true, nullptr,
                                        [this, &target](const MailboxRef& source) { return moveOperation(source, target); });
    if (!planned) setErrorMessage("Already in " + quotedName(choice.name) + ".");
}

// The listed messages come first, followed by the server's search results that aren't among them:
// listed 1, 2 and results 2, 3 give 1, 2, 3. Without this a hit found only on the server could not
// be moved or copied.
std::vector<MessageSummary> MailStore::knownMessages() const {
    if (!serverResults_ || serverResults_->empty()) return messages_;
    std::vector<MessageSummary> known = messages_;
    std::unordered_set<std::string> ids;
    for (const auto& message : messages_) ids.insert(message.id());
    for (const auto& result : *serverResults_)
        if (!ids.contains(result.id())) known.push_back(result);
    return known;
}

// --- Server work ----------------------------------------------------------------------------------

asio::awaitable<MailStore::Transfer> MailStore::transferMessages(std::shared_ptr<StoreSession> source,
                                                                 std::string sourcePath,
                                                                 std::vector<std::uint32_t> uids,
                                                                 std::shared_ptr<StoreSession> target,
                                                                 std::string targetPath, bool removeFromSource) {
    // The parameters are taken by value so that they live as long as the coroutine, across all its
    // waits. With uids 4, 7, 9, where 7 is gone from the source and the append of 9 is refused,
    // `transferred` ends as {4}, `error` is set, and a move still deletes 4 from the source.
    Transfer transfer;
    for (const std::uint32_t uid : uids) {
        auto fetching = source->fetchRawMessages({uid}, sourcePath);
        auto fetched = co_await std::move(fetching);
        if (!fetched) {
            transfer.error = std::move(fetched.error());
            // Leaves the loop, not the function: what was appended before the failure still has to
            // be deleted from the source below.
            break;
        }
        // A message the source no longer has is neither appended nor deleted.
        if (fetched->empty()) continue;
        auto appending = target->appendMessages(std::move(*fetched), targetPath);
        auto appended = co_await std::move(appending);
        if (!appended) {
            transfer.error = std::move(appended.error());
            break;
        }
        // Noted only once the target has accepted the message. This list alone decides what is
        // deleted from the source, so an earlier entry could lose mail.
        transfer.transferred.push_back(uid);
    }
    // A copy ends here, as does a move of which nothing arrived; an error from the loop travels
    // along in the result.
    if (!removeFromSource || transfer.transferred.empty()) co_return transfer;
    // One request deletes all transferred messages after the loop, so up to this point each of
    // them exists on both sides.
    auto deleting = source->deleteMessages(transfer.transferred, sourcePath);
    auto deleted = co_await std::move(deleting);
    if (!deleted) {
        // The copies exist in the target, the originals too: nothing moved.
        transfer.transferred.clear();
        // An error from the loop is kept over the deletion's, so the first cause is the one
        // reported.
        if (!transfer.error) transfer.error = std::move(deleted.error());
        co_return transfer;
    }
    transfer.markedDeleted = *deleted;
    co_return transfer;
}

// Chooses by where the target lies: the source folder itself needs no operation, a folder of the
// same account gets the one from `movingTo`, and another account gets `work` that carries the
// messages over. Without a session for that account there is no operation either.
std::optional<PendingRemoval::Operation> MailStore::moveOperation(const MailboxRef& source, const MailboxRef& target) {
    if (source.accountID == target.accountID && source.path == target.path) return std::nullopt;
    if (source.accountID == target.accountID) return movingTo(target.path);
    auto targetSession = session(target.accountID);
    if (!targetSession) return std::nullopt;
    std::weak_ptr<MailStore> weak = weak_from_this();
    PendingRemoval::Operation operation{{}, target.path, target.accountID};
    // The folder's name is looked up now because the work runs later, when the store may be gone.
    // The store is held weakly, the target's session strongly, so the session lasts as long as the
    // operation.
    operation.work = [weak, targetSession, target, name = folderName(target)](
                         std::shared_ptr<StoreSession> session, MailboxRef from,
                         std::vector<std::uint32_t> uids) -> StoreSession::Task<bool> {
        return crossAccountMove(weak, std::move(session), std::move(from), std::move(uids), targetSession, target, name);
    };
    return operation;
}

StoreSession::Task<bool> MailStore::crossAccountMove(std::weak_ptr<MailStore> weak,
                                                     std::shared_ptr<StoreSession> source, MailboxRef from,
                                                     std::vector<std::uint32_t> uids,
                                                     std::shared_ptr<StoreSession> target, MailboxRef to,
                                                     std::string name) {
    // Counted before `uids` is moved into the transfer; afterwards the vector can't be relied on
    // for the total.
    const std::size_t asked = uids.size();
    auto transferring = transferMessages(std::move(source), from.path, std::move(uids), std::move(target), to.path, true);
    Transfer transfer = co_await std::move(transferring);
    // Success means every message the source still had arrived and was deleted there; the result
    // passes on what the deletion answered.
    if (!transfer.error) co_return transfer.markedDeleted;
    // If nothing was transferred, or the deletion failed and cleared the list, the error alone is
    // enough and no row needs dropping.
    if (!transfer.transferred.empty()) {
        // The removal engine puts every target back when the operation fails; once it has, the
        // messages that did move leave the lists again and the banner says how far it got.
        auto self = weak.lock();
        if (self) {
            // Built here, while `transfer.error` still holds its value; the return below moves it
            // out.
            const std::string text = partialTransferText(transfer, asked, name, true);
            asio::post(self->env_.main, [weak, from, moved = transfer.transferred, text] {
                if (auto store = weak.lock()) store->dropTransferred(from, moved, text);
            });
        }
    }
    // A partial move is reported as a failure too, which is what makes the targets come back
    // before `dropTransferred` runs.
    co_return std::unexpected(std::move(*transfer.error));
}

void MailStore::dropTransferred(const MailboxRef& from, const std::vector<std::uint32_t>& uids,
                                const std::string& text) {
    const std::unordered_set<std::uint32_t> moved(uids.begin(), uids.end());
    const auto gone = [&](const MessageSummary& message) {
        // A uid is unique only within its mailbox, so the mailbox is compared as well; otherwise
        // message 12 of another folder would vanish along with message 12 of this one.
        return moved.contains(message.uid) && ref(message) == from;
    };
    std::erase_if(messages_.edit(), gone);
    if (serverResults_) std::erase_if(*serverResults_, gone);
    // `operator[]` would create an empty inbox list for an account that has none, hence the check
    // first.
    if (inboxLists_.contains(from.accountID)) std::erase_if(inboxLists_.edit()[from.accountID], gone);
    notify(StoreGroup::messages);
    storeVisibleMessages();
    // The message library loses them as well, or the next page read from it would bring the moved
    // messages back.
    library_->deleteMessages(uids, from.accountID, from.path);
    setErrorMessage(text);
}

// Falls back to the path when the account's folders aren't loaded or don't include this one.
std::string MailStore::folderName(const MailboxRef& ref) const {
    if (const auto list = mailboxes_.find(ref.accountID); list != mailboxes_.end())
        for (const auto& mailbox : list->second)
            if (mailbox.path == ref.path) return mailbox.displayName();
    return ref.path;
}

// Works in two stages: a plan with one entry per source folder is made at once, then a task works
// through it in order. An unreachable target account ends it before anything is planned or
// announced.
void MailStore::copyMessages(const std::vector<MessageSummary>& messages, const MailboxRef& target,
                             const std::string& name) {
    struct Entry {
        MailboxRef source;
        // Held strongly, so the sessions outlast the wait for the entries ahead of them.
        std::shared_ptr<StoreSession> session;
        std::vector<std::uint32_t> uids;
    };
    const auto groups = BulkPlan::messagesByMailbox(
        messages, [this](const MessageSummary& message) { return mailboxKey(message); });
    auto targetSession = session(target.accountID);
    if (!targetSession) {
        setErrorMessage("Corvane can't reach that account right now.");
        return;
    }
    std::vector<Entry> plan;
    for (const auto& [key, group] : groups) {
        // Messages already in the target are left out, so copying them there makes no duplicates.
        // If that covers the whole selection, the plan stays empty.
        if (key.accountID == target.accountID && key.path == target.path) continue;
        auto source = session(key.accountID);
        if (!source) continue;
        plan.push_back(Entry{MailboxRef{key.accountID, key.path}, std::move(source), uidsOf(group)});
    }
    if (plan.empty()) {
        setErrorMessage("Already in " + quotedName(name) + ".");
        return;
    }
    // Shown as soon as the plan stands, before any server has answered; a later failure sets an
    // error message of its own.
    showUndoToast("Copied " + messageCountText(messages) + " to " + quotedName(name), "plus.square.on.square", nullptr);

    std::weak_ptr<MailStore> weak = weak_from_this();
    StoreTask::spawn(env_.main, [weak, plan = std::move(plan), target, targetSession,
                                 name](TaskHandle) -> asio::awaitable<void> {
        for (const Entry& entry : plan) {
            // Within one account the server copies by itself, a whole folder's uids in one
            // request. Only between accounts do the messages pass through here one by one.
            if (entry.source.accountID == target.accountID) {
                auto copying = entry.session->copy(entry.uids, entry.source.path, target.path);
                auto copied = co_await std::move(copying);
                if (copied) continue;
                if (auto self = weak.lock()) self->showError(copied.error());
                // The first failure ends the task: later entries aren't tried and the folders
                // aren't refreshed, while what was copied so far stays in the target.
                co_return;
            }
            auto transferring = transferMessages(entry.session, entry.source.path, entry.uids, targetSession,
                                                 target.path, false);
            Transfer transfer = co_await std::move(transferring);
            if (!transfer.error) continue;
            if (auto self = weak.lock())
                self->setErrorMessage(partialTransferText(transfer, entry.uids.size(), name, false));
            co_return;
        }
        if (!weak.lock()) co_return;
        // The store is locked only to start the refresh. This coroutine keeps no strong reference
        // while it waits, so the store has to be looked up again afterwards.
        auto refreshing = weak.lock()->refreshFolders(target.accountID);
        auto refreshed = co_await std::move(refreshing);
        auto self = weak.lock();
        if (refreshed || !self) co_return;
        // `handleSessionError` takes credential problems and temporary refusals, among others;
        // what it declines is reported as a sync failure.
        if (!self->handleSessionError(refreshed.error(), target.accountID)) self->reportSyncFailure(refreshed.error(), target.accountID);
    });
}

std::string MailStore::partialTransferText(const Transfer& transfer, std::size_t asked, const std::string& name,
                                           bool moving) {
    const std::string reason = transfer.error ? MailErrorText::message(*transfer.error) : std::string();
    // With nothing transferred a count would say little, so the reason stands alone. Otherwise 3
    // of 10 reads "Only 3 of 10 messages were moved to", then the quoted folder name and the
    // reason.
    if (transfer.transferred.empty()) return reason;
    return "Only " + std::to_string(transfer.transferred.size()) + " of " + std::to_string(asked) + " messages were " +
           (moving ? "moved" : "copied") + " to " + quotedName(name) + ". " + reason;
}

}  // namespace corvane
