#include "Organize/RuleEngine.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "Organize/ConditionMatcher.h"

namespace corvane::RuleEngine {

namespace {

// The message keys met so far, as views: one flat table of (hash, key), open addressing, sized
// once for all the keys a run can meet, so adding a key allocates nothing.
class SeenKeys {
public:
    explicit SeenKeys(std::size_t capacity) {
        std::size_t size = 16;
        while (size < capacity * 2) size *= 2;
        slots_.resize(size);
    }
    // Adds the key unless it is there; returns whether it was added. The key's text must outlive
    // the table.
    bool insert(std::string_view key) {
        const std::size_t hash = std::hash<std::string_view>{}(key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.used) {
                slot = {hash, key, true};
                return true;
            }
            if (slot.hash == hash && slot.key == key) return false;
        }
    }
    bool contains(std::string_view key) const {
        const std::size_t hash = std::hash<std::string_view>{}(key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (!slot.used) return false;
            if (slot.hash == hash && slot.key == key) return true;
        }
    }

private:
    struct Slot {
        std::size_t hash = 0;
        std::string_view key;
        bool used = false;
    };
    std::vector<Slot> slots_;
};

// A rule that can count, with its conditions ready to run over many messages.
struct ReadyRule {
    const MailRule* rule;
    ConditionMatcher matcher;
};

// The rules that can count, in order; `forceEnabled` treats disabled ones as enabled.
std::vector<ReadyRule> ready(std::span<const MailRule> rules, bool forceEnabled) {
    std::vector<ReadyRule> out;
    out.reserve(rules.size());
    for (const MailRule& rule : rules) {
        if ((!rule.isEnabled && !forceEnabled) || rule.actions.empty()) continue;
        ConditionMatcher matcher(rule.conditions);
        if (!matcher.isEmpty()) out.push_back({&rule, std::move(matcher)});
    }
    return out;
}

void apply(const RuleAction& action, RuleOutcome& outcome) {
    using Destination = RuleOutcome::Destination;
    std::visit(
        [&]<class Case>(const Case& payload) {
            if constexpr (std::is_same_v<Case, RuleAction::MoveTo>) {
                if (!outcome.destination) outcome.destination = Destination::folder(payload.folder);
            } else if constexpr (std::is_same_v<Case, RuleAction::Archive>) {
                if (!outcome.destination) outcome.destination = Destination::archive();
            } else if constexpr (std::is_same_v<Case, RuleAction::Trash>) {
                if (!outcome.destination) outcome.destination = Destination::trash();
            } else if constexpr (std::is_same_v<Case, RuleAction::MarkRead>) {
                outcome.markRead = true;
            } else if constexpr (std::is_same_v<Case, RuleAction::Flag>) {
                outcome.flag = true;
            } else if constexpr (std::is_same_v<Case, RuleAction::MoveToTab>) {
                if (!outcome.tab) outcome.tab = payload.tab;
            } else {
                if (!outcome.notify) outcome.notify = payload.on;
            }
        },
        action.value);
}

// `texts` holds the message's texts, gathered as the rules need them.
std::optional<RuleOutcome> evaluateReady(const MessageSummary& message, std::span<const ReadyRule> rules,
                                         ConditionMatcher::Message& texts) {
    std::optional<RuleOutcome> outcome;
    for (const ReadyRule& ready : rules) {
        if (!ready.matcher.matches(texts)) continue;
        if (!outcome) {
            outcome.emplace();
            outcome->message = message;
        }
        outcome->ruleIDs.push_back(ready.rule->id);
        outcome->ruleNames.push_back(ready.rule->name);
        for (const RuleAction& action : ready.rule->actions) apply(action, *outcome);
    }
    return outcome;
}

}  // namespace

std::optional<RuleOutcome> evaluate(const MessageSummary& message, std::span<const MailRule> rules,
                                    std::optional<Uuid> accountID) {
    ConditionMatcher::Message texts(message, accountID);
    return evaluateReady(message, ready(rules, false), texts);
}

std::vector<RuleOutcome> process(std::span<const MessageSummary> messages, const Uuid& accountID,
                                 RuleBook& book, Date date) {
    const std::vector<MailRule> active = book.activeRules();
    const std::vector<ReadyRule> rules = ready(active, false);
    // Views of the book's keys (recording outcomes leaves that list alone) and of this run's,
    // which never move: room for all of them is made first.
    std::vector<std::string> fresh;
    fresh.reserve(messages.size());
    SeenKeys seen(book.processed.size() + messages.size());
    for (const std::string& key : book.processed) seen.insert(key);
    std::vector<RuleOutcome> outcomes;
    ConditionMatcher::Folds folds;
    // One message's texts at a time, in storage kept from message to message.
    std::optional<ConditionMatcher::Message> texts;
    for (const MessageSummary& message : messages) {
        std::string key = RuleBook::messageKey(message, accountID);
        if (seen.contains(key)) continue;
        fresh.push_back(std::move(key));
        seen.insert(fresh.back());
        if (rules.empty()) continue;
        if (texts)
            texts->reset(message, accountID);
        else
            texts.emplace(message, accountID, &folds);
        if (auto outcome = evaluateReady(message, rules, *texts))
            outcomes.push_back(std::move(*outcome));
    }
    // Evaluation never reads the book's log or tabs: they are brought up to date in one go.
    book.recordAll(outcomes, accountID, date);
    book.recordProcessed(fresh);
    return outcomes;
}

std::vector<RuleOutcome> applyNow(std::span<const MailRule> rules, std::span<const MessageSummary> messages,
                                  const Uuid& accountID, RuleBook& book, Date date) {
    const std::vector<ReadyRule> ready = RuleEngine::ready(rules, true);
    std::vector<std::string> noted;
    std::vector<RuleOutcome> outcomes;
    ConditionMatcher::Folds folds;
    std::optional<ConditionMatcher::Message> texts;
    for (const MessageSummary& message : messages) {
        if (message.isDeleted()) continue;
        if (texts)
            texts->reset(message, accountID);
        else
            texts.emplace(message, accountID, &folds);
        if (auto outcome = evaluateReady(message, ready, *texts)) {
            noted.push_back(RuleBook::messageKey(message, accountID));
            outcomes.push_back(std::move(*outcome));
        }
    }
    book.recordAll(outcomes, accountID, date);
    // Keys already there are not added again; keys noted twice in this run are.
    const std::unordered_set<std::string> known(book.processed.begin(), book.processed.end());
    std::erase_if(noted, [&](const std::string& key) { return known.contains(key); });
    book.recordProcessed(noted);
    return outcomes;
}

std::vector<MessageSummary> notifiable(std::span<const MessageSummary> candidates,
                                       std::span<const RuleOutcome> outcomes) {
    if (outcomes.empty()) return {candidates.begin(), candidates.end()};
    std::unordered_set<std::string> silenced;
    for (const RuleOutcome& outcome : outcomes)
        if (!outcome.shouldNotify()) silenced.insert(outcome.message.id());
    std::vector<MessageSummary> out;
    for (const MessageSummary& message : candidates)
        if (!silenced.contains(message.id())) out.push_back(message);
    return out;
}

}  // namespace corvane::RuleEngine
