/*
 * Starts the whole CorvaneApp on a temporary folder and checks what a first launch sets up and
 * what a later one finds again. A launch builds new settings and lock objects over the same paths,
 * so state passes between launches only through the files.
 */
#include "Shell/qt/CorvaneApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "Accounts/OwnerLock.h"
#include "Kit/core/AppDefaults.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

struct Launches {
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("corvane-app-" + Uuid::random().string());
    // Each test declares its Launches before its apps, so the apps are destroyed before their
    // folder is removed.
    ~Launches() { std::filesystem::remove_all(root); }

    // One launch: a fresh settings object over the same file, as a new process would have.
    std::unique_ptr<CorvaneApp> launch() {
        auto app = std::make_unique<CorvaneApp>(std::make_shared<DefaultsDomain>(root / "Defaults.json"),
                                                std::make_shared<OwnerLock>(root / "Outbox" / "owner.lock"),
                                                OwnerLockStartup{0.05, 0.01, 1, 0.01});
        const std::vector<std::string_view> arguments{"corvane"};
        app->init(arguments, root / "corvane");
        return app;
    }
};

TEST(CorvaneApp, FirstLaunchShowsThePanelIconTakesTheOutboxAndMigratesOnce) {
    Launches launches;
    auto first = launches.launch();
    EXPECT_TRUE(first->menuBarShown());
    EXPECT_EQ(first->ownerLockOutcome(), OwnerLockStartup::Outcome::acquired);
    // The folder is new for each test, so the values read here were put in place by the launch
    // itself.
    EXPECT_EQ(first->defaults().integer("undoSendSeconds"), 10);
    EXPECT_EQ(first->defaults().boolean(AppDefaults::themeMigratedKey), true);
    EXPECT_EQ(first->defaults().boolean(AppDefaults::aiWritingHelpKey), false);
}

TEST(CorvaneApp, TurningThePanelIconOffIsKeptForTheNextLaunch) {
    Launches launches;
    {
        // The block ends the first app, and its hold on the settings and the lock, before the next
        // launch opens the same files.
        auto app = launches.launch();
        int changes = 0;
        QObject::connect(app.get(), &CorvaneApp::menuBarShownChanged, [&] { ++changes; });
        app->setMenuBarShown(false);
        // Setting the value it already has must not signal again: two calls, one change.
        app->setMenuBarShown(false);
        EXPECT_EQ(changes, 1);
    }
    auto next = launches.launch();
    EXPECT_FALSE(next->menuBarShown());
    EXPECT_EQ(next->defaults().boolean(AppDefaults::showMenuBarExtra), false);
}

}  // namespace
}  // namespace corvane
