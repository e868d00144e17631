#pragma once
// The rule editor's working copy: the rule as passed in (its id and on/off state kept), its name
// and conditions as edited, and one action row per action. Nothing is stored from here; the
// editor stores builtRule().
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Organize/CustomTab.h"
#include "Organize/MailRule.h"
#include "Organizer/core/ActionDraft.h"

namespace corvane {

struct RuleDraft {
    MailRule rule;  // its actions are not used: the rows replace them
    std::vector<ActionDraft> actions;

    // One row per stored action; a rule without actions starts with Move to Folder, no folder.
    explicit RuleDraft(MailRule rule);

    // The name trimmed of spaces and tabs (the automatic name when that leaves nothing), the
    // conditions as they stand and the rows' actions in order, rows without an action left out.
    MailRule builtRule() const;
    // From the first usable condition: Subject contains “invoice”, "Attachment", "Account";
    // "New Rule" without one.
    std::string automaticName() const;
    // A usable condition and an action.
    bool canSave() const;

    // A Mark as Read row at the end.
    void addAction();
    // Every row with this id goes.
    void removeAction(const Uuid& id);

    // What the apply question asks for `count` matching Inbox messages.
    static std::string applyConfirmationTitle(std::int64_t count);
    // The built-in tabs in order, then the custom tabs in display order.
    static std::vector<std::pair<TabTarget, std::string>> tabChoices(std::span<const CustomTab> customTabs);
};

}  // namespace corvane
