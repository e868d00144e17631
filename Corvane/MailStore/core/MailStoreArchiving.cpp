// Archive and Trash of the selection, and deleting for good after a confirmation: each picks its
// messages and their destination and hands them to the removal engine.
#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "MessageList/BulkPlan.h"
#include "MessageList/MessageThreader.h"
#include "MessageRows/ListRows.h"
#include "MessageRows/SenderGroup.h"

namespace corvane {

namespace {

// The conversations that hold at least one planned message: a toast counts what really goes.
// Planned messages are copies of the conversations' own, so every message planned means every
// conversation counts; otherwise the UID is compared before the key is built.
std::vector<const MessageThread*> plannedThreads(const std::vector<MessageThread>& threads,
                                                 const std::vector<MessageSummary>& planned) {
    // The pointers lead into the caller's vector, in its order, so they hold only while that
    // vector is neither changed nor destroyed.
    std::vector<const MessageThread*> kept;
    std::size_t listed = 0;
    for (const auto& thread : threads) listed += thread.messages.size();
    // Comparing sizes is enough only because planned holds no duplicates and nothing from outside
    // these threads. Threads of 1, 2 and 4 messages list 7: a plan of 7 keeps the three threads
    // without building a set, while a plan of 6 goes on to the lookup below.
    if (planned.size() >= listed) {
        for (const auto& thread : threads) kept.push_back(&thread);
        return kept;
    }
    std::unordered_set<std::uint32_t> uids;
    std::unordered_set<std::string> ids;
    for (const auto& message : planned) {
        uids.insert(message.uid);
        ids.insert(message.id());
    }
    // The id decides; the UID is a cheap first test, since another mailbox can use the same number
    // for a different message.
    const auto isPlanned = [&](const MessageSummary& m) { return uids.contains(m.uid) && ids.contains(m.id()); };
    for (const auto& thread : threads)
        if (std::ranges::any_of(thread.messages, isPlanned)) kept.push_back(&thread);
    return kept;
}

}  // namespace

// Tries three sources in turn: no selection gives the snippet for a missing subject, a selected
// message found in the rows gives its conversation's subject, and one the rows don't hold falls
// back to the selected summary. The caller passes the rows it also removes from, so the title and
// the removal see the same list.
std::string MailStore::selectionSubject(const ListRows& rows) const {
    if (!selectedMessageID_) return quotedSnippet(std::nullopt);
    if (const auto thread = rows.threadContaining(*selectedMessageID_)) return quotedSnippet(thread->subject());
    const auto selected = selectedSummary();
    return quotedSnippet(selected ? std::optional<std::string_view>(selected->subject) : std::nullopt);
}

// In conversation view the given messages are threaded afresh, so the count covers this list
// alone: 5 messages in 2 conversations read "2 conversations", and "5 messages" with the view off.
std::string MailStore::messageCountText(const std::vector<MessageSummary>& messages) const {
    const std::size_t count = conversationView_ ? MessageThreader::threads(messages).size() : messages.size();
    // A single conversation may hold several messages; the subject shown is then that of the first
    // one in the list.
    if (count == 1 && !messages.empty()) return quotedSnippet(messages.front().subject);
    return fmt::format("{} {}", count, conversationView_ ? "conversations" : "messages");
}

// --- Destinations -------------------------------------------------------------------------------------

std::optional<Mailbox> MailStore::archiveTarget(const MailboxRef& ref) const {
    // Archive is preferred and the all-mail mailbox is the fallback. An empty result means either
    // that the account has neither or that ref is already the destination; a caller that must tell
    // these apart has to do the lookup itself, as archiveSelected does.
    auto archive = specialMailbox(SpecialUse::archive, ref.accountID);
    if (!archive) archive = specialMailbox(SpecialUse::all, ref.accountID);
    if (!archive || archive->path == ref.path) return std::nullopt;
    return archive;
}

// Trash has no fallback mailbox. An empty result is what makes trashSelection ask for a permanent
// delete instead of moving the message.
std::optional<Mailbox> MailStore::trashTarget(const MailboxRef& ref) const {
    auto trash = specialMailbox(SpecialUse::trash, ref.accountID);
    if (!trash || trash->path == ref.path) return std::nullopt;
    return trash;
}

// --- Single selection -------------------------------------------------------------------------------

void MailStore::archiveSelected(bool heldKey) {
    // With heldKey set nothing happens, so a key kept down cannot archive again and again.
    if (heldKey) return;
    const auto message = selectedSummary();
    if (!message) return;
    const auto mailbox = ref(*message);
    if (!mailbox) return;
    // The same order of lookup as in archiveTarget, spelled out here because the two failures get
    // different error texts. A change to the order has to be made in both places, or single and
    // bulk archiving pick different mailboxes.
    auto archive = specialMailbox(SpecialUse::archive, mailbox->accountID);
    if (!archive) archive = specialMailbox(SpecialUse::all, mailbox->accountID);
    if (!archive) {
        setErrorMessage("This account has no Archive mailbox.");
        return;
    }
    if (archive->path == mailbox->path) {
        setErrorMessage("The message is already archived.");
        return;
    }
    const auto rows = shownRows();
    removeSelectedIn(*rows, "Archived " + selectionSubject(*rows), "archivebox", movingTo(archive->path));
}

// --- Bulk selection -----------------------------------------------------------------------------------

void MailStore::archiveBulkSelection(bool heldKey) {
    if (heldKey) return;
    // Without a bulk selection the command acts on the single selected message, with that method's
    // own checks and error texts.
    if (requests_.bulkSelection.empty()) {
        archiveSelected();
        return;
    }
    // The conversations of the rows as shown, so a sender-group row stands for its group's.
    const auto rows = shownRows();
    const auto threads = selectedThreads(*rows);
    // The title is worked out from what the engine planned, not from what was selected: with 3
    // conversations selected and one of them left out of the plan, it says 2, and with one left it
    // names that conversation. It refers to the local threads, so it may be called only until this
    // method returns.
    const RemovalTitle title = [&threads](const std::vector<MessageSummary>& planned) {
        const auto kept = plannedThreads(threads, planned);
        if (kept.size() == 1) return "Archived " + selectionTitle({*kept.front()});
        return fmt::format("Archived {} conversations", kept.size());
    };
    archiveThreads(*rows, threads, title);
}

void MailStore::archiveSenderGroup(const std::string& groupID) {
    const auto rows = shownRows();
    const SenderGroup* group = rows->group(groupID);
    // The group can be gone from the rows by the time the command arrives; then there is nothing
    // to do and no error is shown.
    if (group == nullptr) return;
    // Copies: the engine republishes the rows the group lives in.
    std::vector<MessageThread> threads;
    threads.reserve(group->threads.size());
    for (const auto& thread : group->threads) threads.push_back(*thread);
    // Composed before the removal starts, while the group can still be read. The number is the
    // group's conversation count, so a group of 12 reads 12 and the planned messages are not
    // consulted.
    const std::string text = fmt::format("Archived {} \u00B7 {}", group->name, group->threads.size());
    archiveThreads(*rows, threads, [&text](const std::vector<MessageSummary>&) { return text; });
}

// The target is worked out for each source mailbox, not once for the whole list, so a selection
// that spans accounts sends each message to the archive of its own account. An empty operation
// tells the engine that this source has no destination.
void MailStore::archiveThreads(const ListRows& rows,
                               const std::vector<MessageThread>& threads, const RemovalTitle& title) {
    const RemovalTarget target = [this](const MailboxRef& source) -> std::optional<PendingRemoval::Operation> {
        const auto archive = archiveTarget(source);
        if (!archive) return std::nullopt;
        return movingTo(archive->path);
    };
    if (!removeMessagesIn(rows, BulkPlan::messages(threads), title, "archivebox", true, nullptr, target))
        setErrorMessage("These messages are already archived, or their account has no Archive mailbox.");
}

// Splits the selection in two: messages that can move to their account's Trash go there with a
// toast, and the others wait for a confirmation. With 5 messages of which 2 are already in Trash,
// 3 move and 2 are put into the delete request.
void MailStore::trashSelection(bool heldKey) {
    if (heldKey) return;
    const auto rows = shownRows();
    const auto messages = BulkPlan::messages(selectedThreads());
    if (messages.empty()) return;
    std::vector<MessageSummary> moving;
    std::vector<std::string> rest;
    for (const auto& message : messages) {
        // A message lands in rest when its mailbox is unknown, when it resolves only to the
        // virtual account, or when trashTarget finds no Trash other than the mailbox it is in.
        const auto mailbox = ref(message);
        if (mailbox && mailbox->accountID != MailboxRef::virtualAccountID() && trashTarget(*mailbox))
            moving.push_back(message);
        else
            rest.push_back(message.id());
    }
    if (!moving.empty()) {
        const RemovalTitle title = [this](const std::vector<MessageSummary>& planned) {
            return "Moved " + messageCountText(planned) + " to Trash";
        };
        const RemovalTarget target = [this](const MailboxRef& source) -> std::optional<PendingRemoval::Operation> {
            const auto trash = trashTarget(source);
            if (!trash) return std::nullopt;
            return movingTo(trash->path);
        };
        removeMessagesIn(*rows, moving, title, "trash", true, nullptr, target);
    }
    if (!rest.empty())
        changeListUI([&rest](ListUIState& state) { state.bulkDeleteRequest = BulkDeleteRequest{Uuid::random(), rest}; });
}

void MailStore::deleteBulkPermanently(const BulkDeleteRequest& request) {
    const BulkDeleteRequest confirmed = request;  // the published one is cleared next
    changeListUI([](ListUIState& state) { state.bulkDeleteRequest.reset(); });
    const std::unordered_set<std::string> ids(confirmed.messageIDs.begin(), confirmed.messageIDs.end());
    std::vector<MessageSummary> messages;
    std::unordered_set<std::string> taken;
    // A message can be in both the list and the server results; taken lets it through once. Ids
    // found in neither list any more are dropped, so a late confirmation acts only on messages the
    // store still holds.
    const auto take = [&](const std::vector<MessageSummary>& list) {
        for (const auto& message : list)
            if (ids.contains(message.id()) && taken.insert(message.id()).second) messages.push_back(message);
    };
    take(messages_);
    if (serverResults_) take(*serverResults_);
    if (messages.empty()) return;
    const RemovalTitle title = [this](const std::vector<MessageSummary>& planned) {
        return "Deleted " + messageCountText(planned);
    };
    // The source mailbox is ignored: deleting needs no destination, so the same operation fits
    // each mailbox, Trash included.
    removeMessages(messages, title, "trash", false, nullptr,
                   [](const MailboxRef&) { return std::optional(deleting()); });
}

}  // namespace corvane
