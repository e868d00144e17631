#pragma once
// The senders a run of triage batches has judged (TriageBatch), kept from one batch to the next:
// each From address as written is normalised and looked up in the screener's book and the smart
// tabs' lists once, not once a batch. What a sender's mail teaches a batch (the senders of mail
// older than screening) depends on that batch's corpus and stays with the batch. The facts hold
// only for the screener and tab lists they were judged with: a batch with others clears them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "MessageList/VIPList.h"
#include "Triage/Screener.h"
#include "Triage/ScreenerVerdict.h"
#include "Triage/SmartTabClassifier.h"
#include "Triage/TabOverrides.h"

namespace corvane {

class TriageSenders {
public:
    // Keeps what is known when these are what judged it, else forgets every sender.
    void judgeWith(const Screener& screener, const TabOverrides& overrides, const VIPList& vips,
                   const std::unordered_set<std::string>& promotionSenders);
    std::size_t size() const { return senders_.size(); }

private:
    friend class TriageBatch;
    static constexpr std::uint32_t noSender = UINT32_MAX;

    struct Sender {
        std::optional<ScreenerVerdict> decided;  // by the screener book
        bool letThrough = false;                 // own, known or VIP
        std::optional<SmartTabClassifier::SenderFacts> tab;  // taken when first asked for
    };

    // The address as written is hashed as a view.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    // The sender of this address as written, judged by `screener` when new; noSender when it does
    // not normalise.
    std::uint32_t senderOf(const std::string& email, const Screener& screener);

    // What the facts were judged with.
    std::optional<Screener> screener_;
    TabOverrides overrides_;
    VIPList vips_;
    std::unordered_set<std::string> promotionSenders_;

    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> senderOfEmail_;
    std::unordered_map<std::string, std::uint32_t> senderOfAddress_;
    std::vector<std::string> addresses_;  // normalised, one per sender
    std::vector<Sender> senders_;
};

}  // namespace corvane
