#pragma once
// One queued outgoing message: its state and when it is due.
#include <string>
#include <variant>

#include "Support/Date.h"

namespace corvane {

struct OutboxItem {
    // Waiting for its send time: the only state in which a sender may pick it up.
    struct Scheduled {
        friend bool operator==(const Scheduled&, const Scheduled&) = default;
    };
    // Claimed by a sender, the send under way.
    struct Sending {
        friend bool operator==(const Sending&, const Sending&) = default;
    };
    // Sending stopped; waits for the user.
    struct Failed {
        std::string reason;  // shown to the user
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    using Status = std::variant<Scheduled, Sending, Failed>;

    Status status = Scheduled{};
    Date sendAt{};

    bool isScheduled() const { return std::holds_alternative<Scheduled>(status); }

    friend bool operator==(const OutboxItem&, const OutboxItem&) = default;
};

}  // namespace corvane
