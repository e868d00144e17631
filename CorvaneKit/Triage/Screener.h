#pragma once
// The screener's verdict per message: shown (inbox), sent to Promotions, held until the user
// decides about a first-time sender (screening), or hidden because the sender is blocked. It
// joins the book with the user's own addresses, the senders whose mail predates screening, the
// VIPs and the conversations the user already takes part in. Built when needed over a corpus of
// recent mail, never stored; every query leaves it unchanged.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MIME/MailAddress.h"
#include "MessageList/VIPList.h"
#include "Support/Date.h"
#include "Triage/ScreenerBook.h"
#include "Triage/ScreenerVerdict.h"

namespace corvane {

struct Screener {
    // One sender waiting for a decision, with their waiting messages.
    struct Pending {
        MailAddress sender;  // the first From address of the first waiting message met, as written
        std::vector<MessageSummary> messages;  // in input order

        // The normalised address, or the address as written when it does not normalise.
        std::string id() const;
        // The latest date among the messages; the clock's earliest value when there are none.
        Date latestDate() const;

        friend bool operator==(const Pending&, const Pending&) = default;
    };

    ScreenerBook book;
    std::unordered_set<std::string> myAddresses;    // normalised
    std::unordered_set<std::string> grandfathered;  // normalised senders of mail older than screening
    VIPList vips;
    std::unordered_set<std::string> conversationIDs;  // keys of corpus messages whose sender is let through

    Screener() = default;
    // The own addresses are normalised (those that do not normalise are dropped); the others are
    // used as given; no conversations yet.
    Screener(ScreenerBook book, const std::vector<std::string>& myAddresses,
             std::unordered_set<std::string> grandfathered, VIPList vips);

    // A corpus held in several lists, read where they are rather than copied into one.
    using Corpus = std::span<const std::vector<MessageSummary>* const>;

    // Normalised senders of the messages dated before the book's enabledSince; empty while
    // screening is off.
    static std::unordered_set<std::string> grandfatheredSenders(Corpus corpus, const ScreenerBook& book);
    static std::unordered_set<std::string> grandfatheredSenders(const std::vector<MessageSummary>& messages,
                                                                const ScreenerBook& book);
    // The message grandfathers its first From address: it has one and is dated before screening
    // began. False while screening is off.
    static bool grandfathers(const MessageSummary& message, const ScreenerBook& book);
    // A copy whose conversationIDs are the keys of the given messages whose sender is let through.
    Screener withConversations(Corpus corpus) const;
    Screener withConversations(const std::vector<MessageSummary>& messages) const;

    ScreenerVerdict verdict(const MessageSummary& message) const;
    // inbox if any message is inbox, else promotions if any is, else screening if any is, else
    // blocked (also for an empty conversation).
    ScreenerVerdict verdictForThread(const std::vector<MessageSummary>& messages) const;
    // The messages whose verdict is blocked, in input order.
    std::vector<MessageSummary> blockedMessages(const std::vector<MessageSummary>& messages) const;
    // The waiting senders, newest latest message first; equal dates by the greater id first.
    std::vector<Pending> pending(const std::vector<MessageSummary>& messages) const;

    friend bool operator==(const Screener&, const Screener&) = default;

private:
    friend class TriageBatch;    // judges each sender of a batch once, through the pieces below
    friend class TriageSenders;  // and keeps what it found from one batch to the next

    // The verdict from the sender alone, before the message's references are looked at.
    ScreenerVerdict senderVerdict(const MessageSummary& message) const;
    // The same verdict in its order, from what is known of the sender already: whether the
    // message has one (a first From address that normalises), the book's decision about it, and,
    // asked only when the verdict turns on it, whether it is let through (own, known, grandfathered
    // or VIP). The batches judge each sender once and give it here.
    template <class LetsThrough>
    ScreenerVerdict senderVerdict(bool hasSender, const std::optional<ScreenerVerdict>& decided, Date date,
                                  LetsThrough&& letsThrough) const {
        if (!hasSender) return ScreenerVerdict::inbox;
        if (decided) return *decided;
        if (!book.enabledSince || date < *book.enabledSince) return ScreenerVerdict::inbox;
        return letsThrough() ? ScreenerVerdict::inbox : ScreenerVerdict::screening;
    }
    // The verdict a decision about the normalised address settles; nullopt without one.
    std::optional<ScreenerVerdict> decidedVerdict(const std::string& address) const;
    // An own, known, grandfathered or VIP address (normalised): let through while undecided.
    bool letsThrough(const std::string& address) const;
    // A reference names a conversation of conversationIDs, or one `alsoKnown` accepts (a key),
    // or lies under an own domain.
    bool referencesKnownConversation(const MessageSummary& message,
                                     const std::function<bool(const std::string&)>& alsoKnown = nullptr) const;
};

}  // namespace corvane
