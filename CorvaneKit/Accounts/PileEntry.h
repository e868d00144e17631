#pragma once
// One message in a reply-later or set-aside pile: where it lives.
#include <cstdint>
#include <optional>
#include <string>

#include "Support/Uuid.h"

namespace corvane {

struct PileEntry {
    Uuid accountID;
    std::string mailbox;               // the mailbox's path when the message was added
    std::optional<std::uint32_t> uid;  // its UID in that mailbox

    friend bool operator==(const PileEntry&, const PileEntry&) = default;
};

}  // namespace corvane
