#include "Organizer/core/RuleDraft.h"

#include <algorithm>

#include "Organizer/core/OrganizerSummaries.h"

namespace corvane {

RuleDraft::RuleDraft(MailRule rule) : rule(std::move(rule)) {
    for (const RuleAction& action : this->rule.actions) actions.emplace_back(action);
    if (actions.empty()) actions.emplace_back(RuleAction::Kind::moveTo);
}

MailRule RuleDraft::builtRule() const {
    MailRule built = rule;
    const auto first = built.name.find_first_not_of(" \t");
    built.name = first == std::string::npos
                     ? automaticName()
                     : built.name.substr(first, built.name.find_last_not_of(" \t") + 1 - first);
    built.actions.clear();
    for (const ActionDraft& draft : actions)
        if (auto action = draft.ruleAction()) built.actions.push_back(std::move(*action));
    return built;
}

std::string RuleDraft::automaticName() const {
    const auto usable = rule.conditions.usableConditions();
    if (usable.empty()) return "New Rule";
    const MailCondition& first = usable.front();
    if (first.field == ConditionField::hasAttachment) return "Attachment";
    if (first.field == ConditionField::account) return "Account";
    return OrganizerSummaries::conditionPhrase(first);
}

bool RuleDraft::canSave() const {
    return rule.conditions.hasUsableConditions() &&
           std::ranges::any_of(actions,
                               [](const ActionDraft& draft) { return draft.ruleAction().has_value(); });
}

void RuleDraft::addAction() { actions.emplace_back(RuleAction::Kind::markRead); }

void RuleDraft::removeAction(const Uuid& id) {
    std::erase_if(actions, [&](const ActionDraft& draft) { return draft.id == id; });
}

std::string RuleDraft::applyConfirmationTitle(std::int64_t count) {
    if (count == 0) return "Nothing in your Inboxes matches yet";
    return "Apply to " + std::to_string(count) + " message" + (count == 1 ? "" : "s") + " in your Inboxes?";
}

std::vector<std::pair<TabTarget, std::string>> RuleDraft::tabChoices(std::span<const CustomTab> customTabs) {
    std::vector<std::pair<TabTarget, std::string>> choices;
    for (const InboxTab tab : InboxTab::allCases())
        choices.emplace_back(TabTarget::builtIn(tab), std::string(tab.title()));
    for (const CustomTab& tab : customTabs) choices.emplace_back(TabTarget::custom(tab.id), tab.name);
    return choices;
}

}  // namespace corvane
