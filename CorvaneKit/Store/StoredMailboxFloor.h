#pragma once
// Where paging a mailbox back to the server goes on: the lowest UID the store holds for it and the
// UIDVALIDITY recorded for it. Read without counting the mailbox's messages, so it stays cheap
// however many pages have landed.
#include <cstdint>
#include <optional>

namespace corvane {

struct StoredMailboxFloor {
    std::optional<std::uint32_t> uidValidity;  // absent without a mailbox row or value
    std::optional<std::uint32_t> lowestUID;    // absent when none is stored

    friend bool operator==(const StoredMailboxFloor&, const StoredMailboxFloor&) = default;
};

}  // namespace corvane
