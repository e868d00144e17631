#include <gtest/gtest.h>

#include "Kit/qt/SettingsRouter.h"
#include "Settings/qt/SettingsWindowModel.h"

namespace corvane {
namespace {

TEST(SettingsWindowModel, TakesEachRouterRequestOnceWhileShownAndAWaitingOneWhenItShows) {
    SettingsRouter router;
    SettingsWindowModel model(router);

    // Set while the window is closed: it waits in the router until the window shows.
    router.requestPlace(SettingsPane::privacy, SettingID::spotlight);
    EXPECT_EQ(model.pane(), "general");
    model.appeared();
    EXPECT_EQ(model.pane(), "privacy");
    EXPECT_FALSE(router.request().has_value());

    // The same place asked twice while open is taken twice, each cleared in turn.
    model.setQuery(QStringLiteral("dark"));
    router.requestPlace(SettingsPane::shortcuts, SettingID::shortcutPreset);
    EXPECT_EQ(model.pane(), "shortcuts");
    EXPECT_EQ(model.query(), "");
    model.selectPane(QStringLiteral("general"));
    router.requestPlace(SettingsPane::shortcuts, SettingID::shortcutPreset);
    EXPECT_EQ(model.pane(), "shortcuts");
    EXPECT_FALSE(router.request().has_value());

    // Closed again: a request waits.
    model.disappeared();
    router.open(QStringLiteral("ai"));
    EXPECT_EQ(model.pane(), "shortcuts");
    EXPECT_TRUE(router.request().has_value());
}

TEST(SettingsWindowModel, ResultRowsCarryThePaneAndTheTooltip) {
    SettingsRouter router;
    SettingsWindowModel model(router);
    model.setQuery(QStringLiteral("dark"));
    const auto first = model.results().value(0).toMap();
    EXPECT_EQ(first.value("id").toString(), "darkMail");
    EXPECT_EQ(first.value("paneTitle").toString(), "Reading");
    EXPECT_EQ(first.value("tooltip").toString(), QStringLiteral("Reading \u25B8 Mail in dark mode"));
    model.setQuery(QStringLiteral("   "));
    EXPECT_FALSE(model.searching());
    EXPECT_TRUE(model.results().isEmpty());
}

}  // namespace
}  // namespace corvane
