#pragma once
// The texts of the Profiles settings pane that stand apart from drawing: a profile row's account
// summary, its shortcut caption, the delete question, and the help of the starter suggestions.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

struct MailAccount;
struct MailProfile;

namespace ProfileSettingsRow {

// Up to three account names (addresses for nameless ones) of the accounts that still exist, then
// " and N more"; " · not in All" for a profile left out of All; "No accounts yet" with none.
std::string accountSummary(const MailProfile& profile, const std::vector<MailAccount>& accounts);
// "Ctrl+1" for the first row; rows from the tenth on have no shortcut (empty).
std::string shortcutCaption(std::int64_t index);
// Delete the profile “Work”?
std::string deleteQuestion(const MailProfile& profile);
// Work: 2 accounts · Home: 1 account (by address: personal mail services → Home)
std::string suggestionHelp(const std::vector<MailProfile>& suggestions);

}  // namespace ProfileSettingsRow
}  // namespace corvane
