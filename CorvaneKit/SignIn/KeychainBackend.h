#pragma once
// The item store under Keychain: generic secret items named by service and account, in one of two
// places. The protected place carries the signing team's access group and is shared by the app
// and the helper; the login place has no group (items older writers or other tools left). Keychain
// makes every call from its one worker thread, one at a time.
#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

// Status numbers are those of the platform keychain the stored items were designed around, so
// callers and logs speak one vocabulary whatever store answers.
namespace KeychainStatus {
inline constexpr std::int32_t success = 0;
inline constexpr std::int32_t userCanceled = -128;
inline constexpr std::int32_t param = -50;
inline constexpr std::int32_t notAvailable = -25291;
inline constexpr std::int32_t authFailed = -25293;
inline constexpr std::int32_t duplicateItem = -25299;
inline constexpr std::int32_t itemNotFound = -25300;
inline constexpr std::int32_t interactionNotAllowed = -25308;
inline constexpr std::int32_t noAccessForItem = -25243;
inline constexpr std::int32_t missingEntitlement = -34018;
inline constexpr std::int32_t internalComponent = -2070;
}  // namespace KeychainStatus

// When an item may be read. Only the protected place's policy matters to us; a store without
// such a notion keeps it as information.
enum class KeychainAccessibility : std::uint8_t { afterFirstUnlock, whenUnlocked };

// Which item: the service is always ours. With an access group it addresses the protected place,
// without one the login place (an item of the other place never matches).
struct KeychainQuery {
    std::string account;
    std::optional<std::string> accessGroup;
    friend bool operator==(const KeychainQuery&, const KeychainQuery&) = default;
};

// The descriptive attributes of an item; accessibility only when it is to be set.
struct KeychainAttributes {
    std::string label;
    std::string description;
    std::string generic;  // the kind marker: "password" or "oauth-v1"
    std::optional<KeychainAccessibility> accessible;
    friend bool operator==(const KeychainAttributes&, const KeychainAttributes&) = default;
};

// A status with the store's own sentence for it, when the store has one (empty otherwise).
struct KeychainOutcome {
    std::int32_t status = KeychainStatus::success;
    std::string message;
    bool ok() const { return status == KeychainStatus::success; }
};

// The result of copying one item's data.
struct KeychainCopy {
    KeychainOutcome outcome;
    std::optional<std::string> data;  // the stored bytes on success; none when the item has none
};

class KeychainBackend {
public:
    virtual ~KeychainBackend() = default;

    // Whether one item matches; the data is not read (the probe).
    virtual KeychainOutcome find(const KeychainQuery& query) = 0;
    // The data of the first matching item.
    virtual KeychainCopy copy(const KeychainQuery& query) = 0;
    // Changes the attributes given (accessibility when set) and the data of the matching item;
    // itemNotFound when there is none.
    virtual KeychainOutcome update(const KeychainQuery& query, const KeychainAttributes& attributes,
                                   const std::string& data) = 0;
    // Creates an item in the query's place; duplicateItem when one matches already.
    virtual KeychainOutcome add(const KeychainQuery& query, const KeychainAttributes& attributes,
                                const std::string& data) = 0;
    // Deletes every matching item; itemNotFound when there was none.
    virtual KeychainOutcome remove(const KeychainQuery& query) = 0;
};

}  // namespace corvane
