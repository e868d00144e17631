/*
 * Keeps the rule book's bounded bookkeeping and converts the book to and from JSON. Handled
 * messages and tab choices are both filed under messageKey(). An outcome goes two ways: a log
 * entry at the front of activity and, if a rule chose a tab, an entry in tabAssignments through
 * storeTab(), which record() and recordAll() share. Handled keys arrive separately through
 * recordProcessed(). Limits are enforced when something is added, not on reading. Both JSON
 * readers fill the book through readTolerantly() and differ in whether they report the loss to the
 * caller.
 */
#include "Organize/RuleBook.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "Accounts/SnoozeBook.h"
#include "Support/HashCombine.h"

namespace corvane {

std::vector<MailRule> RuleBook::activeRules() const {
    std::vector<MailRule> active;
    std::copy_if(rules.begin(), rules.end(), std::back_inserter(active),
                 [](const MailRule& rule) { return rule.isRunnable(); });
    return active;
}

// accountID counts only in the fallback. Copies of one mail in two accounts with the same
// Message-ID therefore share a key: handling one marks the other as handled, and they share one
// stored tab.
std::string RuleBook::messageKey(const MessageSummary& message, const Uuid& accountID) {
    if (auto key = SnoozeBook::keyFor(message.messageID)) return std::move(*key);
    return message.accountScopedID(accountID);
}

bool RuleBook::hasProcessed(const MessageSummary& message, const Uuid& accountID) const {
    return std::find(processed.begin(), processed.end(), messageKey(message, accountID)) != processed.end();
}

// The keys must not view processed itself, since a vector cannot insert a range of its own.
// Appending comes before trimming: with 4,990 keys held and 30 added the first 20 go, and a batch
// above the limit keeps just its last 5,000. Duplicates are kept and each takes a place.
void RuleBook::recordProcessed(std::span<const std::string> keys) {
    processed.insert(processed.end(), keys.begin(), keys.end());
    if (processed.size() > processedLimit)
        processed.erase(processed.begin(),
                        processed.begin() + static_cast<std::ptrdiff_t>(processed.size() - processedLimit));
}

namespace {

RuleActivity logEntry(const RuleOutcome& outcome, Date date) {
    return RuleActivity{.id = Uuid::random(),
                        .date = date,
                        .ruleNames = outcome.ruleNames,
                        .sender = outcome.message.senderName(),
                        .subject = outcome.message.subject,
                        .summary = outcome.summary()};
}

}  // namespace

void RuleBook::record(const RuleOutcome& outcome, const Uuid& accountID, Date date) {
    appendActivity(logEntry(outcome, date));
    storeTab(outcome, accountID);
}

void RuleBook::recordAll(std::span<const RuleOutcome> outcomes, const Uuid& accountID, Date date) {
    // Only the newest entries stay in the log: the rest would be pushed out at once.
    const std::size_t logged = std::min(outcomes.size(), activityLimit);
    // The new log is built aside, newest first, and older entries fill the room left. Three
    // outcomes on a full log give 3 new and 97 old entries; 130 outcomes log indexes 129 down to
    // 30 and no old entry.
    std::vector<RuleActivity> entries;
    entries.reserve(activityLimit);
    // i is one past the index read, so the unsigned counter stops at 0 without wrapping when all
    // outcomes are logged.
    for (std::size_t i = outcomes.size(); i > outcomes.size() - logged; --i)
        entries.push_back(logEntry(outcomes[i - 1], date));
    for (std::size_t i = 0; entries.size() < activityLimit && i < activity.size(); ++i)
        entries.push_back(std::move(activity[i]));
    activity = std::move(entries);
    // Runs over all outcomes, also those too old for the log, and in order, so the last one wins
    // when two share a message key.
    for (const RuleOutcome& outcome : outcomes) storeTab(outcome, accountID);
}

void RuleBook::storeTab(const RuleOutcome& outcome, const Uuid& accountID) {
    if (!outcome.tab) return;
    const auto stored =
        tabAssignments.insert_or_assign(messageKey(outcome.message, accountID), *outcome.tab).first;
    // Inside the loop the map is above the limit, so there is a second entry to step to when the
    // lowest is the one just stored. Several rounds are needed when the map was read with too many
    // entries.
    while (tabAssignments.size() > tabAssignmentLimit) {
        auto lowest = tabAssignments.begin();
        if (lowest == stored) ++lowest;
        tabAssignments.erase(lowest);
    }
}

void RuleBook::appendActivity(RuleActivity entry) {
    // Full, the oldest goes first, so the insertion never grows the list.
    if (activity.size() >= activityLimit) activity.resize(activityLimit - 1);
    activity.insert(activity.begin(), std::move(entry));
}

void RuleBook::removeCustomTab(const Uuid& id) {
    const TabTarget deleted = TabTarget::custom(id);
    std::erase_if(tabAssignments, [&](const auto& entry) { return entry.second == deleted; });
    // A rule left without actions stays in the book but no longer counts, as RuleEngine skips
    // rules with no actions.
    for (MailRule& rule : rules)
        std::erase_if(rule.actions, [&](const RuleAction& action) {
            const auto* move = std::get_if<RuleAction::MoveToTab>(&action.value);
            return move && move->tab == deleted;
        });
}

// --- Coding --------------------------------------------------------------------------------------

namespace {

// Reads the book key by key and element by element; returns how many elements were left out.
std::int64_t readTolerantly(const JsonReader& in, RuleBook& book) {
    std::int64_t dropped = 0;
    auto leaveOut = [&](std::string_view position, std::string_view reason) {
        ++dropped;
        PersistedFile::log(fmt::format("{}.json: left out {} ({})", RuleBook::bookName, position, reason));
    };
    auto readList = [&]<class T, class List>(std::string_view key, List& list) {
        const auto member = in.member(key);
        // An absent or null key leaves the list empty and counts as no loss; a value that is not
        // an array counts as one, however much it held.
        if (!member || member->isNull()) return;
        const auto size = member->arraySize();
        if (!size) return leaveOut(key, size.error().reason);
        for (std::size_t i = 0; i < *size; ++i) {
            auto element = member->element(i).template read<T>();
            if (element)
                list.push_back(std::move(*element));
            else
                leaveOut(fmt::format("{}[{}]", key, i), element.error().description());
        }
    };
    readList.template operator()<MailRule>("rules", book.rules);
    readList.template operator()<std::string>("processed", book.processed);
    readList.template operator()<RuleActivity>("activity", book.activity);

    if (const auto tabs = in.member("tabAssignments"); tabs && !tabs->isNull()) {
        if (const JsonObjectReader object(*tabs); !object.ok()) {
            leaveOut("tabAssignments", object.firstError()->reason);
        } else {
            // The keys are message keys: a log line names an entry by its place only.
            std::size_t index = 0;
            for (const std::string_view key : tabs->memberNames()) {
                auto target = tabs->member(key)->read<TabTarget>();
                if (target)
                    book.tabAssignments.insert_or_assign(std::string(key), std::move(*target));
                else
                    leaveOut(fmt::format("tabAssignments entry {}", index), target.error().reason);
                ++index;
            }
        }
    }
    return dropped;
}

}  // namespace

void JsonCodec<RuleBook>::write(const JsonWriter& out, const RuleBook& value) {
    out.object()
        .set("rules", value.rules)
        .set("processed", value.processed)
        .set("activity", value.activity)
        .set("tabAssignments", value.tabAssignments);
}

JsonResult<RuleBook> JsonCodec<RuleBook>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    if (!o.ok()) return std::unexpected(*o.firstError());
    RuleBook book;
    readTolerantly(in, book);
    return book;
}

PersistedFile::DecodeResult<RuleBook> PersistedFile::TolerantJsonCodec<RuleBook>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    if (!o.ok()) return std::unexpected(*o.firstError());
    RuleBook book;
    // Any loss, even of one element, turns the result into an error value that still carries the
    // readable book and the count.
    if (const std::int64_t dropped = readTolerantly(in, book); dropped > 0)
        return std::unexpected(PartialDecodeError<RuleBook>{std::move(book), dropped});
    return book;
}

}  // namespace corvane

std::size_t std::hash<corvane::RuleBook>::operator()(const corvane::RuleBook& value) const noexcept {
    using corvane::hashCombine;
    std::size_t seed = value.rules.size();
    for (const corvane::MailRule& rule : value.rules) hashCombine(seed, std::hash<corvane::MailRule>{}(rule));
    for (const std::string& key : value.processed) hashCombine(seed, std::hash<std::string>{}(key));
    for (const corvane::RuleActivity& entry : value.activity)
        hashCombine(seed, std::hash<corvane::RuleActivity>{}(entry));
    // The map iterates by key, so equal assignments hash alike whatever order they were added in.
    for (const auto& [key, tab] : value.tabAssignments) {
        hashCombine(seed, std::hash<std::string>{}(key));
        hashCombine(seed, std::hash<corvane::TabTarget>{}(tab));
    }
    return seed;
}
