#include "Organizer/core/ActionDraft.h"

#include <algorithm>
#include <variant>

#include "Accounts/ModifiedUTF7.h"

namespace corvane {

ActionDraft::ActionDraft(const RuleAction& action) : kind(action.kind()) {
    if (const auto* move = std::get_if<RuleAction::MoveTo>(&action.value)) folder = move->folder;
    if (const auto* move = std::get_if<RuleAction::MoveToTab>(&action.value)) tab = move->tab;
}

std::optional<RuleAction> ActionDraft::ruleAction() const {
    switch (kind) {
        case RuleAction::Kind::moveTo:
            if (folder.empty()) return std::nullopt;
            return RuleAction::moveTo(folder);
        case RuleAction::Kind::archive:
            return RuleAction::archive();
        case RuleAction::Kind::trash:
            return RuleAction::trash();
        case RuleAction::Kind::markRead:
            return RuleAction::markRead();
        case RuleAction::Kind::flag:
            return RuleAction::flag();
        case RuleAction::Kind::moveToTab:
            return RuleAction::moveToTab(tab);
        case RuleAction::Kind::notify:
            return RuleAction::notify(true);
        case RuleAction::Kind::dontNotify:
            return RuleAction::notify(false);
    }
    return std::nullopt;
}

std::vector<ActionDraft::FolderEntry> ActionDraft::folderEntries(std::string_view folder,
                                                                 std::span<const FolderEntry> offered) {
    std::vector<FolderEntry> entries{{"", "Choose a Folder"}};
    if (!folder.empty() && std::ranges::find(offered, folder, &FolderEntry::path) == offered.end())
        entries.push_back({std::string(folder), ModifiedUTF7::decode(folder)});
    entries.insert(entries.end(), offered.begin(), offered.end());
    return entries;
}

}  // namespace corvane
