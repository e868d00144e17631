#pragma once
// The KeychainBackend over the desktop's Secret Service. The protected place is our items with
// the access-group attribute; the login place is items of the same service and account without
// it (older writers, secret-tool). Accessibility has no counterpart there: an item is readable
// while its keyring is unlocked, and unlocking belongs to the desktop.
#include <memory>

#include "SignIn/KeychainBackend.h"

namespace corvane {

class SecretService;

class SecretServiceKeychainBackend final : public KeychainBackend {
public:
    SecretServiceKeychainBackend();
    ~SecretServiceKeychainBackend() override;

    KeychainOutcome find(const KeychainQuery& query) override;
    KeychainCopy copy(const KeychainQuery& query) override;
    KeychainOutcome update(const KeychainQuery& query, const KeychainAttributes& attributes,
                           const std::string& data) override;
    KeychainOutcome add(const KeychainQuery& query, const KeychainAttributes& attributes,
                        const std::string& data) override;
    KeychainOutcome remove(const KeychainQuery& query) override;

private:
    std::unique_ptr<SecretService> service_;
};

}  // namespace corvane
