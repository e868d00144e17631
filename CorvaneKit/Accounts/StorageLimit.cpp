/*
 * Converts the fixed storage limits to and from their raw byte counts, titles and JSON numbers.
 * Reading accepts only numbers found in allCases, so a limit missing from that array could be
 * written but not read.
 */
#include "Accounts/StorageLimit.h"

#include <string>

namespace corvane {

std::optional<StorageLimit> StorageLimit::fromRawValue(std::int64_t rawValue) {
    for (const StorageLimit limit : allCases())
        if (limit.rawValue() == rawValue) return limit;
    return std::nullopt;
}

const std::array<StorageLimit, 5>& StorageLimit::allCases() {
    static constexpr std::array<StorageLimit, 5> cases{mb512, gb1, gb2, gb5, unlimited};
    return cases;
}

std::optional<std::int64_t> StorageLimit::bytes() const {
    // The raw value here is 0, which a caller would otherwise take for a limit of zero bytes.
    if (value_ == unlimited) return std::nullopt;
    return rawValue();
}

std::string_view StorageLimit::title() const {
    switch (value_) {
        case mb512:
            return "512 MB";
        case gb1:
            return "1 GB";
        case gb2:
            return "2 GB";
        case gb5:
            return "5 GB";
        case unlimited:
            break;
    }
    return "No Limit";
}

void JsonCodec<StorageLimit>::write(const JsonWriter& out, StorageLimit value) { out.integer(value.rawValue()); }

JsonResult<StorageLimit> JsonCodec<StorageLimit>::read(const JsonReader& in) {
    auto raw = in.integer();
    if (!raw) return std::unexpected(raw.error());
    // 1073741824 gives gb1 and 0 gives unlimited, but 1000000000 matches no case and fails.
    if (auto limit = StorageLimit::fromRawValue(*raw)) return *limit;
    return std::unexpected(in.error("not a storage limit"));
}

}  // namespace corvane
