/*
 * Drives the background helper row against a real defaults file and autostart entry in a temporary
 * folder, with counters in place of starting the helper and reconciling. The row's state depends
 * on both the stored choice and the entry on disk, so the tests check the two separately.
 */
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "Platform/DefaultsDomain.h"
#include "Settings/qt/BackgroundHelperRowModel.h"
#include "Settings/qt/LoginItemModel.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

// Members are built in declaration order, and row takes defaults and item, so both must stay above
// it, with folder first of all.
struct BackgroundHelperRowTest : ::testing::Test {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("helper-row-" + Uuid::random().string());
    std::shared_ptr<DefaultsDomain> defaults = std::make_shared<DefaultsDomain>(folder / "Defaults.json");
    int starts = 0;
    int reconciles = 0;
    LoginItemModel item{folder / "bin" / "Corvane_Helper", folder / "config"};
    // The pre-increment makes startHelper report success from the first call on while counting it.
    BackgroundHelperRowModel row{defaults, item,
                                 {.reconcile = [this] { ++reconciles; }, .startHelper = [this] { return ++starts > 0; }}};
    std::filesystem::path entry() const { return item.item().entryPath(); }
    BackgroundHelperRowTest() { std::filesystem::create_directories(folder); }
    // Runs before the members are destroyed, so the folder goes while the models still exist.
    ~BackgroundHelperRowTest() override { std::filesystem::remove_all(folder); }
};

TEST_F(BackgroundHelperRowTest, TurningItOnStoresTheChoiceWritesTheEntryAndStartsTheHelperAndOffUndoesBoth) {
    row.shown();
    EXPECT_EQ(reconciles, 1);
    EXPECT_FALSE(row.on());
    EXPECT_FALSE(std::filesystem::exists(entry()));
    EXPECT_EQ(defaults->boolean("backgroundHelperEnabled"), std::nullopt);  // showing writes nothing

    row.setOn(true);
    EXPECT_TRUE(row.on());
    EXPECT_EQ(defaults->boolean("backgroundHelperEnabled"), true);
    EXPECT_TRUE(std::filesystem::exists(entry()));
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(row.error().isEmpty());

    row.setOn(false);
    EXPECT_FALSE(row.on());
    EXPECT_EQ(defaults->boolean("backgroundHelperEnabled"), false);
    EXPECT_FALSE(std::filesystem::exists(entry()));
    EXPECT_EQ(starts, 1);
}

TEST_F(BackgroundHelperRowTest, AFailedSwitchOnShowsWhyAndLeavesTheChoiceOff) {
    // A file where the autostart folder belongs: the entry cannot be written.
    std::filesystem::create_directories(folder / "config");
    // The temporary stream closes at the end of the statement, so the blocking file is in place
    // before the switch.
    std::ofstream(folder / "config" / "autostart") << "in the way";
    row.setOn(true);
    EXPECT_FALSE(row.on());
    EXPECT_FALSE(row.error().isEmpty());
    // The choice is stored as false here, not left unset as it is after merely showing the row.
    EXPECT_EQ(defaults->boolean("backgroundHelperEnabled"), false);
    EXPECT_EQ(starts, 0);
}

TEST_F(BackgroundHelperRowTest, AnEntryTheDesktopSwitchedOffShowsOffEvenWithTheChoiceOn) {
    row.setOn(true);
    // Appending keeps the entry in place but marks it hidden, which the row picks up on shown()
    // without touching the stored choice.
    std::ofstream(entry(), std::ios::app) << "Hidden=true\n";
    row.shown();
    EXPECT_FALSE(row.on());
    EXPECT_EQ(defaults->boolean("backgroundHelperEnabled"), true);
}

}  // namespace
}  // namespace corvane
