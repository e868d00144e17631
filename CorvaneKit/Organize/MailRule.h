#pragma once
// One rule: conditions on new mail and the actions taken when they match.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Organize/ConditionSet.h"
#include "Organize/RuleAction.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct MailRule {
    Uuid id;
    std::string name;
    bool isEnabled = true;  // a disabled rule never runs on new mail
    ConditionSet conditions;
    std::vector<RuleAction> actions;  // in the user's order

    // Enabled, with a usable condition and an action.
    bool isRunnable() const;

    // A new rule prefilled from a message: its mailing list when it has one, else its first
    // sender, else its subject; enabled and without actions, so not runnable until the user
    // adds one.
    static MailRule suggested(const MessageSummary& message);

    friend bool operator==(const MailRule&, const MailRule&) = default;
};

// {"actions", "conditions", "id", "isEnabled", "name"}, all required.
template <>
struct JsonCodec<MailRule> {
    static void write(const JsonWriter& out, const MailRule& value);
    static JsonResult<MailRule> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MailRule> {
    std::size_t operator()(const corvane::MailRule& value) const noexcept;
};
