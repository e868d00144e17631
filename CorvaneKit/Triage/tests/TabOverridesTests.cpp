#include <gtest/gtest.h>

#include <string>

#include "Triage/TabOverrides.h"

namespace corvane {
namespace {

TEST(TabOverrides, SenderBeatsDomainAndDomainChangesClearTheSender) {
    TabOverrides overrides;
    overrides.set(InboxTab::updates, " <Ann@Shop.Example> ", false);
    overrides.set(InboxTab::promotions, "bob@shop.example", true);
    EXPECT_EQ(overrides.tab("ANN@shop.example"), InboxTab::updates);
    EXPECT_EQ(overrides.tab("carl@shop.example"), InboxTab::promotions);
    EXPECT_EQ(overrides.tab("carl@mail.shop.example"), std::nullopt);  // parent domains are not tried
    EXPECT_EQ(overrides.tab("not an address"), std::nullopt);

    // A domain choice made through Ann's address drops her own correction.
    overrides.set(InboxTab::paperTrail, "ann@shop.example", true);
    EXPECT_TRUE(overrides.senders.empty());
    EXPECT_EQ(overrides.tab("ann@shop.example"), InboxTab::paperTrail);

    overrides.set(InboxTab::primary, "ann@shop.example", false);
    overrides.set(std::nullopt, "ann@shop.example", true);  // reset the domain: both go
    EXPECT_EQ(overrides, TabOverrides{});

    overrides.set(InboxTab::updates, "@nowhere", false);  // dropped without notice
    EXPECT_EQ(overrides, TabOverrides{});
}

TEST(TabOverrides, JsonNeedsBothMapsAndKnownTabs) {
    TabOverrides overrides;
    overrides.set(InboxTab::paperTrail, "bills@power.example", false);
    const auto json = encodeJson(overrides);
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, R"({"domains":{},"senders":{"bills@power.example":"paperTrail"}})");
    EXPECT_EQ(decodeJson<TabOverrides>(*json), overrides);
    EXPECT_FALSE(decodeJson<TabOverrides>(R"({"senders":{}})"));
    EXPECT_FALSE(decodeJson<TabOverrides>(R"({"domains":{"x.example":"Primary"},"senders":{}})"));
}

}  // namespace
}  // namespace corvane
