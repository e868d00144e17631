/*
 * Carries out the keychain operations as Secret Service calls. Each operation turns its query into
 * match attributes and a filter, makes the call and translates the answer into a status, with
 * service errors going through outcomeOf. Match and filter have to be passed together: the match
 * alone would let a query without a group reach grouped items.
 */
#include "SignIn/SecretServiceKeychainBackend.h"

#include "Platform/SecretService.h"
#include "SignIn/Keychain.h"

namespace corvane {

namespace {

SecretService::Attributes matchOf(const KeychainQuery& query) {
    SecretService::Attributes match{{SecretService::serviceAttribute, std::string(Keychain::service)},
                                    {SecretService::accountAttribute, query.account}};
    if (query.accessGroup) match.emplace(SecretService::accessGroupAttribute, *query.accessGroup);
    return match;
}

// What an item of the query's place carries: the match plus the kind of secret it holds.
SecretService::Attributes storedAttributes(const KeychainQuery& query, const KeychainAttributes& attributes) {
    // Starting from the match means that an item written for a query is found again by the same
    // query.
    auto stored = matchOf(query);
    stored.emplace(SecretService::descriptionAttribute, attributes.description);
    stored.emplace(SecretService::markerAttribute, attributes.generic);
    return stored;
}

// The service matches by subset, so the login place has to leave out grouped items itself.
SecretService::Filter filterOf(const KeychainQuery& query) {
    // With a group given, the match itself demands the attribute, so no filter is needed.
    if (query.accessGroup) return {};
    return [](const SecretService::Attributes& attributes) {
        return !attributes.contains(SecretService::accessGroupAttribute);
    };
}

KeychainOutcome outcomeOf(const SecretServiceError& error) {
    switch (error.kind) {
        case SecretServiceError::Kind::unavailable: return {KeychainStatus::notAvailable, {}};
        case SecretServiceError::Kind::locked: return {KeychainStatus::interactionNotAllowed, {}};
        case SecretServiceError::Kind::refused: return {KeychainStatus::noAccessForItem, {}};
        case SecretServiceError::Kind::failed: break;
    }
    // Reached for the general failure. Only here is the error's description kept; the other kinds
    // are told by their status alone.
    return {KeychainStatus::internalComponent, error.description()};
}

}  // namespace

std::shared_ptr<KeychainBackend> makeSecretServiceKeychainBackend() {
    return std::make_shared<SecretServiceKeychainBackend>();
}

SecretServiceKeychainBackend::SecretServiceKeychainBackend() : service_(std::make_unique<SecretService>()) {}
// Defined here because the header only forward-declares SecretService, and unique_ptr needs the
// complete type to delete it.
SecretServiceKeychainBackend::~SecretServiceKeychainBackend() = default;

KeychainOutcome SecretServiceKeychainBackend::find(const KeychainQuery& query) {
    // Passes false where copy passes true, as only the presence of an item matters here and its
    // secret is not read.
    const auto found = service_->search(matchOf(query), filterOf(query), false);
    if (!found) return outcomeOf(found.error());
    return {found->empty() ? KeychainStatus::itemNotFound : KeychainStatus::success, {}};
}

KeychainCopy SecretServiceKeychainBackend::copy(const KeychainQuery& query) {
    auto found = service_->search(matchOf(query), filterOf(query), true);
    if (!found) return {outcomeOf(found.error()), std::nullopt};
    if (found->empty()) return {{KeychainStatus::itemNotFound, {}}, std::nullopt};
    // When several items match, the first one listed supplies the secret. It can be moved out
    // because the list is local.
    return {{}, std::move(found->front().secret)};
}

KeychainOutcome SecretServiceKeychainBackend::update(const KeychainQuery& query,
                                                     const KeychainAttributes& attributes,
                                                     const std::string& data) {
    const auto stored = storedAttributes(query, attributes);
    const auto updated = service_->update(matchOf(query), filterOf(query), stored, attributes.label, data);
    if (!updated) return outcomeOf(updated.error());
    // The call can succeed and still hold false, which is reported as itemNotFound, apart from a
    // service error.
    return {*updated ? KeychainStatus::success : KeychainStatus::itemNotFound, {}};
}

KeychainOutcome SecretServiceKeychainBackend::add(const KeychainQuery& query,
                                                  const KeychainAttributes& attributes,
                                                  const std::string& data) {
    const auto existing = find(query);
    if (existing.ok()) return {KeychainStatus::duplicateItem, {}};
    // Only a definite itemNotFound lets the creation go ahead. A locked or unavailable service
    // hands back its own status, since creating without knowing what is there could leave two
    // items for one place.
    if (existing.status != KeychainStatus::itemNotFound) return existing;
    const auto created = service_->create(storedAttributes(query, attributes), attributes.label, data);
    if (!created) return outcomeOf(created.error());
    return {};
}

KeychainOutcome SecretServiceKeychainBackend::remove(const KeychainQuery& query) {
    const auto removed = service_->remove(matchOf(query), filterOf(query));
    if (!removed) return outcomeOf(removed.error());
    // The value is a count: 0 means nothing matched, while 1, or 2 where duplicates existed, is a
    // success.
    return {*removed == 0 ? KeychainStatus::itemNotFound : KeychainStatus::success, {}};
}

}  // namespace corvane
