/*
 * Keeps the mailbox kinds in one constant table indexed by the enum's value. title(), symbolName()
 * and tint() are plain lookups in it, and allCases() spans a second constant array made from the
 * table's size. The strings are literals, so the returned views stay valid for the whole run.
 */
#include "Kit/core/MailboxGlyph.h"

#include <utility>

namespace corvane {

namespace {

struct Row {
    std::string_view title;
    std::string_view symbol;
    std::optional<FixedColor> tint;  // absent: the accent
};

// The rows must stand in the order of MailboxGlyph::Value: junk is 15 and reads row 15, "Junk". A
// new kind needs its enum case and its row at the same position, and the size raised; a size
// larger than the list would leave blank rows at the end.
constexpr std::array<Row, 20> rows = {{
    {"All Inboxes", "tray.2", std::nullopt},
    {"Inbox", "tray", std::nullopt},
    {"Primary", "person.2", std::nullopt},
    {"Updates", "bell", std::nullopt},
    {"Promotions", "tag", FixedColor::flag},
    {"Paper Trail", "doc.text", std::nullopt},
    {"The Screener", "person.crop.circle.badge.questionmark", FixedColor::screener},
    {"Flagged", "flag", FixedColor::flag},
    {"Snoozed", "moon.zzz", FixedColor::snoozed},
    {"To Reply", "arrowshape.turn.up.left", FixedColor::replyLater},
    {"Set Aside", "bookmark", FixedColor::setAside},
    {"Drafts", "doc", std::nullopt},
    {"Sent", "paperplane", std::nullopt},
    {"Archive", "archivebox", std::nullopt},
    {"All Mail", "tray.full", std::nullopt},
    {"Junk", "xmark.bin", FixedColor::alert},
    {"Trash", "trash", std::nullopt},
    {"Outbox", "tray.and.arrow.up", std::nullopt},
    {"Folder", "folder", std::nullopt},
    {"Smart Folder", "line.3.horizontal.decrease.circle", std::nullopt},
}};

template <std::size_t... I>
constexpr std::array<MailboxGlyph, sizeof...(I)> makeGlyphs(std::index_sequence<I...>) {
    // Turns the indices 0 to 19 back into enum values, so allCases() follows the table's order.
    return {MailboxGlyph::Value(I)...};
}
constexpr auto glyphs = makeGlyphs(std::make_index_sequence<rows.size()>{});

}  // namespace

MailboxGlyph MailboxGlyph::fromSpecialUse(std::optional<SpecialUse> role) {
    if (!role) return folder;
    switch (*role) {
        case SpecialUse::inbox: return inbox;
        case SpecialUse::drafts: return drafts;
        case SpecialUse::sent: return sent;
        case SpecialUse::archive: return archive;
        case SpecialUse::all: return allMail;
        case SpecialUse::flagged: return flagged;
        case SpecialUse::junk: return junk;
        case SpecialUse::trash: return trash;
    }
    // Reached only by a role value that the switch doesn't list.
    return folder;
}

std::span<const MailboxGlyph> MailboxGlyph::allCases() { return glyphs; }

std::string_view MailboxGlyph::title() const { return rows[std::size_t(value_)].title; }

std::string_view MailboxGlyph::symbolName() const { return rows[std::size_t(value_)].symbol; }

MailboxGlyph::Tint MailboxGlyph::tint() const {
    const auto& tint = rows[std::size_t(value_)].tint;
    // With no fixed colour, `fixed` holds alert merely as a filler, so callers must look at
    // `isAccent` first.
    return {!tint.has_value(), tint.value_or(FixedColor::alert)};
}

}  // namespace corvane
