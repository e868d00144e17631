#pragma once
// One whole message read from a server, with what APPEND needs to recreate it elsewhere.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Support/Date.h"

namespace corvane {

struct TransferredMessage {
    std::uint32_t uid = 0;              // in the source mailbox
    std::string raw;                    // the whole message, bytes as the server sent them
    std::vector<std::string> flags;     // as the server reported them
    std::optional<Date> internalDate;   // INTERNALDATE, when the server gave one

    friend bool operator==(const TransferredMessage&, const TransferredMessage&) = default;
};

}  // namespace corvane
