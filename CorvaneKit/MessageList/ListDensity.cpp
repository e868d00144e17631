/*
 * Maps the two row densities to their texts and back, and codes them in JSON as the raw value.
 * Writing and parsing both rely on rawValue(), so they can't drift apart.
 */
#include "MessageList/ListDensity.h"

#include <array>

namespace corvane {

namespace {

constexpr std::array<ListDensity, 2> kListDensityCases{ListDensity::comfortable, ListDensity::compact};

}  // namespace

// Tests for compact alone; a third density would read as "comfortable" here and in title() until
// given its own branch.
std::string_view ListDensity::rawValue() const { return value_ == compact ? "compact" : "comfortable"; }

std::string_view ListDensity::title() const { return value_ == compact ? "Compact" : "Comfortable"; }

std::optional<ListDensity> ListDensity::fromRawValue(std::string_view text) {
    for (const ListDensity value : kListDensityCases)
        if (value.rawValue() == text) return value;
    return std::nullopt;
}

std::span<const ListDensity> ListDensity::allCases() { return kListDensityCases; }

void JsonCodec<ListDensity>::write(const JsonWriter& out, ListDensity value) { out.string(value.rawValue()); }

// A value that isn't a string passes on the reader's own error; a string that names no density
// gives "unknown case" instead of falling back to a default.
JsonResult<ListDensity> JsonCodec<ListDensity>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto value = ListDensity::fromRawValue(*text)) return *value;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
