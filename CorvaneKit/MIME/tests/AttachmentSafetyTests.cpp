/*
 * Checks the way from a file name in a message to a file on disk: the name is cleaned and cut to
 * 200 bytes, judged by extension and MIME type, and written below a private root in folders named
 * by hashes. The first tests are pure string checks. Those on AttachmentFilesTest write real files
 * in a scratch folder of their own and look at paths, modes, links and owners afterwards. One of
 * them changes an environment variable of the whole process and puts it back at its end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "MIME/AttachmentNames.h"
#include "MIME/AttachmentSafety.h"
#include "Platform/SecureFileSystem.h"
#include "Support/Text.h"

using namespace corvane;
namespace fs = std::filesystem;

namespace {

TEST(AttachmentSafetyTest, SanitizedFilename) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"report.pdf", "report.pdf"},
        {"...", "attachment"},
        {" . . . ", "attachment"},
        {"\x01\x7f\u200B\u202E\uE000", "attachment"},
        {"", "attachment"},
        {"...hidden.txt", "hidden.txt"},
        {". .desktop", "desktop"},
        {" .\u3000. run.sh", "run.sh"},
        {"name.txt. . ", "name.txt"},
        {"a/b:c\\d.txt", "a-b-c-d.txt"},
        {"../../etc/passwd", "-..-etc-passwd"},
        {"invoice\u202Efdp.exe", "invoicefdp.exe"},
        {"tab\there\r\nnow", "tab here  now"},
        {"\u3000wide\u00A0name\u3000", "wide name"},
        {"line\u2028break", "linebreak"},
        {"caf\u00E9 \U0001F600.png", "caf\u00E9 \U0001F600.png"},
    };
    // Separators turn into "-" and full stops at the front are stripped: "../../etc/passwd"
    // becomes "..-..-etc-passwd" and then "-..-etc-passwd". Tab, CR and LF become one space each,
    // which is why "there\r\nnow" keeps two, while invisible characters and direction overrides
    // vanish without a space.
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(AttachmentSafety::sanitizedFilename(name), expected) << name;
}

TEST(AttachmentSafetyTest, LongNamesAreCutOnCharacterBoundariesKeepingShortExtensions) {
    const std::string letters = std::string(250, 'a') + ".pdf";
    // 254 bytes go in; the extension keeps its 4, which leaves 200 - 4 = 196 for the letters.
    EXPECT_EQ(AttachmentSafety::sanitizedFilename(letters), std::string(196, 'a') + ".pdf");

    // An extension over 20 bytes is cut with the rest.
    const std::string longExtension = std::string(190, 'a') + "." + std::string(30, 'b');
    // The name has 190 + 1 + 30 = 221 bytes, so the plain cut at 200 leaves the full stop and nine
    // of the "b"s.
    EXPECT_EQ(AttachmentSafety::sanitizedFilename(longExtension), longExtension.substr(0, 200));

    // Two-byte letters: 98 of them (196 bytes) and the extension.
    const std::string accented = [] {
        std::string s;
        for (int i = 0; i < 150; ++i) s += "\u00E9";
        return s + ".txt";
    }();
    const std::string cut = AttachmentSafety::sanitizedFilename(accented);
    EXPECT_TRUE(text::isValidUtf8(cut));
    EXPECT_EQ(cut.size(), 200u);
    EXPECT_TRUE(cut.ends_with(".txt"));

    // A letter with a combining accent is one character and is never split.
    std::string combined;
    for (int i = 0; i < 100; ++i) combined += "e\u0301";
    const std::string kept = AttachmentSafety::truncatedFileName(combined + ".txt", 200);
    EXPECT_LE(kept.size(), 200u);
    // Each character takes 3 bytes ("e" and a two-byte accent), so 65 of them fill 195 of the 196
    // bytes left beside ".txt". A remainder here would mean that an accent was torn from its
    // letter.
    EXPECT_EQ((kept.size() - 4) % 3, 0u);
    EXPECT_EQ(kept.substr(kept.size() - 4), ".txt");

    EXPECT_EQ(AttachmentSafety::truncatedFileName("short.txt", 200), "short.txt");
    EXPECT_EQ(AttachmentSafety::truncatedFileName("abcdef.pdf", 3), "abc");
    // The extension alone fills the 4 bytes and would leave a name that begins with a full stop,
    // so the cut ignores it. With 6 bytes there is room for two letters before ".pdf".
    EXPECT_EQ(AttachmentSafety::truncatedFileName("abcdef.pdf", 4), "abcd");
    EXPECT_EQ(AttachmentSafety::truncatedFileName("abcdef.pdf", 6), "ab.pdf");
    EXPECT_EQ(AttachmentSafety::truncatedFileName("abcdefghij", 4), "abcd");
}

TEST(AttachmentSafetyTest, CleanedNamesNeverBeginWithAFullStop) {
    // One character of a base letter and 150 combining accents (301 bytes): no room for it
    // next to the extension, in either cut.
    std::string oneCharacter = "e";
    for (int i = 0; i < 150; ++i) oneCharacter += "\u0301";
    const std::string names[] = {
        ". .desktop", ".desktop", " . . .sh", oneCharacter + ".desktop", oneCharacter + ".AppImage",
        "\u200B.\u200B.desktop", std::string(3, '.') + oneCharacter + ".run",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name.substr(0, 24));
        for (const std::string& cleaned :
             {AttachmentSafety::sanitizedFilename(name), AttachmentNames::safeFileName(name, "text/plain")}) {
            EXPECT_FALSE(cleaned.empty());
            EXPECT_FALSE(cleaned.starts_with('.')) << cleaned.substr(0, 24);
            EXPECT_TRUE(text::isValidUtf8(cleaned));
            EXPECT_LE(cleaned.size(), 200u);
        }
        // The risk is judged on the name as received. Cleaning turns ".desktop" into "desktop",
        // and a long first character pushes the extension out of the cut, yet both must still
        // count as risky.
        EXPECT_TRUE(AttachmentSafety::isExecutableOrScript(name, "application/octet-stream"));
    }
    // The cut keeps whole characters where it can: here the first one alone is too long.
    EXPECT_EQ(AttachmentSafety::truncatedFileName(oneCharacter + ".desktop", 9), oneCharacter.substr(0, 9));
    EXPECT_EQ(AttachmentSafety::truncatedFileName("x.desktop", 8), "x.deskto");
    EXPECT_EQ(AttachmentSafety::truncatedFileName("xy.desktop", 8), "xy.deskt");
    EXPECT_EQ(AttachmentSafety::truncatedFileName("xyz.desktop", 9), "x.desktop");
}

TEST(AttachmentSafetyTest, RiskDependsOnTheLastExtensionOrTheType) {
    // The sizes of both tables are pinned, so whoever adds or removes an entry has to change these
    // numbers too.
    EXPECT_EQ(AttachmentSafety::riskyExtensions().size(), 113u);
    EXPECT_EQ(AttachmentSafety::riskyMIMETypes().size(), 31u);
    const std::tuple<std::string_view, std::string_view, bool> cases[] = {
        {"Setup.APP", "application/octet-stream", true},
        // Linux installers and extensions of browsers and the desktop.
        {"Editor.flatpak", "", true},
        {"repo.flatpakrepo", "", true},
        {"firmware.bin", "", true},
        {"addon.xpi", "", true},
        {"extension.crx", "", true},
        {"clock.plasmoid", "", true},
        {"tiling.kwinscript", "", true},
        {"clean.ps1", "", true},
        {"paper.PS", "", true},
        {"tool.py", "", true},
        {"App.jar", "", true},
        {"notes.txt", "TEXT/HTML", true},
        {"picture", "image/svg+xml", true},
        {"report.pdf.app", "application/pdf", true},
        {"report.app.pdf", "application/pdf", false},
        {"run.sh", "", true},
        // Linux launchers, installers and self-running archives; a leading full stop hides none.
        {"Game.AppImage", "", true},
        {"setup.run", "", true},
        {"tool.deb", "", true},
        {"tool.rpm", "", true},
        {"app.desktop", "", true},
        {".desktop", "", true},
        {". .desktop", "", true},
        {"open.desktop. .", "", true},
        {".bashrc", "", false},
        {"x", "application/x-desktop", true},
        {"invoice\u202Efdp.exe", "application/pdf", true},
        {"photo.jpg", "image/jpeg", false},
        {"noextension", "not a type", false},
        {"archive.zip", "text/html; charset=utf-8", false},  // parameters make the type invalid
    };
    // Either the name or the type is enough to make a file risky: "notes.txt" is caught by its
    // HTML type, "report.pdf.app" by its name. Only the last extension counts, so "report.app.pdf"
    // passes, and full stops and spaces at the end do not hide the one in "open.desktop. .".
    for (const auto& [name, type, risky] : cases)
        EXPECT_EQ(AttachmentSafety::isExecutableOrScript(name, type), risky) << name << " " << type;
    // Programs are only saved; risky documents may still be opened once asked.
    const std::tuple<std::string_view, std::string_view, bool> programs[] = {
        {"Game.AppImage", "", true}, {"Editor.flatpak", "", true}, {"run.sh", "", true},
        {"x", "application/x-desktop", true}, {"page.html", "", false}, {"picture", "image/svg+xml", false},
        {"budget.xlsm", "", false}, {"paper.ps", "", false}, {"photo.jpg", "image/jpeg", false},
    };
    // This set is narrower than the one above: "paper.ps" and an SVG picture are risky but no
    // programs.
    for (const auto& [name, type, program] : programs)
        EXPECT_EQ(AttachmentSafety::isProgram(name, type), program) << name << " " << type;
    EXPECT_EQ(AttachmentSafety::fileExtension("Report.PDF"), "pdf");
    // A full stop at the very front starts no extension, and one at the very end leaves it empty.
    EXPECT_EQ(AttachmentSafety::fileExtension(".bashrc"), "");
    EXPECT_EQ(AttachmentSafety::fileExtension("name."), "");
}

TEST(AttachmentSafetyTest, DirectoryNameIsTheFNV1aHash) {
    // Empty input gives the start value of 64-bit FNV-1a unchanged. These values fix the folder
    // names, so another hash or another way of writing the digits fails here.
    EXPECT_EQ(AttachmentSafety::directoryName(""), "msg-cbf29ce484222325");
    EXPECT_EQ(AttachmentSafety::directoryName("a"), "msg-af63dc4c8601ec8c");
    EXPECT_EQ(AttachmentSafety::directoryName("foobar"), "msg-85944171f73967e8");
    // The size is "msg-" and 16 hex digits, whatever the length of the key. The literal is split
    // so that "42" is not read as part of the hex escape.
    EXPECT_EQ(AttachmentSafety::directoryName("E621E1F8\x1fINBOX\x1f"
                                              "42")
                  .size(),
              20u);
}

// Gives each test an empty folder of its own below the system's temporary folder and removes it
// afterwards, so that tests can run side by side and leave nothing behind.
class AttachmentFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "corvane-attach-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in the string itself, so the path may be
        // taken from the pattern only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Links inside the folder are removed, not followed. With the error code a failed removal
        // does not throw out of the teardown.
        fs::remove_all(scratch_, ec);
    }
    static unsigned mode(const fs::path& p) {
        struct stat st {};
        // lstat looks at the path itself, so a link in place of a file would show the link's own
        // mode instead of its target's.
        EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
        // The mask keeps the set-id and sticky bits as well as the permissions, so a stray one of
        // them also fails a comparison with 0600 or 0700.
        return st.st_mode & 07777;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // A file that cannot be opened reads as empty text, which the comparisons with known
        // content then report.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path scratch_;
};

TEST_F(AttachmentFilesTest, WritesPrivateFilesAtAStablePath) {
    // Neither of the two levels exists yet, so the call has to make the missing parents as well.
    const fs::path root = scratch_ / "Corvane Attachments" / "account";
    auto first = AttachmentSafety::writeForOpening("one", "../Invoice:1.pdf", "msg-key", "1.2", root);
    ASSERT_TRUE(first.has_value()) << first.error().message();
    // The layout is root, message folder, attachment folder, file. Two attachments of one message
    // with the same file name therefore do not collide.
    EXPECT_EQ(first->parent_path().parent_path(), root / AttachmentSafety::directoryName("msg-key"));
    EXPECT_EQ(first->filename(), "-Invoice-1.pdf");
    EXPECT_TRUE(first->parent_path().filename().string().starts_with("att-"));
    // Both prefixes are 4 characters long; what follows them must be the same hash, here of the
    // attachment's id.
    EXPECT_EQ(first->parent_path().filename().string().substr(4),
              AttachmentSafety::directoryName("1.2").substr(4));
    EXPECT_EQ(read(*first), "one");
    EXPECT_EQ(mode(*first), 0600u);
    for (fs::path folder : {root, first->parent_path(), first->parent_path().parent_path()})
        EXPECT_EQ(mode(folder), 0700u) << folder;

    // The same message key, id and name must lead to the same path, with the new content in place
    // of the old.
    auto second = AttachmentSafety::writeForOpening("two", "../Invoice:1.pdf", "msg-key", "1.2", root);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, *first);
    EXPECT_EQ(read(*second), "two");
    // No temporary files are left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(first->parent_path()), fs::directory_iterator()), 1);
}

TEST_F(AttachmentFilesTest, ReplacesAPlantedLinkWithoutTouchingItsTarget) {
    const fs::path root = scratch_ / "root";
    // The first write makes the folders and tells the path, which a link to the victim then takes
    // over.
    auto path = AttachmentSafety::writeForOpening("x", "a.txt", "m", "a", root);
    ASSERT_TRUE(path.has_value());
    const fs::path victim = scratch_ / "victim";
    std::ofstream(victim) << "precious";
    ::chmod(victim.c_str(), 0644);
    fs::remove(*path);
    fs::create_symlink(victim, *path);

    auto again = AttachmentSafety::writeForOpening("payload", "a.txt", "m", "a", root);
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(fs::is_symlink(*again));
    EXPECT_EQ(read(*again), "payload");
    EXPECT_EQ(mode(*again), 0600u);
    EXPECT_EQ(read(victim), "precious");
    // The mode was set by hand above, so a write or a chmod that went through the link would show
    // here or in the content.
    EXPECT_EQ(mode(victim), 0644u);
}

TEST_F(AttachmentFilesTest, RefusesLinkedFoldersAndFoldersOfOtherUsers) {
    const fs::path elsewhere = scratch_ / "elsewhere";
    fs::create_directory(elsewhere);

    // A link in place of the root, or of a folder below it, is not followed.
    fs::create_directory_symlink(elsewhere, scratch_ / "linkedRoot");
    auto linkedRoot = AttachmentSafety::writeForOpening("x", "a.txt", "m", "a", scratch_ / "linkedRoot");
    ASSERT_FALSE(linkedRoot.has_value());
    // The link is reported as such and not as some general failure.
    EXPECT_EQ(linkedRoot.error(), std::errc::too_many_symbolic_link_levels);

    const fs::path root = scratch_ / "root";
    fs::create_directory(root);
    fs::create_directory_symlink(elsewhere, root / AttachmentSafety::directoryName("m"));
    auto linkedMessage = AttachmentSafety::writeForOpening("x", "a.txt", "m", "a", root);
    ASSERT_FALSE(linkedMessage.has_value());
    // The folder both links point to is still empty, so neither refused call left a file or a
    // folder behind it.
    EXPECT_TRUE(fs::is_empty(elsewhere));

    // The link checks above have already run; only the rest, which needs chown, is skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
    const fs::path foreign = scratch_ / "foreign";
    fs::create_directory(foreign);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    auto refused = AttachmentSafety::writeForOpening("x", "a.txt", "m", "a", foreign);
    ASSERT_FALSE(refused.has_value());
    // Root could write to this folder whatever its mode, so the refusal has to come from a look at
    // the owner.
    EXPECT_EQ(refused.error(), std::errc::operation_not_permitted);
    EXPECT_TRUE(fs::is_empty(foreign));
}

TEST_F(AttachmentFilesTest, DefaultRootIsThePerUserRuntimeFolder) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string savedValue = saved ? saved : "";
    const fs::path runtime = scratch_ / "run";
    fs::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    // The variable has to be set before this call, whose result is built from it.
    auto root = SecureFileSystem::temporaryDirectory();
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(*root, runtime / "corvane");
    auto path = AttachmentSafety::writeForOpening("x", "a.txt", "m", "a", *root / "Corvane Attachments");
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->string().starts_with((runtime / "corvane").string()));

    // Only whether the pointer was null is used here, which tells an unset variable from an empty
    // one; the text comes from the copy.
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
