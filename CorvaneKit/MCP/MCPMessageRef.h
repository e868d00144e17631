#pragma once
// The address of one message as AI apps see it: account, mailbox path (as the server names it)
// and UID, written as "<account uuid in lower case>/<uid>/<mailbox>". The mailbox comes last so
// that it may itself hold "/".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Support/Uuid.h"

namespace corvane {

struct MCPMessageRef {
    Uuid accountID;
    std::string mailbox;
    std::uint32_t uid = 0;

    std::string idString() const;
    // A message id text; nullopt unless it has a UUID (either case), a UID from 1 to 2^32 - 1 in
    // decimal and a non-empty mailbox.
    static std::optional<MCPMessageRef> fromIDString(std::string_view text);

    friend bool operator==(const MCPMessageRef&, const MCPMessageRef&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::MCPMessageRef> {
    std::size_t operator()(const corvane::MCPMessageRef& ref) const noexcept;
};
