#pragma once
// The From address last used with each correspondent, so that a reply can start from it.
// Kept by the app in IdentityMemory.json.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Json.h"

namespace corvane {

struct IdentityMemory {
    // Correspondent address in lower case -> the From address as it was used.
    std::map<std::string, std::string> lastFrom;

    // Records `from` for every plausible correspondent address; other texts are skipped.
    void remember(std::string_view from, const std::vector<std::string>& correspondents);
    // The From last used with `correspondent` (any letter case); nullopt when absent or unknown.
    std::optional<std::string> lastFromFor(std::optional<std::string_view> correspondent) const;

    friend bool operator==(const IdentityMemory&, const IdentityMemory&) = default;
};

// {"lastFrom": {correspondent: from, ...}}; the key is required.
template <>
struct JsonCodec<IdentityMemory> {
    static void write(const JsonWriter& out, const IdentityMemory& value);
    static JsonResult<IdentityMemory> read(const JsonReader& in);
};

}  // namespace corvane
