/*
 * Builds the profile pane's texts from the values passed in and keeps no state.
 */
#include "Settings/core/ProfileSettingsRow.h"

#include <algorithm>
#include <map>

#include "Accounts/MailAccount.h"
#include "Organize/MailProfile.h"

namespace corvane::ProfileSettingsRow {

std::string accountSummary(const MailProfile& profile, const std::vector<MailAccount>& accounts) {
    // The map points into the caller's accounts and is used only during this call. The result
    // follows the profile's order, and ids without an account are skipped.
    std::map<Uuid, const MailAccount*> byID;
    for (const auto& account : accounts) byID.emplace(account.id, &account);
    std::vector<const MailAccount*> found;
    for (const auto& id : profile.accountIDs)
        if (const auto it = byID.find(id); it != byID.end()) found.push_back(it->second);
    // Returns before the suffixes, so an empty profile doesn't mention All.
    if (found.empty()) return "No accounts yet";
    std::string summary;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, found.size()); ++i) {
        if (i > 0) summary += ", ";
        summary += found[i]->name.empty() ? found[i]->email : found[i]->name;
    }
    // Five accounts give three names and " and 2 more"; exactly three give no suffix.
    if (found.size() > 3) summary += " and " + std::to_string(found.size() - 3) + " more";
    if (!profile.includeInAll) summary += " \u00B7 not in All";
    return summary;
}

std::string shortcutCaption(std::int64_t index) {
    // Alt+digit: Ctrl+0 is the reader's Actual Size and Ctrl+1 to Ctrl+9 the favourites.
    if (index < 0 || index > 8) return {};
    // The index counts from zero: 0 gives "Alt+1" and 8 gives "Alt+9".
    return "Alt+" + std::to_string(index + 1);
}

std::string deleteQuestion(const MailProfile& profile) {
    return "Delete the profile \u201C" + profile.displayName() + "\u201D?";
}

std::string suggestionHelp(const std::vector<MailProfile>& suggestions) {
    std::string help;
    for (const auto& profile : suggestions) {
        if (!help.empty()) help += " \u00B7 ";
        const auto count = profile.accountIDs.size();
        // Only a count of 1 is singular; 0 gives "0 accounts".
        help += profile.name + ": " + std::to_string(count) + " account" + (count == 1 ? "" : "s");
    }
    return help + " (by address: personal mail services \u2192 Home)";
}

}  // namespace corvane::ProfileSettingsRow
