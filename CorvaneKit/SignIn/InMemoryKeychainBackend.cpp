/*
 * Answers keychain calls from a map in memory, so code that depends on a keychain can run without
 * a real one. An item is keyed by its account paired with the optional access group, so one
 * account can hold separate items in the protected and the login place. The public methods take
 * the same mutex, which lets a test set switches or inspect items while a keychain's worker makes
 * calls. Preset statuses are tested before the map, so a forced failure leaves the items
 * untouched.
 */
#include "SignIn/InMemoryKeychainBackend.h"

namespace corvane {

namespace {

// Shared by update and add. Without an accessibility in the attributes the item keeps the one it
// has, while the data and the three texts are overwritten even when empty.
void apply(InMemoryKeychainBackend::Item& item, const KeychainAttributes& attributes,
           const std::string& data) {
    item.data = data;
    item.label = attributes.label;
    item.description = attributes.description;
    item.generic = attributes.generic;
    if (attributes.accessible) item.accessible = *attributes.accessible;
}

}  // namespace

KeychainOutcome InMemoryKeychainBackend::find(const KeychainQuery& query) {
    std::lock_guard hold(lock_);
    if (findStatus_) return {*findStatus_, {}};
    return {items_.contains(keyOf(query)) ? KeychainStatus::success : KeychainStatus::itemNotFound, {}};
}

KeychainCopy InMemoryKeychainBackend::copy(const KeychainQuery& query) {
    std::lock_guard hold(lock_);
    // Counted before the lookup, so a copy that finds nothing counts too.
    if (!query.accessGroup) ++loginCopies_[query.account];
    if (query.accessGroup && copyFailure_) return {{*copyFailure_, {}}, std::nullopt};
    const auto found = items_.find(keyOf(query));
    if (found == items_.end()) return {{KeychainStatus::itemNotFound, {}}, std::nullopt};
    return {{}, found->second.data};
}

KeychainOutcome InMemoryKeychainBackend::update(const KeychainQuery& query,
                                                const KeychainAttributes& attributes,
                                                const std::string& data) {
    std::lock_guard hold(lock_);
    // With -25308 set for the protected place, an update there returns -25308 and changes nothing,
    // while the same account's login item can still be written.
    if (const auto& failure = query.accessGroup ? protectedWriteFailure_ : loginWriteFailure_) {
        return {*failure, {}};
    }
    const auto found = items_.find(keyOf(query));
    if (found == items_.end()) return {KeychainStatus::itemNotFound, {}};
    apply(found->second, attributes, data);
    return {};
}

KeychainOutcome InMemoryKeychainBackend::add(const KeychainQuery& query,
                                             const KeychainAttributes& attributes,
                                             const std::string& data) {
    std::lock_guard hold(lock_);
    if (const auto& failure = query.accessGroup ? protectedWriteFailure_ : loginWriteFailure_) {
        return {*failure, {}};
    }
    // Tested separately because emplace would silently keep the old item on a duplicate key.
    if (items_.contains(keyOf(query))) return {KeychainStatus::duplicateItem, {}};
    // Accessibility left out means the store's own default, which is not ours.
    Item item;
    item.accessible = KeychainAccessibility::whenUnlocked;
    apply(item, attributes, data);
    items_.emplace(keyOf(query), std::move(item));
    return {};
}

KeychainOutcome InMemoryKeychainBackend::remove(const KeychainQuery& query) {
    std::lock_guard hold(lock_);
    return {items_.erase(keyOf(query)) ? KeychainStatus::success : KeychainStatus::itemNotFound, {}};
}

void InMemoryKeychainBackend::setFindStatus(std::optional<std::int32_t> status) {
    std::lock_guard hold(lock_);
    findStatus_ = status;
}

void InMemoryKeychainBackend::setWriteFailure(bool protectedPlace, std::optional<std::int32_t> status) {
    std::lock_guard hold(lock_);
    (protectedPlace ? protectedWriteFailure_ : loginWriteFailure_) = status;
}

void InMemoryKeychainBackend::setCopyFailure(std::optional<std::int32_t> status) {
    std::lock_guard hold(lock_);
    copyFailure_ = status;
}

void InMemoryKeychainBackend::put(const KeychainQuery& query, Item item) {
    std::lock_guard hold(lock_);
    items_[keyOf(query)] = std::move(item);
}

// Hands back a copy, so the result stays valid after the lock is released and the map changes.
std::optional<InMemoryKeychainBackend::Item> InMemoryKeychainBackend::item(const KeychainQuery& query) const {
    std::lock_guard hold(lock_);
    const auto found = items_.find(keyOf(query));
    if (found == items_.end()) return std::nullopt;
    return found->second;
}

std::size_t InMemoryKeychainBackend::loginCopies(const std::string& account) const {
    std::lock_guard hold(lock_);
    const auto found = loginCopies_.find(account);
    return found == loginCopies_.end() ? 0 : found->second;
}

}  // namespace corvane
