/*
 * Combines the fields that equality compares, taking the mailbox key apart into account and path,
 * so equal choices hash alike.
 */
#include "MessageList/FolderChoice.h"

#include "Support/HashCombine.h"

std::size_t std::hash<corvane::FolderChoice>::operator()(const corvane::FolderChoice& value) const noexcept {
    std::size_t seed = std::hash<corvane::Uuid>{}(value.key.accountID);
    const std::hash<std::string> text;
    corvane::hashCombine(seed, text(value.key.path));
    corvane::hashCombine(seed, text(value.name));
    corvane::hashCombine(seed, text(value.fullPath));
    corvane::hashCombine(seed, text(value.accountLabel));
    // A marker precedes the special use, so a present one adds two values and an absent one a
    // single 0.
    if (value.specialUse) {
        corvane::hashCombine(seed, 1);
        corvane::hashCombine(seed, std::hash<std::string_view>{}(value.specialUse->rawValue()));
    } else {
        corvane::hashCombine(seed, 0);
    }
    corvane::hashCombine(seed, value.isRecent ? 1 : 0);
    return seed;
}
