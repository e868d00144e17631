/*
 * Runs the private-folder functions on real files and folders and then reads back the permission
 * bits to see what was narrowed and what was left alone. Each fixture test gets its own scratch
 * folder, removed afterwards. Most set-up calls chmod explicitly, because the modes of newly made
 * files depend on the umask. Environment variables, the current folder and the umask belong to the
 * whole process, so these tests must not run side by side on threads of one process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "Platform/SecureFileSystem.h"
#include "Support/tests/ScratchFolder.h"

using namespace corvane;
using corvane::testing::ScopedEnv;
namespace fs = std::filesystem;

namespace {

// Uses lstat so that a link is never mistaken for its target. The mask keeps the setuid, setgid
// and sticky bits too, so a comparison with 0700 also fails if one of those is set. When lstat
// fails, the failure is recorded and the zeroed struct gives 0.
unsigned mode(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Sets or clears an environment variable for one test and puts it back afterwards.
class SecureFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's in place, which is why the pattern is a
        // modifiable string.
        std::string pattern = (fs::temp_directory_path() / "corvane-sfs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Assigned only after mkdtemp has worked. If it fails, scratch_ stays empty and TearDown
        // has nothing to delete. The folder starts out as 0700 and is widened next, so that a test
        // can notice if it gets narrowed.
        scratch_ = pattern;
        ::chmod(scratch_.c_str(), 0755);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }
    fs::path scratch_;
};

TEST_F(SecureFileSystemTest, CreatesMissingFoldersOwnerOnlyAndNarrowsTheLastOne) {
    EXPECT_EQ(SecureFileSystem::directoryPermissions, 0700u);
    const fs::path nested = scratch_ / "a" / "b" / "c";
    ASSERT_TRUE(SecureFileSystem::createPrivateDirectory(nested).has_value());
    for (const fs::path& folder : {scratch_ / "a", scratch_ / "a" / "b", nested})
        EXPECT_EQ(mode(folder), 0700u) << folder;
    EXPECT_EQ(mode(scratch_), 0755u);  // a parent that already existed keeps its permissions

    const fs::path wide = scratch_ / "wide";
    fs::create_directory(wide);
    ::chmod(wide.c_str(), 0755);
    // The last folder of the path is narrowed even when it already exists, unlike existing
    // parents.
    ASSERT_TRUE(SecureFileSystem::createPrivateDirectory(wide).has_value());
    EXPECT_EQ(mode(wide), 0700u);
    EXPECT_TRUE(SecureFileSystem::createPrivateDirectory(wide).has_value());  // again: no error

    // Relative paths and trailing slashes work as well.
    const fs::path previous = fs::current_path();
    fs::current_path(scratch_);
    // An EXPECT, not an ASSERT: the test has to go on after a failure so that the next line
    // restores the current folder.
    EXPECT_TRUE(SecureFileSystem::createPrivateDirectory("rel/dir/").has_value());
    fs::current_path(previous);
    EXPECT_EQ(mode(scratch_ / "rel" / "dir"), 0700u);
}

TEST_F(SecureFileSystemTest, RefusesWhatIsNotAFolderOfThisUser) {
    const fs::path target = scratch_ / "target";
    fs::create_directory(target);
    ::chmod(target.c_str(), 0755);
    fs::create_directory_symlink(target, scratch_ / "link");
    std::ofstream(scratch_ / "file") << "x";

    // The link leads to a folder this user owns, yet it is refused, because the last part of the
    // path must itself be a folder.
    auto link = SecureFileSystem::createPrivateDirectory(scratch_ / "link");
    ASSERT_FALSE(link.has_value());
    EXPECT_EQ(link.error(), std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(mode(target), 0755u);  // the link's target was not narrowed

    auto file = SecureFileSystem::createPrivateDirectory(scratch_ / "file");
    ASSERT_FALSE(file.has_value());
    EXPECT_EQ(file.error(), std::errc::not_a_directory);

    // A link higher up is the caller's choice of location and is followed.
    EXPECT_TRUE(SecureFileSystem::createPrivateDirectory(scratch_ / "link" / "inside").has_value());
    EXPECT_EQ(mode(target / "inside"), 0700u);

    auto parent = SecureFileSystem::openPrivateDirectory(scratch_);
    ASSERT_TRUE(parent.has_value());
    // A sub-folder name must be exactly one real path component. Empty, "." and ".." name no new
    // entry and "a/b" would step through a second folder, so they fail as invalid arguments.
    for (std::string_view bad : {"", ".", "..", "a/b"}) {
        auto sub = SecureFileSystem::openPrivateDirectory(*parent, bad);
        ASSERT_FALSE(sub.has_value()) << bad;
        EXPECT_EQ(sub.error(), std::errc::invalid_argument) << bad;
    }
    auto viaLink = SecureFileSystem::openPrivateDirectory(*parent, "link");
    ASSERT_FALSE(viaLink.has_value());

    // This part comes last because GTEST_SKIP leaves the test at once; the checks above have run
    // by then for every user.
    if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
    const fs::path foreign = scratch_ / "foreign";
    fs::create_directory(foreign);
    ::chmod(foreign.c_str(), 0755);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    // Root would be able to change this folder's mode, so the refusal must come from comparing the
    // owner, and the mode has to stay 0755.
    auto refused = SecureFileSystem::createPrivateDirectory(foreign);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), std::errc::operation_not_permitted);
    EXPECT_EQ(mode(foreign), 0755u);
}

TEST_F(SecureFileSystemTest, RestrictSetsOwnerOnlyWithoutFollowingLinks) {
    const fs::path file = scratch_ / "file";
    std::ofstream(file) << "x";
    ::chmod(file.c_str(), 0644);
    // The same 0700 is used for plain files as for folders, so a 0644 file also gains the owner's
    // execute bit.
    ASSERT_TRUE(SecureFileSystem::restrict(file).has_value());
    EXPECT_EQ(mode(file), 0700u);

    const fs::path target = scratch_ / "target";
    std::ofstream(target) << "x";
    ::chmod(target.c_str(), 0644);
    fs::create_symlink(target, scratch_ / "link");
    // Neither the link nor its target may change: the call fails and the target stays 0644.
    EXPECT_FALSE(SecureFileSystem::restrict(scratch_ / "link").has_value());
    EXPECT_EQ(mode(target), 0644u);
    EXPECT_FALSE(SecureFileSystem::restrict(scratch_ / "missing").has_value());
}

TEST_F(SecureFileSystemTest, TemporaryDirectoryPrefersTheRuntimeFolder) {
    const fs::path runtime = scratch_ / "run";
    fs::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    const fs::path cache = scratch_ / "cache";
    // Covers the whole test, so the fallback lands in the scratch folder. The cache folder is not
    // created here; temporaryDirectory has to make it along with the folders below it.
    ScopedEnv cacheEnv("XDG_CACHE_HOME", cache.string());

    {
        ScopedEnv env("XDG_RUNTIME_DIR", runtime.string());
        auto folder = SecureFileSystem::temporaryDirectory();
        ASSERT_TRUE(folder.has_value()) << folder.error().message();
        EXPECT_EQ(*folder, runtime / "corvane");
        EXPECT_EQ(mode(*folder), 0700u);
    }
    // A runtime folder others may enter, a relative one, or none: the user's cache folder.
    ::chmod(runtime.c_str(), 0755);
    // An empty optional unsets the variable. The first value is the folder that was accepted
    // above, refused now only because its mode is 0755.
    for (std::optional<std::string> value :
         {std::optional<std::string>(runtime.string()), std::optional<std::string>("relative/run"),
          std::optional<std::string>()}) {
        ScopedEnv env("XDG_RUNTIME_DIR", value);
        auto folder = SecureFileSystem::temporaryDirectory();
        ASSERT_TRUE(folder.has_value()) << folder.error().message();
        EXPECT_EQ(*folder, cache / "corvane" / "tmp");
        EXPECT_EQ(mode(cache / "corvane"), 0700u);
        EXPECT_EQ(mode(*folder), 0700u);
    }
    {
        // Without XDG_CACHE_HOME: ~/.cache.
        const fs::path home = scratch_ / "home";
        fs::create_directory(home);
        ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
        // Hides the outer XDG_CACHE_HOME within this block, otherwise HOME would not be consulted.
        ScopedEnv noCache("XDG_CACHE_HOME", std::nullopt);
        ScopedEnv homeEnv("HOME", home.string());
        auto folder = SecureFileSystem::temporaryDirectory();
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(*folder, home / ".cache" / "corvane" / "tmp");
    }
    {
        // A link planted where the private folder belongs is refused, not followed.
        ::chmod(runtime.c_str(), 0700);
        // The first block left a real folder under this name, which has to go before a link can
        // take its place.
        fs::remove_all(runtime / "corvane");
        fs::create_directory_symlink(scratch_, runtime / "corvane");
        ScopedEnv env("XDG_RUNTIME_DIR", runtime.string());
        auto folder = SecureFileSystem::temporaryDirectory();
        // The cache folder is still available here, but a planted link ends in an error and not in
        // a quiet move to the fallback.
        ASSERT_FALSE(folder.has_value());
        EXPECT_EQ(folder.error(), std::errc::too_many_symbolic_link_levels);
    }
}

TEST_F(SecureFileSystemTest, RestrictTreeNarrowsFoldersOnly) {
    const fs::path root = scratch_ / "root";
    fs::create_directories(root / "a" / ".hidden" / "deep");
    std::ofstream(root / "a" / "file") << "x";
    const fs::path outside = scratch_ / "outside";
    fs::create_directory(outside);
    fs::create_directory_symlink(outside, root / "a" / "link");
    // The outside folder is widened as well, so that narrowing it through the link would show as
    // 0700.
    for (const fs::path& item : {root, root / "a", root / "a" / ".hidden", root / "a" / ".hidden" / "deep", outside})
        ::chmod(item.c_str(), 0755);
    ::chmod((root / "a" / "file").c_str(), 0644);

    SecureFileSystem::restrictTree(root);
    for (const fs::path& folder : {root, root / "a", root / "a" / ".hidden", root / "a" / ".hidden" / "deep"})
        EXPECT_EQ(mode(folder), 0700u) << folder;
    EXPECT_EQ(mode(root / "a" / "file"), 0644u);
    EXPECT_EQ(mode(outside), 0755u);  // reached only through a link: left alone

    // A missing path or a plain file: nothing happens.
    SecureFileSystem::restrictTree(scratch_ / "missing");
    // A plain file given as the root keeps its mode, whereas restrict would set it to 0700.
    SecureFileSystem::restrictTree(root / "a" / "file");
    EXPECT_EQ(mode(root / "a" / "file"), 0644u);
    EXPECT_FALSE(fs::exists(scratch_ / "missing"));
}

TEST(SecureFileSystemModes, DefaultFileModeFollowsTheUmask) {
    // New files start from 0666 and lose the umask's bits: 0666 without 027 is 0640. The old mask
    // is put back before the second check, which repeats the sum with the mask the process
    // normally has.
    const mode_t old = ::umask(027);
    EXPECT_EQ(SecureFileSystem::defaultFileMode(), 0640u);
    ::umask(old);
    EXPECT_EQ(SecureFileSystem::defaultFileMode(), 0666u & ~old);
}

}  // namespace
