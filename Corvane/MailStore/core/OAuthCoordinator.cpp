/*
 * Keeps one token manager per account in a map behind a mutex and gives each two closures: load
 * reads the token set from the password cache, save writes a refreshed one to the cache and the
 * keychain. Both hold what they use weakly, so a manager kept by a session doesn't keep the cache
 * or the keychain alive.
 */
#include "MailStore/core/OAuthCoordinator.h"

#include "MailStore/core/KeychainPort.h"
#include "MailStore/core/PasswordCache.h"
#include "Platform/CurlHTTPClient.h"
#include "SignIn/OAuthTokenSet.h"

namespace corvane {

namespace {

// None when the cache is gone, has no secret for the account, or holds one that doesn't parse as a
// token set.
std::optional<OAuthTokenSet> cachedTokenSet(const std::weak_ptr<PasswordCache>& cache, const Uuid& account) {
    const auto passwords = cache.lock();
    if (!passwords) return std::nullopt;
    const auto secret = passwords->value(account);
    if (!secret) return std::nullopt;
    return OAuthTokenSet::fromSerialized(*secret);
}

}  // namespace

OAuthCoordinator::OAuthCoordinator(asio::any_io_executor executor, ConfigurationSource configuration,
                                   OAuthTokenManager::Send send, OAuthTokenManager::Now now,
                                   std::shared_ptr<KeychainPort> keychain)
    : executor_(std::move(executor)), configuration_(std::move(configuration)), send_(std::move(send)),
      now_(std::move(now)), keychain_(std::move(keychain)) {}

OAuthCoordinator::~OAuthCoordinator() = default;

std::shared_ptr<OAuthCoordinator> OAuthCoordinator::makeDefault(asio::any_io_executor executor,
                                                                std::shared_ptr<KeychainPort> keychain) {
    return std::make_shared<OAuthCoordinator>(
        std::move(executor), [] { return OAuthConfiguration::bundledMicrosoft(); },
        OAuthTokenManager::sendOver(std::make_shared<CurlHTTPClient>()),
        [] { return Date(corvane::currentDate()); }, std::move(keychain));
}

std::shared_ptr<OAuthTokenManager> OAuthCoordinator::tokenManager(const Uuid& account,
                                                                  std::shared_ptr<PasswordCache> passwords) {
    // Built before the lock: reading the build's settings takes no part in the managers' order.
    const auto configuration = configuration_ ? configuration_() : std::nullopt;
    if (!configuration) return nullptr;
    std::lock_guard guard(lock_);
    // A manager is reused only while its configuration equals the current one. It keeps the cache
    // it was built with; the one passed in now matters only for a new manager.
    if (const auto found = managers_.find(account);
        found != managers_.end() && found->second->configuration() == *configuration)
        return found->second;
    std::weak_ptr<PasswordCache> cache = passwords;
    std::weak_ptr<KeychainPort> keychain = keychain_;
    auto load = [cache, account] { return cachedTokenSet(cache, account); };
    auto save = [cache, keychain, account](OAuthTokenSet fresh) -> asio::awaitable<void> {
        // A refresh that ends after the account was removed or switched to a password writes nothing.
        if (!cachedTokenSet(cache, account)) co_return;
        const std::string text = fresh.serialized();
        // The cache is written first, so the next load finds the fresh set without waiting for the
        // keychain.
        if (const auto passwords = cache.lock()) passwords->set(account, text);
        if (const auto store = keychain.lock()) store->setPassword(text, account.string(), std::nullopt, [](auto) {});
        co_return;
    };
    auto manager = std::make_shared<OAuthTokenManager>(executor_, *configuration, std::move(load), std::move(save),
                                                       send_, now_);
    // Replaces an outdated manager in the map only; whoever holds the old one keeps it.
    managers_[account] = manager;
    return manager;
}

// Holders of the manager can still finish a refresh; the check in save decides whether its result
// is written.
void OAuthCoordinator::remove(const Uuid& account) {
    std::lock_guard guard(lock_);
    managers_.erase(account);
}

}  // namespace corvane
