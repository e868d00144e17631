// Outbox notices: why a due message waits (no network, no password yet), the note each waiting
// item carries for the Outbox view, one toast per message, and the rescheduling after a transient
// send failure. The outbox file is shared with the background helper, so every write re-reads it
// and applies the change to what it holds then.
#include <asio/post.hpp>

#include <algorithm>
#include <ctime>

#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "MailStore/core/SharedBookWriter.h"
#include "Support/Clock.h"
#include "Sync/SendRetryPolicy.h"
#include "Triage/OutboxStore.h"

namespace corvane {

namespace {

constexpr std::string_view offlineWait = "Waiting for the internet connection.";
constexpr std::string_view passwordWait = "Waiting for the account's password (Settings \u25B8 Accounts).";
constexpr std::string_view keychainWait = "Waiting for access to the password in the Keychain.";

bool isWaitText(const std::optional<std::string>& note) {
    return note && (*note == offlineWait || *note == passwordWait || *note == keychainWait);
}

// The quoted subject, or "your message" when it is blank.
std::string messageName(const OutboxItem& item) {
    std::string quoted = quotedSnippet(item.subject);
    return quoted.empty() ? "your message" : quoted;
}

// The time of day in the short form, without the date.
std::string shortTime(Date date) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

}  // namespace

std::optional<std::string> MailStore::outboxWaitReason(const OutboxItem& item) const {
    if (!findAccount(item.accountID)) return std::nullopt;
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
        else if (!reason && isWaitText(item.retryNote))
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

void MailStore::setOutboxStore(std::shared_ptr<OutboxStore> store) { outboxStore_ = std::move(store); }

void MailStore::changeOutbox(std::function<void(Outbox&)> change) {
    Outbox published = books_.outbox;
    changeBooks([&](StoreBooks& books) { change(books.outbox); });
    if (!outboxStore_) return;
    std::weak_ptr<MailStore> weak = weak_from_this();
    // The helper may have sent, failed or added items since the store last read the file.
    SharedBookWriter<Outbox>::File file{
        [store = outboxStore_]() -> std::expected<std::optional<Outbox>, bool> {
            auto loaded = store->loadChecked();
            if (loaded.isUnreadable()) return std::unexpected(false);
            if (loaded.isMissing()) return std::nullopt;
            return loaded.value().value_or(Outbox{});
        },
        [store = outboxStore_](const Outbox& outbox) { return store->save(outbox).has_value(); }};
    outboxWriter_->change("outbox", std::move(file), std::move(change), std::move(published),
                          [weak](Outbox current) {
                              auto self = weak.lock();
                              if (!self || self->books_.outbox == current) return;
                              self->changeBooks([&](StoreBooks& books) { books.outbox = std::move(current); });
                          });
}

}  // namespace corvane
