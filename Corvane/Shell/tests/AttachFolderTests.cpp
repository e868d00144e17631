/*
 * Checks which folder the attach dialog starts in: the home until files are picked, then the
 * folder of the last pick for as long as it exists. A second AttachFolder over the same settings
 * file stands in for the next run.
 */
#include "Shell/core/AttachFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

TEST(AttachFolder, TheDialogOpensInTheHomeThenWhereTheLastFilesCameFrom) {
    const auto root = fs::temp_directory_path() / ("attach-folder-" + Uuid::random().string());
    const auto home = root / "home";
    const auto reports = home / "Reports";
    const auto gone = home / "Gone";
    fs::create_directories(reports);
    fs::create_directories(gone);
    const auto settings = root / "Defaults.json";
    auto folder = std::make_unique<AttachFolder>(std::make_shared<DefaultsDomain>(settings), home);

    EXPECT_EQ(folder->start(), home) << "nothing picked yet: the home, not " << fs::current_path();
    folder->remember({});
    EXPECT_EQ(folder->start(), home) << "a cancelled pick changes nothing";
    // The picked files are never created; only their parent folder, home/Reports, matters.
    folder->remember({reports / "q3.pdf", reports / "q4.pdf"});
    EXPECT_EQ(folder->start(), reports);

    // Kept in the settings: the next run opens there too, until the folder is gone.
    folder = std::make_unique<AttachFolder>(std::make_shared<DefaultsDomain>(settings), home);
    EXPECT_EQ(folder->start(), reports);
    folder->remember({gone / "old.txt"});
    // The folder goes after it was remembered, so start() itself must notice, and it falls back to
    // the home, not to the earlier Reports.
    fs::remove_all(gone);
    EXPECT_EQ(folder->start(), home);
    fs::remove_all(root);
}

}  // namespace
}  // namespace corvane
