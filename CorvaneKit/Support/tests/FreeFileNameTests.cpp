/*
 * Checks that FreeFileName finds and claims a name in a numbered series without disturbing what is
 * already there. A candidate function turns 1, 2, 3 into x, x-2, x-3; first only looks for a free
 * name, take hands names to a claim function until one succeeds, and moveAside renames a file to a
 * free one. The tests work on real files in scratch folders, because links and existing files
 * decide the outcome.
 */
#include "Support/FreeFileName.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::readText;
using testing::writeText;

// Counts from 1, which is the bare name. The base is captured by value because the returned
// function outlives the temporary path passed in.
FreeFileName::Candidate numbered(const fs::path& base) {
    return [base](int k) { return k == 1 ? base : fs::path(base.native() + "-" + std::to_string(k)); };
}

TEST(FreeFileName, FirstSkipsEveryNameSomethingHolds) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> occupy;
        const char* expected;
    };
    // Anything at a name holds it, even a link to nowhere, which a check that follows links would
    // take for free. A leftover x-wal also rules out x, though x itself does not exist.
    const std::vector<Case> cases{
        {"nothing there", [](const fs::path&) {}, "x"},
        {"a file", [](const fs::path& f) { writeText(f / "x", "kept"); }, "x-2"},
        {"a folder and a file",
         [](const fs::path& f) {
             fs::create_directory(f / "x");
             writeText(f / "x-2", "kept");
         },
         "x-3"},
        {"a dangling link", [](const fs::path& f) { fs::create_symlink(f / "nowhere", f / "x"); }, "x-2"},
        {"only a companion", [](const fs::path& f) { writeText(f / "x-wal", "kept"); }, "x-2"},
        {"a companion of the second name",
         [](const fs::path& f) {
             writeText(f / "x", "kept");
             writeText(f / "x-2-shm", "kept");
         },
         "x-3"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so files of an earlier one cannot hold names.
        testing::ScratchFolder folder;
        c.occupy(folder.path());
        EXPECT_EQ(FreeFileName::first(numbered(folder / "x"), {"-wal", "-shm"}), folder / c.expected) << c.name;
    }
}

TEST(FreeFileName, TakeMovesOnWhenTheNameIsTakenMeanwhileAndGivesUpOnOtherErrors) {
    testing::ScratchFolder folder;
    // Another writer creates each name just before the claim, twice.
    int clashes = 2;
    std::vector<fs::path> tried;
    auto taken = FreeFileName::take(numbered(folder / "x"), [&](const fs::path& name) {
        tried.push_back(name);
        // The count goes from 2 to 1 to 0, so x and x-2 report a clash and the third call claims
        // x-3.
        if (clashes-- > 0) {
            writeText(name, "the other writer's");
            return std::error_code(EEXIST, std::generic_category());
        }
        writeText(name, "ours");
        return std::error_code();
    });
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, folder / "x-3");
    EXPECT_EQ(tried, (std::vector<fs::path>{folder / "x", folder / "x-2", folder / "x-3"}));
    EXPECT_EQ(readText(folder / "x"), "the other writer's");

    int calls = 0;
    auto refused = FreeFileName::take(numbered(folder / "y"), [&](const fs::path&) {
        ++calls;
        // Only a name clash is worth another try: any other error, here a denied permission, comes
        // back after a single call.
        return std::error_code(EACCES, std::generic_category());
    });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), std::errc::permission_denied);
    EXPECT_EQ(calls, 1);

    // This claim never succeeds, so the call returns only because take limits its tries; the clash
    // itself is then the error.
    auto endless = FreeFileName::take(numbered(folder / "z"), [](const fs::path&) {
        return std::error_code(EEXIST, std::generic_category());
    });
    ASSERT_FALSE(endless);
    EXPECT_EQ(endless.error(), std::errc::file_exists);
}

TEST(FreeFileName, RenameNeverReplacesWhatIsThere) {
    testing::ScratchFolder folder;
    writeText(folder / "from", "moving");
    writeText(folder / "file", "kept");
    // The link has no target, so a check that follows it would find the name free and the rename
    // would replace the link.
    fs::create_symlink(folder / "nowhere", folder / "link");
    for (const char* target : {"file", "link"}) {
        EXPECT_EQ(FreeFileName::renameWithoutReplacing(folder / "from", folder / target), std::errc::file_exists)
            << target;
    }
    EXPECT_EQ(readText(folder / "file"), "kept");
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_FALSE(fs::exists(folder / "nowhere"));

    // Both renames failed and left the source in place, so it can still be moved; file is held,
    // which makes file-2 the first free name.
    auto moved = FreeFileName::moveAside(folder / "from", numbered(folder / "file"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, folder / "file-2");
    EXPECT_EQ(readText(folder / "file-2"), "moving");
    EXPECT_FALSE(fs::exists(folder / "from"));
}

}  // namespace
}  // namespace corvane
