/*
 * Keeps fingerprints in a map keyed by account, with one mutex held for the whole of each
 * operation. None of the methods returns an error.
 */
#include "Protocols/InMemoryPinKeychain.h"

namespace corvane {

std::expected<std::optional<std::string>, PinKeychainError> InMemoryPinKeychain::fingerprint(
    std::string_view account) const {
    const std::lock_guard guard(lock_);
    const auto found = items_.find(account);
    // An unknown account is a success holding an empty optional, not an error.
    if (found == items_.end()) return std::optional<std::string>{};
    return std::optional<std::string>{found->second};
}

std::expected<void, PinKeychainError> InMemoryPinKeychain::setFingerprint(std::string_view account,
                                                                          std::string_view fingerprint) {
    const std::lock_guard guard(lock_);
    // An existing fingerprint for the account is replaced.
    items_.insert_or_assign(std::string(account), std::string(fingerprint));
    return {};
}

std::expected<void, PinKeychainError> InMemoryPinKeychain::remove(std::string_view account) {
    const std::lock_guard guard(lock_);
    // Removing an absent account also succeeds.
    if (const auto found = items_.find(account); found != items_.end()) items_.erase(found);
    return {};
}

}  // namespace corvane
