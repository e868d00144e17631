#pragma once
// One action row of the rule editor: the chosen kind with both payloads kept apart, so switching
// a row to another kind and back finds the folder or tab chosen before.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Organize/RuleAction.h"
#include "Support/Uuid.h"

namespace corvane {

struct ActionDraft {
    Uuid id = Uuid::random();
    RuleAction::Kind kind = RuleAction::Kind::markRead;
    std::string folder;  // the mailbox path of Move to Folder; empty: none chosen
    TabTarget tab = TabTarget::builtIn(InboxTab::updates);

    ActionDraft() = default;
    explicit ActionDraft(RuleAction::Kind kind) : kind(kind) {}
    // A stored action as a fresh row.
    explicit ActionDraft(const RuleAction& action);

    // The action the row stands for; none for Move to Folder without a folder.
    std::optional<RuleAction> ruleAction() const;

    struct FolderEntry {
        std::string path;
        std::string title;
        friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
    };
    // The folder menu of a row: "Choose a Folder" (no path), then the row's own folder when none
    // of `offered` has that path (so a rule keeps a folder the accounts no longer list), then
    // `offered`.
    static std::vector<FolderEntry> folderEntries(std::string_view folder,
                                                  std::span<const FolderEntry> offered);

    friend bool operator==(const ActionDraft&, const ActionDraft&) = default;
};

}  // namespace corvane
