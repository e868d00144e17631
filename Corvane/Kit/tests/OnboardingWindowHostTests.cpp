/*
 * Takes an onboarding window host through opening, showing again while open, finishing, and
 * opening afresh. A new temporary folder holds the defaults file, so no earlier run has marked
 * onboarding as shown. The same defaults object serves the theme store and the services that the
 * callback hands to the host.
 */
#include "Kit/qt/OnboardingWindowHost.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QQmlApplicationEngine>

#include "Kit/core/AppDefaults.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitTheme.h"
#include "Kit/qt/AccountSetupRequest.h"
#include "Kit/qt/DefaultMailApp.h"
#include "Kit/tests/QtTestApp.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

TEST(OnboardingWindowHost, OneWindowAtATimeEachOpeningAfterCloseStartsAFreshFlow) {
    test::qtApp();
    const auto root = std::filesystem::temp_directory_path() / ("onboarding-host-" + Uuid::random().string());
    auto defaults = std::make_shared<DefaultsDomain>(root / "Defaults.json");
    AccountSetupRequest setup;
    TandrelThemeStore store(*defaults);
    // No connection is registered under this name, so Qt gives a disconnected one and the test
    // needs no session bus.
    DesktopAppearance desktop{QDBusConnection(QStringLiteral("no-bus"))};
    KitTheme theme(store, desktop);
    QQmlApplicationEngine engine;
    KitTheme::install(engine, theme);
    DefaultMailApp defaultMailApp;
    // The callback captures by reference, so defaults and setup must be declared before the host
    // and outlive it.
    OnboardingWindowHost host(engine, defaultMailApp, [&] {
        OnboardingFlow::Services services;
        services.defaults = defaults;
        services.setup = &setup;
        return services;
    });
    EXPECT_TRUE(host.firstRun());
    host.show();
    ASSERT_NE(host.window(), nullptr);
    EXPECT_FALSE(host.firstRun()) << "marked as shown when opened, not when finished";
    EXPECT_EQ(host.window()->title(), "Welcome to Corvane");
    auto* firstWindow = host.window();
    host.flow()->setEmail("ann@example.org");
    host.flow()->forward();
    host.show();  // open already: the same window and flow come forward
    EXPECT_EQ(host.window(), firstWindow);
    EXPECT_EQ(host.flow()->page(), 1);

    // The flow stands on page 1, so these four calls make five in all, and the fifth hides the
    // window.
    for (int i = 0; i < 4; ++i) host.flow()->forward();  // the last is "Get Started"
    EXPECT_FALSE(host.window()->isVisible());
    host.show();
    ASSERT_NE(host.window(), nullptr);
    EXPECT_TRUE(host.window()->isVisible());
    EXPECT_EQ(host.flow()->page(), 0);
    // The address typed into the first flow must not turn up in the second.
    EXPECT_TRUE(host.flow()->email().isEmpty());
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace corvane
