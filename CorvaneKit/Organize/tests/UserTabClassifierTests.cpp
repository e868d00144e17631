#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "Accounts/SnoozeBook.h"
#include "MessageList/MessageThreader.h"
#include "Organize/CustomTab.h"
#include "Organize/RuleBook.h"
#include "Organize/TabTarget.h"
#include "Organize/UserTabClassifier.h"
#include "Organize/tests/SampleMail.h"

namespace corvane {
namespace {

using UserTabClassifier::StoredTabs;

}  // namespace

void PrintTo(const TabTarget& target, std::ostream* out) {
    if (const auto tab = target.builtInTab())
        *out << "builtIn(" << tab->rawValue() << ")";
    else
        *out << "custom(" << target.customID()->string() << ")";
}

namespace {

MailCondition condition(ConditionField field, ConditionOperator op, std::string value) {
    return MailCondition(Uuid::random(), field, op, std::move(value));
}

CustomTab tab(std::string name, ConditionSet::Match match, std::vector<MailCondition> conditions) {
    return CustomTab(Uuid::random(), std::move(name), "tag", ConditionSet(match, std::move(conditions)));
}

// A conversation of three: an old one from GitHub, the reply, the boss's newest message.
std::vector<MessageSummary> conversation() {
    const auto inbox = sample::inbox();
    return {inbox[sample::github], inbox[sample::reply], inbox[sample::boss]};
}

TEST(UserTabClassifier, StoredTabsThenCustomTabsThenTheFallback) {
    const auto messages = conversation();
    const CustomTab github = tab("GitHub", ConditionSet::Match::all,
                                 {condition(ConditionField::listID, ConditionOperator::contains, "github")});
    const CustomTab files = tab("Files", ConditionSet::Match::any,
                                {condition(ConditionField::hasAttachment, ConditionOperator::is, "")});
    const CustomTab blank = tab("Blank", ConditionSet::Match::any,
                                {condition(ConditionField::subject, ConditionOperator::contains, " ")});
    const CustomTab deleted = tab("Deleted", ConditionSet::Match::all, {});
    const auto key = [&](std::size_t i) { return *SnoozeBook::keyFor(messages[i].messageID); };

    const struct {
        const char* name;
        std::vector<CustomTab> tabs;
        StoredTabs stored;
        TabTarget expected;
    } rows[] = {
        {"nothing decides", {}, {}, TabTarget::builtIn(InboxTab::promotions)},
        {"blank tab takes nothing", {blank}, {}, TabTarget::builtIn(InboxTab::promotions)},
        {"custom tab, any message may fit", {blank, github}, {}, TabTarget::custom(github.id)},
        {"earlier custom tab wins", {files, github}, {}, TabTarget::custom(files.id)},
        {"a stored built-in tab of an older message beats custom tabs",
         {files, github},
         {{key(1), TabTarget::builtIn(InboxTab::updates)}},
         TabTarget::builtIn(InboxTab::updates)},
        {"the newest stored tab decides",
         {files, github},
         {{key(0), TabTarget::builtIn(InboxTab::paperTrail)}, {key(1), TabTarget::custom(github.id)}},
         TabTarget::custom(github.id)},
        {"a stored deleted tab passes to an older message",
         {files, github},
         {{key(2), TabTarget::custom(deleted.id)}, {key(0), TabTarget::custom(github.id)}},
         TabTarget::custom(github.id)},
        {"only deleted tabs stored: custom tabs decide",
         {github},
         {{key(2), TabTarget::custom(deleted.id)}},
         TabTarget::custom(github.id)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(UserTabClassifier::tab(messages, row.tabs, row.stored, std::nullopt, InboxTab::promotions),
                  row.expected)
            << row.name;
        int computed = 0;
        const TabTarget viaFunction = UserTabClassifier::tabComputingFallback(
            messages, row.tabs, row.stored, std::nullopt, [&](std::span<const MessageSummary> all) {
                ++computed;
                EXPECT_EQ(all.size(), 3u);
                return InboxTab::promotions;
            });
        EXPECT_EQ(viaFunction, row.expected) << row.name;
        EXPECT_EQ(computed, row.expected == TabTarget::builtIn(InboxTab::promotions) ? 1 : 0)
            << row.name << ": the fallback is worked out only when needed";
    }
}

TEST(UserTabClassifier, KeysAndAccounts) {
    auto messages = conversation();
    // The stored key is normalised; the message's Message-ID differs in case and blanks.
    messages[2].messageID = "  <BUDGET.1@Example.COM>\n";
    const StoredTabs stored{{"<budget.1@example.com>", TabTarget::builtIn(InboxTab::updates)}};
    EXPECT_EQ(UserTabClassifier::tab(messages, {}, stored, std::nullopt, InboxTab::primary),
              TabTarget::builtIn(InboxTab::updates));

    // Without accountID of their own, the messages are taken to be the given account's.
    const CustomTab home =
        tab("Home", ConditionSet::Match::all,
            {condition(ConditionField::account, ConditionOperator::is, sample::kHomeAccount.string())});
    const std::vector<CustomTab> tabs{home};
    EXPECT_EQ(UserTabClassifier::tab(messages, tabs, {}, sample::kHomeAccount, InboxTab::primary),
              TabTarget::custom(home.id));
    EXPECT_EQ(UserTabClassifier::tab(messages, tabs, {}, std::nullopt, InboxTab::primary),
              TabTarget::builtIn(InboxTab::primary));
    // The newest message's own account is the one assumed for the others.
    messages[2].accountID = sample::kHomeAccount;
    EXPECT_EQ(UserTabClassifier::tab(messages, tabs, {}, sample::kWorkAccount, InboxTab::primary),
              TabTarget::custom(home.id));

    // A message without a usable Message-ID is keyed by account, mailbox and UID in the book;
    // the choice never looks such keys up.
    auto bare = conversation();
    bare[2].messageID = " ";
    const StoredTabs byPlace{
        {RuleBook::messageKey(bare[2], sample::kHomeAccount), TabTarget::builtIn(InboxTab::updates)},
        {bare[2].id(), TabTarget::builtIn(InboxTab::updates)}};
    EXPECT_EQ(UserTabClassifier::tab(bare, {}, byPlace, sample::kHomeAccount, InboxTab::primary),
              TabTarget::builtIn(InboxTab::primary));

    EXPECT_EQ(UserTabClassifier::tab({}, tabs, stored, std::nullopt, InboxTab::updates),
              TabTarget::builtIn(InboxTab::updates));
}

// Identifiers beyond ASCII are lower-cased in full before the look-up, in both forms; lower-casing
// can even turn such a character into ASCII (the Kelvin sign into "k").
TEST(UserTabClassifier, MessageIDsBeyondASCII) {
    struct Case {
        const char* messageID;
        const char* storedKey;  // null: the key as the book builds it
        bool found;
    };
    const Case cases[] = {
        {"<Gr\u00FC\u00DFe.1@B\u00FCcher.DE>", "<gr\u00FC\u00DFe.1@b\u00FCcher.de>", true},
        {"<\u00C0B.2@x.org>", "<\u00E0b.2@x.org>", true},
        {"<\u212A3@x.org>", "<k3@x.org>", true},
        {"<\u212A3@x.org>", "<\u212A3@x.org>", false},
        {"<Gr\u00FC\u00DFe.1@B\u00FCcher.DE>", "<gr\u00FC\u00DFe.1@b\u00FCcher.at>", false},
        {"<Gr\u00FC\u00DFe.1@B\u00FCcher.DE>", "<xgr\u00FC\u00DFe.1@b\u00FCcher.de>", false},
        {"<Gr\u00FC\u00DFe.1@B\u00FCcher.DE>", "<gr\u00FC\u00DFe.1@b\u00FCcher.de", false},
        {"<\u00C0@x>", "<@x>", false},
        {"<AB\xFF.4@X.org>", nullptr, true},
    };
    for (const Case& c : cases) {
        auto messages = conversation();
        messages[2].messageID = c.messageID;
        const std::string key = c.storedKey ? c.storedKey : *SnoozeBook::keyFor(messages[2].messageID);
        const StoredTabs stored{{key, TabTarget::builtIn(InboxTab::updates)},
                                {"<unrelated@example.com>", TabTarget::builtIn(InboxTab::promotions)}};
        const TabTarget expected = TabTarget::builtIn(c.found ? InboxTab::updates : InboxTab::primary);
        EXPECT_EQ(UserTabClassifier::tab(messages, {}, stored, std::nullopt, InboxTab::primary), expected)
            << c.messageID << " " << c.storedKey;
        const std::vector<MessageThread> threads{MessageThread{messages}};
        const auto primary = [](std::span<const MessageSummary>) { return InboxTab::primary; };
        EXPECT_EQ(UserTabClassifier::tabsForThreads(threads, {}, stored, std::nullopt, primary),
                  std::vector<TabTarget>{expected})
            << c.messageID << " " << c.storedKey;
    }
}

TEST(UserTabClassifier, TheListFormChoosesAsEachCallWould) {
    auto inbox = sample::inbox();
    // Replies join their conversations; one message's stored tab names a deleted tab.
    inbox[sample::reply].inReplyTo = *inbox[sample::boss].messageID;
    const CustomTab germans =
        tab("Deutsch", ConditionSet::Match::any,
            {condition(ConditionField::from, ConditionOperator::contains, "muller"),
             condition(ConditionField::subject, ConditionOperator::contains, "UBERPRUFUNG")});
    const CustomTab lists =
        tab("Lists", ConditionSet::Match::all,
            {condition(ConditionField::listID, ConditionOperator::isNot, "x"),
             condition(ConditionField::senderDomain, ConditionOperator::endsWith, "example.com")});
    const std::vector<CustomTab> tabs{germans, lists};
    const StoredTabs stored{{"<budget.1@example.com>", TabTarget::custom(Uuid::random())},
                            {"<corvane/corvane/pull/412@github.com>", TabTarget::builtIn(InboxTab::updates)},
                            {"<standup.8@example.com>", TabTarget::custom(germans.id)}};
    const auto threads = MessageThreader::threads(inbox);
    const auto fallback = [](std::span<const MessageSummary> messages) {
        return messages.back().hasAttachments ? InboxTab::paperTrail : InboxTab::primary;
    };
    const auto chosen =
        UserTabClassifier::tabsForThreads(threads, tabs, stored, sample::kHomeAccount, fallback);
    ASSERT_EQ(chosen.size(), threads.size());
    for (std::size_t i = 0; i < threads.size(); ++i) {
        EXPECT_EQ(chosen[i], UserTabClassifier::tabComputingFallback(threads[i].messages, tabs, stored,
                                                                     sample::kHomeAccount, fallback))
            << threads[i].subject();
    }
    // A stored built-in tab, a stored custom tab, custom tabs by conditions, the fallback.
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), TabTarget::builtIn(InboxTab::updates)), 1);
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), TabTarget::custom(germans.id)), 2);
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), TabTarget::custom(lists.id)), 3)
        << "the shop, the boss, the odd sender";
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), TabTarget::builtIn(InboxTab::primary)), 1);
}

TEST(UserTabClassifier, CountsPerTab) {
    const CustomTab github = tab("GitHub", ConditionSet::Match::all,
                                 {condition(ConditionField::listID, ConditionOperator::contains, "github")});
    const std::vector<CustomTab> tabs{github, tab("Empty", ConditionSet::Match::all, {})};

    const auto empty = UserTabClassifier::counts(
        {}, tabs, [](const MessageThread&) { return TabTarget::builtIn(InboxTab::primary); });
    EXPECT_EQ(empty.size(), 6u);
    for (const auto& [target, count] : empty)
        EXPECT_EQ(count, UserTabClassifier::TabCount{}) << "all start at zero";

    const auto threads = MessageThreader::threads(sample::inbox());
    const Uuid stray = Uuid::random();
    const auto counts = UserTabClassifier::counts(threads, tabs, [&](const MessageThread& thread) {
        if (thread.messages.front().subject == "") return TabTarget::custom(stray);
        return UserTabClassifier::tab(thread.messages, tabs, {}, std::nullopt, InboxTab::primary);
    });
    EXPECT_EQ(counts.size(), 7u) << "a target outside the given tabs gets its own entry";
    // Only the reply was read; every sample message stands alone.
    EXPECT_EQ(counts.at(TabTarget::custom(github.id)), (UserTabClassifier::TabCount{1, 1}));
    EXPECT_EQ(counts.at(TabTarget::builtIn(InboxTab::primary)), (UserTabClassifier::TabCount{6, 5}));
    EXPECT_EQ(counts.at(TabTarget::custom(stray)), (UserTabClassifier::TabCount{1, 1}));
    EXPECT_EQ(counts.at(TabTarget::builtIn(InboxTab::updates)), UserTabClassifier::TabCount{});
}

TEST(TabTarget, JsonFormAndItsFailures) {
    const Uuid id = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(encodeJson(TabTarget::builtIn(InboxTab::updates)), R"({"builtIn":{"_0":"updates"}})");
    EXPECT_EQ(encodeJson(TabTarget::custom(id)),
              R"({"custom":{"_0":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}})");
    EXPECT_EQ(decodeJson<TabTarget>(R"({"custom":{"_0":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"},"other":1})"),
              TabTarget::custom(id));

    for (const char* json :
         {R"({"builtIn":{"_0":"updates"},"custom":{"_0":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}})", "{}",
          R"({"primary":{}})"}) {
        const auto read = decodeJson<TabTarget>(json);
        ASSERT_FALSE(read) << json;
        EXPECT_EQ(read.error().description(), "Invalid number of keys found, expected one.") << json;
    }
    for (const char* json :
         {R"({"builtIn":{"_0":"social"}})", R"({"builtIn":{}})", R"({"custom":{"_0":"tab"}})",
          R"({"custom":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"})"})
        EXPECT_FALSE(decodeJson<TabTarget>(json)) << json;

    std::unordered_set<TabTarget> targets{TabTarget::builtIn(InboxTab::updates), TabTarget::custom(id),
                                          TabTarget::builtIn(InboxTab::updates)};
    EXPECT_EQ(targets.size(), 2u);
}

TEST(CustomTab, JsonFormIsStrict) {
    const CustomTab tab(*Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), "Receipts", "creditcard",
                        ConditionSet(ConditionSet::Match::any, {}));
    const std::string json =
        R"({"conditions":{"conditions":[],"match":"any"},"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
        R"("name":"Receipts","symbol":"creditcard"})";
    EXPECT_EQ(encodeJson(tab), json);
    EXPECT_EQ(decodeJson<CustomTab>(json), tab);
    EXPECT_FALSE(
        decodeJson<CustomTab>(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"R","symbol":"tag"})"));
    EXPECT_FALSE(decodeJson<CustomTab>(
        R"({"conditions":{"conditions":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","field":"from","op":"like",)"
        R"("value":"x"}],"match":"any"},"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"R","symbol":"tag"})"));

    ASSERT_EQ(CustomTab::symbolChoices().size(), 18u);
    EXPECT_EQ(CustomTab::symbolChoices().front(), "tag");
    EXPECT_EQ(CustomTab::symbolChoices()[13], "chevron.left.forwardslash.chevron.right");
    EXPECT_EQ(CustomTab::symbolChoices().back(), "calendar");
}

}  // namespace
}  // namespace corvane
