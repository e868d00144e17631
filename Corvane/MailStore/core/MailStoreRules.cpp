// The rules on new inbox mail, the rule editor's side of the store and running one rule over the
// inboxes. Local lists change at once; the server work of one run goes out in one task, flags
// before moves, one move per destination.
#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "Accounts/ModifiedUTF7.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "Organize/FolderResolver.h"
#include "Organize/RuleEngine.h"
#include "Protocols/MailErrorText.h"
#include "Store/MessageLibrary.h"
#include "Support/Clock.h"
#include "Sync/NewMailDetector.h"

namespace corvane {

namespace {

// File-browser order: case folded, runs of digits compared by value.
bool fileNameLess(const std::string& left, const std::string& right) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        const auto a = static_cast<unsigned char>(left[i]);
        const auto b = static_cast<unsigned char>(right[j]);
        if (std::isdigit(a) && std::isdigit(b)) {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < left.size() && std::isdigit(static_cast<unsigned char>(left[endA]))) ++endA;
            while (endB < right.size() && std::isdigit(static_cast<unsigned char>(right[endB]))) ++endB;
            std::string_view numberA = std::string_view(left).substr(i, endA - i);
            std::string_view numberB = std::string_view(right).substr(j, endB - j);
            while (numberA.size() > 1 && numberA.front() == '0') numberA.remove_prefix(1);
            while (numberB.size() > 1 && numberB.front() == '0') numberB.remove_prefix(1);
            if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
            if (numberA != numberB) return numberA < numberB;
            i = endA;
            j = endB;
            continue;
        }
        const int lowerA = std::tolower(a);
        const int lowerB = std::tolower(b);
        if (lowerA != lowerB) return lowerA < lowerB;
        ++i;
        ++j;
    }
    return left.size() - i < right.size() - j;
}

// The server side of one rule run: flags in the source, then the moves, then the refreshes.
struct RuleActions {
    std::vector<std::uint32_t> read;
    std::vector<std::uint32_t> flagged;
    std::vector<std::pair<std::string, std::vector<std::uint32_t>>> moves;  // by destination path
    std::shared_ptr<StoreSession> session;
    std::string source;
    Uuid account;
};

}  // namespace

std::vector<MessageSummary> MailStore::runRules(const MailboxRef& ref, const std::optional<CachedMailbox>& previous,
                                                std::uint32_t uidValidity,
                                                const std::vector<MessageSummary>& messages) {
    return runRules(ref, NewMailDetector::highestKnown(previous, uidValidity), uidValidity, messages);
}

std::vector<MessageSummary> MailStore::runRules(const MailboxRef& ref, std::optional<std::uint32_t> highestKnown,
                                                std::uint32_t uidValidity,
                                                const std::vector<MessageSummary>& messages) {
    auto candidates = NewMailDetector::candidatesAbove(highestKnown, messages);
    // The organizer reads Rules.json when it is made, so the book is loaded before any mail is
    // handed to it: nothing that arrives early is passed over.
    MailOrganizer& rules = organizer();
    if (rules.rules.activeRules().empty()) return candidates;
    if (!highestKnown) return candidates;
    std::vector<MessageSummary> fresh;
    for (const auto& message : messages)
        if (message.uid > *highestKnown && !message.hasFlag("\\Draft") && !message.hasFlag("\\Deleted"))
            fresh.push_back(message);
    if (fresh.empty()) return candidates;

    RuleBook book = rules.rules;
    const auto outcomes = RuleEngine::process(fresh, ref.accountID, book, env_.clock->now());
    notify(StoreGroup::books);
    rules.rules = std::move(book);
    rules.saveRules();
    if (outcomes.empty()) return candidates;
    applyRuleOutcomes(outcomes, ref, messages, uidValidity);
    return RuleEngine::notifiable(candidates, outcomes);
}

void MailStore::applyRuleOutcomes(const std::vector<RuleOutcome>& outcomes, const MailboxRef& ref,
                                  const std::vector<MessageSummary>& messages,
                                  std::optional<std::uint32_t> uidValidity) {
    const Uuid account = ref.accountID;
    const auto listed = mailboxes_.find(account);
    const std::vector<Mailbox> folders = listed != mailboxes_.end() ? listed->second : std::vector<Mailbox>{};
    std::map<std::string, std::vector<std::uint32_t>> plan;
    std::vector<std::uint32_t> read;
    std::vector<std::uint32_t> flagged;
    std::vector<RuleActivity> notes;
    const Date now = env_.clock->now();
    for (const auto& outcome : outcomes) {
        const std::uint32_t uid = outcome.message.uid;
        if (outcome.markRead && !outcome.message.hasFlag("\\Seen")) read.push_back(uid);
        if (outcome.flag && !outcome.message.hasFlag("\\Flagged")) flagged.push_back(uid);
        if (!outcome.destination) continue;
        std::optional<Mailbox> target;
        std::string label;
        if (std::holds_alternative<RuleOutcome::Destination::Archive>(outcome.destination->value)) {
            target = specialMailbox(SpecialUse::archive, account);
            if (!target) target = specialMailbox(SpecialUse::all, account);
            label = "Archive";
        } else if (std::holds_alternative<RuleOutcome::Destination::Trash>(outcome.destination->value)) {
            target = specialMailbox(SpecialUse::trash, account);
            label = "Trash";
        } else {
            const auto& folder = std::get<RuleOutcome::Destination::Folder>(outcome.destination->value).path;
            target = FolderResolver::resolve(folder, std::nullopt, folders);
            label = "\u201C" + ModifiedUTF7::decode(folder) + "\u201D";
        }
        if (!target) {
            notes.push_back(RuleActivity{Uuid::random(), now, outcome.ruleNames, outcome.message.senderName(),
                                         outcome.message.subject,
                                         "Not moved: this account has no " + label + " folder"});
            continue;
        }
        if (target->path == ref.path) continue;
        plan[target->path].push_back(uid);
    }
    if (!notes.empty()) {
        notify(StoreGroup::books);
        for (auto& note : notes) organizer().rules.appendActivity(std::move(note));
        organizer().saveRules();
    }
    std::unordered_set<std::uint32_t> moved;
    for (const auto& [path, uids] : plan) moved.insert(uids.begin(), uids.end());
    if (moved.empty() && read.empty() && flagged.empty()) return;

    const std::unordered_set<std::uint32_t> readSet(read.begin(), read.end());
    const std::unordered_set<std::uint32_t> flagSet(flagged.begin(), flagged.end());
    const auto rewrite = [&](std::vector<MessageSummary> list) {
        return applyingRuleEffects(std::move(list), ref, moved, readSet, flagSet);
    };
    if (selectedMailbox_ == ref) setMessages(rewrite(messages_));
    if (isUnifiedInboxSelected()) {
        if (const auto source = unifiedSources_.find(account); source != unifiedSources_.end()) {
            setUnifiedSource(account, rewrite(source->second));
            showUnifiedSources();
        }
    }
    if (const auto inbox = inboxLists_.find(account); inbox != inboxLists_.end())
        setInboxList(rewrite(inbox->second), account);
    if (uidValidity) library_->storeMessages(rewrite(messages), *uidValidity, account, ref.path);
    refreshOpenThread();

    auto current = session(account);
    if (!current) return;
    // std::map keeps the destinations in ascending byte order.
    RuleActions work{std::move(read), std::move(flagged), {plan.begin(), plan.end()}, current, ref.path, account};
    std::weak_ptr<MailStore> weak = weak_from_this();
    StoreTask::spawn(env_.main, [weak, work = std::move(work)](TaskHandle) -> asio::awaitable<void> {
        std::optional<StoreSession::Error> refused;
        if (!work.read.empty()) {
            auto storing = work.session->storeFlags("\\Seen", true, work.read, work.source);
            auto stored = co_await std::move(storing);
            if (!stored) refused = stored.error();
        }
        if (!refused && !work.flagged.empty()) {
            auto storing = work.session->storeFlags("\\Flagged", true, work.flagged, work.source);
            auto stored = co_await std::move(storing);
            if (!stored) refused = stored.error();
        }
        for (const auto& [destination, uids] : work.moves) {
            if (refused) break;
            auto moving = work.session->move(uids, work.source, destination);
            auto done = co_await std::move(moving);
            if (!done) refused = done.error();
        }
        auto self = weak.lock();
        if (!self) co_return;
        if (refused) {
            self->notify(StoreGroup::books);
            self->organizer().recordRuleFailure(MailErrorText::message(*refused), self->env_.clock->now());
        }
        auto inboxRefresh = self->checkInbox(work.account);
        auto inboxDone = co_await std::move(inboxRefresh);
        self = weak.lock();
        if (!self) co_return;
        if (!inboxDone && !self->handleSessionError(inboxDone.error(), work.account))
            self->reportSyncFailure(inboxDone.error(), work.account);
        if (work.moves.empty()) co_return;
        auto folderRefresh = self->refreshFolders(work.account);
        auto foldersDone = co_await std::move(folderRefresh);
        self = weak.lock();
        if (!self) co_return;
        if (!foldersDone && !self->handleSessionError(foldersDone.error(), work.account))
            self->reportSyncFailure(foldersDone.error(), work.account);
    });
}

std::vector<MessageSummary> MailStore::applyingRuleEffects(std::vector<MessageSummary> messages, const MailboxRef& ref,
                                                           const std::unordered_set<std::uint32_t>& moved,
                                                           const std::unordered_set<std::uint32_t>& read,
                                                           const std::unordered_set<std::uint32_t>& flagged) {
    std::vector<MessageSummary> kept;
    kept.reserve(messages.size());
    for (auto& message : messages) {
        if (message.mailbox == ref.path) {
            if (moved.contains(message.uid)) continue;
            if (read.contains(message.uid)) message.setFlag("\\Seen", true);
            if (flagged.contains(message.uid)) message.setFlag("\\Flagged", true);
        }
        kept.push_back(std::move(message));
    }
    return kept;
}

// --- Rule editing ------------------------------------------------------------------------------

void MailStore::saveRule(const MailRule& rule) {
    auto& rules = organizer().rules.rules;
    MailRule saved = rule;
    // An editor left open while its tab was deleted must not bring back a move to that tab.
    const auto& tabs = organizer().layout.customTabs;
    std::erase_if(saved.actions, [&](const RuleAction& action) {
        const auto* move = std::get_if<RuleAction::MoveToTab>(&action.value);
        const auto custom = move ? move->tab.customID() : std::nullopt;
        return custom && std::ranges::find(tabs, *custom, &CustomTab::id) == tabs.end();
    });
    const auto found = std::ranges::find(rules, saved.id, &MailRule::id);
    if (found != rules.end())
        *found = std::move(saved);
    else
        rules.push_back(std::move(saved));
    organizer().saveRules();
}

void MailStore::beginRule(const std::optional<MessageThread>& thread) {
    std::optional<MessageSummary> message;
    if (thread && !thread->messages.empty())
        message = thread->latest();
    else if (!thread)
        message = selectedSummary();
    notify(StoreGroup::books);
    if (!message)
        organizer().beginNewRule();
    else
        organizer().editingRule = MailRule::suggested(*message);
}

std::vector<MailStore::RuleFolderChoice> MailStore::ruleFolderChoices() const {
    std::vector<RuleFolderChoice> choices;
    std::set<std::string> taken;
    for (const auto& account : accounts_) {
        const auto list = mailboxes_.find(account.id);
        if (list == mailboxes_.end()) continue;
        for (const auto& mailbox : list->second) {
            if (!mailbox.isSelectable() || mailbox.specialUse == SpecialUse::inbox) continue;
            if (!taken.insert(mailbox.path).second) continue;
            std::string label;
            for (const auto& component : mailbox.components()) {
                if (!label.empty()) label += " \u25B8 ";
                label += component;
            }
            choices.push_back({mailbox.path, std::move(label)});
        }
    }
    std::ranges::stable_sort(choices, fileNameLess, &RuleFolderChoice::label);
    return choices;
}

std::int64_t MailStore::previewRule(const MailRule& rule) {
    MailRule copy = rule;
    copy.isEnabled = true;
    if (!copy.isRunnable()) return 0;
    const std::vector<MailRule> only{copy};
    std::int64_t count = 0;
    for (const auto& account : accounts_) {
        const auto list = inboxLists_.find(account.id);
        if (list == inboxLists_.end()) continue;
        for (const auto& message : list->second)
            if (!message.hasFlag("\\Deleted") && RuleEngine::evaluate(message, only, account.id)) ++count;
    }
    return count;
}

void MailStore::applyRuleToInbox(const MailRule& rule) {
    std::int64_t total = 0;
    const std::vector<MailRule> only{rule};
    for (const auto& account : std::vector<MailAccount>(accounts_)) {
        const auto list = inboxLists_.find(account.id);
        if (list == inboxLists_.end() || list->second.empty()) continue;
        const std::vector<MessageSummary> inbox = list->second;
        RuleBook book = organizer().rules;
        const auto outcomes = RuleEngine::applyNow(only, inbox, account.id, book, env_.clock->now());
        notify(StoreGroup::books);
        organizer().rules = std::move(book);
        organizer().saveRules();
        if (outcomes.empty()) continue;
        total += static_cast<std::int64_t>(outcomes.size());
        const MailboxRef ref{account.id, inboxPath(account.id)};
        std::optional<std::uint32_t> validity;
        if (const auto found = uidValidity_.find(ref); found != uidValidity_.end()) validity = found->second;
        applyRuleOutcomes(outcomes, ref, inbox, validity);
    }
    const std::string title =
        total > 0 ? "\u201C" + rule.name + "\u201D applied to " + std::to_string(total) + " message" + (total == 1 ? "" : "s")
                  : "Nothing in your Inbox matches \u201C" + rule.name + "\u201D";
    showUndoToast(title, "line.3.horizontal.decrease.circle", nullptr);
}

}  // namespace corvane
