/*
 * Checks how attachments become labelled chips and how they are written to disk. The chip test
 * compares risk, button title and help text for a small table of names and types. The saving tests
 * seed a scratch folder with real files, save into it, then read back names, bytes and permission
 * bits. Saving a batch looks for free names, while saving to a single target replaces what is
 * there.
 */
#include "Reading/core/AttachmentBar.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

MailAttachment attachment(const std::string& name, const std::string& type, const std::string& data, const std::string& id = "2") {
    MailAttachment out;
    out.id = id;
    out.filename = name;
    out.mimeType = type;
    out.data = data;
    return out;
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(AttachmentBar, RiskyFilesAreMarkedAndAskBeforeOpening) {
    struct Case {
        const char* name;
        const char* type;
        bool risky;
    };
    // The name or the type alone is enough to mark a file: Setup.PKG has a neutral type and an
    // upper-case extension, notes.txt a harmless name but a script's type.
    const std::vector<Case> cases = {
        {"Setup.PKG", "application/octet-stream", true},
        {"notes.txt", "application/x-sh", true},
        {"report.pdf", "application/pdf", false},
    };
    for (const auto& c : cases) {
        const auto chips = AttachmentBar::chips({attachment(c.name, c.type, "12345")});
        ASSERT_EQ(chips.size(), 1U);
        EXPECT_EQ(chips[0].risky, c.risky) << c.name;
        EXPECT_EQ(chips[0].openTitle, c.risky ? "Open…" : "Open") << c.name;
        EXPECT_EQ(chips[0].byteCount, 5);
        EXPECT_TRUE(chips[0].help.starts_with(std::string(c.name) + (c.risky ? ": an app or script." : ": click to preview")))
            << chips[0].help;
    }
    // A name comes from the message, so path parts in it must not survive into what is shown.
    const auto cleaned = AttachmentBar::chips({attachment("../../etc/passwd", "text/plain", "")});
    EXPECT_EQ(cleaned[0].name.find('/'), std::string::npos) << "only the cleaned name is shown";
    EXPECT_EQ(AttachmentBar::accessibleLabel(1), "1 attachment");
    EXPECT_EQ(AttachmentBar::accessibleLabel(2), "2 attachments");
    EXPECT_EQ(AttachmentBar::riskyTitle("Setup.pkg"), "“Setup.pkg” is an app, installer or script.");
}

TEST(AttachmentBar, SaveAllNumbersCollisionsAndNeverReplacesAFile) {
    // The taken names are compared without regard to case. "Report 2.pdf" blocks "report 2.pdf",
    // so the first attachment becomes "report 3.pdf"; the second then finds that one taken too and
    // becomes "report 4.pdf". "README" meets "readme" and, having no extension, gets its number at
    // the end.
    testing::ScratchFolder folder;
    std::ofstream(folder.path() / "report.pdf") << "old";
    std::ofstream(folder.path() / "Report 2.pdf") << "old 2";
    std::ofstream(folder.path() / "readme") << "old readme";
    const auto written = AttachmentBar::saveAll(
        {attachment("report.pdf", "application/pdf", "A", "2"), attachment("report.pdf", "application/pdf", "B", "3"),
         attachment("README", "text/plain", "C", "4")},
        folder.path());
    ASSERT_TRUE(written) << written.error().message();
    ASSERT_EQ(written->size(), 3U);
    EXPECT_EQ((*written)[0].filename(), "report 3.pdf");
    EXPECT_EQ((*written)[1].filename(), "report 4.pdf");
    EXPECT_EQ((*written)[2].filename(), "README 2");
    EXPECT_EQ(contents((*written)[1]), "B");
    EXPECT_EQ(contents(folder.path() / "report.pdf"), "old");
    EXPECT_EQ(contents(folder.path() / "Report 2.pdf"), "old 2");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder.path())) ++files;
    // Three seeded files and three saved ones make six.
    EXPECT_EQ(files, 6U) << "no temporary file left behind";
}

TEST(AttachmentBar, ARiskyFileIsSavedWithoutPermissionToRun) {
    testing::ScratchFolder folder;
    const auto target = folder.path() / "install.sh";
    std::ofstream(target) << "old";
    ASSERT_TRUE(AttachmentBar::save(attachment("install.sh", "application/x-sh", "echo hi"), target));
    EXPECT_EQ(contents(target), "echo hi") << "Save replaces what the user agreed to replace";
    struct stat info{};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file type bits. What remains is read and write for the owner, with no
    // execute bit for anyone, even though the target existed before with permissions of its own.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
}

TEST(AttachmentBar, SavingIntoAFolderThatCannotHoldFilesFails) {
    testing::ScratchFolder folder;
    std::ofstream(folder.path() / "plain") << "not a folder";
    // One target doesn't exist and the other is a regular file, so neither can hold "a.txt". Both
    // the batch and the single save must report this as a failure.
    const std::vector<std::filesystem::path> folders = {folder.path() / "missing", folder.path() / "plain"};
    for (const auto& target : folders) {
        EXPECT_FALSE(AttachmentBar::saveAll({attachment("a.txt", "text/plain", "A")}, target)) << target;
        EXPECT_FALSE(AttachmentBar::save(attachment("a.txt", "text/plain", "A"), target / "a.txt")) << target;
    }
}

}  // namespace
}  // namespace corvane
