// The one dispatcher behind a row's swipes, its star and read buttons and its accessibility
// actions; the trash path it shares with the row's trash button; and the row actions record.
#include <algorithm>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "MailStore/core/SpringAnimation.h"
#include "MessageList/BulkPlan.h"

namespace corvane {

namespace {

// Marking read covers every unread message and unstarring every starred one; the other way acts
// on the newest message only. Undo reverses exactly the set changed.
struct FlagToggle {
    std::set<std::string> ids;
    bool on = false;
    std::string prefix;
    std::string symbol;
};

FlagToggle readToggle(const MessageThread& thread) {
    if (thread.unreadCount() > 0) {
        FlagToggle toggle{{}, true, "Marked as read: ", "envelope.open"};
        for (const auto& message : thread.messages)
            if (!message.isSeen()) toggle.ids.insert(message.id());
        return toggle;
    }
    return {{thread.latest().id()}, false, "Marked as unread: ", "envelope.badge"};
}

FlagToggle starToggle(const MessageThread& thread) {
    if (thread.isFlagged()) {
        FlagToggle toggle{{}, false, "Unstarred ", "star.slash"};
        for (const auto& message : thread.messages)
            if (message.isFlagged()) toggle.ids.insert(message.id());
        return toggle;
    }
    return {{thread.latest().id()}, true, "Starred ", "star.fill"};
}

const SpringAnimation rowRemoval{0.38, 0.82, 0};

}  // namespace

void MailStore::performSwipe(SwipeAction action, const MessageThread& thread) {
    if (thread.messages.empty()) return;
    const auto toggleFlag = [&](const std::string& flag, FlagToggle toggle) {
        setFlag(flag, toggle.on, toggle.ids);
        std::weak_ptr<MailStore> weak = weak_from_this();
        showUndoToast(toggle.prefix + quotedSnippet(thread.subject()), toggle.symbol,
                      [weak, flag, on = toggle.on, ids = toggle.ids] {
                          if (auto self = weak.lock()) self->setFlag(flag, !on, ids);
                      });
    };
    switch (action) {
        case SwipeAction::none: return;
        case SwipeAction::toggleRead: return toggleFlag("\\Seen", readToggle(thread));
        case SwipeAction::star: return toggleFlag("\\Flagged", starToggle(thread));
        case SwipeAction::archive: return archiveConversation(thread);
        case SwipeAction::trash: return trashConversations({thread});
        case SwipeAction::snooze:
            if (!canSnooze(thread)) return;
            changeRequests([&](StoreRequests& requests) { requests.snoozeRequest = thread; });
            return;
        case SwipeAction::pin: return togglePin(std::vector<MessageThread>{thread});
        case SwipeAction::replyLater: return togglePile(PileKind::replyLater, thread);
        case SwipeAction::setAside: return togglePile(PileKind::setAside, thread);
        case SwipeAction::moveToFolder:
            // The palette then moves the conversation just selected, whatever was selected before.
            updateSelection({thread.latest().id()});
            requestMove(false);
            return;
    }
}

void MailStore::archiveConversation(const MessageThread& thread) {
    const std::vector<MessageThread> threads{thread};
    const RemovalTarget target = [this](const MailboxRef& ref) -> std::optional<PendingRemoval::Operation> {
        const auto archive = archiveTarget(ref);
        if (!archive) return std::nullopt;
        return movingTo(archive->path);
    };
    if (!removeMessages(BulkPlan::messages(threads), "Archived " + selectionTitle(threads), "archivebox", true, {},
                        target))
        setErrorMessage("These messages are already archived, or their account has no Archive mailbox.");
}

void MailStore::trashConversations(const std::vector<MessageThread>& threads) {
    const auto messages = BulkPlan::messages(threads);
    if (messages.empty()) return;
    // A message without an account in a view that mixes accounts has no folder to leave: it can
    // only be deleted for good, as can one already in Trash or of an account without Trash.
    std::vector<MessageSummary> trashable;
    BulkDeleteRequest final{Uuid::random(), {}};
    for (const auto& message : messages) {
        const auto mailbox = ref(message);
        if (mailbox && trashTarget(*mailbox)) {
            trashable.push_back(message);
        } else {
            final.messageIDs.push_back(message.id());
        }
    }
    if (!trashable.empty()) {
        const RemovalTarget target = [this](const MailboxRef& ref) -> std::optional<PendingRemoval::Operation> {
            const auto trash = trashTarget(ref);
            if (!trash) return std::nullopt;
            return movingTo(trash->path);
        };
        removeMessages(trashable, "Moved " + selectionTitle(threads) + " to Trash", "trash", true, {}, target);
    }
    if (!final.messageIDs.empty())
        changeListUI([&](ListUIState& state) { state.bulkDeleteRequest = std::move(final); });
}

RowActions MailStore::rowActions(const MessageThread& thread, const MessageSummary& message, bool reduceMotion) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    // Removals animate the row away unless the user asked for less motion.
    const auto removal = [weak, thread, reduceMotion](void (MailStore::*remove)(const MessageThread&)) {
        return [weak, thread, reduceMotion, remove] {
            auto self = weak.lock();
            if (!self) return;
            const std::function<void()> body = [weak, thread, remove] {
                if (auto store = weak.lock()) ((*store).*remove)(thread);
            };
            if (reduceMotion || !self->animateListChange) return body();
            self->animateListChange(rowRemoval, body);
        };
    };
    RowActions actions;
    actions.archive = removal(&MailStore::archiveConversation);
    actions.trash = removal(&MailStore::trashConversation);
    if (canSnooze(thread)) {
        actions.snooze = [weak, thread] {
            auto self = weak.lock();
            // Kept from an earlier build: the conversation may no longer be snoozable.
            if (!self || !self->canSnooze(thread)) return;
            self->changeRequests([&](StoreRequests& requests) { requests.snoozeRequest = thread; });
        };
    }
    actions.toggleStar = [weak, thread] {
        if (auto self = weak.lock()) self->performSwipe(SwipeAction::star, thread);
    };
    actions.toggleRead = [weak, thread] {
        if (auto self = weak.lock()) self->performSwipe(SwipeAction::toggleRead, thread);
    };
    actions.openAttachment = [weak, message](std::int64_t position) {
        if (auto self = weak.lock()) self->openAttachment(message, position);
    };
    return actions;
}

void MailStore::trashConversation(const MessageThread& thread) { trashConversations({thread}); }

}  // namespace corvane
