#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "Kit/core/SettingID.h"
#include "Kit/core/SettingsPane.h"

namespace corvane {
namespace {

TEST(SettingID, SearchEntriesCoverEverySettingInOrderWithThePaneTitleLast) {
    const auto entries = SettingIDs::searchEntries();
    ASSERT_EQ(entries.size(), 57u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto id = SettingIDs::allCases()[i];
        EXPECT_EQ(entries[i].id, SettingIDs::rawValue(id));
        EXPECT_EQ(entries[i].pane, SettingsPanes::rawValue(SettingIDs::pane(id)));
        EXPECT_EQ(entries[i].keywords.back(), SettingsPanes::title(SettingIDs::pane(id)));
    }
    const auto menuBar = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.id == "menuBar"; });
    ASSERT_NE(menuBar, entries.end());
    EXPECT_EQ(menuBar->keywords, (std::vector<std::string>{"menubar", "status", "extra", "General"}));
    const auto summaries = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.id == "summaries"; });
    ASSERT_NE(summaries, entries.end());
    EXPECT_EQ(summaries->title, "TL;DR above long conversations");
    EXPECT_EQ(summaries->keywords.back(), "AI");
}

TEST(SettingID, RawValuesRoundTripExactlyAndTitlesUseThisPlatformsWords) {
    std::set<std::string_view> raws;
    for (const auto id : SettingIDs::allCases()) {
        raws.insert(SettingIDs::rawValue(id));
        EXPECT_EQ(SettingIDs::fromRawValue(SettingIDs::rawValue(id)), id);
    }
    EXPECT_EQ(raws.size(), 57u);
    EXPECT_EQ(SettingsPanes::fromRawValue("storage"), SettingsPane::storage);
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
    EXPECT_TRUE(std::ranges::equal(flattened, SettingsPanes::allCases()));
}

}  // namespace
}  // namespace corvane
