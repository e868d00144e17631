#pragma once
// One token manager per Microsoft account, shared by every session and watcher of that account,
// so an account never has two refreshes out at once. Refreshed token sets go back into the store's
// secret cache and the keyring; a set refreshed after its account was removed, or switched to a
// password, is dropped.
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <asio/any_io_executor.hpp>

#include "SignIn/OAuthConfiguration.h"
#include "SignIn/OAuthTokenManager.h"
#include "Support/Uuid.h"

namespace corvane {

class KeychainPort;
class PasswordCache;

class OAuthCoordinator {
public:
    // The configuration, built afresh on every request: none when this build has no usable
    // client id.
    using ConfigurationSource = std::function<std::optional<OAuthConfiguration>()>;

    OAuthCoordinator(asio::any_io_executor executor, ConfigurationSource configuration, OAuthTokenManager::Send send,
                     OAuthTokenManager::Now now, std::shared_ptr<KeychainPort> keychain);
    ~OAuthCoordinator();
    OAuthCoordinator(const OAuthCoordinator&) = delete;
    OAuthCoordinator& operator=(const OAuthCoordinator&) = delete;

    // The app's coordinator: this build's client id, the token endpoint over libcurl.
    static std::shared_ptr<OAuthCoordinator> makeDefault(asio::any_io_executor executor,
                                                          std::shared_ptr<KeychainPort> keychain);

    // The account's manager, made on first need and replaced when the configuration changed;
    // null when there is no configuration.
    std::shared_ptr<OAuthTokenManager> tokenManager(const Uuid& account, std::shared_ptr<PasswordCache> passwords);
    void remove(const Uuid& account);
    const OAuthTokenManager::Send& send() const { return send_; }

private:
    asio::any_io_executor executor_;
    ConfigurationSource configuration_;
    OAuthTokenManager::Send send_;
    OAuthTokenManager::Now now_;
    std::shared_ptr<KeychainPort> keychain_;
    std::mutex lock_;
    std::map<Uuid, std::shared_ptr<OAuthTokenManager>> managers_;
};

}  // namespace corvane
