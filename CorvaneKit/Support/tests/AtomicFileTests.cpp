/*
 * Checks that AtomicFile replaces a file whole or not at all, gives it the requested mode, and
 * leaves the old contents and no temporary file behind on failure. Every test gets a fresh scratch
 * folder, and many list its entries, because a stray temporary shows up there. Failures are
 * provoked through the system itself: size limits, permissions, and folders in the way. The umask,
 * limits and signal handlers belong to the whole process, so they are restored after use or
 * changed in a forked child. The sweep test makes a real leftover in such a child and sets it
 * among look-alike names.
 */
#include "Support/AtomicFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "Support/tests/AsUnprivilegedUser.h"
#include "Support/tests/ScratchFolder.h"

using corvane::AtomicFile;
using corvane::testing::setModified;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "atomicfile-XXXXXX";
        // mkdtemp overwrites the X characters in place, so `pattern` holds the real folder name
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Gives the owner's rights back on dir_ only, not on folders below it; a test that locks a
        // subfolder must unlock it itself. Errors are ignored so that cleaning up never fails a
        // test.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }

    // A file that cannot be opened also reads as "", so an empty result alone does not prove that
    // the file exists.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // lstat describes a link itself and not its target. The mask drops the file type and keeps the
    // permission, set-id and sticky bits.
    static mode_t modeOf(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }
    // Hidden names are included, so a leftover temporary shows up. The set makes comparisons
    // independent of the order in which the folder is read.
    std::set<std::string> entries(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir_;
};

// Sets the umask for one test and restores it.
struct ScopedUmask {
    // umask can only be read by setting it, so the old value is taken from the same call.
    explicit ScopedUmask(mode_t mask) : previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous); }
    mode_t previous;
};

}  // namespace

TEST_F(AtomicFileTest, WritesTheExactModeWhateverTheUmask) {
    struct Case {
        mode_t umask;
        mode_t mode;
    };
    // Umask 077 with mode 0644 is the telling case: a file merely created with that mode would end
    // up as 0644 & ~077 = 0600. All rounds write the same path, so the later ones also replace an
    // existing file.
    for (const Case c : {Case{0, 0600}, Case{022, 0600}, Case{077, 0644}, Case{0, 0640}}) {
        ScopedUmask mask(c.umask);
        const fs::path path = dir_ / "settings.json";
        const std::string contents = "{\"mode\":" + std::to_string(c.mode) + "}";
        ASSERT_TRUE(AtomicFile::write(path, contents, c.mode));
        EXPECT_EQ(read(path), contents);
        EXPECT_EQ(modeOf(path), c.mode) << std::oct << c.umask << " " << c.mode;
    }
    ASSERT_TRUE(AtomicFile::write(dir_ / "default.json", ""));
    EXPECT_EQ(modeOf(dir_ / "default.json"), 0600u);
    EXPECT_EQ(read(dir_ / "default.json"), "");
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"settings.json", "default.json"}));
}

TEST_F(AtomicFileTest, ReplacesTheFileByRenameNotInPlace) {
    const fs::path path = dir_ / "book.json";
    ASSERT_TRUE(AtomicFile::write(path, "old contents", 0644));
    // A reader that opened the old file keeps reading the old file: it was never truncated.
    const int reader = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(AtomicFile::write(path, "new"));
    char buffer[64] = {};
    // 12 is the full length of "old contents"; the zeroed buffer then ends the string.
    EXPECT_EQ(::pread(reader, buffer, sizeof buffer, 0), 12);
    EXPECT_EQ(std::string(buffer), "old contents");
    ::close(reader);
    EXPECT_EQ(read(path), "new");
    // The old file was 0644: a replacement gets the mode of its own write, here the default, and
    // does not inherit.
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"book.json"}));

    // A symbolic link at the target is replaced, never written through.
    const fs::path elsewhere = dir_ / "elsewhere";
    ASSERT_TRUE(AtomicFile::write(elsewhere, "untouched"));
    fs::create_symlink(elsewhere, dir_ / "link.json");
    ASSERT_TRUE(AtomicFile::write(dir_ / "link.json", "replaced"));
    EXPECT_EQ(read(elsewhere), "untouched");
    EXPECT_FALSE(fs::is_symlink(dir_ / "link.json"));
    EXPECT_EQ(read(dir_ / "link.json"), "replaced");

    // A large body is written whole.
    const std::string large(3 * 1024 * 1024 + 7, 'x');
    // The 7 extra bytes keep the size off any block boundary, so a dropped last piece would show.
    ASSERT_TRUE(AtomicFile::write(path, large));
    EXPECT_EQ(read(path), large);
}

TEST_F(AtomicFileTest, FailuresLeaveTheOldFileAndNoTemporaryFile) {
    const fs::path path = dir_ / "accounts.json";
    ASSERT_TRUE(AtomicFile::write(path, "precious"));

    // The write itself fails part-way: the file-size limit stops it after 1 KiB.
    {
        struct rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default this signal kills the process. Ignored, it lets the write return an error
        // that AtomicFile can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft
        // one again afterwards.
        small.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const auto result = AtomicFile::write(path, std::string(64 * 1024, 'y'));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        // The checks wait until the limit and the handler are back, since a failing ASSERT leaves
        // the test at once and would keep them in force for later tests.
        ASSERT_FALSE(result);
        EXPECT_NE(result.error().find("File too large"), std::string::npos) << result.error();
        EXPECT_NE(result.error().find(path.string()), std::string::npos) << result.error();
    }
    EXPECT_EQ(read(path), "precious");
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"accounts.json"}));

    // The rename fails: a folder with contents stands at the target.
    fs::create_directories(dir_ / "taken" / "inside");
    // A file cannot be renamed over a folder, so this fails at the last step, with the temporary
    // already written; the listing below shows that it was removed.
    const auto overFolder = AtomicFile::write(dir_ / "taken", "data");
    ASSERT_FALSE(overFolder);
    EXPECT_NE(overFolder.error().find("cannot replace"), std::string::npos) << overFolder.error();
    EXPECT_TRUE(fs::is_directory(dir_ / "taken" / "inside"));
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"accounts.json", "taken"}));

    // The folder is missing.
    const auto missing = AtomicFile::write(dir_ / "nowhere" / "file", "data");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("No such file or directory"), std::string::npos) << missing.error();
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"accounts.json", "taken"}));
}

TEST_F(AtomicFileTest, FailsInAFolderThatIsNotWritable) {
    const fs::path folder = dir_ / "locked";
    ASSERT_TRUE(AtomicFile::createFolders(folder));
    ASSERT_TRUE(AtomicFile::write(folder / "file", "old"));
    // Root writes into any folder: the write runs as nobody, owner of the folder.
    corvane::testing::handToUnprivilegedUser(dir_);
    // Without the write bit no new name can be created in the folder, which stops the temporary
    // file although "file" itself is still writable. This comes after the change of owner, because
    // the owner bits must apply to the user that runs the write.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const auto failure = corvane::testing::asUnprivilegedUser([&] {
        const auto result = AtomicFile::write(folder / "file", "new");
        return result ? std::string("written") : result.error();
    });
    // Unlocked before the first ASSERT, so that TearDown can empty the folder even when a check
    // fails.
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("Permission denied"), std::string::npos) << *failure;
    EXPECT_EQ(read(folder / "file"), "old");
    EXPECT_EQ(entries(folder), (std::set<std::string>{"file"}));
}

TEST_F(AtomicFileTest, CreatesFoldersWithTheirMode) {
    // With umask 0 nothing trims the modes, so 0700 has to come from createFolders itself.
    ScopedUmask mask(0);
    const fs::path nested = dir_ / "Corvane" / "accounts" / "cache";
    ASSERT_TRUE(AtomicFile::createFolders(nested));
    for (const fs::path& folder : {dir_ / "Corvane", dir_ / "Corvane" / "accounts", nested})
        EXPECT_EQ(modeOf(folder), 0700u) << folder;
    EXPECT_EQ(modeOf(dir_), 0700u);  // mkdtemp's own, untouched

    // Existing folders are fine and keep their mode; a trailing slash changes nothing.
    fs::permissions(nested, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_TRUE(AtomicFile::createFolders(nested));
    ASSERT_TRUE(AtomicFile::createFolders(nested.string() + "/"));
    // 0750 is the 0700 from creation plus the group read and execute bits added above; a second
    // call must not reset it.
    EXPECT_EQ(modeOf(nested), 0750u);

    ASSERT_TRUE(AtomicFile::write(dir_ / "file", "x"));
    const auto underFile = AtomicFile::createFolders(dir_ / "file" / "sub");
    ASSERT_FALSE(underFile);
    EXPECT_NE(underFile.error().find("Not a directory"), std::string::npos) << underFile.error();
    // An empty path is an error, not a request with nothing to do.
    EXPECT_FALSE(AtomicFile::createFolders(""));
}

// A write killed before its rename leaves its temporary file for good. The sweep removes exactly
// those: regular files of the temporary naming, older than the threshold, in the folder and below
// it; never a link, nor anything reached through one, nor a file of another name.
TEST_F(AtomicFileTest, SweepsOnlyStaleTemporariesOfItsOwnNaming) {
    using std::chrono::minutes;
    const fs::path swept = dir_ / "Cache";
    const fs::path target = swept / "bodies" / "INBOX" / "7-42.eml";
    ASSERT_TRUE(AtomicFile::createFolders(target.parent_path()));

    // A real leftover: the file size limit's signal kills a writing child in the middle.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        struct rlimit small {};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &small);
        // The child may have inherited an ignored SIGXFSZ; with the default action the signal
        // kills it in mid-write, before AtomicFile can clean up.
        std::signal(SIGXFSZ, SIG_DFL);
        (void)AtomicFile::write(target, std::string(64 * 1024, 'k'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child that got through the write would reach _exit(0) and be caught here, as there would
    // be no leftover to test.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    const std::set<std::string> left = entries(target.parent_path());
    ASSERT_EQ(left.size(), 1u);
    const fs::path leftover = target.parent_path() / *left.begin();
    // Ties the hand-written names below to the naming that write really uses.
    EXPECT_TRUE(AtomicFile::isTemporaryName(leftover.filename().string())) << leftover;

    // The sweep is given its time, so ages are exact whenever the test runs. The leftover carries
    // the real time of its creation and must be dated against this value too.
    const corvane::Date now = corvane::Date(std::chrono::seconds(1800000000));
    setModified(leftover, now - minutes(60));

    enum class Kind { file, link, folder };
    struct Case {
        const char* name;
        Kind kind;
        minutes age;
        bool removed;
    };
    // A matching name has a leading dot, a file name, ".tmp-" and exactly 16 hex digits in either
    // case. The near misses each break one part: no dot, a G, 15 digits, 17 digits, no file name.
    // The ages place the threshold between 1 and 11 minutes.
    const Case cases[] = {
        {".accounts.json.tmp-0123456789ABCDEF", Kind::file, minutes(60), true},
        {".Pins.json.tmp-0123456789abcdef", Kind::file, minutes(11), true},
        {".Outbox.json.tmp-0123456789ABCDEF", Kind::file, minutes(1), false},  // a write may still run
        {".x.tmp-0123456789ABCDEF", Kind::file, minutes(-60), false},          // clock set back
        {"accounts.json", Kind::file, minutes(600), false},
        {"accounts.json.tmp-0123456789ABCDEF", Kind::file, minutes(600), false},
        {".accounts.json.tmp-0123456789ABCDEG", Kind::file, minutes(600), false},
        {".accounts.json.tmp-0123456789ABCDE", Kind::file, minutes(600), false},
        {".accounts.json.tmp-0123456789ABCDEF0", Kind::file, minutes(600), false},
        {".tmp-0123456789ABCDEF", Kind::file, minutes(600), false},
        {".link.json.tmp-0123456789ABCDEF", Kind::link, minutes(600), false},
        {".folder.tmp-0123456789ABCDEF", Kind::folder, minutes(600), false},
    };
    const fs::path outside = dir_ / "outside";
    ASSERT_TRUE(AtomicFile::createFolders(outside));
    ASSERT_TRUE(AtomicFile::write(outside / "old.json", "old"));
    // Old enough and correctly named, so only the rule against following links keeps it from being
    // swept.
    ASSERT_TRUE(AtomicFile::write(outside / ".old.json.tmp-0123456789ABCDEF", "old"));
    setModified(outside / "old.json", now - minutes(600));
    setModified(outside / ".old.json.tmp-0123456789ABCDEF", now - minutes(600));
    fs::create_directory_symlink(outside, swept / "elsewhere");  // a folder reached through a link

    // The same items are laid out at two levels, to show that the sweep descends and applies the
    // same rules there.
    for (const fs::path& folder : {swept, swept / "bodies"}) {
        for (const Case& c : cases) {
            const fs::path item = folder / c.name;
            if (c.kind == Kind::file) {
                ASSERT_TRUE(AtomicFile::write(item, "partial"));
            } else if (c.kind == Kind::link) {
                fs::create_symlink(outside / "old.json", item);
            } else {
                fs::create_directory(item);
            }
            // Dated last, because writing the item would set its time anew.
            setModified(item, now - c.age);
        }
    }

    // Two removable cases in each of two folders, plus the real leftover: 2 * 2 + 1 = 5.
    EXPECT_EQ(AtomicFile::removeStaleTemporaries(swept, now), 5u);
    EXPECT_FALSE(fs::exists(leftover));
    for (const fs::path& folder : {swept, swept / "bodies"}) {
        // symlink_status looks at the link itself, so the link case is judged by its own presence
        // and not by its target's.
        for (const Case& c : cases)
            EXPECT_EQ(fs::exists(fs::symlink_status(folder / c.name)), !c.removed) << folder / c.name;
    }
    EXPECT_EQ(entries(outside), (std::set<std::string>{".old.json.tmp-0123456789ABCDEF", "old.json"}));
    // A folder that does not exist counts as nothing to sweep.
    EXPECT_EQ(AtomicFile::removeStaleTemporaries(dir_ / "nowhere", now), 0u);
}
