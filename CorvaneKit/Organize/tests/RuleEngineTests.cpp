#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageList/VIPList.h"
#include "Organize/FolderResolver.h"
#include "Organize/ListIDParser.h"
#include "Organize/RuleEngine.h"
#include "Organize/tests/SampleMail.h"

namespace corvane {
namespace {

using Field = ConditionField;
using Op = ConditionOperator;
using Destination = RuleOutcome::Destination;

MailCondition condition(Field field, Op op, std::string value) {
    return MailCondition(Uuid::random(), field, op, std::move(value));
}

MailRule rule(std::string name, std::vector<MailCondition> conditions, std::vector<RuleAction> actions,
              ConditionSet::Match match = ConditionSet::Match::all) {
    return MailRule{.id = Uuid::random(),
                    .name = std::move(name),
                    .isEnabled = true,
                    .conditions = ConditionSet(match, std::move(conditions)),
                    .actions = std::move(actions)};
}

MailRule disabled(MailRule made) {
    made.isEnabled = false;
    return made;
}

const MailRule kEverything =
    rule("Everything", {condition(Field::subject, Op::doesNotContain, "zzz")}, {RuleAction::flag()});

TEST(RuleEngine, OutcomesAccumulateInRuleAndActionOrder) {
    const MessageSummary message = sample::inbox()[sample::github];
    const auto github = condition(Field::listID, Op::contains, "github");
    const MailRule toLists =
        rule("Lists", {github}, {RuleAction::moveTo("Lists"), RuleAction::notify(false)});
    const MailRule toTrash =
        rule("Trash", {github}, {RuleAction::trash(), RuleAction::notify(true), RuleAction::markRead()});
    const MailRule archiveFirst =
        rule("Archive first", {github}, {RuleAction::archive(), RuleAction::moveTo("Lists")});
    const MailRule tabs = rule("Tabs", {github},
                               {RuleAction::moveToTab(TabTarget::builtIn(InboxTab::updates)),
                                RuleAction::moveToTab(TabTarget::builtIn(InboxTab::promotions))});
    const MailRule blank =
        rule("Blank", {condition(Field::subject, Op::contains, "  ")}, {RuleAction::flag()});
    const MailRule noAction = rule("No action", {github}, {});
    const MailRule other =
        rule("Other", {condition(Field::listID, Op::contains, "gitlab")}, {RuleAction::flag()});

    const struct {
        const char* name;
        std::vector<MailRule> rules;
        std::vector<std::string> names;
        std::optional<Destination> destination;
        bool markRead;
        bool flag;
        std::optional<TabTarget> tab;
        std::optional<bool> notify;
    } rows[] = {
        {"the first destination and banner choice win; later rules still mark read",
         {toLists, toTrash},
         {"Lists", "Trash"},
         Destination::folder("Lists"),
         true,
         false,
         {},
         false},
        {"inside a rule, action order",
         {archiveFirst},
         {"Archive first"},
         Destination::archive(),
         false,
         false,
         {},
         {}},
        {"a rule whose every action is overruled is still listed",
         {archiveFirst, toLists},
         {"Archive first", "Lists"},
         Destination::archive(),
         false,
         false,
         {},
         false},
        {"the first tab wins", {tabs}, {"Tabs"}, {}, false, false, TabTarget::builtIn(InboxTab::updates), {}},
        {"disabled, blank, actionless and unmatched rules never count",
         {disabled(toTrash), blank, noAction, other, kEverything},
         {"Everything"},
         {},
         false,
         true,
         {},
         {}},
    };
    for (const auto& row : rows) {
        const auto outcome = RuleEngine::evaluate(message, row.rules, sample::kHomeAccount);
        ASSERT_TRUE(outcome) << row.name;
        EXPECT_EQ(outcome->message, message);
        EXPECT_EQ(outcome->ruleNames, row.names) << row.name;
        ASSERT_EQ(outcome->ruleIDs.size(), row.names.size()) << row.name;
        EXPECT_EQ(outcome->destination, row.destination) << row.name;
        EXPECT_EQ(outcome->markRead, row.markRead) << row.name;
        EXPECT_EQ(outcome->flag, row.flag) << row.name;
        EXPECT_EQ(outcome->tab, row.tab) << row.name;
        EXPECT_EQ(outcome->notify, row.notify) << row.name;
    }
    EXPECT_EQ(RuleEngine::evaluate(message, std::vector<MailRule>{toTrash, other}, std::nullopt)->ruleIDs,
              std::vector<Uuid>{toTrash.id});
    EXPECT_FALSE(RuleEngine::evaluate(
        message, std::vector<MailRule>{disabled(toTrash), blank, noAction, other}, std::nullopt));
    EXPECT_FALSE(RuleEngine::evaluate(message, {}, std::nullopt));
}

TEST(RuleEngine, ARealisticRuleSetOverTheSampleInbox) {
    const auto inbox = sample::inbox();
    const VIPList vips({"boss@example.com", "dana@example.com"});
    std::vector<MailCondition> vipConditions;
    for (const std::string& email : vips.sortedEmails())
        vipConditions.push_back(condition(Field::from, Op::is, email));
    const Uuid receipts = Uuid::random();
    const std::vector<MailRule> rules{
        rule("GitHub",
             {condition(Field::listID, Op::contains, "github.com"),
              condition(Field::subject, Op::beginsWith, "[corvane/")},
             {RuleAction::moveToTab(TabTarget::builtIn(InboxTab::updates)), RuleAction::markRead()}),
        rule("VIPs", vipConditions, {RuleAction::flag(), RuleAction::notify(true)}, ConditionSet::Match::any),
        rule("Applications",
             {condition(Field::subject, Op::contains, "UBERPRUFUNG"),
              condition(Field::senderDomain, Op::endsWith, ".de")},
             {RuleAction::moveTo("Bewerbungen/&AMQ-rger")}),
        rule("Newsletters",
             {condition(Field::senderDomain, Op::is, "shop.example.com"),
              condition(Field::listID, Op::isNot, "")},
             {RuleAction::archive(), RuleAction::moveToTab(TabTarget::custom(receipts))}),
        rule("Work", {condition(Field::account, Op::is, sample::kWorkAccount.string())},
             {RuleAction::notify(false)}),
        rule("Replies",
             {condition(Field::subject, Op::beginsWith, "re:"),
              condition(Field::cc, Op::isNot, "carol@example.com")},
             {RuleAction::trash()}),
    };
    RuleBook book;
    book.rules = rules;
    const auto outcomes = RuleEngine::process(inbox, sample::kHomeAccount, book, sample::kMorning);

    std::map<std::uint32_t, std::vector<std::string>> names;
    for (const RuleOutcome& outcome : outcomes) names[outcome.message.uid] = outcome.ruleNames;
    const std::map<std::uint32_t, std::vector<std::string>> expected{{101, {"GitHub"}},
                                                                     {103, {"VIPs"}},
                                                                     {104, {"Applications"}},
                                                                     {105, {"Newsletters"}},
                                                                     {108, {"VIPs", "Work"}}};
    EXPECT_EQ(names, expected);
    for (const MessageSummary& message : inbox)
        EXPECT_EQ(vips.matches(message),
                  RuleEngine::evaluate(message, std::vector<MailRule>{rules[1]}, std::nullopt).has_value())
            << "a rule made of the VIP addresses takes exactly the VIP mail: " << message.subject;

    ASSERT_EQ(outcomes.size(), 5u);
    EXPECT_EQ(outcomes[4].notify, true) << "the VIP rule's banner choice comes first";
    EXPECT_EQ(book.activity.front().summary, "Starred \u00B7 Banner");
    EXPECT_EQ(book.activity[2].summary, "Moved to Bewerbungen/\u00C4rger");
    EXPECT_EQ(book.activity.size(), 5u);
    EXPECT_EQ(book.tabAssignments.at("<corvane/corvane/pull/412@github.com>"),
              TabTarget::builtIn(InboxTab::updates));
    EXPECT_EQ(book.tabAssignments.at("<offer-99@mail.shop.example.com>"), TabTarget::custom(receipts));
    EXPECT_EQ(book.processed.size(), inbox.size());

    // Only the messages whose outcome doesn't silence them may raise a banner.
    std::vector<std::uint32_t> banners;
    for (const MessageSummary& message : RuleEngine::notifiable(inbox, outcomes))
        banners.push_back(message.uid);
    EXPECT_EQ(banners, (std::vector<std::uint32_t>{102, 103, 106, 107, 108}));
    EXPECT_EQ(RuleEngine::notifiable(inbox, {}), inbox);
}

TEST(RuleEngine, NewMailIsHandledOnce) {
    auto inbox = sample::inbox();
    RuleBook book;
    // No active rule: nothing is evaluated, but every key is remembered.
    book.rules = {disabled(kEverything)};
    EXPECT_TRUE(RuleEngine::process(inbox, sample::kHomeAccount, book, sample::kMorning).empty());
    ASSERT_EQ(book.processed.size(), inbox.size());
    EXPECT_EQ(book.processed[sample::odd], sample::kHomeAccount.string() +
                                               "\x1FINBOX\x1F"
                                               "107")
        << "a blank Message-ID is keyed by account, mailbox and UID";
    EXPECT_EQ(book.processed[sample::reply], "<cab9x=report.77@mail.builders.co.uk>");

    book.rules = {kEverything};
    MessageSummary again = inbox[sample::boss];
    again.messageID = "<BUDGET.1@example.com>";
    again.uid = 200;
    MessageSummary fresh = inbox[sample::reply];
    fresh.messageID = "<new.1@example.com>";
    MessageSummary twin = fresh;
    twin.messageID = " <NEW.1@EXAMPLE.COM> ";
    twin.uid = 201;
    const auto outcomes =
        RuleEngine::process(std::vector<MessageSummary>{inbox[sample::github], again, fresh, twin},
                            sample::kHomeAccount, book, sample::kMorning);
    ASSERT_EQ(outcomes.size(), 1u) << "handled before, or the same Message-ID in other letter case";
    EXPECT_EQ(outcomes[0].message, fresh);
    EXPECT_EQ(book.processed.size(), inbox.size() + 1);
    EXPECT_EQ(book.activity.size(), 1u);

    // Past the limit the oldest keys go, and their messages count as new again.
    std::vector<MessageSummary> flood;
    for (std::uint32_t uid = 1; uid <= RuleBook::processedLimit; ++uid)
        flood.push_back(sample::message(uid, "Flood", {}, {}, "<flood." + std::to_string(uid) + "@x>"));
    RuleEngine::process(flood, sample::kHomeAccount, book, sample::kMorning);
    EXPECT_EQ(book.processed.size(), RuleBook::processedLimit);
    EXPECT_EQ(book.processed.front(), "<flood.1@x>");
    EXPECT_EQ(RuleEngine::process(std::vector<MessageSummary>{inbox[sample::github]}, sample::kHomeAccount,
                                  book, sample::kMorning)
                  .size(),
              1u);
}

TEST(RuleEngine, ApplyNow) {
    const auto inbox = sample::inbox();
    RuleBook book;
    book.processed = {"<budget.1@example.com>"};
    MessageSummary deleted = inbox[sample::reply];
    deleted.flags = {"\\DELETED"};
    const MailRule attachments =
        disabled(rule("Files", {condition(Field::hasAttachment, Op::is, "")}, {RuleAction::flag()}));
    const MailRule github = disabled(
        rule("GitHub", {condition(Field::listID, Op::contains, "github")}, {RuleAction::markRead()}));
    const MailRule blank = rule("Blank", {condition(Field::body, Op::contains, "\n")}, {RuleAction::trash()});

    const auto outcomes =
        RuleEngine::applyNow(std::vector<MailRule>{attachments, github, blank},
                             std::vector<MessageSummary>{inbox[sample::boss], deleted, inbox[sample::github],
                                                         inbox[sample::shop], inbox[sample::github]},
                             sample::kHomeAccount, book, sample::kMorning);
    ASSERT_EQ(outcomes.size(), 3u)
        << "disabled rules apply, handled messages count again, deleted ones don't";
    EXPECT_EQ(outcomes[0].ruleNames, std::vector<std::string>{"Files"});
    EXPECT_EQ(outcomes[1].ruleNames, std::vector<std::string>{"GitHub"});
    EXPECT_EQ(book.processed,
              (std::vector<std::string>{"<budget.1@example.com>", "<corvane/corvane/pull/412@github.com>",
                                        "<corvane/corvane/pull/412@github.com>"}))
        << "no second copy of a known key; unmatched messages not recorded";
    EXPECT_EQ(book.activity.size(), 3u);
    EXPECT_TRUE(RuleEngine::applyNow(std::vector<MailRule>{blank}, inbox, sample::kHomeAccount, book,
                                     sample::kMorning)
                    .empty());
}

TEST(RuleEngine, BannersOfOutcomes) {
    const auto inbox = sample::inbox();
    const auto only = [&](std::vector<RuleAction> actions) {
        return RuleEngine::notifiable(
                   std::vector<MessageSummary>{inbox[sample::github], inbox[sample::reply]},
                   std::vector<RuleOutcome>{*RuleEngine::evaluate(
                       inbox[sample::github],
                       std::vector<MailRule>{
                           rule("R", {condition(Field::from, Op::contains, "git")}, std::move(actions))},
                       std::nullopt)})
            .size();
    };
    EXPECT_EQ(only({RuleAction::markRead()}), 1u);
    EXPECT_EQ(only({RuleAction::moveToTab(TabTarget::builtIn(InboxTab::updates))}), 2u);
    EXPECT_EQ(only({RuleAction::flag()}), 2u);
    EXPECT_EQ(only({RuleAction::archive(), RuleAction::notify(true)}), 2u);
    EXPECT_EQ(only({RuleAction::notify(false)}), 1u);

    // Outcomes and candidates meet by the message's list key: a unified list's copy is another key.
    const auto unified = inbox[sample::github].tagged(sample::kHomeAccount);
    EXPECT_EQ(RuleEngine::notifiable(
                  std::vector<MessageSummary>{unified},
                  std::vector<RuleOutcome>{*RuleEngine::evaluate(
                      inbox[sample::github],
                      std::vector<MailRule>{
                          rule("R", {condition(Field::from, Op::contains, "git")}, {RuleAction::trash()})},
                      std::nullopt)})
                  .size(),
              1u);
}

TEST(MailRule, SuggestedFromAMessage) {
    const auto inbox = sample::inbox();
    const struct {
        MessageSummary message;
        const char* name;
        Field field;
        Op op;
        const char* value;
    } rows[] = {
        {inbox[sample::github], "corvane/corvane", Field::listID, Op::contains, "corvane.corvane.github.com"},
        {inbox[sample::shop], "newsletter.shop.example.com", Field::listID, Op::contains,
         "newsletter.shop.example.com"},
        {inbox[sample::boss], "Mail from Chef", Field::from, Op::is, "Boss@Example.com"},
        {inbox[sample::odd], "Mail from ", Field::from, Op::is, "user@host@badexample.com"},
        {inbox[sample::blank], "New Rule", Field::subject, Op::contains, ""},
    };
    for (const auto& row : rows) {
        const MailRule suggested = MailRule::suggested(row.message);
        EXPECT_EQ(suggested.name, row.name);
        EXPECT_TRUE(suggested.isEnabled);
        EXPECT_TRUE(suggested.actions.empty());
        EXPECT_EQ(suggested.conditions.match, ConditionSet::Match::all);
        ASSERT_EQ(suggested.conditions.conditions.size(), 1u);
        const MailCondition& only = suggested.conditions.conditions[0];
        EXPECT_EQ(only.field, row.field) << row.name;
        EXPECT_EQ(only.op, row.op) << row.name;
        EXPECT_EQ(only.value, row.value) << row.name;
        EXPECT_FALSE(suggested.isRunnable()) << "not until an action is added";
    }
    EXPECT_FALSE(MailRule::suggested(inbox[sample::blank]).conditions.hasUsableConditions());
    EXPECT_NE(MailRule::suggested(inbox[sample::boss]).id, MailRule::suggested(inbox[sample::boss]).id);
}

TEST(ListIDParser, IdentifiersAndNames) {
    const struct {
        const char* value;
        std::optional<std::string> id;
        std::optional<std::string> name;
    } rows[] = {
        {"\"Corvane Developers\" <dev.corvane.example.org>", "dev.corvane.example.org", "Corvane Developers"},
        {"  Announcements <News.Example.COM > ", "News.Example.COM", "Announcements"},
        {"\u00A0plain.list.example.org\t", "plain.list.example.org", std::nullopt},
        {"broken> value <", "broken> value <", "broken> value"},
        {"<>", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"\" \" <x.example>", "x.example", std::nullopt},
        {"a <b> <c.example>", "c.example", "a <b>"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ListIDParser::listID(row.value), row.id) << row.value;
        EXPECT_EQ(ListIDParser::listName(row.value), row.name) << row.value;
    }
    EXPECT_EQ(ListIDParser::listID("x\n"), "x\n") << "line breaks are not trimmed";
}

TEST(FolderResolver, ExactPathThenNameAtTheRightDepth) {
    const auto box = [](std::string path, std::optional<std::string> delimiter,
                        std::vector<std::string> attributes = {}) {
        return Mailbox(std::move(path), std::move(delimiter), std::move(attributes), std::nullopt, 0, 0);
    };
    const std::vector<Mailbox> mailboxes{
        box("INBOX", "/"),
        box("Receipts", "/"),
        box("Work/Receipts", "/"),
        box("Archive/Receipts", "/", {"\\Noselect"}),
        box("Projects", "/", {"\\NoSelect"}),
        box("Lists/GitHub", "/"),
        box("&AMQ-rger", std::nullopt),
        box("Updates", "/"),
    };
    const struct {
        const char* folder;
        std::optional<std::string_view> name;
        std::optional<std::string> expected;
    } rows[] = {
        {"Work/Receipts", std::nullopt, "Work/Receipts"},
        {"Work.Receipts", std::nullopt, "Work/Receipts"},   // the server changed its delimiter
        {"Old/receipts", std::nullopt, "Work/Receipts"},    // same depth wins
        {"INBOX.Work.RECEIPTS", std::nullopt, "Receipts"},  // no depth fits: the first
        {"Old/Projects", std::nullopt, std::nullopt},       // by name only a selectable one
        {"Projects", std::nullopt, "Projects"},             // the exact path needs no test
        {"Team/github", std::nullopt, "Lists/GitHub"},
        {"Old/&AMQ-RGER", std::nullopt, "&AMQ-rger"},     // decoded, then compared ignoring case
        {"Lists/team.updates", std::nullopt, "Updates"},  // the piece after the last dot
        {"Old/Pinned", std::string_view("RECEIPTS"), "Work/Receipts"},  // a saved name, at the folder's depth
        {"Old/Pinned", std::string_view("Pinned"), std::nullopt},
        {"/", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        const auto found = FolderResolver::resolve(row.folder, row.name, mailboxes);
        EXPECT_EQ(found ? std::optional<std::string>(found->path) : std::nullopt, row.expected) << row.folder;
    }
}

}  // namespace
}  // namespace corvane
