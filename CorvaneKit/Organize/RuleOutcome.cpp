/*
 * Turns a finished outcome into a banner decision, a line of text for the activity log and a hash.
 * An unset optional means that no rule chose anything, which for notify differs from an explicit
 * false.
 */
#include "Organize/RuleOutcome.h"

#include "Accounts/ModifiedUTF7.h"
#include "Support/HashCombine.h"

namespace corvane {

bool RuleOutcome::shouldNotify() const {
    // An explicit choice wins in both directions: an archived message with notify true still gets
    // its banner. A flag or a tab alone does not silence it.
    if (notify) return *notify;
    return !destination && !markRead;
}

// Parts appear in this fixed order, not in the order of the rules' actions: an archive, markRead
// and notify false give "Archived · Marked as read · No banner". The folder path is decoded for
// the text only.
std::string RuleOutcome::summary() const {
    std::vector<std::string> parts;
    if (destination) {
        if (const auto* folder = std::get_if<Destination::Folder>(&destination->value))
            parts.push_back("Moved to " + ModifiedUTF7::decode(folder->path));
        else if (std::holds_alternative<Destination::Archive>(destination->value))
            parts.emplace_back("Archived");
        else
            parts.emplace_back("Moved to Trash");
    }
    if (markRead) parts.emplace_back("Marked as read");
    if (flag) parts.emplace_back("Starred");
    if (tab) parts.emplace_back("Moved to tab");
    if (notify) parts.emplace_back(*notify ? "Banner" : "No banner");
    if (parts.empty()) return "Matched";
    std::string out = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        out += " \u00B7 ";
        out += parts[i];
    }
    return out;
}

}  // namespace corvane

std::size_t std::hash<corvane::RuleOutcome>::operator()(const corvane::RuleOutcome& value) const noexcept {
    using corvane::hashCombine;
    std::size_t seed = std::hash<corvane::MessageSummary>{}(value.message);
    for (const corvane::Uuid& id : value.ruleIDs) hashCombine(seed, std::hash<corvane::Uuid>{}(id));
    for (const std::string& name : value.ruleNames) hashCombine(seed, std::hash<std::string>{}(name));
    // Unset hashes as 0, so set values start above it: Folder 1, Archive 2, Trash 3. Likewise
    // notify below uses 1 for false and 2 for true.
    hashCombine(seed, value.destination ? value.destination->value.index() + 1 : 0);
    if (value.destination)
        if (const auto* folder =
                std::get_if<corvane::RuleOutcome::Destination::Folder>(&value.destination->value))
            hashCombine(seed, std::hash<std::string>{}(folder->path));
    hashCombine(seed, std::hash<bool>{}(value.markRead));
    hashCombine(seed, std::hash<bool>{}(value.flag));
    hashCombine(seed, value.tab ? std::hash<corvane::TabTarget>{}(*value.tab) : 0);
    hashCombine(seed, value.notify ? (*value.notify ? 2 : 1) : 0);
    return seed;
}
