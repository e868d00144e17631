// Pins and mutes of conversations, with toasts and undo, and the start-up load of their books.
// An undo takes back only the entries its action changed, so what changed meanwhile (a mute
// that absorbed a reply, another conversation's pin) stays. Changes made before the books are
// loaded are made again on the loaded books, which are saved only then, so nothing stored is lost.
#include <algorithm>

#include "Accounts/LocalJSONStore.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

// One entry of a book as an action left it: none when absent.
template <class Entry>
struct EntryChange {
    std::string key;
    // Empty when the action created the entry, so undoing means removing it.
    std::optional<Entry> before;
    // Empty when the action removed the entry. At least one of the two sides is set, since
    // entryChanges records no key that both books lack.
    std::optional<Entry> after;
};

// Compares two snapshots of a book key by key. With {a:1, b:2} before and {b:3, c:4} after, it
// yields a as removed, b as changed and c as added; equal entries yield nothing.
template <class Entry>
std::vector<EntryChange<Entry>> entryChanges(const std::map<std::string, Entry>& before,
                                             const std::map<std::string, Entry>& after) {
    std::vector<EntryChange<Entry>> changes;
    for (const auto& [key, entry] : before) {
        const auto now = after.find(key);
        if (now == after.end())
            changes.push_back({key, entry, std::nullopt});
        else if (!(now->second == entry))
            changes.push_back({key, entry, now->second});
    }
    // Keys present in both books were settled by the loop above, so only new ones are added here
    // and no key is listed twice.
    for (const auto& [key, entry] : after)
        if (!before.contains(key)) changes.push_back({key, std::nullopt, entry});
    return changes;
}

// Puts a pin back as it was, unless it changed again since.
void revertPin(PinBook& book, const EntryChange<PinEntry>& change) {
    const auto found = book.entries.find(change.key);
    // An absent entry becomes nullopt, so the one comparison below also covers an unpin: still
    // absent equals an empty after, and the old pin is put back.
    const std::optional<PinEntry> current =
        found != book.entries.end() ? std::optional<PinEntry>(found->second) : std::nullopt;
    if (current != change.after) return;
    if (change.before)
        book.entries.insert_or_assign(change.key, *change.before);
    else
        book.entries.erase(change.key);
}

// Takes back a mute change; keys the mute absorbed since stay with it.
void revertMute(MuteBook& book, const EntryChange<MuteEntry>& change) {
    const auto found = book.entries().find(change.key);
    // The action removed this mute. It returns only while the key is still absent; a mute made
    // anew since then is left as it is.
    if (!change.after) {
        if (found == book.entries().end() && change.before) book.replace(*change.before);
        return;
    }
    // The mute has ended since, and the undo must not bring it back.
    if (found == book.entries().end()) return;
    if (!change.before) {
        book.unmute(change.key);
        return;
    }
    // Starts from the entry as it is now, not from the old one, or later keys would be lost. With
    // {a} before, {a, b} after and {a, b, c} now, only b is erased and {a, c} remains.
    MuteEntry restored = found->second;
    for (const auto& key : change.after->messageIDs)
        if (!change.before->messageIDs.contains(key)) restored.messageIDs.erase(key);
    book.replace(restored);
}

}  // namespace

void MailStore::changePins(std::function<void(PinBook&)> change) {
    // Before the load, the same function is run here and again on the loaded book. It must
    // therefore own what it captures and not count on being called once.
    changeBooks([&](StoreBooks& books) { change(books.pinBook); });
    if (!pinsAndMutesLoaded_) {
        earlyPinChanges_.push_back(std::move(change));
        return;
    }
    savePinBook();
}

void MailStore::changeMutes(std::function<void(MuteBook&)> change) {
    changeBooks([&](StoreBooks& books) { change(books.muteBook); });
    if (!pinsAndMutesLoaded_) {
        earlyMuteChanges_.push_back(std::move(change));
        return;
    }
    saveMuteBook();
}

void MailStore::loadPinsAndMutes() {
    // The task keeps the two file stores alive but not the MailStore, which may go away while the
    // books are being read.
    std::weak_ptr<MailStore> weak = weak_from_this();
    StoreTask::spawn(env_.main, [weak, pins = pinStore_, mutes = muteStore_](TaskHandle) -> asio::awaitable<void> {
        auto loadingPins = pins->loadAsync();
        auto pinBook = co_await std::move(loadingPins);
        auto loadingMutes = mutes->loadAsync();
        auto muteBook = co_await std::move(loadingMutes);
        auto self = weak.lock();
        // A second load that ends later stops here; going on would replace the books, and the
        // changes made since, with what it read.
        if (!self || self->pinsAndMutesLoaded_) co_return;
        // From here to the end the task doesn't suspend, so setting the flag, taking the early
        // changes and swapping the books happen in one go.
        self->pinsAndMutesLoaded_ = true;
        auto pinChanges = std::exchange(self->earlyPinChanges_, {});
        auto muteChanges = std::exchange(self->earlyMuteChanges_, {});
        self->changeBooks([&](StoreBooks& books) {
            // The loaded book replaces the one shown so far, or an empty one does when the load
            // gave nothing. The early changes then run in the order they were made.
            books.pinBook = pinBook ? std::move(*pinBook) : PinBook{};
            for (const auto& change : pinChanges) change(books.pinBook);
            books.muteBook = muteBook ? std::move(*muteBook) : MuteBook{};
            for (const auto& change : muteChanges) change(books.muteBook);
        });
        // Without early changes the book is as it was read, and nothing is written.
        if (!pinChanges.empty()) self->savePinBook();
        if (!muteChanges.empty()) self->saveMuteBook();
    });
}

void MailStore::togglePin(std::optional<std::vector<MessageThread>> given) {
    const auto threads = given ? std::move(*given) : selectedThreads();
    if (threads.empty()) return;
    // Unpins only when all the conversations are pinned. With one of three pinned, the other two
    // get pinned and the first keeps its entry.
    const bool unpinning =
        std::ranges::all_of(threads, [&](const MessageThread& thread) { return books_.pinBook.isPinned(thread); });
    // Read once and captured, so a replay on the loaded book pins with the time of the action, not
    // of the load.
    const Date at = env_.clock->now();
    // Which conversations change, decided on the book as it is now.
    PinBook probe = books_.pinBook;
    std::vector<std::pair<MessageThread, std::optional<Uuid>>> pins;
    std::size_t changed = 0;
    for (const auto& thread : threads) {
        if (unpinning) {
            if (probe.unpin(thread)) ++changed;
            continue;
        }
        if (probe.isPinned(thread)) continue;
        const auto mailbox = ref(thread.latest());
        const std::optional<Uuid> account = mailbox ? std::optional(mailbox->accountID) : std::nullopt;
        if (!probe.pin(thread, account, at)) continue;
        ++changed;
        pins.emplace_back(thread, account);
    }
    if (changed == 0) {
        // When pinning, at least one conversation was not pinned at the start, so zero changes
        // means that pin refused what was tried.
        if (!unpinning) setErrorMessage("This conversation can't be pinned because it has no Message-ID.");
        return;
    }
    const PinBook before = books_.pinBook;
    changePins([unpinning, threads, pins, at](PinBook& book) {
        if (unpinning)
            for (const auto& thread : threads) book.unpin(thread);
        else
            for (const auto& [thread, account] : pins) book.pin(thread, account, at);
    });
    // Compared on the store's book rather than the probe, because revertPin later checks against
    // the entries really left there.
    auto changes = entryChanges(before.entries, books_.pinBook.entries);
    std::weak_ptr<MailStore> weak = weak_from_this();
    showUndoToast((unpinning ? "Unpinned " : "Pinned ") + selectionTitle(threads), unpinning ? "pin.slash" : "pin",
                  [weak, changes = std::move(changes)] {
                      if (auto self = weak.lock())
                          self->changePins([changes](PinBook& book) {
                              for (const auto& change : changes) revertPin(book, change);
                          });
                  });
}

namespace {

std::function<void()> muteUndo(std::weak_ptr<MailStore> weak, const MuteBook& before, const MuteBook& after) {
    // The changes are worked out when the undo is made, not when it runs, so the two books passed
    // in needn't outlive this call.
    return [weak, changes = entryChanges(before.entries(), after.entries())] {
        if (auto self = weak.lock())
            self->changeMutes([changes](MuteBook& book) {
                for (const auto& change : changes) revertMute(book, change);
            });
    };
}

}  // namespace

void MailStore::toggleMute(std::optional<std::vector<MessageThread>> given) {
    const auto threads = given ? std::move(*given) : selectedThreads();
    if (threads.empty()) return;
    // A copy, since changeMutes alters the book and the undo needs the state from before.
    const MuteBook before = books_.muteBook;
    const bool unmuting = std::ranges::all_of(threads, [&](const MessageThread& thread) { return before.isMuted(thread); });
    if (unmuting) {
        changeMutes([threads](MuteBook& book) {
            for (const auto& thread : threads) book.unmute(thread);
        });
        showUndoToast("Unmuted " + selectionTitle(threads), "bell", muteUndo(weak_from_this(), before, books_.muteBook));
        return;
    }
    const Date at = env_.clock->now();
    MuteBook probe = before;
    // Each conversation is tried on the copy; one that can be muted is enough to go on.
    const bool any = std::ranges::count_if(threads, [&](const MessageThread& thread) { return probe.mute(thread, at); }) > 0;
    if (!any) {
        setErrorMessage("This conversation can't be muted because its messages have no Message-ID.");
        return;
    }
    changeMutes([threads, at](MuteBook& book) {
        for (const auto& thread : threads) book.mute(thread, at);
    });
    // Must come after changeMutes, or both snapshots would be equal and the undo would do nothing.
    auto undo = muteUndo(weak_from_this(), before, books_.muteBook);
    const std::string title = "Muted " + selectionTitle(threads);
    // On true no toast is shown here; the title and the undo have been handed over with the call.
    if (archiveMutedConversations(threads, title, undo)) return;
    showUndoToast(title, "bell.slash", std::move(undo));
}

void MailStore::unmuteConversation(const MuteEntry& entry) {
    const MuteBook before = books_.muteBook;
    // An entry that is no longer in the book gets neither a change nor a toast.
    if (!before.entries().contains(entry.id())) return;
    changeMutes([id = entry.id()](MuteBook& book) { book.unmute(id); });
    showUndoToast("Unmuted " + quotedSnippet(entry.subject()), "bell", muteUndo(weak_from_this(), before, books_.muteBook));
}

}  // namespace corvane
