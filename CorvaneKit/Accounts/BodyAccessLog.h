#pragma once
// When each cached body was last opened, by the body's token. Kept in the support folder as
// "BodyAccess.json" through a LocalJSONStore; {"opened": {token: date}}, "opened" required.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Accounts/BodyKey.h"
#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct BodyAccessLog {
    // Hashed: an eviction looks up every cached body, and tokens share a long account prefix.
    std::unordered_map<std::string, Date> opened;

    // The file's name in the support folder.
    static constexpr const char* fileName = "BodyAccess.json";

    // Sets the key's entry to `at`, replacing an older one.
    void record(const BodyKey& key, Date at);
    std::optional<Date> lastOpened(const BodyKey& key) const;
    // Removes those keys' entries; keys without one are ignored.
    void forget(const std::vector<BodyKey>& keys);
    // Removes every entry of the account.
    void forgetAccount(const Uuid& account);
    // Keeps exactly the entries of the keys in the set.
    void retain(const std::unordered_set<BodyKey>& keys);

    friend bool operator==(const BodyAccessLog&, const BodyAccessLog&) = default;
};

template <>
struct JsonCodec<BodyAccessLog> {
    static void write(const JsonWriter& out, const BodyAccessLog& value);
    static JsonResult<BodyAccessLog> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::BodyAccessLog> {
    std::size_t operator()(const corvane::BodyAccessLog& log) const noexcept;
};
