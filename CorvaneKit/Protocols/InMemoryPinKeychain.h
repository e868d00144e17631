/*
 * Declares a PinKeychain whose items live in the object itself and vanish with it.
 */
#pragma once
// A process-local PinKeychain for tests.
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "Protocols/PinKeychain.h"

namespace corvane {

class InMemoryPinKeychain final : public PinKeychain {
public:
    std::expected<std::optional<std::string>, PinKeychainError> fingerprint(
        std::string_view account) const override;
    std::expected<void, PinKeychainError> setFingerprint(std::string_view account,
                                                         std::string_view fingerprint) override;
    std::expected<void, PinKeychainError> remove(std::string_view account) override;

private:
    // Mutable because the const fingerprint() must lock it too.
    mutable std::mutex lock_;
    // The transparent comparator lets find() take a std::string_view without building a
    // std::string key.
    std::map<std::string, std::string, std::less<>> items_;
};

}  // namespace corvane
