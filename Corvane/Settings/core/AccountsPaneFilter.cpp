/*
 * Works out what the accounts list shows from the accounts, the search text and the chosen filter,
 * in free functions that keep no state. The filtering gives back positions into the caller's
 * vector instead of copies, so a position stays meaningful only while that vector is unchanged.
 * Filtering and the dragging rule trim the query in the same way, so a search of blanks counts as
 * no search for both.
 */
#include "Settings/core/AccountsPaneFilter.h"

#include "Support/Text.h"

namespace corvane::AccountsPaneFilter {

namespace {

// The result is a view into the caller's text and lives no longer than that text does.
std::string_view trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Only the text is folded here: the query must come in folded already, or a capital in it could
// keep it from matching.
bool containsFolded(std::string_view text, const std::string& foldedQuery) {
    return text::caseFolded(text).find(foldedQuery) != std::string::npos;
}

bool matches(const AccountsPaneEntry& entry, const std::string& foldedQuery) {
    if (containsFolded(entry.email, foldedQuery) || containsFolded(entry.name, foldedQuery) ||
        containsFolded(entry.imapHost, foldedQuery))
        return true;
    // Profiles are matched by the title on show, so searching "untitled" finds an account in a
    // profile with a blank name.
    for (const auto& profile : entry.profileNames)
        if (containsFolded(profileTitle(profile), foldedQuery)) return true;
    return false;
}

}  // namespace

std::vector<std::size_t> shown(const std::vector<AccountsPaneEntry>& entries, std::string_view query,
                               AccountsFilter filter) {
    const auto trimmed = trimmedBlanks(query);
    const auto folded = text::caseFolded(trimmed);
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (filter == AccountsFilter::attention && !entry.needsAttention) continue;
        if (filter == AccountsFilter::paused && !entry.paused) continue;
        // Filter and search must both let an entry through. With the paused filter and the query
        // "work", a paused account without "work" in any searched field is left out.
        if (!trimmed.empty() && !matches(entry, folded)) continue;
        positions.push_back(i);
    }
    return positions;
}

std::string profileTitle(std::string_view name) {
    const auto first = name.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return "Untitled";
    const auto last = name.find_last_not_of(" \t\r\n");
    return std::string(name.substr(first, last - first + 1));
}

bool canReorder(std::string_view query, AccountsFilter filter) {
    return filter == AccountsFilter::all && trimmedBlanks(query).empty();
}

std::vector<Chip> chips(std::size_t attention, std::size_t paused, AccountsFilter filter) {
    if (attention == 0 && paused == 0 && filter == AccountsFilter::all) return {};
    std::vector<Chip> list{{AccountsFilter::all, "All"}};
    // The chosen filter keeps its chip even at a count of 0. When the last failing account
    // recovers, "Needs Attention (0)" stays beside "All", so the current choice remains visible.
    if (attention > 0 || filter == AccountsFilter::attention)
        list.push_back({AccountsFilter::attention, "Needs Attention (" + std::to_string(attention) + ")"});
    if (paused > 0 || filter == AccountsFilter::paused)
        list.push_back({AccountsFilter::paused, "Paused (" + std::to_string(paused) + ")"});
    return list;
}

std::optional<Placeholder> placeholder(std::size_t accounts, std::size_t shownCount, AccountsFilter filter,
                                       std::string_view query) {
    // Having no accounts is checked first, so the hint to add one wins over the chosen filter and
    // the query.
    if (accounts == 0) return Placeholder{"No Accounts", "at", "Add an IMAP/SMTP account to get started."};
    if (shownCount > 0) return std::nullopt;
    const std::string description =
        query.empty() ? std::string() : "Nothing matches \u201C" + std::string(query) + "\u201D.";
    if (filter == AccountsFilter::attention) return Placeholder{"Every Account Is Fine", "checkmark.circle", description};
    return Placeholder{"No Matching Accounts", "magnifyingglass", description};
}

std::string footer(std::size_t accounts) {
    if (accounts == 0) return {};
    // A single account has nothing to be reordered with, so the dragging hint is left out.
    if (accounts == 1) return "Right-click the account for its colour, profiles, and to pause syncing.";
    return "Drag to reorder. Right-click an account for its colour, profiles, and to pause syncing.";
}

std::string removeTitle(std::string_view email) {
    return "Remove " + (email.empty() ? std::string("account") : std::string(email)) + "?";
}

}  // namespace corvane::AccountsPaneFilter
