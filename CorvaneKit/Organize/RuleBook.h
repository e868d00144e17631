#pragma once
// The content of "Rules.json": the rules, the keys of the messages new-mail processing has
// handled, the activity log and the tab that rules gave each message. A plain value: the
// organiser holds the one live copy on the main thread and saves it through LocalJSONStore after
// every change.
#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Accounts/PersistedFile.h"
#include "Organize/MailRule.h"
#include "Organize/RuleActivity.h"
#include "Organize/RuleOutcome.h"
#include "Organize/TabTarget.h"
#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct RuleBook {
    // The name of the book's file in the support folder, for LocalJSONStore::named.
    static constexpr std::string_view bookName = "Rules";

    static constexpr std::size_t processedLimit = 5000;
    static constexpr std::size_t activityLimit = 100;
    static constexpr std::size_t tabAssignmentLimit = 5000;

    std::vector<MailRule> rules;                      // in the user's order
    std::vector<std::string> processed;               // message keys, oldest first
    std::vector<RuleActivity> activity;               // newest first
    std::map<std::string, TabTarget> tabAssignments;  // under message keys

    // The runnable rules, in book order.
    std::vector<MailRule> activeRules() const;

    // The Message-ID trimmed and lower-cased; without one, the account's UUID text, the mailbox
    // and the UID joined by U+001F.
    static std::string messageKey(const MessageSummary& message, const Uuid& accountID);
    bool hasProcessed(const MessageSummary& message, const Uuid& accountID) const;

    // Appends the keys as given; the oldest go beyond the limit.
    void recordProcessed(std::span<const std::string> keys);
    // Logs the outcome and keeps its tab under the message's key. Beyond the limit the
    // lowest-sorting keys go, never the one just stored: a tab the user has just corrected
    // must not be lost at once.
    void record(const RuleOutcome& outcome, const Uuid& accountID, Date date);
    // record() for each outcome in order, without building the log entries that the later ones
    // would push out at once.
    void recordAll(std::span<const RuleOutcome> outcomes, const Uuid& accountID, Date date);
    // Adds the entry at the front; the oldest go beyond the limit.
    void appendActivity(RuleActivity entry);
    void clearActivity() { activity.clear(); }
    // Forgets a deleted custom tab: its stored tabs, and the rules' actions that moved to it
    // (the rules stay, perhaps without an action).
    void removeCustomTab(const Uuid& id);

    friend bool operator==(const RuleBook&, const RuleBook&) = default;

private:
    // The outcome's tab under the message's key, and the eviction beyond the limit.
    void storeTab(const RuleOutcome& outcome, const Uuid& accountID);
};

// {"activity": [...], "processed": [...], "rules": [...], "tabAssignments": {key: tab}}, all four
// always written. Reading needs an object; each key is read on its own, a missing one as empty,
// and element by element: an element that cannot be read is left out and logged (its position
// and the kind of failure, never its content), and the others are kept.
template <>
struct JsonCodec<RuleBook> {
    static void write(const JsonWriter& out, const RuleBook& value);
    static JsonResult<RuleBook> read(const JsonReader& in);
};

// The store's reading: as above, and a book that lost elements comes back as a partial read, so
// the file is copied aside before the shorter book can be saved over it.
template <>
struct PersistedFile::TolerantJsonCodec<RuleBook> {
    static PersistedFile::DecodeResult<RuleBook> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::RuleBook> {
    std::size_t operator()(const corvane::RuleBook& value) const noexcept;
};
