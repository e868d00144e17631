#pragma once
// One newsletter, mailing list or bulk sender of the subscriptions directory, with its volume,
// totals and the newest message, from which the view unsubscribes, blocks or moves.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

struct Subscription {
    std::string id;       // the normalised List-Id, or "from:" and the normalised sender
    std::string name;     // from the newest message
    std::string address;  // the newest message's normalised sender; "" without one
    std::optional<std::string> listID;  // absent for groups keyed by sender
    MessageSummary latest;
    Date lastDate{};
    std::int64_t messageCount = 0;
    std::int64_t unreadCount = 0;
    double perMonth = 0;  // over the last 90 days
    std::set<Uuid> accounts;
    std::vector<std::string> messageIDs;  // MessageSummary keys, in input order
    bool isOneClick = false;  // the newest message offers one-click unsubscribe

    // "Less than 1 a month" below 0.95, else "About N a month" with perMonth rounded half away
    // from zero.
    std::string frequencyText() const;

    friend bool operator==(const Subscription&, const Subscription&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::Subscription> {
    std::size_t operator()(const corvane::Subscription& value) const noexcept;
};
