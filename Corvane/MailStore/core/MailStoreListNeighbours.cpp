// The least forms of the neighbouring operations the list's swipes and row actions call: the Reply
// Later and Set Aside piles (in memory) and the move palette's request.
#include <algorithm>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "MessageList/BulkPlan.h"
#include "Support/Clock.h"

namespace corvane {

// Without a `conversation` the one holding the reader's message is taken; a bulk selection is not
// consulted here. An empty conversation, or one whose mailbox can't be resolved, leaves the piles
// as they are.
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
    const std::string name = kind == PileKind::replyLater ? "Reply Later" : "Set Aside";
    const std::string symbol = kind == PileKind::replyLater ? "arrowshape.turn.up.left.circle" : "tray.and.arrow.down";
    const auto idOf = [](const MessageSummary& message) {
        return message.messageID ? std::optional<std::string_view>(*message.messageID) : std::nullopt;
    };
    // A conversation filed in the other pile counts as adding too: one in Set Aside toggled with
    // `replyLater` switches piles instead of just leaving the first.
    const bool adding = books_.piles.kindForAnyOf(conversation->messages) != kind;
    const MessageSummary* filed = nullptr;
    if (adding) {
        // The search runs from the back of the list and stops at the first message that yields a
        // key. `filed` points into `conversation->messages`, which must therefore stay unchanged
        // until the books are written.
        for (auto message = conversation->messages.rbegin(); message != conversation->messages.rend() && !filed; ++message)
            if (SnoozeBook::keyFor(idOf(*message))) filed = &*message;
        // Checked before the books are touched, so a refused conversation keeps the entries it
        // already had.
        if (!filed) {
            setErrorMessage("This message can't be added to " + name + " because it has no Message-ID.");
            return;
        }
    }
    // The undo puts back only the entries this change touched.
    std::vector<PileEntry> removed;
    std::optional<std::string> addedKey;
    // The entries of all its messages go first in both directions, so adding leaves the
    // conversation with the one new entry. Removal and addition share a single `changeBooks` call.
    changeBooks([&](StoreBooks& books) {
        for (const auto& message : conversation->messages)
            if (auto entry = books.piles.remove(idOf(message))) removed.push_back(std::move(*entry));
        if (filed && books.piles.add(*filed, kind, mailbox->accountID, env_.clock->now()).added)
            addedKey = SnoozeBook::keyFor(idOf(*filed));
    });
    std::weak_ptr<MailStore> weak = weak_from_this();
    showUndoToast((adding ? "Added to " : "Removed from ") + name + " " + quotedSnippet(conversation->subject()),
                  symbol, [weak, removed, addedKey] {
                      auto self = weak.lock();
                      if (!self) return;
                      self->changeBooks([&](StoreBooks& books) {
                          // The new entry has to go before the old ones return. When a message
                          // switched piles both carry the same key, and the reverse order would
                          // delete the entry just restored.
                          if (addedKey) books.piles.remove(std::string_view(*addedKey));
                          for (const auto& entry : removed) books.piles.insert(entry);
                      });
                  });
}

void MailStore::requestMove(bool copy) {
    const auto threads = selectedThreads();
    if (threads.empty()) return;
    MoveRequest request{Uuid::random(), {}, copy, (copy ? "Copy " : "Move ") + selectionTitle(threads)};
    // The request carries ids, not messages. `performMove` looks them up again when the folder is
    // picked, so mail that left the list in the meantime drops out.
    for (const auto& message : BulkPlan::messages(threads)) request.messageIDs.insert(message.id());
    changeListUI([&](ListUIState& state) { state.moveRequest = std::move(request); });
}

}  // namespace corvane
