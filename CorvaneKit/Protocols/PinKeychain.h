#pragma once
// The lasting store of pinned fingerprints: one secret item per endpoint, under the account
// "tls-pin:" + endpoint key. The app implements it over the desktop's secret service; tests use
// InMemoryPinKeychain. Fingerprints pass through here only; nothing logs them.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct PinKeychainError {
    std::string message;  // user-facing, e.g. that no secret service is running
    friend bool operator==(const PinKeychainError&, const PinKeychainError&) = default;
};

class PinKeychain {
public:
    virtual ~PinKeychain() = default;

    // "tls-pin:" + the endpoint key (TLSPinning::endpointKey).
    static std::string account(std::string_view endpointKey);

    // The fingerprint stored under the account; nullopt when there is no item.
    virtual std::expected<std::optional<std::string>, PinKeychainError> fingerprint(
        std::string_view account) const = 0;
    // Creates or replaces the item.
    virtual std::expected<void, PinKeychainError> setFingerprint(std::string_view account,
                                                                 std::string_view fingerprint) = 0;
    // Removing an item that isn't there succeeds.
    virtual std::expected<void, PinKeychainError> remove(std::string_view account) = 0;
};

}  // namespace corvane
