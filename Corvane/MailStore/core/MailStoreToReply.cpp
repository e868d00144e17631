// To Reply: the conversations of the visible accounts' inboxes still waiting for the user's
// answer, worked out again only when something they depend on changed (the inboxes, the Sent
// lists, the dismissals, tab corrections, VIPs, Screener decisions, or the hour), and the two
// corrections the user makes, each with a toast and undo.
#include <algorithm>
#include <chrono>

#include "MIME/NormalizedAddress.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/QuotedSnippet.h"
#include "MessageList/MessageThreader.h"
#include "Organize/NeedsReplyClassifier.h"
#include "Support/Clock.h"
#include "Support/HashCombine.h"
#include "Triage/Screener.h"
#include "Triage/SmartTabClassifier.h"

namespace corvane {

namespace {

// Works out which inbox conversations need an answer and keeps the result in the organizer's
// cache. toReplyThreads has two gates before any real work: the fresh flag, which skips
// everything, then a hash over the inputs, which skips the rebuild when nothing relevant differs.
// needsReply answers from the same cache, and both corrections end in restoreReplyDismissals,
// which lowers the flag so that the next read looks at the inputs again. The reply window is 30
// days of 86,400 seconds.
constexpr std::chrono::seconds replyWindow{2'592'000};

// A message's Message-ID trimmed and lower-cased, else its mailbox and UID.
std::string conversationKey(const MessageSummary& message) {
    if (message.messageID)
        if (auto key = SnoozeBook::keyFor(*message.messageID)) return *key;
    // Also reached when the message has a Message-ID that keyFor can make no key from.
    return message.baseID();
}

void hashText(std::size_t& seed, std::string_view text) { hashCombine(seed, std::hash<std::string_view>{}(text)); }

}  // namespace

// Covers all accounts, hidden ones too. An address that can't be normalized is left out, and two
// accounts with one address give one entry.
std::set<std::string> MailStore::ownAddresses() const {
    std::set<std::string> own;
    for (const auto& account : accounts_)
        if (auto address = normalizedAddress(account.email)) own.insert(*address);
    return own;
}

// Starts from a copy of the stored Sent lists. If the open mailbox is its account's Sent folder,
// the messages on screen take the place of that account's stored list, so a reply visible there
// counts without waiting for setSentList.
std::map<Uuid, std::vector<MessageSummary>> MailStore::currentSentLists() const {
    auto lists = sentLists_;
    if (selectedMailbox_) {
        const auto sent = specialMailbox(SpecialUse::sent, selectedMailbox_->accountID);
        if (sent && sent->path == selectedMailbox_->path) lists[selectedMailbox_->accountID] = messages_;
    }
    return lists;
}

void MailStore::setSentList(const Uuid& account, std::vector<MessageSummary> messages) {
    sentLists_[account] = std::move(messages);
}

// The returned reference points into the organizer's cache or, with To Reply switched off, to a
// static empty list. A later rebuild replaces the cached list, so callers shouldn't hold on to it.
const std::vector<MessageThread>& MailStore::toReplyThreads() {
    static const std::vector<MessageThread> noThreads;
    auto& organizer = this->organizer();
    if (!organizer.layout.showToReply) return noThreads;
    if (organizer.toReplyFresh && organizer.toReplyCache) return organizer.toReplyCache->threads;

    const auto visible = visibleAccounts();
    const auto sentLists = currentSentLists();
    static const std::vector<MessageSummary> none;
    // Returns a reference, so an account without an inbox list needs the static empty vector,
    // which outlives the call.
    auto inboxOf = [&](const Uuid& id) -> const std::vector<MessageSummary>& {
        const auto found = inboxLists_.find(id);
        return found == inboxLists_.end() ? none : found->second;
    };

    std::size_t key = 0;
    for (const auto& account : visible) {
        hashCombine(key, std::hash<Uuid>{}(account.id));
        for (const auto& message : inboxOf(account.id)) {
            hashCombine(key, message.uid);
            // The flag count goes in before the flags, so the hash also marks where one message's
            // flags end.
            hashCombine(key, message.flags.size());
            for (const auto& flag : message.flags) hashText(key, flag);
            hashCombine(key, message.messageID.has_value());
            if (message.messageID) hashText(key, *message.messageID);
        }
        const auto sent = sentLists.find(account.id);
        // A Sent list enters the key by its length and first UID; a missing or empty list gives 0
        // for both.
        hashCombine(key, sent == sentLists.end() ? 0 : sent->second.size());
        hashCombine(key, sent == sentLists.end() || sent->second.empty() ? 0 : sent->second.front().uid);
    }
    hashCombine(key, std::hash<ReplyDismissals>{}(organizer.layout.dismissals));
    hashCombine(key, std::hash<TabOverrides>{}(books_.tabOverrides));
    hashCombine(key, std::hash<VIPList>{}(vips_));
    hashCombine(key, std::hash<ScreenerBook>{}(books_.screenerBook));
    const Date now = env_.clock->now();
    // Whole hours: 10:05 and 10:55 give the same key, 11:00 a new one, so the reply window moves
    // on even if no mail arrives.
    hashCombine(key, std::chrono::duration_cast<std::chrono::hours>(now.time_since_epoch()).count());

    // Raised before the keys are compared, so that an unchanged key also spares the next calls the
    // hashing.
    organizer.markToReplyFresh();
    if (organizer.toReplyCache && organizer.toReplyCache->key == key) return organizer.toReplyCache->threads;

    const auto own = ownAddresses();
    std::vector<MessageSummary> sentMessages;
    // The Sent lists of all accounts are pooled, so an answer sent from another account than the
    // one written to can count.
    for (const auto& [id, list] : sentLists) sentMessages.insert(sentMessages.end(), list.begin(), list.end());
    const auto replied = NeedsReplyClassifier::repliedMessageIDs(sentMessages);
    const auto screener = currentScreener();
    const auto promotions = books_.screenerBook.promotionSenders();

    std::vector<MessageThread> kept;
    for (const auto& account : visible) {
        std::vector<MessageSummary> inbox;
        // Deleted messages go before threading, so they can't be a conversation's latest message,
        // which decides the Screener verdict, the order and the cache key.
        for (const auto& message : inboxOf(account.id))
            if (!message.hasFlag("\\Deleted")) inbox.push_back(message);
        for (auto& thread : MessageThreader::threads(std::move(inbox))) {
            if (screener->verdict(thread.latest()) != ScreenerVerdict::inbox) continue;
            const InboxTab tab =
                SmartTabClassifier::tabForMessages(thread.messages, books_.tabOverrides, vips_, promotions);
            if (!NeedsReplyClassifier::needsReply(thread.messages, own, tab, replied, organizer.layout.dismissals,
                                                  replyWindow, now))
                continue;
            for (auto& message : thread.messages) message.accountID = account.id;
            kept.push_back(std::move(thread));
        }
    }
    // Newest first. Equal dates go by the higher UID, and a tie in both keeps the order of the
    // visible accounts.
    std::ranges::stable_sort(kept, [](const MessageThread& a, const MessageThread& b) {
        const auto& x = a.latest();
        const auto& y = b.latest();
        if (x.date != y.date) return x.date > y.date;
        return x.uid > y.uid;
    });
    MailOrganizer::ToReplyCache cache{key, {}, {}};
    // The keys must be collected before the next line moves the conversations away.
    for (const auto& thread : kept) cache.keys.insert(conversationKey(thread.latest()));
    cache.threads = std::move(kept);
    organizer.toReplyCache = std::move(cache);
    return organizer.toReplyCache->threads;
}

bool MailStore::needsReply(const MessageThread& thread) {
    // toReplyThreads is called here for its effect too: it brings the cache read below up to date.
    // The test for an empty thread comes first because latest() needs a message.
    if (!organizer().layout.showToReply || thread.messages.empty() || toReplyThreads().empty()) return false;
    const auto& cache = organizer().toReplyCache;
    return cache && cache->keys.contains(conversationKey(thread.latest()));
}

void MailStore::dismissToReply(const MessageThread& thread) {
    // The undo closure keeps this full copy of the dismissals and puts it back whole. If dismiss
    // reports no change, there is neither a save nor a toast.
    const ReplyDismissals previous = organizer().layout.dismissals;
    ReplyDismissals changed = previous;
    if (!changed.dismiss(thread.messages, env_.clock->now())) return;
    restoreReplyDismissals(changed);
    showUndoToast("Doesn\u2019t need a reply " + quotedSnippet(thread.subject()), "checkmark.bubble",
                  [weak = weak_from_this(), previous] {
                      if (auto self = weak.lock()) self->restoreReplyDismissals(previous);
                  });
}

void MailStore::skipToReply(const MailAddress& sender, bool wholeDomain) {
    const ReplyDismissals previous = organizer().layout.dismissals;
    ReplyDismissals changed = previous;
    changed.skip(sender.email, wholeDomain);
    restoreReplyDismissals(changed);
    std::string whom;
    if (wholeDomain)
        whom = "anyone at " + sender.domain();
    else
        whom = sender.shownName();
    showUndoToast("To Reply will skip mail from " + whom, "bubble.left.and.exclamationmark.bubble.right",
                  [weak = weak_from_this(), previous] {
                      if (auto self = weak.lock()) self->restoreReplyDismissals(previous);
                  });
}

void MailStore::restoreReplyDismissals(const ReplyDismissals& dismissals) {
    notify(StoreGroup::books);
    auto& organizer = this->organizer();
    organizer.layout.dismissals = dismissals;
    // Must be lowered before any list is refreshed, since toReplyThreads would otherwise hand back
    // the cached conversations without looking at the new dismissals.
    organizer.toReplyFresh = false;
    organizer.saveLayout();
    if (selectedMailbox_ == toReply()) refreshSmartLists();
}

}  // namespace corvane
