#pragma once
// The size limits on offer for cached message bodies. Titles are in powers of 1024 ("512 MB"
// is 2^29 bytes). Coded, a limit is its raw value, a number of bytes, 0 meaning no limit.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

class StorageLimit {
public:
    enum Value : std::int64_t {
        mb512 = std::int64_t{1} << 29,
        gb1 = std::int64_t{1} << 30,
        gb2 = std::int64_t{1} << 31,
        gb5 = std::int64_t{5} << 30,
        unlimited = 0,
    };

    constexpr StorageLimit(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    // One of the five raw values; nothing for any other number.
    static std::optional<StorageLimit> fromRawValue(std::int64_t rawValue);
    // mb512, gb1, gb2, gb5, unlimited: the order the settings offer them in.
    static const std::array<StorageLimit, 5>& allCases();
    // gb2; also what an absent or unknown setting means.
    static constexpr StorageLimit defaultLimit() { return gb2; }

    constexpr Value value() const { return value_; }
    constexpr std::int64_t rawValue() const { return value_; }
    // The limit in bytes; nothing for unlimited.
    std::optional<std::int64_t> bytes() const;
    // "512 MB", "1 GB", "2 GB", "5 GB", "No Limit".
    std::string_view title() const;

    friend constexpr bool operator==(StorageLimit, StorageLimit) = default;

private:
    Value value_;
};

// The raw value; another number fails to read.
template <>
struct JsonCodec<StorageLimit> {
    static void write(const JsonWriter& out, StorageLimit value);
    static JsonResult<StorageLimit> read(const JsonReader& in);
};

}  // namespace corvane
