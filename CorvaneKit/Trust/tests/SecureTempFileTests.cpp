/*
 * Runs SecureTempFile against a real file system: each test builds a ScratchFolder, writes or
 * sweeps inside it, then checks the names, modes and contents left on disk. Some tests also change
 * state that belongs to the whole process, namely the umask, resource limits, a signal handler and
 * an environment variable. That state has to go back before later tests run, and no other thread
 * should be creating files or opening descriptors meanwhile.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "Support/tests/ScratchFolder.h"
#include "Trust/SecureTempFile.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::entries;
using testing::modeOf;
using testing::readText;
using testing::ScratchFolder;


// Takes the WriteError out of a failed write, whose error holds either that or a std::error_code.
// The EXPECT checks don't stop the test, so an unexpected success or the other alternative is
// recorded as a failure and a default WriteError goes back to the caller.
SecureTempFile::WriteError ownError(const std::expected<fs::path, SecureTempFile::WriteFailure>& result) {
    EXPECT_FALSE(result.has_value());
    if (result) return {};
    const auto* own = std::get_if<SecureTempFile::WriteError>(&result.error());
    EXPECT_NE(own, nullptr);
    return own ? *own : SecureTempFile::WriteError{};
}

// Sets the process's file-creation mask for one scope.
class ScopedUmask {
public:
    // umask returns the mask it replaces, so this one call both sets the new mask and saves the
    // old one.
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(SecureTempFile, WritesOwnerOnlyFilesIntoAPrivateFolderWhateverTheUmask) {
    ScratchFolder scratch;
    const fs::path folder = scratch / "a" / "b" / "Corvane Attachments";
    // With a mask of 0 the kernel strips no permission bits, so the 0600 and 0700 below must come
    // from the write itself. Under a common mask such as 022, group and other write bits would
    // vanish unnoticed.
    ScopedUmask permissive(0);

    auto file = SecureTempFile::write("%PDF-1.4 body", "report.pdf", folder);
    ASSERT_TRUE(file) << SecureTempFile::message(file.error());
    EXPECT_EQ(*file, folder / "report.pdf");
    EXPECT_EQ(readText(*file), "%PDF-1.4 body");
    EXPECT_EQ(modeOf(*file), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(scratch / "a"), 0700u);  // new parents too

    // An empty body still makes a file, with the same owner-only mode.
    auto empty = SecureTempFile::write("", "notes", folder);
    ASSERT_TRUE(empty);
    EXPECT_EQ(fs::file_size(*empty), 0u);
    EXPECT_EQ(modeOf(*empty), 0600u);

    // A folder that existed with a wider mode is narrowed.
    fs::create_directory(scratch / "wide");
    ::chmod((scratch / "wide").c_str(), 0755);
    ASSERT_TRUE(SecureTempFile::write("x", "x.txt", scratch / "wide"));
    EXPECT_EQ(modeOf(scratch / "wide"), 0700u);
}

TEST(SecureTempFile, NumbersTheNameWhenItIsTakenAndNeverReplacesOrFollows) {
    ScratchFolder scratch;
    const fs::path folder = scratch / "tmp";
    ASSERT_TRUE(SecureTempFile::write("first", "report.pdf", folder));
    auto second = SecureTempFile::write("second", "report.pdf", folder);
    ASSERT_TRUE(second);
    // Numbering starts at 2, since the unnumbered name counts as the first.
    EXPECT_EQ(second->filename(), "report 2.pdf");
    EXPECT_EQ(readText(folder / "report.pdf"), "first");

    auto plain = SecureTempFile::write("a", "notes", folder);
    auto plain2 = SecureTempFile::write("b", "notes", folder);
    ASSERT_TRUE(plain && plain2);
    EXPECT_EQ(plain2->filename(), "notes 2");
    auto archive = SecureTempFile::write("a", "archive.tar.gz", folder);
    auto archive2 = SecureTempFile::write("b", "archive.tar.gz", folder);
    ASSERT_TRUE(archive && archive2);
    // Only the last extension is split off, so the number lands between "archive.tar" and ".gz".
    EXPECT_EQ(archive2->filename(), "archive.tar 2.gz");

    // A link at a candidate, even one pointing nowhere, counts as taken; nothing is written
    // through it.
    fs::create_symlink(scratch.path() / "target-outside", folder / "photo.jpg");
    auto photo = SecureTempFile::write("jpeg", "photo.jpg", folder);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->filename(), "photo 2.jpg");
    // Opening the dangling link for creation in the ordinary way would have made this target.
    EXPECT_FALSE(fs::exists(scratch / "target-outside"));

    // A name that climbs out of the folder is cleaned into one file name inside it.
    auto climbing = SecureTempFile::write("x", "../../x.txt", folder);
    ASSERT_TRUE(climbing);
    EXPECT_EQ(climbing->parent_path(), folder);
    EXPECT_TRUE(fs::exists(*climbing));
    EXPECT_EQ(entries(scratch.path()), (std::set<std::string>{"tmp"}));
}

TEST(SecureTempFile, GivesUpAfterTwoHundredTakenNames) {
    ScratchFolder scratch;
    const fs::path folder = scratch / "tmp";
    ASSERT_TRUE(SecureTempFile::write("", "report.pdf", folder));
    // Together with report.pdf from the write above, the numbers 2 to 200 add 199 files, which
    // makes 200 taken names.
    for (int n = 2; n <= 200; ++n) testing::writeText(folder / ("report " + std::to_string(n) + ".pdf"), "");
    const auto error = ownError(SecureTempFile::write("x", "report.pdf", folder));
    EXPECT_EQ(error, (SecureTempFile::WriteError{SecureTempFile::WriteError::CannotCreate{EEXIST}}));
    EXPECT_EQ(error.message(), "Corvane couldn't create a temporary file (" + std::string(std::strerror(EEXIST)) + ").");
    // Still 200, so the refused write left nothing of its own behind.
    EXPECT_EQ(entries(folder).size(), 200u);
}

TEST(SecureTempFile, AFolderThatCannotBeMadePrivateIsTheFileSystemsError) {
    ScratchFolder scratch;
    fs::create_directory(scratch / "real");
    fs::create_directory_symlink(scratch / "real", scratch / "link");
    // The folder itself is a link here, not a file in it. The write refuses it and reports a
    // std::error_code instead of a WriteError, and the real folder behind the link stays empty.
    auto result = SecureTempFile::write("x", "a.txt", scratch / "link");
    ASSERT_FALSE(result);
    ASSERT_TRUE(std::holds_alternative<std::error_code>(result.error()));
    EXPECT_EQ(std::get<std::error_code>(result.error()), std::errc::too_many_symbolic_link_levels);
    EXPECT_TRUE(entries(scratch / "real").empty());
}

TEST(SecureTempFile, AShortWriteRemovesThePartialFile) {
    ScratchFolder scratch;
    const fs::path folder = scratch / "tmp";
    ASSERT_TRUE(SecureTempFile::write("", "probe", folder));  // the folder exists before the limit

    // Files may not grow beyond 1000 bytes for a moment: the first write is cut short, the next
    // one fails.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going past the file size limit raises SIGXFSZ, which by default ends the process. Ignoring
    // it lets the write return an error that the code under test can handle.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit drops. The hard limit stays as it was, so the process may raise the soft
    // one again without privileges.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto result = SecureTempFile::write(std::string(100000, 'x'), "big.bin", folder);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    // The size limit covers every file the process writes, so the checks wait until it is lifted.
    const auto error = ownError(result);
    EXPECT_EQ(error, (SecureTempFile::WriteError{SecureTempFile::WriteError::ShortWrite{}}));
    EXPECT_EQ(error.message(), "Corvane couldn't write the whole temporary file.");
    // The first 1000 of the 100000 bytes could reach big.bin, yet only the earlier probe file
    // remains.
    EXPECT_EQ(entries(folder), (std::set<std::string>{"probe"}));
}

// Stamps an item's access and modification times, splitting the date into whole seconds and the
// rest: 1.5 s after the epoch becomes 1 s and 500000000 ns. Dates should not lie before the epoch,
// because the cast rounds towards zero and would leave negative nanoseconds. A failed ASSERT
// leaves only this helper, not the calling test.
void setModified(const fs::path& item, Date when) {
    const auto since = when.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    struct timespec times[2] = {};
    times[0].tv_sec = times[1].tv_sec = seconds.count();
    times[0].tv_nsec = times[1].tv_nsec =
        std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count();
    ASSERT_EQ(::utimensat(AT_FDCWD, item.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << item;
}

TEST(SecureTempFile, SweepRemovesExpiredFilesEveryLinkAndEmptiedFolders) {
    ScratchFolder scratch;
    const fs::path folder = scratch / "Corvane Attachments";
    const Date now = corvane::currentDate();
    const auto ago = [&](int seconds) { return now - std::chrono::seconds(seconds); };

    fs::create_directories(folder / "msg-1" / "att-1");
    fs::create_directories(folder / "msg-2" / "att-2" / "deeper");
    fs::create_directories(folder / "young");
    // Ages are in seconds, set against the 21600 (six hours) passed to the sweep. A file must be
    // older than that to go: 21601 expires, while exactly 21600 stays.
    const std::vector<std::pair<fs::path, int>> files = {
        {folder / "old.pdf", 21601},
        {folder / ".hidden-old", 30000},
        {folder / "exactly.pdf", 21600},
        {folder / "msg-1" / "att-1" / "old.png", 90000},
        {folder / "msg-2" / "att-2" / "deeper" / "old.txt", 21601},
        {folder / "young" / "fresh.txt", 10},
    };
    for (const auto& [file, age] : files) {
        testing::writeText(file, "x");
        setModified(file, ago(age));
    }
    testing::writeText(scratch / "outside.txt", "keep");
    setModified(scratch / "outside.txt", ago(90000));
    fs::create_symlink(scratch / "outside.txt", folder / "young" / "link-to-outside");
    fs::create_symlink(scratch / "nowhere", folder / "dangling");
    fs::create_directory_symlink(scratch.path(), folder / "link-to-parent");

    // Seven is four expired files plus three links, which go whatever their age. The emptied msg-1
    // and msg-2 folders vanish as well but are not counted.
    EXPECT_EQ(SecureTempFile::removeExpired(folder, now, std::chrono::seconds(21600)), 7u);
    EXPECT_EQ(entries(folder), (std::set<std::string>{"exactly.pdf", "young"}));
    EXPECT_EQ(entries(folder / "young"), (std::set<std::string>{"fresh.txt"}));
    EXPECT_EQ(readText(scratch / "outside.txt"), "keep");  // links are removed, never followed

    // The swept folder itself stays, even empty.
    EXPECT_EQ(SecureTempFile::removeExpired(folder, now + std::chrono::hours(24)), 2u);
    // A day later the two files left, exactly.pdf and fresh.txt, are past the default age too. The
    // young folder goes with its file and again adds nothing to the count.
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(entries(folder).empty());

    // A folder that doesn't exist counts as nothing to remove, not as an error.
    EXPECT_EQ(SecureTempFile::removeExpired(scratch / "missing", now), 0u);
}

TEST(SecureTempFile, SweepIsNotEndedByAFolderThatFailsToOpen) {
    ScratchFolder scratch;
    const fs::path folder = scratch / "Corvane Attachments";
    const Date now = corvane::currentDate();
    // Three message folders, each with an expired file beside a chain of folders nested deeper
    // than the process may hold folders open at once, and one more expired file at its end. A walk
    // that keeps every level open fails to open a folder down the first chain; that must end
    // neither the sweep nor the reach of the rest.
    constexpr int kMessages = 3;
    // Must stay well above the 16 spare descriptors allowed below, or a walk that holds every
    // level open would get through and the test would prove nothing.
    constexpr int kDepth = 40;
    for (int i = 1; i <= kMessages; ++i) {
        fs::path chain = folder / ("msg-" + std::to_string(i));
        fs::create_directories(chain);
        testing::writeText(chain / "old.pdf", "x");
        setModified(chain / "old.pdf", now - std::chrono::hours(30));
        for (int depth = 0; depth < kDepth; ++depth) chain /= "d";
        fs::create_directories(chain);
        testing::writeText(chain / "deep.pdf", "x");
        setModified(chain / "deep.pdf", now - std::chrono::hours(30));
    }
    std::size_t open = 0;
    // Each entry in /proc/self/fd is one open descriptor, including the one this iterator uses
    // while it counts.
    for ([[maybe_unused]] const auto& descriptor : fs::directory_iterator("/proc/self/fd")) ++open;
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    struct rlimit few = old;
    // The limit caps descriptor numbers for the whole process, so those already in use are added
    // in. With 5 counted it becomes 21, far short of a 40-level chain.
    few.rlim_cur = open + 16;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    // The result is kept and checked only after the old limit is back, so that nothing else runs
    // short of descriptors.
    const std::size_t removed = SecureTempFile::removeExpired(folder, now, std::chrono::hours(6));
    ::setrlimit(RLIMIT_NOFILE, &old);

    // Two files per message folder, old.pdf and deep.pdf, make six. The 40 nested folders in each
    // chain are not part of the count.
    EXPECT_EQ(removed, 2u * kMessages);
    EXPECT_TRUE(entries(folder).empty());  // the emptied chains went too
}

TEST(SecureTempFile, AttachmentsFolderIsInsideThePrivateTemporaryFolder) {
    ScratchFolder scratch;
    fs::create_directory(scratch / "run");
    ::chmod((scratch / "run").c_str(), 0700);
    // Points the runtime folder at the scratch area for this test, so the real one of the user
    // running it is not touched.
    testing::ScopedEnv runtime("XDG_RUNTIME_DIR", (scratch / "run").string());
    auto folder = SecureTempFile::attachmentsDirectory();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, scratch / "run" / "corvane" / "Corvane Attachments");
    auto file = SecureTempFile::write("x", "a.txt", *folder);
    ASSERT_TRUE(file);
    // Checked after a write into the folder, so the mode holds once the folder is in use.
    EXPECT_EQ(modeOf(*folder), 0700u);
}

}  // namespace
}  // namespace corvane
