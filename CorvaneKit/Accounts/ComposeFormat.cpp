#include "Accounts/ComposeFormat.h"

#include <array>

namespace corvane {

namespace {
constexpr std::array<ComposeFormat, 3> kComposeFormatCases{ComposeFormat::rich, ComposeFormat::plain, ComposeFormat::markdown};
}  // namespace

std::string_view ComposeFormat::rawValue() const {
    switch (value_) {
        case rich: return "rich";
        case plain: return "plain";
        case markdown: return "markdown";
    }
    return "rich";
}

std::optional<ComposeFormat> ComposeFormat::fromRawValue(std::string_view text) {
    for (const ComposeFormat format : kComposeFormatCases)
        if (format.rawValue() == text) return format;
    return std::nullopt;
}

std::span<const ComposeFormat> ComposeFormat::allCases() { return kComposeFormatCases; }

std::string_view ComposeFormat::label() const {
    switch (value_) {
        case rich: return "Rich Text";
        case plain: return "Plain Text";
        case markdown: return "Markdown";
    }
    return "Rich Text";
}

void JsonCodec<ComposeFormat>::write(const JsonWriter& out, ComposeFormat value) { out.string(value.rawValue()); }

JsonResult<ComposeFormat> JsonCodec<ComposeFormat>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto format = ComposeFormat::fromRawValue(*text)) return *format;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
