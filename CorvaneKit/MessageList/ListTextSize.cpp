/*
 * Keeps the texts and size factor of each text size in one table and codes the size in JSON by its
 * raw name. Getters index the table by the enum value; parsing walks the case list and compares
 * raw names, so the stored form doesn't depend on enum numbers.
 */
#include "MessageList/ListTextSize.h"

#include <array>

namespace corvane {

namespace {

struct Entry {
    std::string_view raw;
    std::string_view title;
    std::string_view shortTitle;
    double scale;
};

// Must follow the order of ListTextSize::Value, because the getters use the value directly as an
// index. The raw names are what gets stored: changing one makes values saved under it unreadable.
constexpr std::array<Entry, 4> kEntries{{
    {"small", "Small", "S", 0.92},
    {"medium", "Medium", "M", 1.0},
    {"large", "Large", "L", 1.12},
    {"extraLarge", "Extra Large", "XL", 1.26},
}};

constexpr std::array<ListTextSize, 4> kListTextSizeCases{ListTextSize::small, ListTextSize::medium, ListTextSize::large,
                                             ListTextSize::extraLarge};

}  // namespace

std::string_view ListTextSize::rawValue() const { return kEntries[value_].raw; }
std::string_view ListTextSize::title() const { return kEntries[value_].title; }
std::string_view ListTextSize::shortTitle() const { return kEntries[value_].shortTitle; }
double ListTextSize::scale() const { return kEntries[value_].scale; }

std::optional<ListTextSize> ListTextSize::fromRawValue(std::string_view text) {
    for (const ListTextSize value : kListTextSizeCases)
        if (value.rawValue() == text) return value;
    return std::nullopt;
}

std::span<const ListTextSize> ListTextSize::allCases() { return kListTextSizeCases; }

void JsonCodec<ListTextSize>::write(const JsonWriter& out, ListTextSize value) {
    out.string(value.rawValue());
}

// An unknown name is reported as an error at the reader's position in hand, not replaced by
// medium; a non-string value keeps the reader's own error.
JsonResult<ListTextSize> JsonCodec<ListTextSize>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto value = ListTextSize::fromRawValue(*text)) return *value;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
