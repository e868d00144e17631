#include "MessageRows/Subscription.h"

#include <cmath>
#include <fmt/format.h>

#include "Support/HashCombine.h"

namespace corvane {

std::string Subscription::frequencyText() const {
    if (!(perMonth >= 0.95)) return "Less than 1 a month";
    return fmt::format("About {} a month", static_cast<std::int64_t>(std::round(perMonth)));
}

}  // namespace corvane

std::size_t std::hash<corvane::Subscription>::operator()(const corvane::Subscription& value) const noexcept {
    using corvane::hashCombine;
    const std::hash<std::string> text;
    std::size_t seed = text(value.id);
    hashCombine(seed, text(value.name));
    hashCombine(seed, text(value.address));
    hashCombine(seed, value.listID ? text(*value.listID) : 0x51ED);
    hashCombine(seed, std::hash<corvane::MessageSummary>{}(value.latest));
    hashCombine(seed, std::hash<corvane::Date::rep>{}(value.lastDate.time_since_epoch().count()));
    hashCombine(seed, std::hash<std::int64_t>{}(value.messageCount));
    hashCombine(seed, std::hash<std::int64_t>{}(value.unreadCount));
    hashCombine(seed, std::hash<double>{}(value.perMonth));
    for (const corvane::Uuid& account : value.accounts) hashCombine(seed, std::hash<corvane::Uuid>{}(account));
    for (const std::string& id : value.messageIDs) hashCombine(seed, text(id));
    hashCombine(seed, std::hash<bool>{}(value.isOneClick));
    return seed;
}
