/*
 * Ties each mailbox role to a fixed text, which is also its JSON form. rawValue holds the texts,
 * and fromRawValue searches the case array for a role with the given text, so no second table has
 * to be kept in step.
 */
#include "Accounts/SpecialUse.h"

#include <array>

namespace corvane {

namespace {
// A role missing here could still be written but not read back, since reading searches this array.
constexpr std::array<SpecialUse, 8> kSpecialUseCases{SpecialUse::inbox,   SpecialUse::drafts, SpecialUse::sent,
                                           SpecialUse::archive, SpecialUse::all,    SpecialUse::flagged,
                                           SpecialUse::junk,    SpecialUse::trash};
}  // namespace

std::string_view SpecialUse::rawValue() const {
    switch (value_) {
        case inbox: return "inbox";
        case drafts: return "drafts";
        case sent: return "sent";
        case archive: return "archive";
        case all: return "all";
        case flagged: return "flagged";
        case junk: return "junk";
        case trash: return "trash";
    }
    // Reached only when value_ holds none of the enumerators.
    return "inbox";
}

std::optional<SpecialUse> SpecialUse::fromRawValue(std::string_view text) {
    for (const SpecialUse use : kSpecialUseCases)
        if (use.rawValue() == text) return use;
    return std::nullopt;
}

std::span<const SpecialUse> SpecialUse::allCases() { return kSpecialUseCases; }

void JsonCodec<SpecialUse>::write(const JsonWriter& out, SpecialUse value) { out.string(value.rawValue()); }

JsonResult<SpecialUse> JsonCodec<SpecialUse>::read(const JsonReader& in) {
    auto text = in.string();
    // A value that isn't a string keeps the reader's own error.
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto use = SpecialUse::fromRawValue(*text)) return *use;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
