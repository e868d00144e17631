#pragma once
// What the rules decided for one message: produced by the rule engine, carried out by the app's
// store, never stored.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Organize/TabTarget.h"
#include "Support/Uuid.h"

namespace corvane {

struct RuleOutcome {
    // Where the message goes.
    struct Destination {
        struct Folder {
            std::string path;  // as stored in the rule
            friend bool operator==(const Folder&, const Folder&) = default;
        };
        struct Archive {
            friend bool operator==(const Archive&, const Archive&) = default;
        };
        struct Trash {
            friend bool operator==(const Trash&, const Trash&) = default;
        };
        using Value = std::variant<Folder, Archive, Trash>;

        Value value;

        static Destination folder(std::string path) { return {Folder{std::move(path)}}; }
        static Destination archive() { return {Archive{}}; }
        static Destination trash() { return {Trash{}}; }

        friend bool operator==(const Destination&, const Destination&) = default;
    };

    MessageSummary message;
    std::vector<Uuid> ruleIDs;           // the rules that counted, in rule order
    std::vector<std::string> ruleNames;  // their names, same order
    std::optional<Destination> destination;
    bool markRead = false;
    bool flag = false;
    std::optional<TabTarget> tab;
    std::optional<bool> notify;  // an explicit banner choice

    // The explicit choice; else no banner for a message that is moved or marked read.
    bool shouldNotify() const;
    // What was done, for the activity log: "Archived · Marked as read", or "Matched".
    std::string summary() const;

    friend bool operator==(const RuleOutcome&, const RuleOutcome&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::RuleOutcome> {
    std::size_t operator()(const corvane::RuleOutcome& value) const noexcept;
};
