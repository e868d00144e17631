/*
 * Keeps one secret per account in a map, with each method holding the lock for its whole body.
 */
#include "MailStore/core/PasswordCache.h"

namespace corvane {

std::optional<std::string> PasswordCache::value(const Uuid& account) const {
    std::lock_guard guard(lock_);
    const auto found = values_.find(account);
    if (found == values_.end()) return std::nullopt;
    // Copied while the lock is held, so a later set() or remove() can't affect it.
    return found->second;
}

void PasswordCache::set(const Uuid& account, std::string secret) {
    std::lock_guard guard(lock_);
    values_[account] = std::move(secret);
}

void PasswordCache::remove(const Uuid& account) {
    std::lock_guard guard(lock_);
    values_.erase(account);
}

bool PasswordCache::contains(const Uuid& account) const {
    std::lock_guard guard(lock_);
    return values_.contains(account);
}

}  // namespace corvane
