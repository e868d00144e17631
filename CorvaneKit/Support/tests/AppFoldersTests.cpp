// Writes in the app's folders never pass through a link, at the app's folder or below it; the
// base folder the person keeps them in may itself be a link, and places outside the app's
// folders are reached as the system resolves them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Support/AtomicFile.h"
#include "Support/FileChangeLock.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::ScratchFolder;

bool emptyFolder(const fs::path& folder) { return fs::is_empty(folder); }

TEST(AppFolders, NoWriteInTheAppsFoldersFollowsALinkPlantedThere) {
    ScratchFolder scratch;
    // The person's data folder is itself a link they made, to where they keep it.
    fs::create_directories(scratch / "kept");
    fs::create_directory_symlink(scratch / "kept", scratch / "data");
    const ScopedEnv data("XDG_DATA_HOME", (scratch / "data").string());
    const fs::path app = scratch / "data" / "Corvane";

    struct Case {
        const char* what;
        fs::path link;  // replaced by a link to a decoy
        fs::path file;  // what the writers write
    };
    const std::vector<Case> cases{
        {"the app's own folder", app, app / "accounts.json"},
        {"a folder in it", app / "Shared", app / "Shared" / "widget-snapshot.json"},
        {"a folder deeper down", app / "Cache" / "account", app / "Cache" / "account" / "mailboxes.json"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(scratch / "kept" / "Corvane");
        const fs::path decoy = scratch / ("decoy" + std::to_string(++n));
        fs::create_directories(decoy);
        fs::create_directories(c.link.parent_path());
        fs::create_directory_symlink(decoy, c.link);

        const auto written = AtomicFile::write(c.file, "x");
        ASSERT_FALSE(written);
        EXPECT_NE(written.error().find("Too many levels of symbolic links"), std::string::npos) << written.error();
        EXPECT_FALSE(AtomicFile::createFolders(c.file.parent_path() / "below"));
        const FileChangeLock lock(c.file);
        EXPECT_FALSE(lock.held());
        EXPECT_TRUE(emptyFolder(decoy));
    }

    // Through the person's own link to the base, the app's folders are made and written.
    fs::remove_all(scratch / "kept" / "Corvane");
    ASSERT_TRUE(AtomicFile::createFolders(app / "Outbox"));
    ASSERT_TRUE(AtomicFile::write(app / "Outbox" / "outbox.json", "[]"));
    EXPECT_TRUE(FileChangeLock(app / "Outbox" / "outbox.json").held());
    EXPECT_TRUE(fs::exists(scratch / "kept" / "Corvane" / "Outbox" / "outbox.json.lock"));

    // Outside the app's folders a link is the person's choice of place, and is followed.
    fs::create_directories(scratch / "papers");
    fs::create_directory_symlink(scratch / "papers", scratch / "Documents");
    ASSERT_TRUE(AtomicFile::write(scratch / "Documents" / "note.txt", "x"));
    EXPECT_TRUE(FileChangeLock(scratch / "Documents" / "note.txt").held());
    EXPECT_TRUE(fs::exists(scratch / "papers" / "note.txt"));
    EXPECT_TRUE(fs::exists(scratch / "papers" / "note.txt.lock"));
}

}  // namespace
}  // namespace corvane
