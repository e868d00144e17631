// The inbox tab editor over the real main window, as a person uses it: "New Tab…" at the end of
// the tab strip opens the sheet, Add Tab waits for a name and a condition, and the saved tab joins
// the strip, selected, and the organiser's file; the empty tab's and the pill's "Edit Tab…" open
// it again, Escape changes nothing, and Delete… asks before the tab goes. Grabs of the sheet in light and
// dark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../AppDesktop.h"
#include "Support/Uuid.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::AppDesktop;
using testing::mainWindowIndex;
using testing::texts;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

std::optional<ViewItem> firstNamed(ViewTestSession& session, const std::string& objectName) {
    const auto found = session.itemsNamed(objectName);
    if (found.empty()) return std::nullopt;
    return found.front();
}

// The tab strip's pill showing `title`, if any.
std::optional<ViewItem> pill(ViewTestSession& session, const std::string& title) {
    const auto strip = firstNamed(session, "tabStrip");
    if (!strip) return std::nullopt;
    for (const auto& item : session.itemsShowing(title))
        if (item.text == title && item.objectName.empty() && strip->contains(item)) return item;
    return std::nullopt;
}

nlohmann::json storedOrganizer(ViewTestSession& session) {
    std::ifstream file(session.dataHome() / "Corvane" / "Organizer.json");
    return nlohmann::json::parse(file, nullptr, false);
}

class CustomTabSheet : public ::testing::TestWithParam<std::string> {};

TEST_P(CustomTabSheet, NewTabJoinsTheStripOnceNamedAndEditTabLeavesItOrDeletesItAfterAsking) {
    auto o = AppDesktop::options(ViewTestSession::Display::xvfb, "organizer-new-tab-" + GetParam());
    ViewTestSession session(o);
    const nlohmann::json server = {{"host", "imap.example.test"}, {"port", 993}, {"security", "tls"}};
    const nlohmann::json accounts = nlohmann::json::array({{{"id", Uuid::random().string()},
                                                            {"email", "ana@example.test"},
                                                            {"name", "Work"},
                                                            {"username", "ana@example.test"},
                                                            {"imap", server},
                                                            {"smtp", server},
                                                            {"smtpSavesSentCopy", false}}});
    std::filesystem::create_directories(session.dataHome() / "Corvane");
    std::ofstream(session.dataHome() / "Corvane" / "accounts.json") << accounts.dump();
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", GetParam()}}.dump();
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    int window = -1;
    ASSERT_TRUE(session.waitUntil([&] { return (window = mainWindowIndex(session)) >= 0; }))
        << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return firstNamed(session, "newTabButton").has_value(); }))
        << session.logFile();

    ASSERT_TRUE(session.click(firstNamed(session, "newTabButton")));
    ASSERT_TRUE(session.waitUntil([&] {
        return texts(session, "organizerSheetTitle") == std::vector<std::string>{"New Tab"};
    })) << session.logFile();
    const auto sheet = *firstNamed(session, "organizerSheet");
    EXPECT_EQ(sheet.width, 560);
    EXPECT_EQ(sheet.height, 420);
    EXPECT_EQ(texts(session, "organizerSave"), std::vector<std::string>{"Add Tab"});
    EXPECT_TRUE(session.itemsNamed("organizerDelete").empty());  // a new tab has nothing to delete

    // Nothing typed yet: Return adds nothing.
    session.key("Return", window);
    EXPECT_FALSE(session.itemsNamed("organizerSheetTitle").empty());

    ASSERT_TRUE(session.click(firstNamed(session, "customTabName")));
    session.type("  Receipts ", window);
    ASSERT_TRUE(session.click(firstNamed(session, "conditionValueField")));
    session.type("invoice", window);
    ASSERT_TRUE(session.waitUntil([&] {
        const auto value = firstNamed(session, "conditionValueField");
        return value && value->text == "invoice";
    }));
    EXPECT_FALSE(session.grab("new-tab-sheet", window).empty());

    ASSERT_TRUE(session.click(firstNamed(session, "organizerSave")));
    ASSERT_TRUE(session.waitUntil([&] {
        return session.itemsNamed("organizerSheetTitle").empty() && pill(session, "Receipts");
    })) << session.logFile();
    EXPECT_FALSE(session.grab("new-tab-strip", window).empty());

    ASSERT_TRUE(session.waitUntil([&] { return storedOrganizer(session).contains("customTabs"); }));
    const auto tabs = storedOrganizer(session)["customTabs"];
    ASSERT_EQ(tabs.size(), 1u) << tabs.dump();
    EXPECT_EQ(tabs[0]["name"], "Receipts");
    EXPECT_EQ(tabs[0]["symbol"], "tag");
    EXPECT_EQ(tabs[0]["conditions"]["conditions"][0]["value"], "invoice");
    EXPECT_EQ(tabs[0]["conditions"]["conditions"][0]["field"], "subject");

    // The empty tab's "Edit Tab…" opens the same tab, saved: Escape leaves it as it was.
    const auto editorShown = [&] {
        return session.waitUntil(
            [&] { return texts(session, "organizerSheetTitle") == std::vector<std::string>{"Edit Tab"}; });
    };
    ASSERT_TRUE(session.waitUntil([&] { return firstNamed(session, "emptyEditTabButton").has_value(); }));
    ASSERT_TRUE(session.click(firstNamed(session, "emptyEditTabButton")));
    ASSERT_TRUE(editorShown()) << session.logFile();
    EXPECT_EQ(texts(session, "organizerSave"), std::vector<std::string>{"Save"});
    EXPECT_EQ(texts(session, "customTabName"), std::vector<std::string>{"Receipts"});
    session.key("Escape", window);
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("organizerSheetTitle").empty(); }));
    EXPECT_EQ(storedOrganizer(session)["customTabs"], tabs);

    // The pill's "Edit Tab…" too; Delete… asks first: its Cancel keeps the tab and the sheet,
    // "Delete Tab" takes the tab away.
    ASSERT_TRUE(session.rightClick(pill(session, "Receipts")));
    ASSERT_TRUE(session.waitUntil([&] { return firstNamed(session, "editTab").has_value(); }));
    ASSERT_TRUE(session.click(firstNamed(session, "editTab")));
    ASSERT_TRUE(editorShown()) << session.logFile();
    ASSERT_TRUE(session.click(firstNamed(session, "organizerDelete")));
    ASSERT_TRUE(session.waitUntil([&] {
        return texts(session, "deleteQuestionTitle") ==
               std::vector<std::string>{"Delete the \u201CReceipts\u201D tab?"};
    }));
    EXPECT_FALSE(session.grab("edit-tab-delete-question", window).empty());
    ASSERT_TRUE(session.click(firstNamed(session, "deleteQuestionCancel")));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("deleteQuestionTitle").empty(); }));
    EXPECT_FALSE(session.itemsNamed("organizerSheetTitle").empty());
    ASSERT_TRUE(session.click(firstNamed(session, "organizerDelete")));
    ASSERT_TRUE(session.waitUntil([&] { return firstNamed(session, "deleteQuestionConfirm").has_value(); }));
    ASSERT_TRUE(session.click(firstNamed(session, "deleteQuestionConfirm")));
    ASSERT_TRUE(session.waitUntil(
        [&] { return session.itemsNamed("organizerSheetTitle").empty() && !pill(session, "Receipts"); }));
    ASSERT_TRUE(session.waitUntil([&] { return storedOrganizer(session)["customTabs"].empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Appearances, CustomTabSheet, ::testing::Values("light", "dark"));

}  // namespace
}  // namespace corvane
