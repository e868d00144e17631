// The Screener from the store's side: the Screener value every list applies, the senders waiting
// in it, the blocked count, decisions with a toast and undo, and switching screening on or off.
//
// The background helper writes Screener.json too (the people the user wrote to become known), so
// the store never writes its copy whole: what a change did to the published book is done again,
// under the book's file lock, to the file as it is then.
#include <map>
#include <set>

#include "Support/FileChangeLock.h"
#include "Accounts/LocalJSONStore.h"
#include "MIME/MailAddress.h"
#include "MIME/NormalizedAddress.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SharedBookWriter.h"
#include "Support/Clock.h"
#include "Triage/ScreenerDecision.h"

namespace corvane {

namespace {

// Compares two maps and gives the entries that turn the first into the second: a value for a key
// that was added or changed, nullopt for one that was removed. Before {a:1, b:2} and after {b:3,
// c:4} give {a:nullopt, b:3, c:4}. Keys with equal values are left out, so replaying the result
// leaves them alone in the other copy.
template <class Map, class Value = typename Map::mapped_type>
std::map<std::string, std::optional<Value>> changedEntries(const Map& before, const Map& after) {
    std::map<std::string, std::optional<Value>> changed;
    for (const auto& [key, value] : before) {
        const auto now = after.find(key);
        if (now == after.end())
            changed.emplace(key, std::nullopt);
        else if (!(now->second == value))
            changed.emplace(key, now->second);
    }
    for (const auto& [key, value] : after)
        if (!before.contains(key)) changed.emplace(key, value);
    return changed;
}

// Replays what changedEntries found on another map. Entries hold final values, not steps, so
// applying them twice gives the same map, and erasing a key the other copy never had does nothing.
template <class Map, class Value>
void applyEntries(Map& map, const std::map<std::string, std::optional<Value>>& changed) {
    for (const auto& [key, value] : changed)
        if (value)
            map.insert_or_assign(key, *value);
        else
            map.erase(key);
}

// What a change did to a book, as a change that does the same to another copy of it.
std::function<void(ScreenerBook&)> sameChange(const ScreenerBook& before, const ScreenerBook& after) {
    // The differences are worked out now and moved into the returned function, which keeps no
    // reference to either book and so can be stored and run after both have changed.
    auto decisions = changedEntries(before.decisions, after.decisions);
    auto dates = changedEntries(before.decidedAt, after.decidedAt);
    std::vector<std::string> known, forgotten;
    for (const auto& address : after.known)
        if (!before.known.contains(address)) known.push_back(address);
    for (const auto& address : before.known)
        if (!after.known.contains(address)) forgotten.push_back(address);
    // Two levels: the outer one says whether the switch changed at all, the inner one is its new
    // value. Switching off gives an outer value holding an empty one, which clears the date in the
    // other copy; an empty outer one leaves that copy's date as it is.
    std::optional<std::optional<Date>> enabledSince;
    if (before.enabledSince != after.enabledSince) enabledSince = after.enabledSince;
    return [decisions = std::move(decisions), dates = std::move(dates), known = std::move(known),
            forgotten = std::move(forgotten), enabledSince](ScreenerBook& book) {
        applyEntries(book.decisions, decisions);
        applyEntries(book.decidedAt, dates);
        for (const auto& address : known) book.known.insert(address);
        for (const auto& address : forgotten) book.known.erase(address);
        if (enabledSince) book.enabledSince = *enabledSince;
    };
}

// An empty decision means an earlier one was taken back. The return after the switch covers a
// value outside the three named cases.
std::string decisionTitle(const std::optional<ScreenerDecision>& decision, const std::string& label) {
    if (!decision) return "Forgot the decision about " + label;
    switch (*decision) {
        case ScreenerDecision::allowed: return "Allowed " + label + " into your inbox";
        case ScreenerDecision::blocked: return "Blocked " + label + ": their mail goes to Blocked (nothing is deleted)";
        case ScreenerDecision::promotions: return label + " goes to Promotions from now on";
    }
    return label;
}

}  // namespace

// Publishes the change in memory first, then compares the book before and after to get what goes
// to the file. The given function is called only during this call and isn't kept, so it may
// capture the caller's locals by reference; what is stored or written later is the result of
// sameChange.
void MailStore::changeScreener(const std::function<void(ScreenerBook&)>& change) {
    const ScreenerBook before = books_.screenerBook;
    changeBooks([&](StoreBooks& books) { change(books.screenerBook); });
    auto apply = sameChange(before, books_.screenerBook);
    // Until the triage books are loaded the change is kept in the order it was made, and nothing
    // is written to the file.
    if (!triageBooksLoaded_) {
        earlyScreenerChanges_.push_back(std::move(apply));
        return;
    }
    writeScreener(std::move(apply));
}

namespace {

// The load, save and lock steps the shared writer works with. Loading tells three cases apart: an
// empty optional for no file yet, an error for a file that can't be read, and otherwise the book.
SharedBookWriter<ScreenerBook>::File screenerFile(
    const std::shared_ptr<LocalJSONStore<ScreenerBook>>& store) {
    return {[store]() -> std::expected<std::optional<ScreenerBook>, bool> {
                auto loaded = store->loadChecked();
                if (loaded.isMissing()) return std::nullopt;
                // An unreadable file is never written over; the book lives in memory meanwhile.
                if (!loaded.value()) return std::unexpected(false);
                return std::move(loaded).value();
            },
            [store](const ScreenerBook& book) { return store->save(book).has_value(); },
            [url = store->fileURL()]() -> std::shared_ptr<void> {
                // The lock object lives as long as the returned pointer is kept; null tells the
                // writer that the lock wasn't obtained.
                auto lock = std::make_shared<FileChangeLock>(url);
                if (!lock->held()) return nullptr;
                return lock;
            }};
}

}  // namespace

void MailStore::writeScreener(std::function<void(ScreenerBook&)> apply) {
    screenerWriter_->change("screener", screenerFile(screenerStore_), std::move(apply), books_.screenerBook,
                            takeUpScreener());
}

void MailStore::retryKeptScreener() {
    screenerWriter_->retry("screener", screenerFile(screenerStore_), books_.screenerBook, takeUpScreener());
}

// Makes the callback that publishes the book the writer hands back. It sets the book through
// changeBooks rather than changeScreener, which would take the merged result for a new change and
// write it again. An equal book ends it early, so nothing is published or rebuilt for it.
std::function<void(ScreenerBook)> MailStore::takeUpScreener() {
    std::weak_ptr<MailStore> weak = weak_from_this();
    return [weak](ScreenerBook written) {
        auto self = weak.lock();
        if (!self || self->books_.screenerBook == written) return;
        self->changeBooks([&](StoreBooks& books) { books.screenerBook = std::move(written); });
        if (self->selectedMailbox_ && isVirtualSource(*self->selectedMailbox_)) self->rebuildMessages();
    };
}

namespace {

// Builds the Screener from the accounts, the book, the VIPs and the listed mail; loaded may be
// null. With screening off but decisions present the full path still runs, so earlier decisions
// keep counting.
Screener screenerOver(const std::vector<MailAccount>& accounts, const ScreenerBook& book, const VIPList& vips,
                      const SharedInboxLists& inboxLists, const std::vector<MessageSummary>* loaded) {
    std::vector<std::string> own;
    for (const auto& account : accounts) own.push_back(account.email);
    // Screening never used: nothing else counts yet.
    if (!book.isEnabled() && book.decisions.empty()) return Screener(book, own, {}, VIPList{});
    // Read in place: this reads every inbox.
    std::vector<const std::vector<MessageSummary>*> pool;
    for (const auto& [account, list] : inboxLists) pool.push_back(&list);
    if (loaded) pool.push_back(loaded);
    Screener screener(book, own, Screener::grandfatheredSenders(pool, book), vips);
    return screener.withConversations(pool);
}

}  // namespace

std::shared_ptr<const Screener> MailStore::screenerPending() const {
    // Every count and list the screener decides asks for it, and building it reads every inbox:
    // it is kept while nothing it is built from has changed.
    const bool inboxSelected = isInboxSelected();
    // The key has no other trace of the accounts, the book or the VIPs, so a change to one of them
    // must move screenerInputsRevision_ or the old Screener stays in use. The loaded messages are
    // read only while an inbox is selected; otherwise their revision is held at 0, so that loading
    // another mailbox doesn't force a rebuild.
    const ScreenerKey key{screenerInputsRevision_, inboxLists_.revision(), inboxSelected,
                          inboxSelected ? messagesRevision_ : 0};
    if (screener_ && screenerKey_ == key) return screener_;
    screener_ = std::make_shared<const Screener>(screenerOver(
        accounts_, books_.screenerBook, vips_, inboxLists_, inboxSelected ? &messages_.get() : nullptr));
    screenerKey_ = key;
    return screener_;
}

std::shared_ptr<const Screener> MailStore::currentScreener() const { return screenerPending(); }

// Gathers the undeleted inbox messages of the present accounts and lets the Screener pick the
// waiting senders; a list whose account is gone is passed over.
std::vector<Screener::Pending> MailStore::screenerWaiting() const {
    const auto screener = screenerPending();
    std::vector<MessageSummary> inbox;
    for (const auto& account : accounts_) {
        const auto list = inboxLists_.find(account.id);
        if (list == inboxLists_.end()) continue;
        for (const auto& message : list->second) {
            if (message.isDeleted()) continue;
            inbox.push_back(message);
            // The lists are keyed by account, and that key is lost once they are joined, so each
            // copy is tagged with its account.
            inbox.back().accountID = account.id;
        }
    }
    return screener->pending(inbox);
}

// Counts messages, not senders: three undeleted messages from one blocked sender add 3.
std::int64_t MailStore::blockedCount() const {
    const auto screener = screenerPending();
    std::int64_t count = 0;
    for (const auto& account : accounts_) {
        const auto list = inboxLists_.find(account.id);
        if (list == inboxLists_.end()) continue;
        for (const auto& message : list->second)
            if (!message.isDeleted() && screener->verdict(message) == ScreenerVerdict::blocked) ++count;
    }
    return count;
}

void MailStore::decideScreener(std::optional<ScreenerDecision> decision, const MailAddress& sender) {
    const auto address = normalizedAddress(sender.email);
    std::optional<ScreenerDecision> before;
    std::optional<Date> decidedBefore;
    if (address) {
        // The earlier decision and its date are read before changeScreener overwrites them, since
        // the undo needs both.
        before = books_.screenerBook.decision(*address);
        if (const auto dated = books_.screenerBook.decidedAt.find(*address); dated != books_.screenerBook.decidedAt.end())
            decidedBefore = dated->second;
    }
    const Date now = env_.clock->now();
    changeScreener([&](ScreenerBook& book) { book.setDecision(decision, sender.email, now); });
    if (selectedMailbox_ && isVirtualSource(*selectedMailbox_)) rebuildMessages();

    const std::string label = sender.shownName();
    std::weak_ptr<MailStore> weak = weak_from_this();
    // The undo takes back this sender's decision only (unless it was decided again since), so
    // what the helper or another action wrote meanwhile stays.
    showUndoToast(decisionTitle(decision, label),
                  decision == ScreenerDecision(ScreenerDecision::blocked) ? "hand.raised" : "checkmark.seal",
                  [weak, address, before, decidedBefore, decision] {
                      // Without a normalized address no earlier state was noted, so the undo ends
                      // here.
                      auto self = weak.lock();
                      if (!self || !address) return;
                      self->changeScreener([&](ScreenerBook& book) {
                          if (book.decision(*address) != decision) return;
                          // setDecision needs a date even when the earlier decision had none: a
                          // placeholder goes in and the next line erases it, so an undated
                          // decision comes back undated.
                          book.setDecision(before, *address, decidedBefore.value_or(Date{}));
                          if (before && !decidedBefore) book.decidedAt.erase(*address);
                      });
                      if (self->selectedMailbox_ && isVirtualSource(*self->selectedMailbox_)) self->rebuildMessages();
                  });
}

// Switching off clears only the date; the decisions and known senders stay in the book for when it
// is switched on again.
void MailStore::setScreenerEnabled(bool on) {
    const Date now = env_.clock->now();
    changeScreener([&](ScreenerBook& book) {
        if (on)
            book.switchOn(now);
        else
            book.enabledSince.reset();
    });
    if (selectedMailbox_ && isVirtualSource(*selectedMailbox_)) rebuildMessages();
}

}  // namespace corvane
