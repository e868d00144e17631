#include "Accounts/CachedBody.h"

#include "Support/HashCombine.h"

#include <chrono>

namespace corvane {

Date CachedBody::distantPast() {
    return std::chrono::sys_days{std::chrono::year{1} / 1 / 1};
}

}  // namespace corvane

std::size_t std::hash<corvane::CachedBody>::operator()(const corvane::CachedBody& body) const noexcept {
    std::size_t seed = std::hash<corvane::Uuid>{}(body.account);
    const auto mix = [&seed](std::size_t value) { corvane::hashCombine(seed, value); };
    mix(std::hash<std::string>{}(body.mailbox));
    mix(std::hash<std::uint32_t>{}(body.uidValidity));
    mix(std::hash<std::uint32_t>{}(body.uid));
    mix(std::hash<std::int64_t>{}(body.bytes));
    mix(std::hash<std::int64_t>{}(body.stored.time_since_epoch().count()));
    return seed;
}
