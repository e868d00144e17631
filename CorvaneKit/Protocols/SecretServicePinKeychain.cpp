/*
 * Keeps one fingerprint per account as the secret of a Secret Service item. The three operations
 * find that item through the same attributes from matchOf, hold lock_ for their whole run, and
 * hand service errors on as PinKeychainError with the description as text.
 */
#include "Protocols/SecretServicePinKeychain.h"

#include "Platform/SecretService.h"

namespace corvane {

namespace {

constexpr const char* kService = "app.tandrel.corvane";

// These attributes are the item's identity: changing one of them would leave items stored earlier
// unfindable.
SecretService::Attributes matchOf(std::string_view account) {
    return {{SecretService::serviceAttribute, kService},
            {SecretService::accountAttribute, std::string(account)},
            {SecretService::accessGroupAttribute, SecretService::accessGroup()}};
}

std::unexpected<PinKeychainError> failure(const SecretServiceError& error) {
    return std::unexpected(PinKeychainError{error.description()});
}

}  // namespace

// Constructor and destructor are defined here because the header only declares SecretService, and
// unique_ptr needs the complete type to delete it.
SecretServicePinKeychain::SecretServicePinKeychain() : service_(std::make_unique<SecretService>()) {}
SecretServicePinKeychain::~SecretServicePinKeychain() = default;

std::expected<std::optional<std::string>, PinKeychainError> SecretServicePinKeychain::fingerprint(
    std::string_view account) const {
    std::lock_guard hold(lock_);
    auto found = service_->search(matchOf(account), {}, true);
    if (!found) return failure(found.error());
    // No item is a successful answer without a value, so callers can tell a missing pin from a
    // failed lookup.
    if (found->empty()) return std::optional<std::string>();
    return std::optional<std::string>(std::move(found->front().secret));
}

std::expected<void, PinKeychainError> SecretServicePinKeychain::setFingerprint(std::string_view account,
                                                                               std::string_view fingerprint) {
    std::lock_guard hold(lock_);
    // Described like the app's other items, so that every item of ours reads alike.
    auto attributes = matchOf(account);
    // The description and marker are written with the item but are not part of the match used to
    // find it.
    attributes.emplace(SecretService::descriptionAttribute, "Corvane password");
    attributes.emplace(SecretService::markerAttribute, "password");
    const std::string label = "Corvane \u2014 " + std::string(account);
    const std::string secret(fingerprint);
    // Updating comes first, and an item is created only when the update reports that it changed
    // none; creating at once could leave two items for one account.
    const auto updated = service_->update(matchOf(account), {}, attributes, label, secret);
    if (!updated) return failure(updated.error());
    if (*updated) return {};
    if (auto created = service_->create(attributes, label, secret); !created) return failure(created.error());
    return {};
}

std::expected<void, PinKeychainError> SecretServicePinKeychain::remove(std::string_view account) {
    std::lock_guard hold(lock_);
    if (auto removed = service_->remove(matchOf(account), {}); !removed) return failure(removed.error());
    return {};
}

}  // namespace corvane
