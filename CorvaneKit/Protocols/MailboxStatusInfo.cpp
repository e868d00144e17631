/*
 * Picks three counts out of a STATUS reply's name-to-number map and hashes the same three fields
 * that equality compares, so equal values hash alike.
 */
#include "Protocols/MailboxStatusInfo.h"

#include <limits>

#include "Support/HashCombine.h"

namespace corvane {

MailboxStatusInfo MailboxStatusInfo::fromItems(const std::map<std::string, std::int64_t>& items) {
    MailboxStatusInfo info;
    if (const auto found = items.find("MESSAGES"); found != items.end()) info.messages = found->second;
    if (const auto found = items.find("UNSEEN"); found != items.end()) info.unseen = found->second;
    if (const auto found = items.find("UIDNEXT"); found != items.end()) {
        // Checked while the number is still 64-bit, because the cast would wrap: 4294967296 would
        // turn into 0 and -1 into 4294967295.
        if (found->second >= 0 && found->second <= std::numeric_limits<std::uint32_t>::max()) {
            info.uidNext = static_cast<std::uint32_t>(found->second);
        }
    }
    return info;
}

}  // namespace corvane

std::size_t std::hash<corvane::MailboxStatusInfo>::operator()(
    const corvane::MailboxStatusInfo& info) const noexcept {
    std::size_t h = std::hash<std::int64_t>{}(info.messages);
    corvane::hashCombine(h, std::hash<std::int64_t>{}(info.unseen));
    corvane::hashCombine(h, std::hash<std::uint32_t>{}(info.uidNext));
    return h;
}
