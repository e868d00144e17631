#pragma once
// What the store knows of one mailbox, read before a sync to decide what to fetch.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "Accounts/SpecialUse.h"

namespace corvane {

struct StoredMailboxState {
    std::string path;
    std::optional<std::uint32_t> uidValidity;  // absent without a mailbox row or value
    std::optional<SpecialUse> specialUse;      // absent when none or an unknown word is recorded
    std::int64_t messageCount = 0;             // messages of the mailbox held in the store
    std::optional<std::uint32_t> lowestUID;    // absent when none is stored
    std::optional<std::uint32_t> highestUID;

    StoredMailboxState() = default;
    StoredMailboxState(std::string path, std::optional<std::uint32_t> uidValidity,
                       std::optional<SpecialUse> specialUse, std::int64_t messageCount,
                       std::optional<std::uint32_t> lowestUID, std::optional<std::uint32_t> highestUID)
        : path(std::move(path)),
          uidValidity(uidValidity),
          specialUse(specialUse),
          messageCount(messageCount),
          lowestUID(lowestUID),
          highestUID(highestUID) {}
    // Without a lowest UID.
    StoredMailboxState(std::string path, std::optional<std::uint32_t> uidValidity,
                       std::optional<SpecialUse> specialUse, std::int64_t messageCount,
                       std::optional<std::uint32_t> highestUID)
        : StoredMailboxState(std::move(path), uidValidity, specialUse, messageCount, std::nullopt,
                             highestUID) {}

    friend bool operator==(const StoredMailboxState&, const StoredMailboxState&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::StoredMailboxState> {
    std::size_t operator()(const corvane::StoredMailboxState& state) const noexcept;
};
