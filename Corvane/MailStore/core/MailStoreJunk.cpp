// Junk and Not Junk: moving the selection to the account's Junk mailbox (optionally blocking its
// senders in the Screener) and back to the Inbox (allowing them), marking the messages "$Junk" or
// "$NotJunk" on the way; and the reader's Move to Junk for the open message.
#include <algorithm>
#include <unordered_set>

#include "MIME/NormalizedAddress.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/BulkPlan.h"
#include "MessageList/JunkKeyword.h"

namespace corvane {

namespace {

StoreSession::Task<bool> moveMarked(std::shared_ptr<StoreSession> session, MailboxRef ref,
                                    std::vector<std::uint32_t> uids, std::string destination, bool junk) {
    std::vector<std::string> adding{std::string(junk ? JunkKeyword::junk : JunkKeyword::notJunk)};
    std::vector<std::string> removing{std::string(junk ? JunkKeyword::notJunk : JunkKeyword::junk)};
    // Servers learn from the keywords; the move matters more, so a refusal here is not an error.
    auto marking = session->setKeywords(std::move(adding), std::move(removing), uids, ref.path);
    co_await std::move(marking);
    auto moving = session->move(std::move(uids), ref.path, std::move(destination));
    co_return co_await std::move(moving);
}

// One sender decision the action made, and what was there before: undo puts back only these,
// and only where the book still holds what the action set.
struct DecisionChange {
    std::string address;
    std::optional<ScreenerDecision> before;
    std::optional<Date> decidedBefore;
    ScreenerDecision set;
};

struct ScreenerChanges {
    std::vector<DecisionChange> decisions;
    std::vector<std::string> known;  // addresses the action added to the known senders
};

// The distinct From addresses of the conversations, first occurrence kept.
// Each message's first From address, once per normalized address, as first written.
std::vector<std::string> uniqueSenders(const std::vector<MessageThread>& threads) {
    std::vector<std::string> senders;
    std::unordered_set<std::string> seen;
    for (const auto& thread : threads)
        for (const auto& message : thread.messages) {
            if (message.from.empty()) continue;
            const auto key = normalizedAddress(message.from.front().email);
            if (key && seen.insert(*key).second) senders.push_back(message.from.front().email);
        }
    return senders;
}

// Records `decision` for every sender (blocking), or allows the senders (Not Junk: a blocked one
// becomes allowed, one without a decision becomes known), noting what changed.
void decide(ScreenerBook& book, const std::vector<std::string>& senders, bool block, Date now,
            ScreenerChanges& changes) {
    for (const auto& sender : senders) {
        const auto normalized = normalizedAddress(sender);
        if (!normalized) continue;
        const auto before = book.decision(*normalized);
        const auto dated = book.decidedAt.find(*normalized);
        const std::optional<Date> decidedBefore =
            dated == book.decidedAt.end() ? std::nullopt : std::optional<Date>(dated->second);
        if (block) {
            if (before == ScreenerDecision(ScreenerDecision::blocked)) continue;
            book.setDecision(ScreenerDecision::blocked, *normalized, now);
            changes.decisions.push_back({*normalized, before, decidedBefore, ScreenerDecision::blocked});
        } else if (before == ScreenerDecision(ScreenerDecision::blocked)) {
            book.setDecision(ScreenerDecision::allowed, *normalized, now);
            changes.decisions.push_back({*normalized, before, decidedBefore, ScreenerDecision::allowed});
        } else if (!book.known.contains(*normalized) && book.allowNew({*normalized})) {
            changes.known.push_back(*normalized);
        }
    }
}

void revert(ScreenerBook& book, const ScreenerChanges& changes) {
    for (const auto& change : changes.decisions) {
        if (book.decision(change.address) != change.set) continue;  // decided again since
        book.setDecision(change.before, change.address, change.decidedBefore.value_or(Date{}));
    }
    for (const auto& address : changes.known)
        if (!book.decision(address)) book.known.erase(address);
}

}  // namespace

PendingRemoval::Operation MailStore::movingMarked(std::string destination, bool junk) {
    PendingRemoval::Operation operation{{}, destination, std::nullopt};
    operation.work = [destination = std::move(destination), junk](std::shared_ptr<StoreSession> session,
                                                                  MailboxRef ref, std::vector<std::uint32_t> uids) {
        return moveMarked(std::move(session), std::move(ref), std::move(uids), destination, junk);
    };
    return operation;
}

std::optional<Mailbox> MailStore::junkTarget(const MailboxRef& ref) const {
    auto junk = specialMailbox(SpecialUse::junk, ref.accountID);
    if (!junk || junk->path == ref.path) return std::nullopt;
    return junk;
}

std::optional<std::string> MailStore::inboxTarget(const MailboxRef& ref) const {
    auto path = inboxPath(ref.accountID);
    if (path == ref.path) return std::nullopt;
    return path;
}

void MailStore::moveSelectionToJunk(bool blockSender, bool heldKey) {
    if (heldKey) return;
    if (!moveSelectionJunkMarked(true, blockSender)) setErrorMessage("There's no Junk mailbox to move this to.");
}

void MailStore::markSelectionNotJunk(bool heldKey) {
    if (heldKey) return;
    moveSelectionJunkMarked(false, true);
}

bool MailStore::moveSelectionJunkMarked(bool junk, bool decideSenders) {
    // Held: the screener change below may republish the list before the rows are read again.
    const auto rows = shownRows();
    const auto threads = selectedThreads();
    if (threads.empty()) return true;
    auto changes = std::make_shared<ScreenerChanges>();
    if (decideSenders) {
        const auto senders = uniqueSenders(threads);
        const Date now = env_.clock->now();
        changeScreener([&](ScreenerBook& book) { decide(book, senders, junk, now, *changes); });
    }
    std::weak_ptr<MailStore> weak = weak_from_this();
    const auto undo = [weak, changes] {
        auto self = weak.lock();
        if (!self || (changes->decisions.empty() && changes->known.empty())) return;
        self->changeScreener([&](ScreenerBook& book) { revert(book, *changes); });
    };
    const RemovalTarget target = [this, junk](const MailboxRef& source) -> std::optional<PendingRemoval::Operation> {
        std::optional<std::string> destination = inboxTarget(source);
        if (junk) {
            const auto mailbox = junkTarget(source);
            destination = mailbox ? std::optional(mailbox->path) : std::nullopt;
        }
        if (!destination) return std::nullopt;
        return movingMarked(*destination, junk);
    };
    // Names every selected conversation, also one already where it would go.
    const std::string text = "Moved " + selectionTitle(threads) + (junk ? " to Junk" : " to Inbox");
    const RemovalTitle title = [&text](const std::vector<MessageSummary>&) { return text; };
    if (removeMessagesIn(*rows, BulkPlan::messages(threads), title, junk ? "xmark.bin" : "checkmark.shield", true, undo,
                         target))
        return true;
    undo();
    return false;
}

bool MailStore::canMoveSelectionToJunk() {
    for (const auto& thread : selectedThreads()) {
        const auto mailbox = ref(thread.latest());
        if (!mailbox || mailbox->accountID == MailboxRef::virtualAccountID()) continue;
        if (junkTarget(*mailbox)) return true;
    }
    return false;
}

// --- From the reader ------------------------------------------------------------------------------

std::optional<Mailbox> MailStore::junkMailbox(const std::optional<MessageSummary>& message) const {
    if (!message) return std::nullopt;
    const auto mailbox = ref(*message);
    if (!mailbox || mailbox->accountID == MailboxRef::virtualAccountID()) return std::nullopt;
    return junkTarget(*mailbox);
}

void MailStore::moveToJunk(const MessageSummary& message) {
    const auto junk = junkMailbox(message);
    if (!junk) return;
    bool isSelection = false;
    if (const auto selected = selectedSummary(); selected && selected->id() == message.id()) isSelection = true;
    const auto rows = shownRows();
    if (!isSelection && selectedMessageID_)
        if (const auto thread = rows->threadContaining(*selectedMessageID_)) isSelection = thread->contains(message.id());
    if (isSelection)
        removeSelectedIn(*rows, "Moved to Junk", "xmark.bin", movingTo(junk->path));
    else
        performRemovalIn(*rows, {message}, message, "Moved to Junk", "xmark.bin", movingTo(junk->path));
}

}  // namespace corvane
