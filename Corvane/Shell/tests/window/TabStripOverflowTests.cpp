// The inbox tab strip in a narrow window with more tabs than fit: the wheel scrolls it to the
// tabs beyond its edge and back, and the menu at its end lists every tab; a tab chosen there is
// selected and scrolled into view, and the menu keeps the strip's order when it opens again. Grabs of the strip in light and dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../AppDesktop.h"
#include "Support/Uuid.h"
#include "WindowQueries.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::AppDesktop;
using testing::mainWindowIndex;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

std::optional<ViewItem> firstShown(ViewTestSession& session, const std::string& objectName) {
    const auto found = session.itemsNamed(objectName);
    if (found.empty()) return std::nullopt;
    return found.front();
}

// The label of the strip's pill titled `title`, where any of it shows.
std::optional<ViewItem> pillLabel(ViewTestSession& session, const std::string& title) {
    const auto strip = firstShown(session, "tabStrip");
    if (!strip) return std::nullopt;
    for (const auto& item : session.itemsShowing(title)) {
        const bool inside = item.x < strip->x + strip->width && item.x + item.width > strip->x &&
                            item.y >= strip->y && item.y < strip->y + strip->height;
        if (item.text == title && item.objectName.empty() && inside) return item;
    }
    return std::nullopt;
}

// Whether the whole label of that pill shows within the strip.
bool wholeInStrip(ViewTestSession& session, const std::string& title) {
    const auto strip = firstShown(session, "tabStrip");
    const auto label = pillLabel(session, title);
    return strip && label && strip->contains(*label);
}

nlohmann::json customTab(const std::string& id, const std::string& name, const std::string& word) {
    return {{"id", id},
            {"name", name},
            {"symbol", "tag"},
            {"conditions",
             {{"match", "all"},
              {"conditions",
               nlohmann::json::array(
                   {{{"id", Uuid::random().string()}, {"field", "subject"}, {"op", "contains"}, {"value", word}}})}}}};
}

TEST(TabStripOverflow, ANarrowStripScrollsByWheelAndItsMenuReachesEveryTab) {
    ViewTestSession session(AppDesktop::options(ViewTestSession::Display::xvfb, "tab-strip-overflow"));
    const nlohmann::json server = {{"host", "imap.example.test"}, {"port", 993}, {"security", "tls"}};
    const nlohmann::json accounts = nlohmann::json::array({{{"id", Uuid::random().string()},
                                                            {"email", "ana@example.test"},
                                                            {"name", "Work"},
                                                            {"username", "ana@example.test"},
                                                            {"imap", server},
                                                            {"smtp", server},
                                                            {"smtpSavesSentCopy", false}}});
    const std::string last = "Travel plans";
    const std::string lastID = Uuid::random().string();
    const nlohmann::json organizer = {
        {"customTabs", nlohmann::json::array({customTab(Uuid::random().string(), "Receipts", "invoice"),
                                              customTab(Uuid::random().string(), "Newsletters", "digest"),
                                              customTab(Uuid::random().string(), "Family", "mum"),
                                              customTab(lastID, last, "flight")})}};
    std::filesystem::create_directories(session.dataHome() / "Corvane");
    std::ofstream(session.dataHome() / "Corvane" / "accounts.json") << accounts.dump();
    std::ofstream(session.dataHome() / "Corvane" / "Organizer.json") << organizer.dump();
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json")
        << nlohmann::json{{"corvane.onboardingShown", true}}.dump();
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    int window = -1;
    ASSERT_TRUE(session.waitUntil([&] { return (window = mainWindowIndex(session)) >= 0; })) << session.logFile();
    ASSERT_TRUE(session.resize(window, 820, 700));
    ASSERT_TRUE(session.waitUntil([&] { return wholeInStrip(session, "Primary"); })) << session.logFile();

    // The last tab lies beyond the strip's edge; the wheel brings it in, and back.
    ASSERT_FALSE(wholeInStrip(session, last)) << "the strip is wide enough for every tab";
    ASSERT_TRUE(session.wheel(*firstShown(session, "tabStrip"), 10));
    EXPECT_TRUE(session.waitUntil([&] { return wholeInStrip(session, last); })) << "the wheel didn't scroll the strip";
    EXPECT_FALSE(wholeInStrip(session, "Primary"));
    ASSERT_TRUE(session.wheel(*firstShown(session, "tabStrip"), -10));
    EXPECT_TRUE(session.waitUntil([&] { return wholeInStrip(session, "Primary"); }));
    EXPECT_FALSE(wholeInStrip(session, last));

    // The menu at the strip's end lists every tab; the one chosen there is selected and shown.
    ASSERT_TRUE(session.waitUntil([&] { return firstShown(session, "moreTabsButton").has_value(); }))
        << "no way to reach the tabs beyond the edge";
    testing::snapshotLightAndDark(session, window, "TabStripOverflow", session.logFile().parent_path());
    ASSERT_TRUE(session.click(firstShown(session, "moreTabsButton")));
    ASSERT_TRUE(session.waitUntil([&] { return firstShown(session, "tabsMenu_" + lastID).has_value(); }));
    for (const auto& title : {"Primary", "Updates", "Promotions", "Paper Trail", "Receipts", "Newsletters", "Family"})
        EXPECT_TRUE(testing::itemWithText(session, title)) << title;
    EXPECT_FALSE(session.grab("tabs-menu", window).empty());
    ASSERT_TRUE(session.click(firstShown(session, "tabsMenu_" + lastID)));
    EXPECT_TRUE(session.waitUntil([&] {
        const auto title = firstShown(session, "listTitleText");
        return title && title->text && title->text->find(last) != std::string::npos;
    })) << session.logFile();
    EXPECT_TRUE(session.waitUntil([&] { return wholeInStrip(session, last); }));
    EXPECT_FALSE(session.grab("tab-chosen-from-menu", window).empty());

    // Opened again after the choice, it lists the tabs in the strip's order, "New Tab…" below them.
    ASSERT_TRUE(session.click(firstShown(session, "moreTabsButton")));
    ASSERT_TRUE(session.waitUntil([&] { return firstShown(session, "tabsMenu_" + lastID).has_value(); }));
    std::vector<std::pair<double, std::string>> entries;
    for (const auto& item : session.items())
        if (item.objectName.starts_with("tabsMenu")) entries.emplace_back(item.y, item.text.value_or(""));
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> titles;
    for (const auto& [y, title] : entries) titles.push_back(title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Primary", "Updates", "Promotions", "Paper Trail", "Receipts", "Newsletters",
                                                "Family", last, "New Tab\u2026"}));
    EXPECT_FALSE(session.grab("tabs-menu-again", window).empty());
}

}  // namespace
}  // namespace corvane
