/*
 * Composes the visible and spoken texts of an account row from the account, its profiles and its
 * status, storing nothing.
 */
#include "Settings/core/AccountSettingsRow.h"

#include "Settings/core/AccountsPaneFilter.h"

namespace corvane::AccountSettingsRow {

std::string title(const MailAccount& account) { return account.name.empty() ? account.email : account.name; }

std::string subtitle(const MailAccount& account, const std::vector<std::string>& profileNames) {
    std::string text = account.email + " \u00B7 " + account.imap.host;
    // Without profiles the text ends at the host, with no trailing separator.
    if (profileNames.empty()) return text;
    text += " \u00B7 ";
    for (std::size_t i = 0; i < profileNames.size(); ++i) {
        if (i > 0) text += ", ";
        text += AccountsPaneFilter::profileTitle(profileNames[i]);
    }
    return text;
}

// Uses title(), so an unnamed account has its address spoken twice.
std::string accessibilityLabel(const MailAccount& account, const SidebarAccountStatus& status, Date now) {
    return title(account) + ", " + account.email + ", " + status.detailText(now);
}

}  // namespace corvane::AccountSettingsRow
