#pragma once
// The words of one account row in the Accounts pane: its title, the subtitle of address, IMAP
// host and the profiles holding it, and the sentence a screen reader speaks for the whole row.
#include <string>
#include <vector>

#include "Accounts/MailAccount.h"
#include "MailStore/core/SidebarAccountStatus.h"
#include "Support/Date.h"

namespace corvane::AccountSettingsRow {

// The name, or the address when the name is empty.
std::string title(const MailAccount& account);
// Address · IMAP host · the profiles (each as the pane names it) joined with ", ".
std::string subtitle(const MailAccount& account, const std::vector<std::string>& profileNames);
// Title, address and the status sentence, joined with ", ".
std::string accessibilityLabel(const MailAccount& account, const SidebarAccountStatus& status, Date now);

}  // namespace corvane::AccountSettingsRow
