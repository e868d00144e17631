#pragma once
// Conditions joined with "all" or "any": what a rule, a custom tab or a smart mailbox matches.
// A set without a usable condition matches nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Organize/MailCondition.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct ConditionSet {
    enum class Match : std::uint8_t { all, any };

    Match match = Match::all;
    // The order of evaluation and of display.
    std::vector<MailCondition> conditions;

    ConditionSet() = default;
    ConditionSet(Match match, std::vector<MailCondition> conditions)
        : match(match), conditions(std::move(conditions)) {}

    std::vector<MailCondition> usableConditions() const;
    bool hasUsableConditions() const;

    // The set against one message; `accountID` stands in for a message without its own.
    // Evaluation stops at the first condition that decides.
    bool matches(const MessageSummary& message, std::optional<Uuid> accountID) const;
    // Some message of the list matches (tried in order); false for an empty list.
    bool matchesAny(std::span<const MessageSummary> messages, std::optional<Uuid> accountID) const;

    friend bool operator==(const ConditionSet&, const ConditionSet&) = default;
};

inline constexpr JsonEnumName<ConditionSet::Match> kConditionSetMatchNames[] = {
    {ConditionSet::Match::all, "all"}, {ConditionSet::Match::any, "any"}};
template <>
struct JsonCodec<ConditionSet::Match> : JsonEnumCodec<ConditionSet::Match, kConditionSetMatchNames> {};

// {"conditions": [condition, ...], "match": "all" | "any"}, both required; one failing
// condition fails the set.
template <>
struct JsonCodec<ConditionSet> {
    static void write(const JsonWriter& out, const ConditionSet& value);
    static JsonResult<ConditionSet> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::ConditionSet> {
    std::size_t operator()(const corvane::ConditionSet& value) const noexcept;
};
