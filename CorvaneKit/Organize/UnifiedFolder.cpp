/*
 * Keeps the fixed facts about each kind of unified folder in one table. The accessors find a row
 * by the enum's number, while parsing searches the rows by raw text. JSON goes through the raw
 * text as well, so stored data does not depend on the enum's numbering.
 */
#include "Organize/UnifiedFolder.h"

#include <array>

namespace corvane {

namespace {

// The views point at string literals, so what the accessors return stays valid for the whole run.
struct Row {
    UnifiedFolder::Value value;
    std::string_view raw;
    std::optional<SpecialUse> use;
    std::string_view title;
    std::string_view symbol;
};

// Rows must stand in enum order, because row() picks them by position: allMail is 5 and gets the
// sixth row. A misplaced row would quietly give one kind another's title and role.
const std::array<Row, 8> kRows{{
    {UnifiedFolder::flagged, "flagged", SpecialUse::flagged, "Flagged", "flag"},
    {UnifiedFolder::snoozed, "snoozed", std::nullopt, "Snoozed", "moon.zzz"},
    {UnifiedFolder::drafts, "drafts", SpecialUse::drafts, "Drafts", "doc"},
    {UnifiedFolder::sent, "sent", SpecialUse::sent, "Sent", "paperplane"},
    {UnifiedFolder::archive, "archive", SpecialUse::archive, "Archive", "archivebox"},
    {UnifiedFolder::allMail, "allMail", SpecialUse::all, "All Mail", "tray.full"},
    {UnifiedFolder::junk, "junk", SpecialUse::junk, "Junk", "xmark.bin"},
    {UnifiedFolder::trash, "trash", SpecialUse::trash, "Trash", "trash"},
}};

// Kept apart from the rows because allCases() hands out a span of the kinds themselves. A new kind
// has to be entered here as well as in the table.
constexpr std::array<UnifiedFolder, 8> kUnifiedFolderCases{
    UnifiedFolder::flagged, UnifiedFolder::snoozed, UnifiedFolder::drafts, UnifiedFolder::sent,
    UnifiedFolder::archive, UnifiedFolder::allMail, UnifiedFolder::junk,   UnifiedFolder::trash};

// The remainder leaves 0 to 7 as they are and keeps any other number inside the table; 9, for
// example, lands on row 1.
const Row& row(UnifiedFolder::Value value) { return kRows[static_cast<std::size_t>(value) % kRows.size()]; }

}  // namespace

std::string_view UnifiedFolder::rawValue() const { return row(value_).raw; }

std::optional<UnifiedFolder> UnifiedFolder::fromRawValue(std::string_view text) {
    for (const Row& entry : kRows)
        if (entry.raw == text) return UnifiedFolder(entry.value);
    return std::nullopt;
}

std::span<const UnifiedFolder> UnifiedFolder::allCases() { return kUnifiedFolderCases; }

std::optional<SpecialUse> UnifiedFolder::specialUse() const { return row(value_).use; }
std::string_view UnifiedFolder::title() const { return row(value_).title; }
std::string_view UnifiedFolder::symbol() const { return row(value_).symbol; }

void JsonCodec<UnifiedFolder>::write(const JsonWriter& out, UnifiedFolder value) {
    out.string(value.rawValue());
}

JsonResult<UnifiedFolder> JsonCodec<UnifiedFolder>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto kind = UnifiedFolder::fromRawValue(*text)) return *kind;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
