#include <gtest/gtest.h>

#include "Accounts/MailCache.h"
#include "Store/SQLiteMessageStore.h"
#include "StoreTestSupport.h"
#include "Support/Json.h"

namespace corvane {
namespace {

using testing::summaries;
using testing::summary;
using testing::TempFolder;
using testing::uidsOf;
using Outcome = LegacyImportReport::Outcome;

class LegacyImportTest : public testing::PoolTest {
protected:
    LegacyImportTest() : store(openStore(folder / "messages.sqlite")) {}

    void writeLegacy(const std::string& name, std::uint32_t uidValidity,
                     std::vector<MessageSummary> messages) {
        const CachedMailbox cached{uidValidity, std::move(messages), dateFromSecondsSince1970(1'700'000'000)};
        testing::writeFile(folder / name, *encodeJson(cached, MailCache::fileOptions()));
    }
    LegacyImportReport import() {
        auto report = await(store->importLegacyCache(folder.path()));
        EXPECT_TRUE(report) << report.error().description();
        return report.value_or(LegacyImportReport{});
    }
    std::vector<std::uint32_t> stored(const std::string& mailbox) {
        auto page = await(store->page(mailbox, std::nullopt, 1000));
        auto uids = uidsOf(page->messages);
        std::sort(uids.begin(), uids.end());
        return uids;
    }
    std::int64_t markCount() {
        return *await(store->onQueue([](SQLiteDatabase& db) {
            return db.scalarInt("SELECT COUNT(*) FROM meta WHERE key = 'legacy_json_import'").value_or(0);
        }));
    }
    void run(std::function<void(SQLiteDatabase&)> body) {
        ASSERT_TRUE(await(store->onQueue([body](SQLiteDatabase& db) { body(db); })));
    }

    TempFolder folder;
    std::shared_ptr<SQLiteMessageStore> store;
};

TEST_F(LegacyImportTest, WithoutFilesThereIsNothingToImportAndNoMark) {
    EXPECT_EQ(import(), LegacyImportReport{});
    EXPECT_EQ(import(), LegacyImportReport{});
    EXPECT_EQ(markCount(), 0);
}

TEST_F(LegacyImportTest, CopiesEveryReadableFileOnceAndKeepsTheFiles) {
    auto duplicate = summary(2, 2, "second copy");
    auto deletedUpper = summary(3, 3);
    deletedUpper.flags = {"\\DELETED"};
    auto deletedLower = summary(4, 4);
    deletedLower.flags = {"\\deleted"};
    writeLegacy("mailbox-INBOX.json", 5,
                {summary(1, 1), summary(2, 2, "first copy"), duplicate, deletedUpper, deletedLower});
    writeLegacy("mailbox-A%2FB.json", 6, {summary(10, 10, "s", "A/B")});
    writeLegacy("mailbox-_.json", 7, {summary(7, 7, "s", "")});
    testing::writeFile(folder / "mailbox-bad.json", "{not json");
    testing::writeFile(folder / "mailboxes.json", "[]");

    EXPECT_EQ(import(), (LegacyImportReport{Outcome::imported, 3, 4, {"mailbox-bad.json"}, 0}));
    EXPECT_EQ(stored("INBOX"), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(stored("A/B"), (std::vector<std::uint32_t>{10}));
    EXPECT_EQ(stored(""), (std::vector<std::uint32_t>{7}));
    EXPECT_EQ((*await(store->summaries("INBOX", {2})))[0].subject, "first copy");
    EXPECT_EQ((*await(store->mailboxState("A/B")))->uidValidity, 6u);
    EXPECT_EQ(markCount(), 1);

    // The mail cache keeps its files: nothing is deleted, now or later.
    for (const char* name :
         {"mailbox-INBOX.json", "mailbox-A%2FB.json", "mailbox-_.json", "mailbox-bad.json"})
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    writeLegacy("mailbox-Later.json", 1, {summary(1, 1, "s", "Later")});
    EXPECT_EQ(import(), (LegacyImportReport{Outcome::alreadyImported, 0, 0, {}, 0}));
    EXPECT_EQ(stored("Later"), (std::vector<std::uint32_t>{}));
    EXPECT_TRUE(std::filesystem::exists(folder / "mailbox-Later.json"));
}

TEST_F(LegacyImportTest, RespectsWhatTheStoreAlreadyHolds) {
    ASSERT_TRUE(await(store->storeMessages({summary(50, 50)}, "INBOX", 9)));
    ASSERT_TRUE(await(store->storeMessages({summary(70, 70, "kept")}, "Known", 4)));
    run([](SQLiteDatabase& db) { SQLiteMessageStore::upsertMessages(db, {summary(60, 60)}, "Other"); });

    writeLegacy("mailbox-INBOX.json", 5, {summary(1, 1)});                     // another UIDVALIDITY: skipped
    writeLegacy("mailbox-Known.json", 4, {summary(70, 70, "from the file")});  // all stored already
    writeLegacy("mailbox-Other.json", 3, {summary(61, 61, "s", "Other")});     // no UIDVALIDITY yet

    EXPECT_EQ(import(), (LegacyImportReport{Outcome::imported, 2, 1, {}, 0}));
    EXPECT_EQ(stored("INBOX"), (std::vector<std::uint32_t>{50}));
    EXPECT_EQ(stored("Other"), (std::vector<std::uint32_t>{61}))
        << "the reset dropped the unrecorded messages";
    EXPECT_EQ((*await(store->summaries("Known", {70})))[0].subject, "kept");
}

TEST_F(LegacyImportTest, MarksTheImportEvenWhenNoFileWasReadable) {
    testing::writeFile(folder / "mailbox-a.json", "");
    testing::writeFile(folder / "mailbox-b.json", R"({"uidValidity": 1})");
    EXPECT_EQ(import(),
              (LegacyImportReport{Outcome::imported, 0, 0, {"mailbox-a.json", "mailbox-b.json"}, 0}));
    EXPECT_EQ(markCount(), 1);
    EXPECT_EQ(import().outcome, Outcome::alreadyImported);
}

// A mailbox whose stored rows lack a full-text row fails the check; the whole import, the
// mailbox before it included, is undone.
TEST_F(LegacyImportTest, AFailedCheckUndoesTheWholeImport) {
    ASSERT_TRUE(await(store->storeMessages({summary(1, 1, "s", "B"), summary(2, 2, "s", "B")}, "B", 1)));
    run([](SQLiteDatabase& db) {
        db.run(
            "DELETE FROM message_text WHERE rowid = (SELECT id FROM messages WHERE mailbox = 'B' AND uid = "
            "2)");
    });
    writeLegacy("mailbox-A.json", 1, {summary(1, 1, "s", "A")});
    writeLegacy("mailbox-B.json", 1, {summary(1, 1, "s", "B"), summary(2, 2, "s", "B")});
    writeLegacy("mailbox-C.json", 1, {summary(1, 1, "s", "C")});

    auto report = await(store->importLegacyCache(folder.path()));
    ASSERT_FALSE(report);
    EXPECT_EQ(report.error(), StoreError(LegacyImportError{"B", 2, 2}));
    EXPECT_EQ(stored("A"), (std::vector<std::uint32_t>{}));
    EXPECT_EQ(markCount(), 0) << "the next open tries again";
}

TEST(LegacyMailboxPath, FromTheFileNameOrTheMessages) {
    auto cachedWith = [](std::vector<std::string> mailboxes) {
        CachedMailbox cached;
        std::uint32_t uid = 1;
        for (auto& mailbox : mailboxes) cached.messages.push_back(summary(uid++, 1, "s", mailbox));
        return cached;
    };
    struct Case {
        std::string file;
        std::vector<std::string> mailboxes;
        std::string path;
    };
    for (const Case& c : std::vector<Case>{
             {"mailbox-A%2FB.json", {}, "A/B"},
             {"mailbox-_.json", {"", ""}, ""},
             {"mailbox-_.json", {}, "_"},
             {"mailbox-%G1.json", {}, "%G1"},
             {"mailbox-%C3.json", {}, "%C3"},  // not UTF-8 once decoded
             {"mailbox-%E2%9C%93.json", {"\xE2\x9C\x93"}, "\xE2\x9C\x93"},
             {"mailbox-A%2FB.json", {"A/B", "C"}, "A/B"},
             {"mailbox-INBOX.json", {"Elsewhere"}, "INBOX"},
         }) {
        EXPECT_EQ(SQLiteMessageStore::legacyMailboxPath(c.file, cachedWith(c.mailboxes)), c.path) << c.file;
    }
}

}  // namespace
}  // namespace corvane
