// Permanent delete: the confirmation request when a message cannot go to Trash; the confirmed
// deletion runs at once through the removal engine.
#include <fmt/format.h>

#include "MailStore/core/QuotedSnippet.h"
#include "MailStore/core/MailStore.h"
#include "Store/MessageLibrary.h"

namespace corvane {

// The count changes only the opening words: 1 gives "the message was", 3 gives "3 messages were".
std::string MailStore::markedDeletedNote(std::size_t count, const std::string& mailbox) {
    return "This server can't remove single messages (it doesn't support UIDPLUS), so " +
           (count == 1 ? std::string("the message was") : fmt::format("{} messages were", count)) +
           " only marked as deleted in \u201C" + mailbox +
           "\u201D (any copy to another mailbox was made). Corvane hides "
           "them; they disappear for good when the server or another mail app compacts (expunges) the mailbox. "
           "Corvane never expunges a whole mailbox, because that would also erase messages other apps only "
           "marked as deleted.";
}

void MailStore::trashSelected(bool heldKey) {
    if (heldKey) return;
    const auto message = selectedSummary();
    if (!message) return;
    const auto mailbox = ref(*message);
    if (!mailbox) return;
    const auto trash = specialMailbox(SpecialUse::trash, mailbox->accountID);
    // A move needs a Trash other than the mailbox the message is in; otherwise the message can
    // only be deleted for good, and that is asked first.
    if (trash && trash->path != mailbox->path) {
        const auto rows = shownRows();
        removeSelectedIn(*rows, "Moved to Trash " + selectionSubject(*rows), "trash", movingTo(trash->path));
        return;
    }
    // The request carries the whole conversation so the confirmation can offer it. Outside
    // conversation view, or when no thread is found, it holds just the message.
    std::vector<MessageSummary> conversation{*message};
    if (conversationView_)
        if (const auto thread = computedRows().threadContaining(message->id())) conversation = thread->messages;
    // A Trash found at this point can only be the message's own mailbox, since any other one
    // returned above; that is why its presence alone picks the reason.
    setPermanentDeleteRequest(PermanentDeleteRequest{
        Uuid::random(), *mailbox, *message, std::move(conversation),
        trash ? PermanentDeleteRequest::Reason::alreadyInTrash : PermanentDeleteRequest::Reason::noTrashMailbox});
}

void MailStore::confirmPermanentDelete(PermanentDeleteRequest request, bool wholeConversation) {
    // The request was passed by value, so clearing the published one leaves this copy intact.
    setPermanentDeleteRequest(std::nullopt);
    const auto mailbox = ref(request.message);
    // The message must still resolve to the mailbox the question was about, or nothing is deleted.
    if (!mailbox || *mailbox != request.ref) return;
    // The list can change while the question is open; messages no longer listed are left out.
    std::unordered_set<std::string> known;
    for (const auto& message : listedMessages()) known.insert(message.id());
    std::vector<MessageSummary> targets;
    for (const auto& message : wholeConversation ? request.conversation : std::vector{request.message})
        if (known.contains(message.id())) targets.push_back(message);
    // Confirmed already: deleted at once, without an undo window.
    performRemoval(targets, request.message, std::nullopt, "trash", deleting());
}

}  // namespace corvane
