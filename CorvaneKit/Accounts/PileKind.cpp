/*
 * Maps the two piles to their stored text, title and icon name, and reads the stored text back.
 */
#include "Accounts/PileKind.h"

#include <array>

namespace corvane {

namespace {
// fromRawValue searches this array, so a case left out of it could be written but not read back.
constexpr std::array<PileKind, 2> kPileKindCases{PileKind::replyLater, PileKind::setAside};
}  // namespace

// Anything but setAside yields "replyLater", so a third case would need its own branch here, in
// title and in symbol.
std::string_view PileKind::rawValue() const { return value_ == setAside ? "setAside" : "replyLater"; }

std::optional<PileKind> PileKind::fromRawValue(std::string_view text) {
    // Comparing with rawValue keeps reading and writing in step; "setaside" matches neither case.
    for (const PileKind kind : kPileKindCases)
        if (kind.rawValue() == text) return kind;
    return std::nullopt;
}

std::span<const PileKind> PileKind::allCases() { return kPileKindCases; }

std::string_view PileKind::title() const { return value_ == setAside ? "Set Aside" : "Reply Later"; }

std::string_view PileKind::symbol() const {
    return value_ == setAside ? "tray.and.arrow.down" : "arrowshape.turn.up.left.circle";
}

void JsonCodec<PileKind>::write(const JsonWriter& out, PileKind value) { out.string(value.rawValue()); }

JsonResult<PileKind> JsonCodec<PileKind>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (auto kind = PileKind::fromRawValue(*text)) return *kind;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
