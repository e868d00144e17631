// Read and star on the bulk selection: the direction follows the selection (any unread
// conversation means marking read, any unstarred one means starring), and Undo sets the flag back
// on exactly the messages that were changed.
#include <algorithm>

#include "MailStore/core/MailStore.h"
#include "MessageRows/SenderGroup.h"

namespace corvane {

namespace {

// Sets the flag, then offers to set it back on the same messages.
void flagWithUndo(MailStore& store, const std::string& flag, bool on, std::set<std::string> ids, std::string title,
                  std::string symbol) {
    // The flag is set before ids is moved into the undo closure below.
    store.setFlag(flag, on, ids);
    // The toast may outlive the store, so the closure holds a weak pointer and Undo does nothing
    // once the store is gone. It also owns its flag and ids, because the caller's are gone by
    // then.
    std::weak_ptr<MailStore> weak = store.weak_from_this();
    store.showUndoToast(std::move(title), std::move(symbol), [weak, flag, on, ids = std::move(ids)] {
        if (auto self = weak.lock()) self->setFlag(flag, !on, ids);
    });
}

}  // namespace

bool MailStore::selectionHasUnread() {
    if (requests_.bulkSelection.empty()) return false;
    return std::ranges::any_of(selectedThreads(), [](const MessageThread& thread) { return thread.unreadCount() > 0; });
}

void MailStore::toggleReadBulkSelection() {
    // Without a bulk selection the command applies to the single selected message.
    if (requests_.bulkSelection.empty()) {
        toggleReadSelected();
        return;
    }
    const auto threads = selectedThreads();
    if (threads.empty()) return;
    // One unread conversation among three is enough to mark as read; if all three are read, they
    // are marked unread.
    const bool marking = std::ranges::any_of(threads, [](const MessageThread& thread) { return thread.unreadCount() > 0; });
    std::set<std::string> ids;
    for (const auto& thread : threads) {
        if (!marking) {
            // Marking unread touches just the latest message, which leaves the older ones in the
            // conversation as read.
            ids.insert(thread.latest().id());
            continue;
        }
        // Messages already seen are left out, so that Undo does not turn them unread.
        for (const auto& message : thread.messages)
            if (!message.isSeen()) ids.insert(message.id());
    }
    flagWithUndo(*this, "\\Seen", marking, std::move(ids),
                 (marking ? "Marked as read: " : "Marked as unread: ") + selectionTitle(threads),
                 marking ? "envelope.open" : "envelope.badge");
}

void MailStore::toggleStarBulkSelection() {
    if (requests_.bulkSelection.empty()) {
        toggleStar();
        return;
    }
    const auto threads = selectedThreads();
    if (threads.empty()) return;
    const bool starring = std::ranges::any_of(threads, [](const MessageThread& thread) { return !thread.isFlagged(); });
    std::set<std::string> ids;
    for (const auto& thread : threads) {
        if (starring) {
            ids.insert(thread.latest().id());
            continue;
        }
        // Unstarring collects the starred messages throughout the conversation, whereas starring
        // takes just its latest one.
        for (const auto& message : thread.messages)
            if (message.isFlagged()) ids.insert(message.id());
    }
    flagWithUndo(*this, "\\Flagged", starring, std::move(ids), (starring ? "Starred " : "Unstarred ") + selectionTitle(threads),
                 starring ? "star.fill" : "star.slash");
}

void MailStore::markSenderGroupRead(const std::string& groupID) {
    const SenderGroup* group = listRows().group(groupID);
    // An id that matches no group in the current list is ignored.
    if (group == nullptr) return;
    std::set<std::string> ids;
    for (const auto& thread : group->threads)
        for (const auto& message : thread->messages)
            if (!message.isSeen()) ids.insert(message.id());
    // With nothing unread there is no change to make, so no undo toast appears either.
    if (ids.empty()) return;
    flagWithUndo(*this, "\\Seen", true, std::move(ids), "Marked " + group->name + " as read",
                 "envelope.open");
}

}  // namespace corvane
