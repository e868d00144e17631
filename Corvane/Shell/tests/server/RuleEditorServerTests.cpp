// The rule editor over the real main window, as a person uses it: a right click on a message
// offers "Create Rule from Selection…", the sheet opens on a rule from its sender, Add Rule waits
// for an action, Apply to Inbox… asks with the count first, and the rule saved with a second
// condition and an action lands in the rule book.
// Grabs of the sheet in light and dark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::shows;
using testing::texts;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

std::optional<ViewItem> named(ViewTestSession& session, const std::string& objectName,
                              std::size_t index = 0) {
    const auto found = session.itemsNamed(objectName);
    if (found.size() <= index) return std::nullopt;
    return found[index];
}

nlohmann::json storedRules(ViewTestSession& session) {
    std::ifstream file(session.dataHome() / "Corvane" / "Rules.json");
    return nlohmann::json::parse(file, nullptr, false);
}

class RuleEditorSheet : public ::testing::TestWithParam<std::string> {};

TEST_P(RuleEditorSheet, ARuleFromAMessagesMenuTakesAnotherConditionAndAnActionIntoTheRuleBook) {
    testing::SignedInApp app(
        "rita", "rule-editor-" + GetParam(),
        nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", GetParam()}}.dump());
    auto& session = app.session;
    const auto subject = "Lunch plans " + Uuid::random().string().substr(0, 8);
    testing::sendThroughPostfix(app.env, "rita", session.home(), subject, "Shall we meet at noon?");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    std::optional<ViewItem> row;
    ASSERT_TRUE(session.waitUntil(
        [&] {
            for (const auto& item : session.itemsNamed("rowSubject"))
                if (item.text == subject) row = item;
            return row.has_value();
        },
        std::chrono::seconds(60)))
        << session.logFile();

    ASSERT_TRUE(session.rightClick(*row));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "menu_createRule").has_value(); }))
        << session.logFile();
    EXPECT_EQ(named(session, "menu_createRule")->text, "Create Rule from Selection…");
    ASSERT_TRUE(session.click(named(session, "menu_createRule")));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "ruleEditorTitle", "New Rule"); }))
        << session.logFile();
    const auto sheet = *named(session, "ruleEditorSheet");
    EXPECT_EQ(sheet.width, 600);
    EXPECT_EQ(sheet.height, 520);
    EXPECT_EQ(texts(session, "ruleName"), std::vector<std::string>{"Mail from Alice"});
    EXPECT_EQ(texts(session, "conditionValueField"), std::vector<std::string>{app.env.user("alice").address});
    EXPECT_EQ(texts(session, "ruleSave"), std::vector<std::string>{"Add Rule"});
    EXPECT_TRUE(session.itemsNamed("conditionMatchHeader").empty());  // one condition: no match mode

    // The one row is Move to Folder with no folder: nothing to save yet.
    ASSERT_TRUE(session.click(named(session, "ruleSave")));
    EXPECT_TRUE(shows(session, "ruleEditorTitle", "New Rule"));

    ASSERT_TRUE(session.click(named(session, "addConditionButton")));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("conditionValueField").size() == 2; }));
    EXPECT_FALSE(session.itemsNamed("conditionMatchHeader").empty());
    ASSERT_TRUE(session.click(named(session, "conditionValueField", 1)));
    ASSERT_TRUE(session.type("example.test"));
    ASSERT_TRUE(session.click(named(session, "addActionButton")));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("actionRow").size() == 2; }));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto values = texts(session, "conditionValueField");
        return values.size() == 2 && values[1] == "example.test";
    }));
    EXPECT_FALSE(session.grab("rule-editor-sheet").empty());

    // Apply to Inbox… asks first with the count of the Inbox mail it would act on (this user's
    // Inbox holds mail of earlier runs too); Cancel there returns to the edits as they were.
    ASSERT_TRUE(session.click(named(session, "ruleApply")));
    ASSERT_TRUE(session.waitUntil([&] { return named(session, "ruleApplyTitle").has_value(); })) << session.logFile();
    const auto question = named(session, "ruleApplyTitle")->text.value_or("");
    EXPECT_TRUE(question.starts_with("Apply to ") && question.ends_with(" in your Inboxes?")) << question;
    EXPECT_FALSE(session.grab("rule-apply-question").empty());
    ASSERT_TRUE(session.click(named(session, "ruleApplyCancel")));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("ruleApplyTitle").empty(); }));
    EXPECT_EQ(texts(session, "conditionValueField"),
              (std::vector<std::string>{app.env.user("alice").address, "example.test"}));

    ASSERT_TRUE(session.click(named(session, "ruleSave")));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("ruleEditorTitle").empty(); }))
        << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return storedRules(session).contains("rules"); }));
    const auto rules = storedRules(session)["rules"];
    ASSERT_EQ(rules.size(), 1u) << rules.dump();
    EXPECT_EQ(rules[0]["name"], "Mail from Alice");
    EXPECT_EQ(rules[0]["isEnabled"], true);
    const auto conditions = rules[0]["conditions"]["conditions"];
    ASSERT_EQ(conditions.size(), 2u) << conditions.dump();
    EXPECT_EQ(conditions[0]["field"], "from");
    EXPECT_EQ(conditions[0]["op"], "is");
    EXPECT_EQ(conditions[0]["value"], app.env.user("alice").address);
    EXPECT_EQ(conditions[1]["field"], "from");
    EXPECT_EQ(conditions[1]["op"], "contains");
    EXPECT_EQ(conditions[1]["value"], "example.test");
    EXPECT_EQ(rules[0]["actions"], nlohmann::json::parse(R"([{"markRead": {}}])"));
}

INSTANTIATE_TEST_SUITE_P(Appearances, RuleEditorSheet, ::testing::Values("light", "dark"));

}  // namespace
}  // namespace corvane
