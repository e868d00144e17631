#pragma once
// The cached summaries of one mailbox, with the UIDVALIDITY they were taken under.
#include <cstdint>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Support/Date.h"
#include "Support/Json.h"

namespace corvane {

struct CachedMailbox {
    std::uint32_t uidValidity = 0;
    std::vector<MessageSummary> messages;  // in the order the caller gave
    Date updated{};                        // chosen by the caller, normally the time of writing

    friend bool operator==(const CachedMailbox&, const CachedMailbox&) = default;
};

// {"uidValidity", "messages", "updated"}, all three required; other keys ignored.
template <>
struct JsonCodec<CachedMailbox> {
    static void write(const JsonWriter& out, const CachedMailbox& value);
    static JsonResult<CachedMailbox> read(const JsonReader& in);
};

}  // namespace corvane
