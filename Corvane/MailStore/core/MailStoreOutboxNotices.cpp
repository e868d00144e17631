// Outbox notices: why a due message waits (no network, no password yet), the note each waiting
// item carries for the Outbox view, one toast per message, and the rescheduling after a transient
// send failure. The outbox file is shared with the background helper, so every write re-reads it
// and applies the change to what it holds then.
#include <asio/post.hpp>

#include <algorithm>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/OutboxNotes.h"
#include "MailStore/core/QuotedSnippet.h"
#include "Accounts/OwnerLock.h"
#include "Platform/Logger.h"
#include "Support/Clock.h"
#include "Support/ShortTime.h"
#include "Sync/SendRetryPolicy.h"
#include "Triage/OutboxStore.h"

namespace corvane {

namespace {

using OutboxNotes::helperWait;
using OutboxNotes::keychainWait;
using OutboxNotes::offlineWait;
using OutboxNotes::passwordWait;

// The quoted subject, or "your message" when it is blank.
std::string messageName(const OutboxItem& item) {
    std::string quoted = quotedSnippet(item.subject);
    return quoted.empty() ? "your message" : quoted;
}

}  // namespace

std::optional<std::string> MailStore::outboxWaitReason(const OutboxItem& item) const {
    if (!findAccount(item.accountID)) return std::nullopt;
    if (env_.ownerLock && !env_.ownerLock->isHeld()) return std::string(helperWait);
    if (!sync_.isOnline) return std::string(offlineWait);
    const auto state = passwordStates_.find(item.accountID);
    if (state != passwordStates_.end()) {
        if (state->second.isNeeded()) return std::string(passwordWait);
        if (state->second.isAvailable()) return std::nullopt;
    }
    return std::string(keychainWait);
}

void MailStore::reportOutboxWaits() {
    const Date now = env_.clock->now();
    std::vector<std::pair<Uuid, std::optional<std::string>>> notes;
    for (const OutboxItem& item : books_.outbox.dueItems(now)) {
        const auto reason = outboxWaitReason(item);
        if (reason && item.retryNote != reason)
            notes.emplace_back(item.id, reason);
        else if (!reason && OutboxNotes::isWait(item.retryNote))
            notes.emplace_back(item.id, std::nullopt);
        // Messages the user scheduled for later are never announced.
        if (reason && !item.isScheduled && sync_.announcedWaiting.insert(item.id).second)
            showUndoToast("Not sent yet: " + messageName(item) + " is waiting in the Outbox", "tray.and.arrow.up", {});
    }
    if (notes.empty()) return;
    changeOutbox([notes = std::move(notes)](Outbox& outbox) {
        // Only on items still waiting: one the helper has failed or is sending keeps its text.
        for (const auto& [id, note] : notes) {
            const auto found = std::ranges::find(outbox.items, id, &OutboxItem::id);
            if (found != outbox.items.end() && found->isWaiting()) outbox.setRetryNote(id, note);
        }
    });
}

bool MailStore::outboxSendFailed(const OutboxItem& item, const std::string& errorText) {
    const Date now = env_.clock->now();
    const auto next = SendRetryPolicy::nextAttempt(static_cast<int>(item.attempts), now);
    if (!next) return false;
    std::string note = errorText + " Trying again at " + shortTime(*next) + ".";
    changeOutbox([id = item.id, at = *next, note = std::move(note)](Outbox& outbox) {
        outbox.reschedule(id, at, note);
    });
    if (!item.isScheduled && sync_.announcedWaiting.insert(item.id).second)
        showUndoToast("Not sent yet: " + messageName(item) + " \u2014 Corvane will retry", "arrow.clockwise", {});
    return true;
}

void MailStore::changeOutbox(std::function<void(Outbox&)> change) { changeOutbox(std::move(change), nullptr); }

void MailStore::changeOutbox(std::function<void(Outbox&)> change, std::function<void(bool)> done) {
    Outbox published = books_.outbox;
    changeBooks([&](StoreBooks& books) { change(books.outbox); });
    if (!outboxStore_) {
        if (done) done(true);
        return;
    }
    const std::uint64_t generation = ++outboxChanges_;
    std::weak_ptr<MailStore> weak = weak_from_this();
    // The helper may have sent, failed or claimed items since the store last read the file: the
    // change is made again to the file as it is inside its lock, and what the file then holds
    // becomes the published outbox unless a later change is still on its way.
    asio::post(outboxQueue_, [weak, store = outboxStore_, main = env_.main, generation, change = std::move(change),
                              published = std::move(published), done = std::move(done)]() mutable {
        auto changed = store->change(change, published);
        if (!changed) Logger("storage").error("Corvane: the outbox wasn't written: " + changed.error().description);
        asio::post(main, [weak, generation, changed = std::move(changed), done = std::move(done)]() mutable {
            auto self = weak.lock();
            if (!self) return;
            if (changed && self->outboxChanges_ == generation && self->books_.outbox != *changed)
                self->changeBooks([&](StoreBooks& books) { books.outbox = std::move(*changed); });
            if (done) done(changed.has_value());
        });
    });
}

}  // namespace corvane
