#pragma once
// What the coalescer hands the notifier: one message on its own, or a summary of several.
#include <utility>
#include <variant>

#include "Triage/NotificationCandidate.h"
#include "Triage/NotificationSummary.h"

namespace corvane {

struct NotificationDelivery {
    struct Banner {
        NotificationCandidate candidate;
        friend bool operator==(const Banner&, const Banner&) = default;
    };
    struct Summary {
        NotificationSummary summary;
        friend bool operator==(const Summary&, const Summary&) = default;
    };

    std::variant<Banner, Summary> value;

    static NotificationDelivery banner(NotificationCandidate candidate) {
        return {Banner{std::move(candidate)}};
    }
    static NotificationDelivery summary(NotificationSummary summary) { return {Summary{std::move(summary)}}; }

    // The candidate of a banner, the summary of a summary; null for the other case.
    const NotificationCandidate* asBanner() const {
        const auto* banner = std::get_if<Banner>(&value);
        return banner ? &banner->candidate : nullptr;
    }
    const NotificationSummary* asSummary() const {
        const auto* summary = std::get_if<Summary>(&value);
        return summary ? &summary->summary : nullptr;
    }

    friend bool operator==(const NotificationDelivery&, const NotificationDelivery&) = default;
};

}  // namespace corvane
