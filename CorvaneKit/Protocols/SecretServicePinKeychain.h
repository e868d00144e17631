#pragma once
// The pin store over the desktop's Secret Service: one item per endpoint, account "tls-pin:" and
// the endpoint key, in the shared group of the app's other secrets. Calls block; they are
// serialised among themselves.
#include <memory>
#include <mutex>

#include "Protocols/PinKeychain.h"

namespace corvane {

class SecretService;

class SecretServicePinKeychain final : public PinKeychain {
public:
    SecretServicePinKeychain();
    ~SecretServicePinKeychain() override;

    std::expected<std::optional<std::string>, PinKeychainError> fingerprint(std::string_view account) const override;
    std::expected<void, PinKeychainError> setFingerprint(std::string_view account,
                                                         std::string_view fingerprint) override;
    std::expected<void, PinKeychainError> remove(std::string_view account) override;

private:
    mutable std::mutex lock_;
    std::unique_ptr<SecretService> service_;
};

}  // namespace corvane
