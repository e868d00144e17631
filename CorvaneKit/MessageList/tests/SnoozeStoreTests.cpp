/*
 * Runs the snooze store against real files in a scratch folder, where each account has one JSON
 * file. The direct calls (write, loadBook, deleteFile) are made from the test body and checked on
 * disk at once. The queued calls (save, remove, loadAllAsync) go to an executor, so those tests
 * are coroutines that await flush() or the load before they look at the result. Together the tests
 * fix the exact bytes, how strictly a file is read, the recovery copy of an undecodable file, the
 * errors returned and the order of queued jobs.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "MessageList/SnoozeStore.h"
#include "Platform/SecureFileSystem.h"
#include "Support/ExecutorPool.h"
#include "Support/tests/RunToEnd.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::entries;
using testing::readText;
using testing::writeText;

// Written in lower case here, while the file name and error text expected further down are in
// upper case: string() gives the canonical form whatever the input was.
const Uuid kAccount = *Uuid::parse("a1b2c3d4-0000-4000-8000-00000000abcd");
const Uuid kOther = *Uuid::parse("22222222-2222-4222-8222-222222222222");
// The half second makes this date fractional in JSON. kSnoozedAt is 1741064767, one hour later is
// 1741068367, so until is stored as 1741068367.5 and a store that cut dates to whole seconds would
// fail.
const Date kUntil = *iso8601::parse("2025-03-04T06:06:07Z") + milliseconds(500);
const Date kSnoozedAt = *iso8601::parse("2025-03-04T05:06:07Z");

// Passing std::nullopt as uid leaves the key out of the JSON altogether instead of writing null;
// the first test shows this with <b@x>.
SnoozeEntry entry(std::string key, std::optional<std::uint32_t> uid = 42) {
    return SnoozeEntry{.messageID = std::move(key),
                       .until = kUntil,
                       .snoozedAt = kSnoozedAt,
                       .mailbox = "Work/Projects",
                       .uid = uid,
                       .subject = "Plans",
                       .sender = "Anna",
                       .notified = false};
}

// The entry of entry("<a@x>") as the file holds it, without the closing brace.
constexpr const char* kEntryA =
    R"({"mailbox":"Work\/Projects","messageID":"<a@x>","notified":false,"sender":"Anna","snoozedAt":1741064767,)"
    R"("subject":"Plans","uid":42,"until":1741068367.5)";

class SnoozeStoreTest : public ::testing::Test {
protected:
    // Spells out the expected path without asking the store for it, so a change of naming in the
    // store makes the tests fail.
    fs::path fileOf(const Uuid& account) const { return folder_ / "Snoozes" / (account.string() + ".json"); }

    // Finds the recovery copies of kAccount only, by name: eight digits, a dash and six digits
    // after "corrupt-", then an optional number that lets two copies with the same stamp exist
    // side by side. regex_match needs the whole name to fit, so the account's normal file is not
    // counted.
    std::set<std::string> recoveryCopies() const {
        std::set<std::string> found;
        const std::regex pattern(kAccount.string() + "\\.corrupt-\\d{8}-\\d{6}(-\\d+)?\\.json");
        for (const std::string& name : entries(folder_ / "Snoozes"))
            if (std::regex_match(name, pattern)) found.insert(name);
        return found;
    }

    // The order of these members matters: store_ is built from folder_ and context_, so both must
    // be declared before it, and they are destroyed after it.
    testing::ScratchFolder folder_;
    asio::io_context context_;
    // An io_context has no thread of its own, so jobs queued on this store make no progress until
    // a test runs context_.
    SnoozeStore store_{folder_ / "Snoozes", context_.get_executor()};
};

TEST_F(SnoozeStoreTest, WritesOneCompactSortedFilePerAccount) {
    EXPECT_FALSE(fs::exists(folder_ / "Snoozes")) << "making a store touches nothing";
    // Given in the order b, a, but expected in the file as a, b: the output is sorted by key and
    // does not depend on the order of insertion.
    const SnoozeBook book({entry("<b@x>", std::nullopt), entry("<a@x>")});
    ASSERT_TRUE(store_.write(book, kAccount));
    // Compares the whole text, so a change in spacing, key order, number format or the escaping of
    // slashes as \/ counts as a change of the file format.
    EXPECT_EQ(
        readText(fileOf(kAccount)),
        std::string(R"({"entries":{"<a@x>":)") + kEntryA +
            R"(},"<b@x>":{"mailbox":"Work\/Projects","messageID":"<b@x>","notified":false,"sender":"Anna",)"
            R"("snoozedAt":1741064767,"subject":"Plans","until":1741068367.5}}})");
    EXPECT_EQ(testing::modeOf(folder_ / "Snoozes"), 0700u);
    EXPECT_EQ(testing::modeOf(fileOf(kAccount)), SecureFileSystem::defaultFileMode());
    EXPECT_EQ(entries(folder_ / "Snoozes"),
              (std::set<std::string>{"A1B2C3D4-0000-4000-8000-00000000ABCD.json"}))
        << "no temporary file is left behind";
    EXPECT_EQ(store_.loadBook(kAccount), book);

    // The background helper's pass: load, take the due entries, write back.
    auto loaded = store_.loadBook(kAccount);
    ASSERT_TRUE(loaded);
    // Asking at exactly kUntil still returns both entries, so the due time itself is included. The
    // call also marks what it returns as notified inside the loaded book, which is why that same
    // book has to be written back for the mark to last.
    EXPECT_EQ(loaded->dueUnnotified(kUntil).size(), 2u);
    ASSERT_TRUE(store_.write(*loaded, kAccount));
    EXPECT_TRUE(store_.loadBook(kAccount)->entries.at("<a@x>").notified);
}

TEST_F(SnoozeStoreTest, ReadingIsStrictExceptForTheUid) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<SnoozeBook> book;
    };
    // Key and messageID differ on purpose, by case and a trailing space. Reading must neither
    // normalise the member name nor rebuild it from messageID.
    SnoozeBook renamed;
    renamed.entries.emplace("<A@X> ", entry("<a@x>"));
    // kEntryA stops before its closing brace, so "}}}" ends the entry, the entries object and the
    // document, and other cases can first add keys. Unknown keys are skipped and a missing uid
    // reads as nullopt. Anything else that is missing or of the wrong type rejects the whole file:
    // with <b@x> lacking its sender, the good <a@x> is not returned either.
    const Case cases[] = {
        {"whole", std::string(R"({"entries":{"<a@x>":)") + kEntryA + "}}}", SnoozeBook({entry("<a@x>")})},
        {"extra keys",
         std::string(R"({"schemaVersion":9,"entries":{"<a@x>":)") + kEntryA + R"(,"colour":1}},"x":[]})",
         SnoozeBook({entry("<a@x>")})},
        {"no uid",
         R"({"entries":{"<a@x>":{"mailbox":"Work\/Projects","messageID":"<a@x>","notified":false,"sender":"Anna",)"
         R"("snoozedAt":1741064767,"subject":"Plans","until":1741068367.5}}})",
         SnoozeBook({entry("<a@x>", std::nullopt)})},
        {"member name kept as the key", std::string(R"({"entries":{"<A@X> ":)") + kEntryA + "}}}", renamed},
        {"empty", R"({"entries":{}})", SnoozeBook{}},
        {"one entry without sender",
         std::string(R"({"entries":{"<a@x>":)") + kEntryA +
             R"(},"<b@x>":{"mailbox":"M","messageID":"<b@x>","notified":false,"snoozedAt":1,"subject":"","until":2}}})",
         std::nullopt},
        {"date as text",
         R"({"entries":{"<a@x>":{"mailbox":"M","messageID":"<a@x>","notified":false,"sender":"","snoozedAt":1,)"
         R"("subject":"","until":"2025-03-04T06:06:07Z"}}})",
         std::nullopt},
        {"negative uid", std::string(R"({"entries":{"<a@x>":)") + kEntryA + R"(,"uid":-1}}})", std::nullopt},
        {"no entries", R"({"books":{}})", std::nullopt},
        {"an array", R"([])", std::nullopt},
        {"not JSON", "{\"entries\":", std::nullopt},
    };
    // Files are planted here without a write by the store, so the folder has to be made by hand.
    fs::create_directories(folder_ / "Snoozes");
    for (const Case& c : cases) {
        // Each case overwrites the same file behind the store's back, so loadBook has to read the
        // disk on every call for the expectations to hold.
        writeText(fileOf(kAccount), c.text);
        EXPECT_EQ(store_.loadBook(kAccount), c.book) << c.what;
    }
    EXPECT_EQ(store_.loadBook(kOther), std::nullopt) << "missing";
    // A directory in the file's place gives the same empty result as a missing file, not an
    // exception.
    fs::create_directory(fileOf(kOther));
    EXPECT_EQ(store_.loadBook(kOther), std::nullopt) << "not a file";
}

TEST_F(SnoozeStoreTest, AnEmptyBookRemovesTheFile) {
    ASSERT_TRUE(store_.write(SnoozeBook({entry("<a@x>")}), kAccount));
    // An empty book is represented by no file at all, so a later load gives nullopt and not a book
    // without entries.
    ASSERT_TRUE(store_.write(SnoozeBook(), kAccount));
    EXPECT_FALSE(fs::exists(fileOf(kAccount)));
    EXPECT_TRUE(store_.write(SnoozeBook(), kAccount)) << "nothing to remove is no failure";
    EXPECT_TRUE(store_.write(SnoozeBook(), kOther)) << "not even without the folder";
    // No result is checked here; the call only has to return without throwing when there is no
    // file to delete.
    store_.deleteFile(kOther);
}

// A damaged file is the user's data: the first write moves it to a dated recovery copy before
// replacing it, whether or not anyone loaded it first, and also when the new book is empty.
TEST_F(SnoozeStoreTest, AnUndecodableFileIsKeptBeforeAWriteReplacesIt) {
    // Well-formed JSON, but the entry lacks fields and has text for a date. Undecodable therefore
    // means that the text does not fit the book's form, not just broken syntax.
    const std::string damaged = R"({"entries":{"<a@x>":{"until":"soon"}}})";
    fs::create_directories(folder_ / "Snoozes");
    writeText(fileOf(kAccount), damaged);

    // The coroutine keeps using the lambda's captures after it suspends, so the lambda must stay
    // alive in a named variable until the run has ended.
    auto start = [&]() -> asio::awaitable<void> {
        auto loading = store_.loadAllAsync({kAccount, kOther});
        const auto books = co_await std::move(loading);
        // A damaged file and a missing one look alike to the caller: neither account gets a key in
        // the map.
        EXPECT_TRUE(books.empty());
        store_.save(SnoozeBook({entry("<new@x>")}), kAccount);
        co_await store_.flush();
    };
    testing::run(context_, start());
    // One copy after both a load and a save shows that the damaged file is not set aside twice.
    const auto copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readText(folder_ / "Snoozes" / *copies.begin()), damaged);
    EXPECT_EQ(store_.loadBook(kAccount), SnoozeBook({entry("<new@x>")}));

    // Damaged again, then emptied: kept too, rather than deleted.
    writeText(fileOf(kAccount), "garbage");
    ASSERT_TRUE(store_.write(SnoozeBook(), kAccount));
    EXPECT_FALSE(fs::exists(fileOf(kAccount)));
    // Copies are compared by content because their names carry the time. The first one must
    // survive the second, even if both were made within the same second.
    std::set<std::string> contents;
    for (const std::string& name : recoveryCopies()) contents.insert(*readText(folder_ / "Snoozes" / name));
    EXPECT_EQ(contents, (std::set<std::string>{damaged, "garbage"}));

    // Something that can be neither read nor moved aside is left alone and the write refused.
    fs::create_directory(fileOf(kAccount));
    // Gives the directory something to lose: a recursive delete or a replacement would show in the
    // last check of this test.
    writeText(fileOf(kAccount) / "inside", "keep");
    const auto refused = store_.write(SnoozeBook({entry("<a@x>")}), kAccount);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().description,
              "A1B2C3D4-0000-4000-8000-00000000ABCD.json couldn't be read, so it isn't overwritten.");
    EXPECT_EQ(readText(fileOf(kAccount) / "inside"), "keep");
}

TEST_F(SnoozeStoreTest, AFailedWriteReportsItsError) {
    ASSERT_TRUE(store_.write(SnoozeBook({entry("<a@x>")}), kAccount));
    const auto before = readText(fileOf(kAccount));

    // The folder's place taken by a file: the folder step fails with its error.
    writeText(folder_ / "Blocked", "");
    // The same path kind that is normally a folder is an ordinary file here, so creating the
    // folder cannot succeed.
    const SnoozeStore blocked(folder_ / "Blocked", context_.get_executor());
    const auto failed = blocked.write(SnoozeBook({entry("<a@x>")}), kAccount);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, std::make_error_code(std::errc::not_a_directory));
    auto save = [&]() -> asio::awaitable<void> {
        // A queued save has no result to return, so the failure does not reach the caller, and the
        // flush() after it must still complete.
        blocked.save(SnoozeBook({entry("<a@x>")}), kAccount);  // logged, nothing else
        co_await blocked.flush();
    };
    testing::run(context_, save());
    EXPECT_EQ(readText(fileOf(kAccount)), before);
}

TEST_F(SnoozeStoreTest, QueuedWorkRunsInTheOrderOfTheCalls) {
    auto calls = [&]() -> asio::awaitable<void> {
        co_await store_.flush();  // nothing queued: returns
        store_.save(SnoozeBook({entry("<1@x>")}), kAccount);
        store_.save(SnoozeBook({entry("<2@x>")}), kAccount);
        store_.save(SnoozeBook({entry("<o@x>")}), kOther);
        // Queued behind the three saves, so it sees <2@x>, the later of the two for kAccount. The
        // random account has no file and is left out of the map.
        auto loading = store_.loadAllAsync({kOther, kAccount, Uuid::random()});
        const auto books = co_await std::move(loading);
        EXPECT_EQ(books, (std::unordered_map<Uuid, SnoozeBook>{{kAccount, SnoozeBook({entry("<2@x>")})},
                                                               {kOther, SnoozeBook({entry("<o@x>")})}}));
        store_.save(SnoozeBook({entry("<3@x>")}), kAccount);
        store_.remove(kAccount);
        co_await store_.flush();
        EXPECT_FALSE(fs::exists(fileOf(kAccount))) << "a save followed by a remove ends with no file";
        store_.remove(kAccount);  // already gone: ignored
        // The remove before it must have finished first; if the two jobs changed places, this file
        // would be gone.
        store_.save(SnoozeBook({entry("<4@x>")}), kAccount);
        co_await store_.flush();
        EXPECT_EQ(store_.loadBook(kAccount), SnoozeBook({entry("<4@x>")}));
    };
    testing::run(context_, calls());
}

// On the library's pool the strand still runs one job at a time in order, and flush() waits for
// the writes queued before it, from a caller on another executor.
TEST_F(SnoozeStoreTest, FlushWaitsForQueuedWritesOnThePool) {
    ExecutorPool pool(4);
    pool.start();
    {
        // The inner block ends the store's life before the pool it runs on is stopped and joined.
        const SnoozeStore store(folder_ / "Snoozes", pool.executor());
        auto saves = [&]() -> asio::awaitable<void> {
            // The uid serves as a counter. Reading back 50 shows that no earlier save overtook the
            // last one, although four threads could have picked up the jobs.
            for (std::uint32_t i = 1; i <= 50; ++i) store.save(SnoozeBook({entry("<m@x>", i)}), kAccount);
            co_await store.flush();
            EXPECT_EQ(store.loadBook(kAccount), SnoozeBook({entry("<m@x>", 50)}));
        };
        testing::run(context_, saves());
    }
    pool.stop();
    pool.join();
}

TEST(SnoozeStoreDirectory, IsTheSupportFoldersSnoozesFolder) {
    // XDG_DATA_HOME is the base folder for user data; the store's default adds Corvane/Snoozes
    // below it.
    const testing::ScopedEnv data("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(SnoozeStore::defaultDirectory(), fs::path("/data/home/Corvane/Snoozes"));
    EXPECT_EQ(SnoozeStore::kQueueLabel, "app.tandrel.corvane.snoozes");
}

}  // namespace
}  // namespace corvane
