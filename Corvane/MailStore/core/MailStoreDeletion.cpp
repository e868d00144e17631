// Permanent delete: the confirmation request when a message cannot go to Trash, and the immediate
// removal commit (server first, then the local message store, the once-per-account note, counts;
// the list comes back when the server refuses).
#include <fmt/format.h>

#include "MailStore/core/MailActions.h"
#include "MailStore/core/MailStore.h"
#include "Store/MessageLibrary.h"

namespace corvane {

std::string MailStore::markedDeletedNote(std::size_t count, const std::string& mailbox) {
    return "This server can't remove single messages (it doesn't support UIDPLUS), so " +
           (count == 1 ? std::string("the message was") : fmt::format("{} messages were", count)) +
           " only marked as deleted in \u201C" + mailbox +
           "\u201D (any copy to another mailbox was made). Corvane hides "
           "them; they disappear for good when the server or another mail app compacts (expunges) the mailbox. "
           "Corvane never expunges a whole mailbox, because that would also erase messages other apps only "
           "marked as deleted.";
}

void MailStore::trashSelected() {
    const auto message = selectedSummary();
    if (!message) return;
    const auto mailbox = ref(*message);
    if (!mailbox) return;
    const auto trash = specialMailbox(SpecialUse::trash, mailbox->accountID);
    // Moving to Trash with an undo window belongs to the mail operations; here only the cases
    // where moving is impossible or pointless.
    if (trash && trash->path != message->mailbox) return;
    std::vector<MessageSummary> conversation{*message};
    if (conversationView_) {
        for (const auto& thread : visibleThreads()) {
            if (!thread.contains(message->id())) continue;
            conversation = thread.messages;
            break;
        }
    }
    setPermanentDeleteRequest(PermanentDeleteRequest{
        Uuid::random(), *mailbox, *message, std::move(conversation),
        trash ? PermanentDeleteRequest::Reason::alreadyInTrash : PermanentDeleteRequest::Reason::noTrashMailbox});
}

void MailStore::confirmPermanentDelete(PermanentDeleteRequest request, bool wholeConversation) {
    setPermanentDeleteRequest(std::nullopt);
    const auto mailbox = ref(request.message);
    if (!mailbox || *mailbox != request.ref) return;
    std::unordered_set<std::string> known;
    for (const auto& message : listedMessages()) known.insert(message.id());
    std::vector<MessageSummary> targets;
    for (const auto& message : wholeConversation ? request.conversation : std::vector{request.message})
        if (known.contains(message.id())) targets.push_back(message);
    performImmediateRemoval(std::move(targets), request.message);
}

void MailStore::performImmediateRemoval(std::vector<MessageSummary> targets, const MessageSummary& anchor) {
    const auto mailbox = ref(anchor);
    if (!mailbox) return;
    auto current = session(mailbox->accountID);
    if (!current) return;
    std::vector<std::uint32_t> uids;
    std::set<std::string> ids;
    for (const auto& target : targets) {
        if (ref(target) != mailbox) continue;
        ids.insert(target.id());
        if (std::find(uids.begin(), uids.end(), target.uid) == uids.end()) uids.push_back(target.uid);
    }
    if (uids.empty()) return;

    auto savedMessages = messages_;
    auto savedResults = serverResults_;
    const auto shownAtStart = selectedMailbox_;
    // The neighbouring row takes the selection when the selected message goes.
    std::optional<std::string> next;
    if (selectedMessageID_ && ids.contains(*selectedMessageID_)) {
        const auto rows = visibleRowIDs();
        const auto at = std::find(rows.begin(), rows.end(), *selectedMessageID_);
        for (auto it = at; it != rows.end(); ++it)
            if (!ids.contains(*it)) {
                next = *it;
                break;
            }
    }
    std::erase_if(messages_, [&](const MessageSummary& message) { return ids.contains(message.id()); });
    if (serverResults_)
        std::erase_if(*serverResults_, [&](const MessageSummary& message) { return ids.contains(message.id()); });
    notify(StoreGroup::messages);
    if (selectedMessageID_ && ids.contains(*selectedMessageID_)) setSelectedMessageID(next);
    env_.actions->storeVisibleMessages(*this);

    auto self = shared_from_this();  // held for the commit's duration
    StoreTask::spawn(env_.main, [self, current, mailbox = *mailbox, uids, shownAtStart, savedMessages,
                                 savedResults](TaskHandle) -> asio::awaitable<void> {
        auto remove = current->deleteMessages(uids, mailbox.path);
        auto removed = co_await std::move(remove);
        if (!removed) {
            if (self->selectedMailbox_ == shownAtStart) {
                self->messages_ = savedMessages;
                self->serverResults_ = savedResults;
                self->notify(StoreGroup::messages);
                self->env_.actions->storeVisibleMessages(*self);
            }
            self->showError(removed.error());
            co_return;
        }
        if (mailbox.accountID != MailboxRef::virtualAccountID())
            self->library_->deleteMessages(uids, mailbox.accountID, mailbox.path);
        if (*removed && !self->markedDeletedNoteShown_.contains(mailbox.accountID)) {
            self->markedDeletedNoteShown_.insert(mailbox.accountID);
            self->setErrorMessage(markedDeletedNote(uids.size(), mailbox.path));
        }
        auto refresh = self->refreshAfterRemoval(mailbox);
        co_await std::move(refresh);
    });
}

}  // namespace corvane
