#pragma once
// The one-line wording of a condition set and of a rule's actions that the settings rows for
// rules, custom tabs and sidebar filters show. Fixed English: the texts are not looked up.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "Organize/ConditionSet.h"
#include "Organize/RuleAction.h"

namespace corvane {

struct OrganizerSummaries {
    // From contains “news”; "has attachments" / "no attachments"; "in an account" / "not in an
    // account". The value is quoted exactly as stored.
    static std::string conditionPhrase(const MailCondition& condition);
    // The usable conditions' phrases joined by ", and " or ", or "; "No conditions" without one.
    static std::string conditionsSummary(const ConditionSet& conditions);
    // How a folder is named to the person, from its mailbox path.
    using FolderName = std::function<std::string(const std::string& path)>;
    // The path decoded: what a folder the account no longer lists is called.
    static std::string decodedFolderName(const std::string& path);

    // "Archive", "Move to Folder Projects", "Move to Tab", "Don’t Notify" … (a tab is not named).
    static std::string actionName(const RuleAction& action, const FolderName& folderName = decodedFolderName);
    // The actions' names in their order, joined by ", ".
    static std::string actionNames(std::span<const RuleAction> actions, const FolderName& folderName = decodedFolderName);
    // The rules row's line: the conditions summary, " → ", the action names.
    static std::string ruleSummary(const ConditionSet& conditions, std::span<const RuleAction> actions,
                                   const FolderName& folderName = decodedFolderName);
};

}  // namespace corvane
