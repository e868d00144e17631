/*
 * Pins the file through which a widget snapshot is stored: what write puts on disk, what read
 * accepts, and how snapshots compare. Each file test works in a folder of its own, going either
 * through write and read or through hand-made JSON and read. Reading ignores unknown keys but
 * returns nothing at all when one known field is wrong. The last test needs no file and covers
 * comparison, item ids and links.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Support/URLComponents.h"
#include "Support/Uuid.h"
#include "Surfaces/WidgetSnapshotFile.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

const Uuid kPersonal = *Uuid::parse("00000000-0000-0000-0000-00000000000A");

class WidgetSnapshotFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the path is made here, not the folder, so that a test can see how reading copes
        // with its absence and how write creates it.
        directory_ = std::filesystem::temp_directory_path() / ("widget-snapshot-" + Uuid::random().string());
    }
    // remove_all on a path that does not exist is no error, so a test that wrote nothing may end
    // here too.
    void TearDown() override { std::filesystem::remove_all(directory_); }

    void writeRaw(const std::string& text) {
        std::filesystem::create_directories(directory_);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the test reads it.
        std::ofstream(WidgetSnapshotFile::url(directory_)) << text;
    }

    std::filesystem::path directory_;
};

// The closing brace is left off so that a case can append another key, such as a null subject.
// Whoever uses it must add the brace.
const std::string kItem =
    R"({"accountID":"00000000-0000-0000-0000-00000000000a","colorIndex":2,"date":"2025-03-04T09:05:07Z","mailbox":"INBOX","sender":"Ann","uid":3)";
// The document always carries an unknown key with a nested object, so each readable case also
// shows that such keys are skipped.
std::string file(const std::string& version, const std::string& item, const std::string& account = R"({"colorIndex":2,"id":"00000000-0000-0000-0000-00000000000A","name":"Personal","unread":4})") {
    return R"({"accounts":[)" + account + R"(],"generated":"2025-03-04T09:05:07Z","items":[)" + item +
           R"(],"subjectsHidden":false,"totalUnread":4,"version":)" + version + R"(,"unknown":{"x":1}})";
}

TEST_F(WidgetSnapshotFileTest, WritesAtomicallyIntoANewFolderAndReadsBackInWholeSeconds) {
    // The extra 250 ms cannot survive the file, which holds whole seconds.
    const Date generated = Date(std::chrono::seconds(1741079107)) + 250ms;
    // The second item has the largest 32-bit uid and no subject, to cover the upper bound and the
    // missing key in one go.
    const WidgetSnapshot snapshot(generated, 4, {{kPersonal, "Personal", 2, 4}},
                                  {{kPersonal, "Archive/2024", 3, "Ann", "Hello", generated - 10min, 2},
                                   {kPersonal, "INBOX", 4294967295u, "Bob", std::nullopt, generated - 1h, 2}},
                                  true);
    ASSERT_TRUE(WidgetSnapshotFile::write(snapshot, directory_ / "Shared"));

    const auto path = WidgetSnapshotFile::url(directory_ / "Shared");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask removes the file type bits; what remains must be read and write for the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // None of the sample values contains a blank, so one found here would come from the
    // formatting.
    EXPECT_EQ(text.find(' '), std::string::npos);
    // The keys come in a fixed order and UUIDs are written in upper case.
    EXPECT_NE(text.find(R"("generated":"2025-03-04T09:05:07Z","items":[{"accountID":"00000000-0000-0000-0000-00000000000A")"), std::string::npos);
    EXPECT_EQ(text.find("null"), std::string::npos);  // an absent subject is left out

    auto expected = snapshot;
    expected.generated = Date(std::chrono::seconds(1741079107));
    // The item dates were derived from generated by whole minutes and hours, so they carry the
    // same 250 ms and lose it too.
    expected.items[0].date -= 250ms;
    expected.items[1].date -= 250ms;
    EXPECT_EQ(WidgetSnapshotFile::read(directory_ / "Shared"), expected);

    // A second write replaces the file whole and leaves no temporary file behind.
    ASSERT_TRUE(WidgetSnapshotFile::write(WidgetSnapshot::empty(), directory_ / "Shared"));
    EXPECT_EQ(WidgetSnapshotFile::read(directory_ / "Shared"), WidgetSnapshot::empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_ / "Shared"), {}), 1);
}

TEST_F(WidgetSnapshotFileTest, ReadingIsTolerantButAllOrNothing) {
    EXPECT_FALSE(WidgetSnapshotFile::read(directory_));  // no file

    struct Case {
        std::string name;
        std::string text;
        bool readable;
    };
    // Versions up to 1 are read and 2 is refused. 4294967296 is one more than a 32-bit uid can
    // hold. Dates must be whole seconds ending in Z, so a fraction or an offset refuses the whole
    // file.
    const std::vector<Case> cases = {
        {"version 1, unknown keys", file("1", kItem + "}"), true},
        {"version 0", file("0", kItem + "}"), true},
        {"null subject", file("1", kItem + R"(,"subject":null})"), true},
        {"newer version", file("2", kItem + "}"), false},
        {"fractional seconds", file("1", R"({"accountID":"00000000-0000-0000-0000-00000000000A","colorIndex":2,"date":"2025-03-04T09:05:07.5Z","mailbox":"INBOX","sender":"Ann","uid":3})"), false},
        {"offset date", file("1", R"({"accountID":"00000000-0000-0000-0000-00000000000A","colorIndex":2,"date":"2025-03-04T10:05:07+01:00","mailbox":"INBOX","sender":"Ann","uid":3})"), false},
        {"negative uid", file("1", R"({"accountID":"00000000-0000-0000-0000-00000000000A","colorIndex":2,"date":"2025-03-04T09:05:07Z","mailbox":"INBOX","sender":"Ann","uid":-1})"), false},
        {"uid too big", file("1", R"({"accountID":"00000000-0000-0000-0000-00000000000A","colorIndex":2,"date":"2025-03-04T09:05:07Z","mailbox":"INBOX","sender":"Ann","uid":4294967296})"), false},
        {"account without unread", file("1", kItem + "}", R"({"colorIndex":2,"id":"00000000-0000-0000-0000-00000000000A","name":"Personal"})"), false},
        {"bad uuid", file("1", kItem + "}", R"({"colorIndex":2,"id":"nope","name":"Personal","unread":1})"), false},
        {"not json", "{\"version\":1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(c.text);
        const auto snapshot = WidgetSnapshotFile::read(directory_);
        EXPECT_EQ(snapshot.has_value(), c.readable);
        if (snapshot) {
            // A missing subject and an explicit null both read as no subject. at(0) throws if the
            // item was dropped, so a silent loss fails the test as well.
            EXPECT_EQ(snapshot->items.at(0).subject, std::nullopt);
        }
    }
}

TEST(WidgetSnapshot, ContentIgnoresGenerationTimeAndItemsKnowTheirLink) {
    const WidgetSnapshot& preview = WidgetSnapshot::preview();
    // Equal addresses show that the preview is one shared object, which is why the test changes a
    // copy.
    EXPECT_EQ(&preview, &WidgetSnapshot::preview());
    ASSERT_EQ(preview.items.size(), 3u);
    auto later = preview;
    later.generated += 5s;
    // sameContent leaves out the generation time, whereas the equality operator includes it.
    EXPECT_TRUE(later.sameContent(preview));
    EXPECT_NE(later, preview);
    later.items[0].subject = "changed";
    EXPECT_FALSE(later.sameContent(preview));

    const auto& item = preview.items[0];
    // The parts are joined by the control character 0x1F. The literal is split before the 3,
    // because a hex escape takes in all hex digits that follow and would otherwise read 1F3.
    EXPECT_EQ(item.id(), "00000000-0000-0000-0000-00000000000A\x1FINBOX\x1F" "3");
    EXPECT_EQ(item.link().string(), "corvane://message/00000000-0000-0000-0000-00000000000A/INBOX/3");
    // The empty snapshot has a fixed time, not the current one, so that two of them compare equal.
    EXPECT_EQ(WidgetSnapshot::empty().generated, Date{});
}

}  // namespace
}  // namespace corvane
