/*
 * Runs SnapshotProvider against real files in a temporary directory and with a clock fixed by the
 * test. The helpers build JSON text by hand, so that versions and contents the normal writer might
 * not produce can be tried too. The tests cover refused files, accepted versions, the hourly
 * timeline, fresh reads and the sample snapshot.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "Support/Uuid.h"
#include "Surfaces/WidgetSnapshotFile.h"
#include "core/SnapshotProvider.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

const Date kNow = std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h + 41min;

std::string account(int unread) {
    return R"({"colorIndex":2,"id":"00000000-0000-0000-0000-00000000000A","name":"Personal","unread":)" +
           std::to_string(unread) + "}";
}
// Leaves out the subject, which the reader must accept, while the case without a sender further
// down must be refused.
const std::string kItem =
    R"({"accountID":"00000000-0000-0000-0000-00000000000A","colorIndex":2,"date":"2026-03-04T08:05:07Z","mailbox":"INBOX","sender":"Ann","uid":3})";
// The version is spliced in as text, so any number can be written. The unread count goes into both
// the account and the total, which keeps the two in agreement.
std::string file(const std::string& version, const std::string& items = "[" + kItem + "]", int unread = 4) {
    return R"({"accounts":[)" + account(unread) + R"(],"generated":"2026-03-04T09:05:07Z","items":)" + items +
           R"(,"subjectsHidden":false,"totalUnread":)" + std::to_string(unread) + R"(,"version":)" + version + "}";
}

class SnapshotProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random name gives each test its own directory, so tests running side by side don't
        // touch each other's file.
        container_ = std::filesystem::temp_directory_path() / ("widgets-provider-" + Uuid::random().string());
        std::filesystem::create_directories(container_);
    }
    void TearDown() override { std::filesystem::remove_all(container_); }

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a provider reads it.
    void writeRaw(const std::string& text) { std::ofstream(WidgetSnapshotFile::url(container_)) << text; }
    SnapshotProvider provider() const {
        // The clock reads now_ through the captured fixture, so a provider must not outlive the
        // test that made it.
        return SnapshotProvider(container_, [this] { return now_; });
    }

    std::filesystem::path container_;
    Date now_ = kNow;
};

TEST_F(SnapshotProviderTest, UnusableFilesGiveTheEmptySnapshot) {
    struct Case {
        const char* name;
        std::optional<std::string> contents;  // none: no file
    };
    // Both version cases are otherwise well formed, so the version alone makes them unusable. The
    // largest 64-bit value must be refused like a plain 2.
    const Case cases[] = {
        {"absent", std::nullopt},
        {"empty", ""},
        {"not JSON", "widget"},
        {"newer version", file("2")},
        {"version far beyond", file("9223372036854775807")},
        {"items missing", R"({"accounts":[],"generated":"2026-03-04T09:05:07Z","subjectsHidden":false,"totalUnread":0,"version":1})"},
        {"item without sender",
         file("1", R"([{"accountID":"00000000-0000-0000-0000-00000000000A","colorIndex":2,"date":"2026-03-04T08:05:07Z","mailbox":"INBOX","uid":3}])")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file; removing one that isn't there is no error. The absent
        // case then really runs without a file.
        std::filesystem::remove(WidgetSnapshotFile::url(container_));
        if (c.contents) writeRaw(*c.contents);
        // All three ways of asking must fall back alike: the direct load, the timeline and a
        // snapshot that isn't for the gallery.
        EXPECT_EQ(provider().loadSnapshot(), WidgetSnapshot::empty());
        EXPECT_EQ(provider().timeline().entries.at(0).snapshot, WidgetSnapshot::empty());
        EXPECT_EQ(provider().snapshot(false).snapshot, WidgetSnapshot::empty());
    }
    // A malformed file is left exactly as it was.
    writeRaw("widget");
    provider().loadSnapshot();
    std::ifstream in(WidgetSnapshotFile::url(container_));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "widget");
}

TEST_F(SnapshotProviderTest, ReadableVersionsAreShownAsWritten) {
    // Only newer versions are refused: 0 and -3 load just as 1 does, and keep their number.
    for (const char* version : {"0", "1", "-3"}) {
        SCOPED_TRACE(version);
        writeRaw(file(version));
        const WidgetSnapshot snapshot = provider().loadSnapshot();
        EXPECT_EQ(snapshot.version, std::stoll(version));
        ASSERT_EQ(snapshot.items.size(), 1u);
        EXPECT_FALSE(snapshot.items[0].subject.has_value());  // an item without a subject is fine
        EXPECT_EQ(snapshot.totalUnread, 4);
    }
}

TEST_F(SnapshotProviderTest, TimelineHoldsOneEntryAndAsksAgainAnHourLater) {
    writeRaw(file("1"));
    const SnapshotTimeline timeline = provider().timeline();
    ASSERT_EQ(timeline.entries.size(), 1u);
    // The entry carries the clock's 09:41, not the 09:05:07 that the file gives as its generation
    // time.
    EXPECT_EQ(timeline.entries[0].date, kNow);
    EXPECT_EQ(timeline.reloadAfter, kNow + 3600s);
    EXPECT_EQ(timeline.entries[0].snapshot.accounts.at(0).name, "Personal");
}

TEST_F(SnapshotProviderTest, EveryTimelineReadsTheFileAnew) {
    writeRaw(file("1", "[" + kItem + "]", 4));
    // One provider is kept through all three reads, so a cached result would show up as a total
    // stuck at 4 instead of going to 9 and then to the empty snapshot.
    const SnapshotProvider p = provider();
    EXPECT_EQ(p.timeline().entries[0].snapshot.totalUnread, 4);
    ASSERT_TRUE(WidgetSnapshotFile::write(WidgetSnapshot(kNow, 9, {}, {}, false), container_));
    EXPECT_EQ(p.timeline().entries[0].snapshot.totalUnread, 9);
    std::filesystem::remove(WidgetSnapshotFile::url(container_));
    EXPECT_EQ(p.timeline().entries[0].snapshot, WidgetSnapshot::empty());
}

TEST_F(SnapshotProviderTest, GalleryAndPlaceholderShowTheSampleWhateverTheFile) {
    EXPECT_EQ(provider().placeholder().snapshot, WidgetSnapshot::preview());  // no file yet
    EXPECT_EQ(provider().placeholder().date, kNow);
    writeRaw(file("1"));
    // The file is readable by now, yet the gallery still gets the sample; the next line shows that
    // the same file is used outside it.
    EXPECT_EQ(provider().snapshot(true).snapshot, WidgetSnapshot::preview());
    EXPECT_EQ(provider().snapshot(false).snapshot.accounts.at(0).name, "Personal");
    EXPECT_EQ(provider().snapshot(false).date, kNow);
}

// A plain test without the fixture's directory. It needs its own suite name because GoogleTest
// doesn't allow TEST and TEST_F in one suite.
TEST(SnapshotProviderWithoutContainer, EverythingButTheSampleIsEmpty) {
    const SnapshotProvider provider(std::nullopt, [] { return kNow; });
    EXPECT_EQ(provider.timeline().entries.at(0).snapshot, WidgetSnapshot::empty());
    EXPECT_EQ(provider.snapshot(false).snapshot, WidgetSnapshot::empty());
    EXPECT_EQ(provider.snapshot(true).snapshot, WidgetSnapshot::preview());
    EXPECT_EQ(provider.placeholder().snapshot, WidgetSnapshot::preview());
}

}  // namespace
}  // namespace corvane
