// Snoozing from the store: the checks of a snooze request, moving the selection away, the entries
// in the account's book, and an undo that takes back only the entries the snooze wrote. The snooze
// files are the helper's too (it marks returns notified), so every write goes to the file as it is
// then, under the outbox owner lock.
#include <algorithm>
#include <chrono>

#include "Accounts/OwnerLock.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "MailStore/core/SharedBookWriter.h"
#include "MailStore/core/SnoozeTimeText.h"
#include "MessageList/SnoozeStore.h"
#include "MessageRows/SenderGroup.h"

namespace corvane {

namespace {

// Takes back the entries a snooze wrote that still stand as it wrote them; an entry snoozed again
// or removed since is left alone. A return already announced stays announced.
void revert(SnoozeBook& book, const std::vector<MailStore::SnoozeChange>& changes) {
    for (const auto& change : changes) {
        const auto found = book.entries.find(change.key);
        if (found == book.entries.end()) continue;
        SnoozeEntry unmarked = found->second;
        unmarked.notified = change.written.notified;
        if (unmarked != change.written) continue;
        if (!change.previous) {
            book.entries.erase(found);
            continue;
        }
        const bool announced = found->second.notified;
        found->second = *change.previous;
        found->second.notified = found->second.notified || announced;
    }
}

// The account's snooze file: written only while this process owns the books.
SharedBookWriter<SnoozeBook>::File snoozeFile(std::shared_ptr<SnoozeStore> store, std::shared_ptr<OwnerLock> lock,
                                              const Uuid& account) {
    return {
        // A file that doesn't decode is set aside by the write, as every snooze save does.
        [store, account]() -> std::expected<std::optional<SnoozeBook>, bool> { return store->loadBook(account); },
        [store, lock, account](const SnoozeBook& book) { return lock->isHeld() && store->write(book, account).has_value(); }};
}

// Takes up the book a change wrote, unless the store's copy is that already.
std::function<void(SnoozeBook)> takeUpSnoozes(std::weak_ptr<MailStore> weak, const Uuid& account) {
    return [weak = std::move(weak), account](SnoozeBook written) {
        auto self = weak.lock();
        if (!self) return;
        const auto current = self->snoozes().find(account);
        if (current != self->snoozes().end() && current->second == written) return;
        self->setSnoozeBook(account, std::move(written));
    };
}

}  // namespace

void MailStore::changeSnoozes(const Uuid& account, std::function<void(SnoozeBook&)> change) {
    const auto found = snoozes_.find(account);
    SnoozeBook published = found != snoozes_.end() ? found->second : SnoozeBook{};
    SnoozeBook updated = published;
    change(updated);
    setSnoozeBook(account, std::move(updated));
    reloadSnoozedFolder();
    std::weak_ptr<MailStore> weak = weak_from_this();
    snoozeWriter_->change(account.string(), snoozeFile(snoozeStore_, env_.ownerLock, account),
                          std::move(change), std::move(published), takeUpSnoozes(weak, account));
}

void MailStore::retryKeptSnoozes() {
    for (const auto& [account, book] : snoozes_)
        snoozeWriter_->retry(account.string(), snoozeFile(snoozeStore_, env_.ownerLock, account), book,
                             takeUpSnoozes(weak_from_this(), account));
}

// The helper marks and announces returns from the same files while it owns them, so returns are
// marked in the file as it is now, under the owner lock, and only those this store marked are
// announced: the store's copy may be older than the helper's marks.
void MailStore::markSnoozeReturns(const Uuid& account, Date now) {
    const auto found = snoozes_.find(account);
    if (found == snoozes_.end()) return;
    const Date cutoff = now - std::chrono::seconds(2'592'000);
    std::weak_ptr<MailStore> weak = weak_from_this();
    snoozeWriter_->changeReporting<std::vector<SnoozeEntry>>(
        account.string(), snoozeFile(snoozeStore_, env_.ownerLock, account),
        [now, cutoff](SnoozeBook& current) {
            auto marked = current.dueUnnotified(now);
            current.prune(cutoff);
            return marked;
        },
        found->second,
        [weak, account](SnoozeBook written) {
            auto self = weak.lock();
            if (!self) return;
            const auto current = self->snoozes_.find(account);
            if (current == self->snoozes_.end() || current->second != written) self->setSnoozeBook(account, std::move(written));
            self->scheduleSnoozeWake();
        },
        [weak, account](std::vector<SnoozeEntry> marked) {
            if (auto self = weak.lock()) self->announceSnoozeReturns(account, std::move(marked));
        });
}

bool MailStore::canSnooze(const MessageThread& conversation) const {
    if (!ref(conversation.latest())) return false;
    return std::ranges::any_of(conversation.messages,
                               [](const MessageSummary& message) { return SnoozeBook::keyFor(message.messageID).has_value(); });
}

void MailStore::snoozeSelected(const MessageThread& conversation, Date until) {
    const auto mailbox = ref(conversation.latest());
    if (!mailbox) return;
    const Date now = snoozeClock();
    if (until <= now) {
        setErrorMessage("Choose a time in the future.");
        return;
    }
    if (!canSnooze(conversation)) {
        setErrorMessage("This message can't be snoozed because it has no Message-ID.");
        return;
    }
    if (selectedMessageID_ && conversation.contains(*selectedMessageID_)) {
        const auto shown = shownRows();
        auto next = rowBesideGone(*shown, [&](const MessageThread& row) { return row.id() == conversation.id(); });
        // A conversation the list doesn't show (a folded group's) counts as the first row.
        if (!next && std::ranges::none_of(shown->visible, [&](const SharedThread& row) {
                return threadOf(row).id() == conversation.id();
            }) && shown->visible.size() > 1)
            next = threadOf(shown->visible[1]).latest().id();
        setSelectedMessageID(next);
    }
    auto changes = snoozeConversation(mailbox->accountID, conversation, until, now);
    showUndoToast("Snoozed until " + snoozeTimeText(until, now) + " " + quotedSnippet(conversation.subject()),
                  "moon.zzz", snoozeUndoAction(mailbox->accountID, std::move(changes)));
}

std::vector<MailStore::SnoozeChange> MailStore::snoozeConversation(const Uuid& account, const MessageThread& conversation,
                                                                   Date until, Date now) {
    const auto found = snoozes_.find(account);
    const SnoozeBook before = found != snoozes_.end() ? found->second : SnoozeBook{};
    changeSnoozes(account, [messages = conversation.messages, until, now](SnoozeBook& book) {
        for (const auto& message : messages) book.snooze(message, until, now);
    });
    std::vector<SnoozeChange> changes;
    for (const auto& [key, entry] : snoozes_.at(account).entries) {
        const auto earlier = before.entries.find(key);
        if (earlier != before.entries.end() && earlier->second == entry) continue;
        changes.push_back({key, earlier != before.entries.end() ? std::optional(earlier->second) : std::nullopt, entry});
    }
    scheduleSnoozeWake();
    changeRequests([](StoreRequests& requests) { ++requests.snoozeFlight; });
    return changes;
}

void MailStore::snoozeSelection(Date until) {
    if (requests_.bulkSelection.empty()) {
        if (!selectedMessageID_) return;
        if (const auto thread = threadContaining(*selectedMessageID_)) snoozeSelected(*thread, until);
        return;
    }
    const Date now = snoozeClock();
    if (until <= now) {
        setErrorMessage("Choose a time in the future.");
        return;
    }
    std::vector<MessageThread> kept;
    for (auto& thread : selectedThreads())
        if (canSnooze(thread)) kept.push_back(std::move(thread));
    if (kept.empty()) {
        setErrorMessage("These messages can't be snoozed because they have no Message-ID.");
        return;
    }
    std::set<std::string> removed;
    for (const auto& thread : kept) removed.insert(thread.latest().id());
    const auto next =
        rowBesideGone(*shownRows(), [&](const MessageThread& row) { return removed.contains(row.latest().id()); });
    changeRequests([](StoreRequests& requests) { requests.bulkSelection.clear(); });
    std::vector<std::function<void()>> undos;
    for (const auto& thread : kept) {
        const auto mailbox = ref(thread.latest());
        if (!mailbox) continue;
        undos.push_back(snoozeUndoAction(mailbox->accountID, snoozeConversation(mailbox->accountID, thread, until, now)));
    }
    setSelectedMessageID(next);
    showUndoToast("Snoozed " + selectionTitle(kept) + " until " + snoozeTimeText(until, now), "moon.zzz",
                  [undos = std::move(undos)] {
                      for (const auto& undo : undos) undo();
                  });
}

bool MailStore::canSnoozeSelection() {
    if (requests_.bulkSelection.empty()) {
        if (!selectedMessageID_) return false;
        const auto thread = threadContaining(*selectedMessageID_);
        return thread && canSnooze(*thread);
    }
    return std::ranges::any_of(selectedThreads(), [&](const MessageThread& thread) {
        return ref(thread.latest()) && std::ranges::any_of(thread.messages, [](const MessageSummary& message) {
                   return SnoozeBook::keyFor(message.messageID).has_value();
               });
    });
}

std::function<void()> MailStore::snoozeUndoAction(const Uuid& account, std::vector<SnoozeChange> changes) {
    std::weak_ptr<MailStore> weak = weak_from_this();
    return [weak, account, changes = std::move(changes)] {
        auto self = weak.lock();
        if (!self) return;
        self->changeSnoozes(account, [changes](SnoozeBook& book) { revert(book, changes); });
        self->scheduleSnoozeWake();
    };
}

void MailStore::unsnooze(const std::string& messageID, const Uuid& account) {
    const auto found = snoozes_.find(account);
    if (found == snoozes_.end()) return;
    SnoozeBook probe = found->second;
    if (!probe.remove(messageID)) return;
    changeSnoozes(account, [messageID](SnoozeBook& book) { book.remove(messageID); });
    scheduleSnoozeWake();
}

}  // namespace corvane
