// The single-key triage actions and the Reply Later and Set Aside piles: putting the selected
// conversation into a pile or taking it out, taking one entry out, opening an entry. The piles are
// saved whole to Piles.json after every change; an undo takes back only the entries its action
// changed, so a change made meanwhile stays.
#include <algorithm>

#include "Accounts/LocalJSONStore.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "Support/Clock.h"
#include "Surfaces/TriageAction.h"

namespace corvane {

namespace {

// Turns triage actions into calls on the store and changes the piles through changePiles, which
// applies a closure to the book in memory and then saves it, or queues it until the stored books
// are loaded. A queued closure runs a second time on the loaded book, so each one works out afresh
// what it removes and records that in a shared list, which the toast's undo reads later. Opening
// an entry tries the shown list first, then the entry's own mailbox and UID.
std::optional<std::string_view> idOf(const MessageSummary& message) {
    return message.messageID ? std::optional<std::string_view>(*message.messageID) : std::nullopt;
}

std::string pileName(PileKind kind) { return kind == PileKind::replyLater ? "Reply Later" : "Set Aside"; }

std::string pileSymbol(PileKind kind) {
    return kind == PileKind::replyLater ? "arrowshape.turn.up.left.circle" : "tray.and.arrow.down";
}

// Puts back the entries an action removed and takes out the one it added.
void undoPileChange(PileBook& book, const std::vector<PileEntry>& removed, const std::optional<std::string>& added) {
    // The added entry goes first. When a message was moved from one pile to the other, both
    // entries have the same key, and removing last would take out the entry just restored.
    if (added) book.remove(std::string_view(*added));
    for (const auto& entry : removed) book.insert(entry);
}

}  // namespace

void MailStore::performTriage(TriageAction action) {
    // Gives a copy of the conversation, so a request can own it after the rows change. Empty if
    // nothing is selected or no row contains the selection.
    const auto selectedConversation = [this]() -> std::optional<MessageThread> {
        if (!selectedMessageID_) return std::nullopt;
        const auto thread = computedRows().threadContaining(*selectedMessageID_);
        return thread ? std::optional<MessageThread>(*thread) : std::nullopt;
    };
    switch (action) {
        case TriageAction::archive: return archiveSelected();
        case TriageAction::snooze: {
            auto conversation = selectedConversation();
            if (!conversation || !canSnooze(*conversation)) return;
            changeRequests([&](StoreRequests& requests) { requests.snoozeRequest = std::move(conversation); });
            return;
        }
        case TriageAction::reply:
        case TriageAction::replyAll: return;  // the window answers these keys itself
        case TriageAction::star: return toggleStar();
        case TriageAction::next: return selectAdjacent(1);
        case TriageAction::previous: return selectAdjacent(-1);
        case TriageAction::delete_: {
            auto conversation = selectedConversation();
            if (!conversation) return;
            if (selectionIsInTrash()) return trashSelected();
            // Outside the Trash nothing is deleted here: the conversation is only placed in the
            // request for confirmation.
            changeRequests([&](StoreRequests& requests) { requests.deleteConfirmRequest = std::move(conversation); });
            return;
        }
        case TriageAction::replyLater: return togglePile(PileKind::replyLater);
        case TriageAction::setAside: return togglePile(PileKind::setAside);
        case TriageAction::toggleRead: return toggleReadSelected();
        case TriageAction::undo: return performToastUndo();
        case TriageAction::commandBar:
            changeRequests([](StoreRequests& requests) { requests.showCommandBar = true; });
            return;
    }
}

// Without a conversation argument the selected one is used. Every early return comes before the
// book is touched, so a refused change leaves no toast or undo behind.
void MailStore::togglePile(PileKind kind, std::optional<MessageThread> conversation) {
    if (!conversation) {
        if (!selectedMessageID_) return;
        const auto thread = computedRows().threadContaining(*selectedMessageID_);
        if (!thread) return;
        conversation = *thread;
    }
    if (conversation->messages.empty()) return;
    const auto mailbox = ref(conversation->latest());
    if (!mailbox) return;
    // True for a conversation in no pile and for one in the other pile. With kind replyLater, an
    // entry in Set Aside is moved to Reply Later, while one already in Reply Later is taken out.
    const bool adding = books_.piles.kindForAnyOf(conversation->messages) != kind;
    // The newest message that has a Message-ID is the one filed.
    std::optional<MessageSummary> filed;
    if (adding) {
        for (auto message = conversation->messages.rbegin(); message != conversation->messages.rend(); ++message)
            if (SnoozeBook::keyFor(idOf(*message))) {
                filed = *message;
                break;
            }
        if (!filed) {
            setErrorMessage("This message can't be added to " + pileName(kind) + " because it has no Message-ID.");
            return;
        }
    }
    // What the change removed from the book it changed (the loaded one too, when the change is
    // made again there): the undo puts back exactly that.
    auto removed = std::make_shared<std::vector<PileEntry>>();
    // Empty when the conversation is being taken out; the undo then only puts entries back.
    const std::optional<std::string> added = filed ? SnoozeBook::keyFor(idOf(*filed)) : std::nullopt;
    changePiles([messages = conversation->messages, filed, kind, account = mailbox->accountID,
                 at = env_.clock->now(), removed](PileBook& book) {
        // The closure may run twice, first on the book in memory and then on the loaded one.
        // Without clearing, the undo would also restore what the first run found.
        removed->clear();
        for (const auto& message : messages)
            if (auto entry = book.entry(message)) removed->push_back(std::move(*entry));
        // A conversation has at most one entry.
        for (const auto& message : messages) book.remove(idOf(message));
        // Must follow the removals, which would otherwise take out the new entry as well.
        if (filed) book.add(*filed, kind, account, at);
    });
    std::weak_ptr<MailStore> weak = weak_from_this();
    showUndoToast((adding ? "Added to " : "Removed from ") + pileName(kind) + " " + quotedSnippet(conversation->subject()),
                  pileSymbol(kind), [weak, removed, added] {
                      // The undo goes through changePiles too. Pressed before the books are
                      // loaded, it is queued behind its own change, so the replay refills the
                      // removed list from the loaded book before the undo reads it.
                      if (auto self = weak.lock())
                          self->changePiles(
                              [removed, added](PileBook& book) { undoPileChange(book, *removed, added); });
                  });
}

// Takes the entry out of whichever pile holds it and never adds one. If the key is no longer in
// the book, the removed list stays empty and the undo restores nothing.
void MailStore::toggleReplyLater(const PileEntry& entry) {
    auto removed = std::make_shared<std::vector<PileEntry>>();
    changePiles([key = entry.messageID, removed](PileBook& book) {
        removed->clear();
        if (auto found = book.entries.find(key); found != book.entries.end())
            removed->push_back(found->second);
        book.remove(std::string_view(key));
    });
    std::weak_ptr<MailStore> weak = weak_from_this();
    showUndoToast("Removed from " + pileName(entry.kind) + " " + quotedSnippet(entry.subject), pileSymbol(entry.kind),
                  [weak, removed] {
                      if (auto self = weak.lock())
                          self->changePiles(
                              [removed](PileBook& book) { undoPileChange(book, *removed, std::nullopt); });
                  });
}

void MailStore::openPileEntry(const PileEntry& entry) {
    // A message without an account of its own belongs to the open mailbox's account. In a virtual
    // mailbox there is no such account, so an unstamped message there matches no entry.
    const std::optional<Uuid> shownAccount =
        selectedMailbox_ && selectedMailbox_->accountID != MailboxRef::virtualAccountID()
            ? std::optional<Uuid>(selectedMailbox_->accountID)
            : std::nullopt;
    const auto match = std::ranges::find_if(messages_, [&](const MessageSummary& message) {
        const auto account = message.accountID ? message.accountID : shownAccount;
        return account == entry.accountID && SnoozeBook::keyFor(idOf(message)) == entry.messageID;
    });
    if (match == messages_.end()) {
        // An entry without a UID that isn't in the shown list can't be located, so nothing opens.
        if (entry.uid) showMessage(entry.accountID, entry.mailbox, *entry.uid);
        return;
    }
    std::string id = match->id();
    if (conversationView_)
        for (const auto& thread : computedRows().visible)
            if (thread->contains(match->id())) {
                // In conversation view the selection moves to the latest message of the row that
                // contains the filed one.
                id = thread->latest().id();
                break;
            }
    setSelectedMessageID(std::move(id));
}

void MailStore::changePiles(std::function<void(PileBook&)> change) {
    changeBooks([&](StoreBooks& books) { change(books.piles); });
    // Until the load ends the book in memory lacks the stored entries, so saving it now would
    // overwrite them. The change is kept instead, and loadTriageBooks applies it again and saves.
    if (!triageBooksLoaded_) {
        earlyPileChanges_.push_back(std::move(change));
        return;
    }
    savePiles();
}

void MailStore::savePiles() { pileStore_->saveAsync(books_.piles); }

}  // namespace corvane
