#pragma once
// A KeychainBackend in memory for tests: both places, with switches for a refused probe, failing
// writes and reads, and a count of lookups per place.
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "SignIn/KeychainBackend.h"

namespace corvane {

class InMemoryKeychainBackend final : public KeychainBackend {
public:
    struct Item {
        std::string data;  // any bytes
        std::string label;
        std::string description;
        std::string generic;
        KeychainAccessibility accessible = KeychainAccessibility::afterFirstUnlock;
        friend bool operator==(const Item&, const Item&) = default;
    };

    KeychainOutcome find(const KeychainQuery& query) override;
    KeychainCopy copy(const KeychainQuery& query) override;
    KeychainOutcome update(const KeychainQuery& query, const KeychainAttributes& attributes,
                           const std::string& data) override;
    KeychainOutcome add(const KeychainQuery& query, const KeychainAttributes& attributes,
                        const std::string& data) override;
    KeychainOutcome remove(const KeychainQuery& query) override;

    // The status every find answers with instead of the truth (a missing entitlement, say).
    void setFindStatus(std::optional<std::int32_t> status);
    // The status updates and adds in the protected place (true) or the login place fail with.
    void setWriteFailure(bool protectedPlace, std::optional<std::int32_t> status);
    // The status copies in the protected place fail with.
    void setCopyFailure(std::optional<std::int32_t> status);

    // Put an item straight into a place, as another program would.
    void put(const KeychainQuery& query, Item item);
    std::optional<Item> item(const KeychainQuery& query) const;
    // How many copies looked into the login place for the account.
    std::size_t loginCopies(const std::string& account) const;

private:
    using Key = std::pair<std::string, std::optional<std::string>>;
    static Key keyOf(const KeychainQuery& query) { return {query.account, query.accessGroup}; }

    mutable std::mutex lock_;
    std::map<Key, Item> items_;
    std::optional<std::int32_t> findStatus_;
    std::optional<std::int32_t> protectedWriteFailure_;
    std::optional<std::int32_t> loginWriteFailure_;
    std::optional<std::int32_t> copyFailure_;
    std::map<std::string, std::size_t> loginCopies_;
};

}  // namespace corvane
