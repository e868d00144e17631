#pragma once
// One account's mailbox behind a unified folder.
#include <cstddef>
#include <functional>
#include <string>

#include "Support/HashCombine.h"
#include "Support/Uuid.h"

namespace corvane {

struct UnifiedFolderSource {
    Uuid accountID;
    std::string path;          // the account's mailbox that feeds the unified folder
    bool flaggedOnly = false;  // only its \Flagged messages belong (an inbox standing in for Flagged)

    friend bool operator==(const UnifiedFolderSource&, const UnifiedFolderSource&) = default;
    // For use as a map key; the order carries no meaning.
    friend auto operator<=>(const UnifiedFolderSource&, const UnifiedFolderSource&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::UnifiedFolderSource> {
    std::size_t operator()(const corvane::UnifiedFolderSource& value) const noexcept {
        std::size_t seed = std::hash<corvane::Uuid>{}(value.accountID);
        corvane::hashCombine(seed, std::hash<std::string>{}(value.path));
        corvane::hashCombine(seed, std::hash<bool>{}(value.flaggedOnly));
        return seed;
    }
};
