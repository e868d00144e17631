/*
 * Checks the tables behind the settings window: the settings, their panes, the sidebar groups and
 * the search entries built from them. The enum order is the backbone, since search entries must
 * follow the settings' order and the flattened sidebar must follow the panes' order. Raw values
 * link the tables, so each search entry is turned back into its setting before its pane and
 * keywords are compared. Adding or removing a setting means changing the count of 57 in two tests.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "Kit/core/SettingID.h"
#include "Kit/core/SettingsPane.h"

namespace corvane {
namespace {

TEST(SettingID, SearchEntriesFollowTheSettingsInOrderWithThePaneTitleLast) {
    const auto entries = SettingIDs::searchEntries();
    ASSERT_EQ(entries.size(), 57u);
    // This is one past the previous entry's place, so the order must rise strictly. An entry equal
    // to the one before it fails as well as one out of order: after place 4 the next must be at
    // least 5.
    std::size_t next = 0;  // entries keep the settings' order
    for (const auto& entry : entries) {
        const auto id = SettingIDs::fromRawValue(entry.id);
        // Stops the test on an unknown id, because the lines below dereference it.
        ASSERT_TRUE(id) << entry.id;
        const auto at = static_cast<std::size_t>(*id);
        EXPECT_GE(at, next) << entry.id;
        next = at + 1;
        EXPECT_EQ(entry.pane, SettingsPanes::rawValue(SettingIDs::pane(*id)));
        EXPECT_EQ(entry.keywords.back(), SettingsPanes::title(SettingIDs::pane(*id)));
    }
    for (const auto* placed : {"backgroundHelper", "listDensity", "listTextSize", "mutedConversations", "openAtLogin",
                               "defaultApp", "swipes", "rules", "customTabs", "storageLimit", "profiles"})
        EXPECT_TRUE(std::ranges::any_of(entries, [&](const auto& e) { return e.id == placed; })) << placed;
    const auto menuBar = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.id == "menuBar"; });
    ASSERT_NE(menuBar, entries.end());
    // The whole list is compared here: the setting's own words come first, and the title of its
    // pane is added at the end.
    EXPECT_EQ(menuBar->keywords, (std::vector<std::string>{"menubar", "status", "extra", "General"}));
    const auto summaries = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.id == "summaries"; });
    ASSERT_NE(summaries, entries.end());
    EXPECT_EQ(summaries->title, "TL;DR above long conversations");
    EXPECT_EQ(summaries->keywords.back(), "AI");
}

TEST(SettingID, RawValuesRoundTripExactlyAndTitlesUseThisPlatformsWords) {
    std::set<std::string_view> raws;
    for (const auto id : SettingIDs::allCases()) {
        // The set drops duplicates, so a raw value shared by two settings would leave it with
        // fewer than 57.
        raws.insert(SettingIDs::rawValue(id));
        EXPECT_EQ(SettingIDs::fromRawValue(SettingIDs::rawValue(id)), id);
    }
    EXPECT_EQ(raws.size(), 57u);
    EXPECT_EQ(SettingsPanes::fromRawValue("storage"), SettingsPane::storage);
    // Raw values are matched with their exact case, and an unknown one gives an empty result
    // instead of a default pane or setting.
    EXPECT_EQ(SettingsPanes::fromRawValue("Storage"), std::nullopt);
    EXPECT_EQ(SettingIDs::fromRawValue("DarkMail"), std::nullopt);
    EXPECT_EQ(SettingIDs::title(SettingID::dockBadge), "Show unread count on the panel icon");
    EXPECT_EQ(SettingIDs::title(SettingID::spotlight), "Show recent mail in desktop search");
    EXPECT_EQ(SettingsPanes::subtitle(SettingsPane::general), "How Corvane fits into your computer.");
    EXPECT_EQ(SettingsPanes::subtitle(SettingsPane::storage), "How much room mail takes on this computer.");
}

TEST(SettingsPane, SidebarGroupsHoldEveryPaneOnceInTableOrder) {
    std::vector<SettingsPane> flattened;
    for (const auto& group : SettingsPanes::sidebarGroups()) flattened.insert(flattened.end(), group.begin(), group.end());
    EXPECT_EQ(SettingsPanes::sidebarGroups().size(), 4u);
    // The comparison covers length as well as order, so a pane that is missing, repeated or moved
    // between groups fails here.
    EXPECT_TRUE(std::ranges::equal(flattened, SettingsPanes::allCases()));
}

}  // namespace
}  // namespace corvane
