/*
 * Gives the three settings their titles and converts them to and from numbers. Numbers from JSON
 * pass through fromRawValue, which searches the table of cases, so 2 reads as two and 3 is an
 * error.
 */
#include "MessageList/PreviewLines.h"

#include <array>

namespace corvane {

namespace {

// A new case has to be listed here too, or fromRawValue rejects its number and allCases omits it.
constexpr std::array<PreviewLines, 3> kPreviewLinesCases{PreviewLines::none, PreviewLines::one, PreviewLines::two};

}  // namespace

std::string_view PreviewLines::title() const {
    switch (value_) {
        case none:
            return "None";
        case one:
            return "1 Line";
        case two:
            return "2 Lines";
    }
    return "None";
}

std::optional<PreviewLines> PreviewLines::fromRawValue(std::int64_t number) {
    for (const PreviewLines value : kPreviewLinesCases)
        if (value.rawValue() == number) return value;
    return std::nullopt;
}

std::span<const PreviewLines> PreviewLines::allCases() { return kPreviewLinesCases; }

void JsonCodec<PreviewLines>::write(const JsonWriter& out, PreviewLines value) {
    out.integer(value.rawValue());
}

JsonResult<PreviewLines> JsonCodec<PreviewLines>::read(const JsonReader& in) {
    auto number = in.integer();
    // A value that isn't an integer keeps the reader's own error.
    if (!number) return std::unexpected(std::move(number.error()));
    if (const auto value = PreviewLines::fromRawValue(*number)) return *value;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
