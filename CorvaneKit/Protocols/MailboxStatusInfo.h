#pragma once
// The counts of one mailbox from a STATUS response (or a LIST-STATUS reply).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace corvane {

struct MailboxStatusInfo {
    std::int64_t messages = 0;  // MESSAGES, 0 when missing
    std::int64_t unseen = 0;    // UNSEEN, 0 when missing
    std::uint32_t uidNext = 0;  // UIDNEXT, 0 when missing or outside 0 to 4294967295

    // From the items of a STATUS response (upper-cased names to numbers).
    static MailboxStatusInfo fromItems(const std::map<std::string, std::int64_t>& items);

    friend bool operator==(const MailboxStatusInfo&, const MailboxStatusInfo&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::MailboxStatusInfo> {
    std::size_t operator()(const corvane::MailboxStatusInfo& info) const noexcept;
};
