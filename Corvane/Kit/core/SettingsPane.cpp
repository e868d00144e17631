/*
 * Serves the settings panes' names, texts and order from constant tables. Lookups by pane use the
 * enum value as an index into the rows, while fromRawValue scans the raw strings. Only the
 * subtitles pass through LinuxWording, once, on first use. The sidebar grouping is a separate
 * list, which the settings search also reads to decide which panes' settings it offers.
 */
#include "Kit/core/SettingsPane.h"

#include <string>

#include "Support/LinuxWording.h"

namespace corvane::SettingsPanes {

namespace {

// One pane's constant texts, held as views of string literals so that they can be returned without
// copying.
struct PaneRow {
    SettingsPane pane;
    std::string_view raw;
    std::string_view title;
    std::string_view symbol;
    std::string_view subtitle;  // the product's words; localized once below
};

// Rows have to follow the enum's order, because paneRow finds them by position and ignores the
// pane field.
constexpr std::array<PaneRow, 14> paneRows{{
    {SettingsPane::general, "general", "General", "gearshape", "How Corvane fits into your Mac."},
    {SettingsPane::accounts, "accounts", "Accounts", "at", "Your mail accounts, their addresses and colours."},
    {SettingsPane::profiles, "profiles", "Profiles", "square.grid.2x2",
     "Groups of accounts, and when each group may interrupt you."},
    {SettingsPane::inbox, "inbox", "Inbox", "tray", "What reaches your inbox, and how it's sorted."},
    {SettingsPane::reading, "reading", "Reading", "text.book.closed", "How messages and the list look."},
    {SettingsPane::writing, "writing", "Writing", "pencil.line", "Signatures, templates and sending."},
    {SettingsPane::notifications, "notifications", "Notifications", "bell", "Who can interrupt you, and when."},
    {SettingsPane::rules, "rules", "Rules", "line.3.horizontal.decrease.circle", "Tidy new mail as it arrives."},
    {SettingsPane::shortcuts, "shortcuts", "Shortcuts", "keyboard", "The single keys that move through your mail."},
    {SettingsPane::privacy, "privacy", "Privacy", "hand.raised",
     "What Corvane loads, codes, and what it shows outside the app."},
    {SettingsPane::security, "security", "Security", "lock.shield",
     "App lock, private notifications, certificates and AI access."},
    {SettingsPane::ai, "ai", "AI", "sparkles", "Summaries, writing help, your own model and AI apps."},
    {SettingsPane::storage, "storage", "Storage", "internaldrive", "How much room mail takes on this Mac."},
    {SettingsPane::updates, "updates", "Updates", "arrow.triangle.2.circlepath", "Keep Corvane up to date."},
}};

// Written out by hand, not derived from paneRows, so a new pane has to be added in both places.
constexpr std::array<SettingsPane, 14> paneOrder{
    SettingsPane::general, SettingsPane::accounts,      SettingsPane::profiles, SettingsPane::inbox,
    SettingsPane::reading, SettingsPane::writing,       SettingsPane::notifications, SettingsPane::rules,
    SettingsPane::shortcuts, SettingsPane::privacy,     SettingsPane::security, SettingsPane::ai,
    SettingsPane::storage, SettingsPane::updates,
};

// Unchecked index: storage has the value 12 and reads row 12. The value has to be below 14.
const PaneRow& paneRow(SettingsPane pane) { return paneRows[static_cast<std::size_t>(pane)]; }

}  // namespace

std::span<const SettingsPane> allCases() { return paneOrder; }

std::string_view rawValue(SettingsPane pane) { return paneRow(pane).raw; }

// Gives nullopt for text that matches no row, including a different letter case such as "Inbox".
std::optional<SettingsPane> fromRawValue(std::string_view raw) {
    for (const auto& row : paneRows)
        if (row.raw == raw) return row.pane;
    return std::nullopt;
}

std::string_view title(SettingsPane pane) { return paneRow(pane).title; }

std::string_view symbol(SettingsPane pane) { return paneRow(pane).symbol; }

std::string_view subtitle(SettingsPane pane) {
    // Owns the localized texts, so the returned views stay valid until the program ends.
    static const auto localizedSubtitles = [] {
        std::array<std::string, paneRows.size()> texts;
        for (std::size_t i = 0; i < paneRows.size(); ++i) texts[i] = LinuxWording::localized(paneRows[i].subtitle);
        return texts;
    }();
    return localizedSubtitles[static_cast<std::size_t>(pane)];
}

// The groups hold 3, 6, 4 and 1 panes, and read one after another they give the same order as
// allCases. Leaving a pane out also removes its settings from SettingIDs::searchEntries.
const std::vector<std::vector<SettingsPane>>& sidebarGroups() {
    using P = SettingsPane;
    static const std::vector<std::vector<SettingsPane>> groups{
        {P::general, P::accounts, P::profiles},
        {P::inbox, P::reading, P::writing, P::notifications, P::rules, P::shortcuts},
        {P::privacy, P::security, P::ai, P::storage},
        {P::updates},
    };
    return groups;
}

}  // namespace corvane::SettingsPanes
