#pragma once
// The screener's verdicts and the smart tabs over one batch of mail, as a list rebuild needs
// them: each distinct sender is normalised and judged once, so a message then costs one lookup of
// its From address as written instead of a normalisation and a lookup in every book. Gives exactly
// what Screener::verdict and SmartTabClassifier::tab give.
//
// With a corpus the batch also learns what Screener::grandfatheredSenders and
// Screener::withConversations would teach the screener, on top of what it knows: the senders of
// mail older than screening, and the conversations of the corpus messages let through. Those
// conversations are looked at only when a screened message names one, so a list of 100,000
// messages builds no set of 100,000 keys to ask it a handful of times.
//
// The senders of mail older than screening are found only when a verdict turns on them: mail
// older than screening, or from a decided, own, known or VIP sender, asks nothing of the corpus.
//
// Built for one computation and never stored: it refers to its arguments and to the corpus,
// which must outlive it, and remembers the senders and the subject buffer between calls. The
// senders it judges go into `senders` when given (kept by the caller from one batch to the next,
// never used by two batches at once), else into a table of its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MessageList/VIPList.h"
#include "Organize/InboxTab.h"
#include "Triage/Screener.h"
#include "Triage/ScreenerVerdict.h"
#include "Triage/SmartTabClassifier.h"
#include "Triage/TabOverrides.h"
#include "Triage/TriageSenders.h"

namespace corvane {

class TriageBatch {
public:
    // `vips` and `promotionSenders` are the smart tabs' (the screener has its own).
    TriageBatch(const Screener& screener, const TabOverrides& overrides, const VIPList& vips,
                const std::unordered_set<std::string>& promotionSenders,
                std::vector<std::span<const MessageSummary>> corpus = {}, TriageSenders* senders = nullptr);

    ScreenerVerdict verdict(const MessageSummary& message);
    // Screener::verdictForThread.
    ScreenerVerdict verdictForThread(std::span<const MessageSummary> messages);
    InboxTab tab(const MessageSummary& message);
    // SmartTabClassifier::tabForMessages.
    InboxTab tabForMessages(std::span<const MessageSummary> messages);

private:
    static constexpr std::uint32_t noSender = TriageSenders::noSender;
    static constexpr std::uint32_t noMessage = UINT32_MAX;

    struct Slot {
        std::uint32_t tag = 0;                // the high half of the key's hash
        std::uint32_t position = noMessage;  // in the corpus, its parts one after the other
    };

    // The sender of the message's first From address; noSender without one or when it does not
    // normalise.
    std::uint32_t senderOf(const MessageSummary& message);
    ScreenerVerdict senderVerdict(std::uint32_t sender, const MessageSummary& message);
    // A sender of corpus mail older than screening.
    bool grandfathered(std::uint32_t sender);
    // Some corpus message let through by its sender has this Message-ID key.
    bool corpusHasConversation(const std::string& key);
    const MessageSummary& corpusMessage(std::uint32_t position) const;

    const Screener& screener_;
    const TabOverrides& overrides_;
    const VIPList& vips_;
    const std::unordered_set<std::string>& promotionSenders_;
    std::vector<std::span<const MessageSummary>> corpus_;

    std::unique_ptr<TriageSenders> ownSenders_;  // without a caller's
    TriageSenders& senders_;
    // By sender, whether grandfathered(); found on first use. Senders met after that sent no
    // corpus mail.
    std::optional<std::vector<bool>> grandfathered_;
    // The corpus messages with a Message-ID key, by the key's hash (MessageKeyHash); taken on
    // first use.
    std::vector<Slot> conversations_;
    std::string subject_;
};

}  // namespace corvane
