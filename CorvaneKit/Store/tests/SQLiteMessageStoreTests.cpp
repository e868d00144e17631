#include <thread>

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <random>

#include "MIME/AttachmentNames.h"
#include "MIME/ParsedMessage.h"
#include "Store/SQLiteMessageStore.h"
#include "StoreTestSupport.h"

namespace corvane {
namespace {

using testing::countOf;
using testing::modeOf;
using testing::summaries;
using testing::summary;
using testing::TempFolder;
using testing::uidsOf;

class SQLiteMessageStoreTest : public testing::PoolTest {
protected:
    SQLiteMessageStoreTest() : store(openStore(file)) {}

    void sync(MailboxSyncWrite write) { ASSERT_TRUE(await(store->applySyncWrite(std::move(write)))); }
    void store3(std::vector<MessageSummary> messages, std::uint32_t uidValidity = 7,
                std::string mailbox = "INBOX") {
        ASSERT_TRUE(await(store->storeMessages(std::move(messages), std::move(mailbox), uidValidity)));
    }
    std::vector<std::uint32_t> storedUIDs(const std::string& mailbox = "INBOX") {
        auto uids = await(store->onQueue(
            [mailbox](SQLiteDatabase& db) { return SQLiteMessageStore::storedUIDs(db, mailbox); }));
        std::sort(uids->begin(), uids->end());
        return *uids;
    }
    std::int64_t count(const std::string& sql, std::vector<SQLValue> values = {}) {
        auto value =
            await(store->onQueue([sql, values](SQLiteDatabase& db) { return db.scalarInt(sql, values); }));
        return value->value_or(-1);
    }
    std::string text(const std::string& sql, std::vector<SQLValue> values = {}) {
        auto value = await(store->onQueue([sql, values](SQLiteDatabase& db) {
            std::string out;
            db.query(sql, values,
                     [&](SQLiteDatabase::Statement row) { out = SQLiteDatabase::columnText(row, 0); });
            return out;
        }));
        return *value;
    }

    TempFolder folder;
    std::filesystem::path file = folder / "ACCOUNT/messages.sqlite";
    std::shared_ptr<SQLiteMessageStore> store;
};

// The salt in the log's header, which changes each time the log is started over.
std::string logSalt(const std::filesystem::path& file) {
    std::ifstream log(file.string() + "-wal", std::ios::binary);
    std::string header(32, '\0');
    log.read(header.data(), 32);
    return log ? header.substr(16, 8) : std::string();
}

// The first write into a log a checkpoint has wholly copied starts it over and syncs its new
// header to disk; the writer does that while it is idle, so no sync write waits.
TEST_F(SQLiteMessageStoreTest, ACopiedLogIsStartedOverWhileTheWriterIsIdle) {
    const std::uintmax_t logBytesAtMark =
        32 + static_cast<std::uintmax_t>(SQLiteMessageStore::checkpointLogPages) * (4096 + 24);
    std::uint32_t next = 1;
    // Merge steps, which write too, wait while more writes are announced.
    store->expectMoreWrites(true);
    while (std::filesystem::file_size(file.string() + "-wal") < logBytesAtMark && next < 40'000) {
        sync(MailboxSyncWrite{"INBOX", 7, summaries(next, next + 199), std::nullopt, next + 199});
        next += 200;
        store->expectMoreWrites(true);
    }
    ASSERT_GE(std::filesystem::file_size(file.string() + "-wal"), logBytesAtMark);
    const std::string written = logSalt(file);
    // Changed by another connection's commit, which empties the writer's page cache.
    const std::int64_t dataVersion = count("PRAGMA data_version");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (logSalt(file) == written && std::chrono::steady_clock::now() < deadline) {
        store->expectMoreWrites(true);
        std::this_thread::yield();
    }
    EXPECT_NE(logSalt(file), written) << "the log is started over with no sync write";
    EXPECT_EQ(count("PRAGMA data_version"), dataVersion) << "started over by another connection";
    store->expectMoreWrites(false);

    sync(MailboxSyncWrite{"INBOX", 7, summaries(next, next + 199), std::nullopt, next + 199});
    EXPECT_EQ(count("SELECT COUNT(*) FROM messages"), next + 199);
    EXPECT_EQ(count("PRAGMA user_version"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM message_text WHERE message_text MATCH 'snippet'"), next + 199);
}

TEST_F(SQLiteMessageStoreTest, OpensOwnerOnlyInWALModeAtTheCurrentSchema) {
    EXPECT_EQ(modeOf(file.parent_path()), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(count("PRAGMA user_version"), 2);
    store3({summary(1, 1)});
    for (const char* suffix : {"-wal", "-shm"}) EXPECT_EQ(modeOf(file.string() + suffix), 0600u) << suffix;
    await(store->close());
    std::error_code error;
    const auto logSize = std::filesystem::file_size(file.string() + "-wal", error);
    EXPECT_TRUE(error || logSize == 0) << "checkpointed at close: the log is empty or gone";
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM messages"), 1);

    ::chmod(file.c_str(), 0644);
    auto reopened = openStore(file);
    EXPECT_EQ(modeOf(file), 0600u) << "narrowed again on every open";
    auto page = await(reopened->page("INBOX", std::nullopt, 10));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->messages.size(), 1u);
}

TEST_F(SQLiteMessageStoreTest, ReadsBackEverythingItStores) {
    MessageSummary full = summary(42, 1'700'000'000.25, "Größe \x1E matters");
    full.from = {MailAddress("Ann \x1F Example", "ann@example.com"), MailAddress(std::nullopt, "x@y.z")};
    full.cc = {MailAddress("Carl", "carl@example.net")};
    full.inReplyTo = "<parent@example.com>";
    full.flags = {"\\Seen", "\\Flagged", "$Label1"};
    full.hasAttachments = true;
    full.references = std::vector<std::string>{"<a@x>", "<b@x>"};
    full.listInfo = ListHeaders({"list.example.com", "<mailto:unsub@example.com>", std::nullopt, "bulk", ""});
    full.attachmentNames = std::vector<std::string>{"report.pdf",
                                                    "a\x1E"
                                                    "b.txt"};
    full.labels = std::vector<std::string>{"\\Important", "Work/Projects"};
    store3({full});

    auto read = await(store->summaries("INBOX", {42}));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    MessageSummary expected = full;
    std::vector<MailAddress> senders = expected.from.addresses();
    senders[0].name = "Ann  Example";  // separators are removed from stored fields
    expected.from = senders;
    std::vector<std::string> names = expected.attachmentNames->vector();
    names[1] = "a b.txt";
    expected.attachmentNames = names;
    EXPECT_EQ(read->front(), expected);

    EXPECT_EQ(count("SELECT seen + flagged FROM messages"), 2);
    EXPECT_EQ(text("SELECT sender FROM messages"),
              "Ann  Example\x1F"
              "ann@example.com\x1E\x1Fx@y.z");
    EXPECT_EQ(text("SELECT list_info FROM messages"),
              "=list.example.com\x1F=<mailto:unsub@example.com>\x1F\x1F=bulk\x1F=");
    EXPECT_EQ(text("SELECT sender || '|' || recipients FROM message_text"),
              "Ann \x1F Example ann@example.com x@y.z|bob@example.org Carl carl@example.net");
}

TEST(SQLiteMessageStoreTextForms, EncodeAndDecode) {
    EXPECT_EQ(SQLiteMessageStore::encodeListInfo(ListHeaders({"x", {}, {}, "bulk", {}})),
              "=x\x1F\x1F\x1F=bulk\x1F");
    EXPECT_EQ(SQLiteMessageStore::encodeListInfo(ListHeaders({"id", {}, {}, {}, {}})), "=id\x1F\x1F\x1F\x1F");
    EXPECT_EQ(SQLiteMessageStore::decodeListInfo("=a\x1F\x1F\x1F\x1F"), (ListHeaders({"a", {}, {}, {}, {}})));
    EXPECT_EQ(SQLiteMessageStore::decodeListInfo("=a\x1F\x1F\x1F"), std::nullopt) << "four fields";
    EXPECT_EQ(SQLiteMessageStore::decodeListInfo("=a\x1F\x1F\x1F\x1F\x1F"), std::nullopt) << "six fields";
    EXPECT_EQ(SQLiteMessageStore::encodeAddresses({MailAddress(std::nullopt, "a@b.c")}),
              "\x1F"
              "a@b.c");
    EXPECT_EQ(SQLiteMessageStore::decodeAddresses(" \x1F a@b.c \x1E\x1E"
                                                  "Name"),
              (std::vector<MailAddress>{MailAddress(std::nullopt, "a@b.c"), MailAddress("Name", "")}));
    EXPECT_EQ(AttachmentNames::unpack(std::string()), std::vector<std::string>{});
    EXPECT_EQ(
        SQLiteMessageStore::excludedMailboxClause(),
        "m.mailbox NOT IN (SELECT path FROM mailboxes WHERE special_use IN ('sent', 'drafts', 'trash'))");
}

TEST(SQLiteMessageStoreListings, UniqueByMessageIDKeepsTheFirst) {
    auto a = summary(1, 1);
    a.messageID = " <ID@x> ";
    auto b = summary(2, 2);
    b.messageID = "<id@X>";
    auto c = summary(3, 3);
    c.messageID.reset();
    auto d = summary(4, 4);
    d.messageID.reset();
    auto e = summary(5, 5);
    e.messageID = "\t";
    auto f = summary(6, 6);
    f.messageID = " ";
    EXPECT_EQ(uidsOf(SQLiteMessageStore::uniqueByMessageID({a, b, c, d, e, f})),
              (std::vector<std::uint32_t>{1, 3, 4, 5, 6}));
}

TEST_F(SQLiteMessageStoreTest, SyncWritesMergeDeleteAndCount) {
    sync({"INBOX", 7, summaries(10, 13), std::nullopt, 4});
    store3({summary(5, 5)});
    EXPECT_EQ(storedUIDs(), (std::vector<std::uint32_t>{5, 10, 11, 12, 13}));

    // Gaps of the window are deletions; mail below the window stays.
    sync({"INBOX", 7, {summary(10, 10), summary(12, 12)}, std::nullopt, 9});
    EXPECT_EQ(storedUIDs(), (std::vector<std::uint32_t>{5, 10, 12}));
    EXPECT_EQ(count("SELECT server_count FROM mailboxes WHERE path = 'INBOX'"), 9);
    sync({"INBOX", 7, {summary(10, 10), summary(12, 12)}, 4, 2});
    EXPECT_EQ(storedUIDs(), (std::vector<std::uint32_t>{10, 12}));

    // A deleted flag in any case removes; an empty write removes all only for an empty server.
    auto deleted = summary(12, 12);
    deleted.flags = {"\\deleted"};
    sync({"INBOX", 7, {deleted}, std::nullopt, 1});
    EXPECT_EQ(storedUIDs(), (std::vector<std::uint32_t>{10}));
    sync({"INBOX", 7, {}, std::nullopt, 3});
    EXPECT_EQ(storedUIDs(), (std::vector<std::uint32_t>{10}));
    EXPECT_EQ(count("SELECT server_count FROM mailboxes"), 3);
    sync({"INBOX", 7, {}, std::nullopt, 0});
    EXPECT_EQ(storedUIDs(), (std::vector<std::uint32_t>{}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM message_text"), 0);

    // A new UIDVALIDITY leaves only the write's messages.
    sync({"INBOX", 7, summaries(1, 3), std::nullopt, 3});
    sync({"INBOX", 8, {summary(50, 50)}, std::nullopt, 1});
    EXPECT_EQ(storedUIDs(), (std::vector<std::uint32_t>{50}));
    EXPECT_EQ(count("SELECT uid_validity FROM mailboxes"), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM message_text"), 1);

    // Messages stored under a name before it had a row go when the row is made.
    await(store->onQueue(
        [](SQLiteDatabase& db) { SQLiteMessageStore::upsertMessages(db, {summary(1, 1)}, "Orphan"); }));
    sync({"Orphan", 1, {summary(2, 2)}, std::nullopt, 1});
    EXPECT_EQ(storedUIDs("Orphan"), (std::vector<std::uint32_t>{2}));
}

TEST_F(SQLiteMessageStoreTest, UpdatesKeepWhatASummaryDoesNotCarry) {
    MessageSummary first = summary(1, 1);
    first.references = std::vector<std::string>{"<r@x>"};
    first.listInfo = ListHeaders({"l", {}, {}, {}, {}});
    first.labels = std::vector<std::string>{"Work"};
    store3({first});
    ASSERT_TRUE(await(store->indexBody(IndexedBody("the body", {"old.pdf"}), "INBOX", 1)));

    // Only the flags change: the full-text row is not rewritten.
    MessageSummary again = first;
    again.flags = {"\\Flagged"};
    again.snippet = "";
    again.messageID.reset();
    again.references.reset();
    again.listInfo.reset();
    again.labels.reset();
    again.attachmentNames = std::vector<std::string>{"new.pdf"};
    store3({again});
    auto read = await(store->summaries("INBOX", {1}));
    ASSERT_EQ(read->size(), 1u);
    const MessageSummary& stored = read->front();
    EXPECT_EQ(stored.snippet, "Snippet 1") << "an empty snippet never overwrites";
    EXPECT_EQ(stored.messageID, std::nullopt) << "an absent Message-ID clears";
    EXPECT_EQ(stored.references, first.references);
    EXPECT_EQ(stored.listInfo, first.listInfo);
    EXPECT_EQ(stored.labels, first.labels);
    EXPECT_EQ(stored.attachmentNames, again.attachmentNames);
    EXPECT_EQ(stored.flags, again.flags);
    EXPECT_EQ(count("SELECT seen * 10 + flagged FROM messages"), 1);
    EXPECT_EQ(text("SELECT snippet || '|' || body || '|' || attachments FROM message_text"),
              "Snippet 1|the body|old.pdf")
        << "indexed attachments are not replaced by a summary's";

    // A new subject rewrites the searchable header text but keeps the body.
    again.subject = "Renamed";
    store3({again});
    EXPECT_EQ(text("SELECT subject || '|' || snippet || '|' || body FROM message_text"),
              "Renamed|Snippet 1|the body");
    EXPECT_EQ(count("SELECT COUNT(*) FROM messages"), 1);
}

// The stored rows of a batch are read before it is written: a UID the batch names again, or
// names after a removal, must still find what the batch's earlier entry left.
TEST_F(SQLiteMessageStoreTest, ABatchNamingAUIDTwiceWritesItOnceWithTheLastEntry) {
    store3({summary(1, 1), summary(2, 2)});
    MessageSummary renamed = summary(3, 3);
    renamed.subject = "Renamed";
    MessageSummary flagged = summary(1, 1);
    flagged.flags = {"\\Flagged"};
    MessageSummary removed = summary(2, 2);
    removed.flags = {"\\Deleted"};
    MessageSummary withdrawn = summary(5, 5);
    withdrawn.flags = {"\\Deleted"};
    // New 3 twice, stored 1 twice, stored 2 removed and then given back, new 5 added and removed.
    store3({summary(3, 3), summary(1, 1), renamed, flagged, removed, summary(2, 2), summary(5, 5), summary(4, 4),
            withdrawn});
    EXPECT_EQ(storedUIDs(), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM messages"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM message_text"), 4);
    EXPECT_EQ(text("SELECT subject FROM messages WHERE uid = 3"), "Renamed");
    EXPECT_EQ(count("SELECT COUNT(*) FROM message_text WHERE message_text MATCH 'renamed'"), 1);
    EXPECT_EQ(count("SELECT flagged FROM messages WHERE uid = 1"), 1);
}
TEST_F(SQLiteMessageStoreTest, FillsFullTextAttachmentsFromASummaryOnce) {
    store3({summary(1, 1)});
    MessageSummary named = summary(1, 1);
    named.attachmentNames = std::vector<std::string>{"a.pdf", "b.png"};
    store3({named});
    EXPECT_EQ(text("SELECT attachments FROM message_text"), "a.pdf b.png");
    named.attachmentNames = std::vector<std::string>{"c.doc"};
    store3({named});
    EXPECT_EQ(text("SELECT attachments FROM message_text"), "a.pdf b.png");
    EXPECT_EQ(text("SELECT attachment_names FROM messages"), "c.doc");
}

// Databases on disk already hold these bytes: names and labels joined by U+001E. Such a column
// with empty pieces reads without them, and an empty one as an empty list.
TEST_F(SQLiteMessageStoreTest, AttachmentNamesAndLabelsKeepTheirStoredBytes) {
    MessageSummary message = summary(1, 1);
    message.attachmentNames = std::vector<std::string>{"a.pdf",
                                                       "b\x1E"
                                                       "c.png"};
    message.labels = std::vector<std::string>{"\\Inbox", "Work"};
    store3({message});
    EXPECT_EQ(text("SELECT attachment_names || '|' || gm_labels FROM messages"),
              "a.pdf\x1E"
              "b c.png|\\Inbox\x1E"
              "Work");

    ASSERT_TRUE(await(store->onQueue([](SQLiteDatabase& db) {
        db.run("UPDATE messages SET attachment_names = ?, gm_labels = ?", {"\x1E"
                                                                            "x.doc\x1E\x1E",
                                                                            ""});
        return true;
    })));
    auto read = await(store->summaries("INBOX", {1}));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->front().attachmentNames, std::vector<std::string>{"x.doc"});
    EXPECT_EQ(read->front().labels, std::vector<std::string>{});
}

TEST_F(SQLiteMessageStoreTest, StoresOnlyUnderTheRecordedUIDValidity) {
    store3({summary(1, 1)}, 7, "Archive");
    EXPECT_EQ(count("SELECT uid_validity FROM mailboxes WHERE path = 'Archive'"), 7);
    store3({summary(2, 2)}, 8, "Archive");
    EXPECT_EQ(storedUIDs("Archive"), (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(await(store->deleteMessages({1, 99}, "Archive")));
    EXPECT_EQ(storedUIDs("Archive"), (std::vector<std::uint32_t>{}));
}

TEST_F(SQLiteMessageStoreTest, IndexesBodies) {
    EXPECT_EQ(await(store->indexBody(IndexedBody("text", {}), "INBOX", 1)), false);
    store3({summary(1, 1)});
    EXPECT_EQ(await(store->isBodyIndexed("INBOX", 1)), false);
    EXPECT_EQ(await(store->indexBody(IndexedBody("first words", {"x.pdf"}), "INBOX", 1)), true);
    EXPECT_EQ(await(store->indexBody(IndexedBody("second words", {}), "INBOX", 1)), true);
    EXPECT_EQ(await(store->isBodyIndexed("INBOX", 1)), true);
    EXPECT_EQ(await(store->isBodyIndexed("INBOX", 2)), false);
    EXPECT_EQ(text("SELECT body || '|' || attachments FROM message_text"), "second words|");
    EXPECT_EQ(count("SELECT COUNT(*) FROM message_text WHERE message_text MATCH 'sec*'"), 1);
}

TEST_F(SQLiteMessageStoreTest, AWarmResyncWritesOnlyTheRowsThatChanged) {
    std::vector<MessageSummary> window = summaries(1, 200);
    for (MessageSummary& message : window) {
        message.references = std::vector<std::string>{"<a@x>", "<b@x>"};
        message.listInfo = ListHeaders{};
        message.attachmentNames = std::vector<std::string>{"a.pdf"};
        message.labels = std::vector<std::string>{"Work"};
    }
    sync({"INBOX", 7, window, std::nullopt, 200});
    const auto changes = [&] { return *await(store->onQueue([](SQLiteDatabase& db) { return db.totalChanges(); })); };
    // The first window leaves the writer merging the index when idle, on this same connection:
    // let that finish (no change for a while), so the counts below are the re-syncs' own.
    for (std::int64_t last = -1, now = changes(); now != last; now = changes()) {
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    // The same window again, as a warm re-sync with nothing new gives it: no row is written.
    std::int64_t before = changes();
    sync({"INBOX", 7, window, std::nullopt, 200});
    EXPECT_EQ(changes() - before, 0);
    // Nor when the summaries leave out what the store keeps (no labels fetched, no snippet).
    std::vector<MessageSummary> leaner = window;
    for (MessageSummary& message : leaner) {
        message.labels.reset();
        message.references.reset();
        message.snippet.clear();
    }
    before = changes();
    sync({"INBOX", 7, leaner, std::nullopt, 200});
    EXPECT_EQ(changes() - before, 0);

    // One message's flags changed: its row only; the full-text row stays.
    window[17].flags = {"\\Seen", "\\Flagged"};
    before = changes();
    sync({"INBOX", 7, window, std::nullopt, 200});
    EXPECT_EQ(changes() - before, 1);
    EXPECT_EQ(count("SELECT flagged FROM messages WHERE uid = 18"), 1);
    // A changed subject rewrites the row and its full-text row, which search then finds.
    window[3].subject = "Renamed";
    before = changes();
    sync({"INBOX", 7, window, std::nullopt, 201});
    EXPECT_GE(changes() - before, 3);  // the row, the full-text row, the mailbox count
    EXPECT_EQ(count("SELECT COUNT(*) FROM message_text WHERE message_text MATCH 'renamed'"), 1);
}

TEST_F(SQLiteMessageStoreTest, IndexesABatchCheckedInOneStatement) {
    store3(summaries(1, 40));
    store3({summary(1, 1)}, 7, "Archive");
    for (std::uint32_t uid = 1; uid <= 10; ++uid)
        ASSERT_EQ(await(store->indexBody(IndexedBody("old", {}), "INBOX", uid)), true);
    std::vector<MessageStore::BodyToIndex> bodies;
    for (std::uint32_t uid = 1; uid <= 40; ++uid)
        bodies.push_back({IndexedBody("body " + std::to_string(uid), {"n.pdf"}), "INBOX", uid});
    bodies.push_back({IndexedBody("again", {}), "INBOX", 40});    // asked for twice
    bodies.push_back({IndexedBody("none", {}), "INBOX", 99});     // not stored
    bodies.push_back({IndexedBody("archived", {}), "Archive", 1});  // another mailbox

    const auto statements = [&] {
        return *await(store->onQueue([](SQLiteDatabase& db) { return db.statementCount(); }));
    };
    const std::int64_t before = statements();
    EXPECT_EQ(await(store->indexBodiesIfNeeded(bodies)), 31u);
    // BEGIN and COMMIT, one check per mailbox, two writes per body written.
    EXPECT_EQ(statements() - before, 2 + 2 + 2 * 31);
    EXPECT_EQ(text("SELECT body FROM message_text WHERE rowid = (SELECT id FROM messages WHERE mailbox = 'INBOX' AND uid = 3)"), "old");
    EXPECT_EQ(text("SELECT body FROM message_text WHERE rowid = (SELECT id FROM messages WHERE mailbox = 'INBOX' AND uid = 40)"),
              "body 40");
    EXPECT_EQ(count("SELECT COUNT(*) FROM messages WHERE body_indexed = 1"), 41);
    EXPECT_EQ(await(store->indexBodiesIfNeeded(bodies)), 0u);
}

TEST_F(SQLiteMessageStoreTest, IndexesTheNewTextOfAReplyWithoutItsQuotedHistory) {
    store3({summary(1, 1)});
    ParsedMessage reply;
    reply.textBody =
        "The pineapples arrived today.\r\n\r\nOn Mon, 1 Jun 2026, Ann <ann@example.com> wrote:\r\n"
        "> Did the mangoes ship?\r\n";
    ASSERT_EQ(await(store->indexBody(IndexedBody(reply), "INBOX", 1)), true);
    const auto found = [&](std::string_view typed) {
        return uidsOf(*await(store->search(SearchQuery::parse(typed), 10)));
    };
    EXPECT_EQ(found("pineapples"), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(found("mangoes"), (std::vector<std::uint32_t>{}));
    EXPECT_EQ(found("wrote"), (std::vector<std::uint32_t>{}));
}

TEST_F(SQLiteMessageStoreTest, ReportsMailboxState) {
    EXPECT_EQ(await(store->mailboxState("INBOX")), std::nullopt);
    store3({summary(4, 4), summary(9, 9)});
    EXPECT_EQ(await(store->mailboxState("INBOX")), StoredMailboxState("INBOX", 7, std::nullopt, 2, 4, 9));

    Mailbox sent("Sent", "/", {}, SpecialUse::sent, 0, 12);
    ASSERT_TRUE(await(store->upsertMailboxes({sent, Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, 2)})));
    EXPECT_EQ(await(store->mailboxState("Sent")),
              StoredMailboxState("Sent", std::nullopt, SpecialUse::sent, 0, std::nullopt));
    await(store->onQueue([](SQLiteDatabase& db) {
        db.run("UPDATE mailboxes SET special_use = 'outbox' WHERE path = 'Sent'");
        SQLiteMessageStore::upsertMessages(db, {summary(3, 3)}, "Unlisted");
    }));
    EXPECT_EQ((*await(store->mailboxState("Sent")))->specialUse, std::nullopt);
    EXPECT_EQ(await(store->mailboxState("Unlisted")),
              StoredMailboxState("Unlisted", std::nullopt, std::nullopt, 1, 3, 3));
}

// The floor paging reads is the full state's lowest UID and UIDVALIDITY, whatever is recorded.
TEST_F(SQLiteMessageStoreTest, TheMailboxFloorIsTheStatesLowestUIDAndUIDValidity) {
    store3({summary(4, 4), summary(9, 9)});
    ASSERT_TRUE(await(store->upsertMailboxes({Mailbox("Sent", "/", {}, SpecialUse::sent, 0, 12),
                                              Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, 2)})));
    await(store->onQueue(
        [](SQLiteDatabase& db) { SQLiteMessageStore::upsertMessages(db, {summary(3, 3)}, "Unlisted"); }));
    // A stored mailbox, a known empty one, messages without a row, and one never heard of.
    for (const std::string mailbox : {"INBOX", "Sent", "Unlisted", "Nowhere"}) {
        SCOPED_TRACE(mailbox);
        const auto state = *await(store->mailboxState(mailbox));
        const StoredMailboxFloor expected{state ? state->uidValidity : std::nullopt,
                                          state ? state->lowestUID : std::nullopt};
        EXPECT_EQ(await(store->mailboxFloor(mailbox)), expected);
    }
    EXPECT_EQ(await(store->mailboxFloor("INBOX")), (StoredMailboxFloor{7, 4}));
}

TEST_F(SQLiteMessageStoreTest, SavesTheMailboxList) {
    store3({summary(1, 1)}, 7, "Old");
    store3({summary(1, 1)}, 7, "INBOX");
    await(store->onQueue(
        [](SQLiteDatabase& db) { SQLiteMessageStore::upsertMessages(db, {summary(2, 2)}, "Ghost"); }));
    ASSERT_TRUE(await(store->upsertMailboxes({})));
    EXPECT_EQ(count("SELECT COUNT(*) FROM messages"), 3) << "an empty list changes nothing";

    ASSERT_TRUE(await(store->upsertMailboxes({Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, 40),
                                              Mailbox("Junk", "/", {}, SpecialUse::junk, 0, 5)})));
    EXPECT_EQ(count("SELECT COUNT(*) FROM messages"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM message_text"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM mailboxes"), 2);
    EXPECT_EQ(count("SELECT server_count FROM mailboxes WHERE path = 'Junk'"), 5);

    // Listed again with another role: the role changes, count and UIDVALIDITY stay.
    ASSERT_TRUE(await(store->upsertMailboxes({Mailbox("INBOX", "/", {}, std::nullopt, 0, 99)})));
    EXPECT_EQ(count("SELECT COUNT(*) FROM mailboxes WHERE path = 'INBOX' AND special_use IS NULL "
                    "AND server_count = 0 AND uid_validity = 7"),
              1);
}

TEST_F(SQLiteMessageStoreTest, PagesByKeysetWithEqualDates) {
    // 37 messages over three dates, stored in a shuffled order.
    std::vector<MessageSummary> messages;
    for (std::uint32_t uid = 1; uid <= 37; ++uid) messages.push_back(summary(uid, 1000.5 + (uid % 3)));
    std::shuffle(messages.begin(), messages.end(), std::mt19937(7));
    store3(messages);

    std::vector<MessageSummary> expected = messages;
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return a.date != b.date ? a.date > b.date : a.uid > b.uid;
    });
    for (std::int64_t limit : {1, 5, 12, 36, 37, 50}) {
        SCOPED_TRACE(limit);
        std::vector<std::uint32_t> seen;
        std::optional<PageCursor> cursor;
        while (true) {
            auto page = await(store->page("INBOX", cursor, limit));
            ASSERT_TRUE(page);
            EXPECT_LE(static_cast<std::int64_t>(page->messages.size()), limit);
            EXPECT_EQ(page->uidValidity, 7u);
            for (const auto& message : page->messages) seen.push_back(message.uid);
            cursor = page->nextCursor();
            if (!page->hasMore) break;
        }
        EXPECT_EQ(seen, uidsOf(expected));
    }

    auto zero = await(store->page("INBOX", std::nullopt, 0));
    EXPECT_EQ(zero->messages.size(), 1u) << "a limit below 1 is 1";
    // A cursor stands for a position: its message may be gone.
    const PageCursor cursor(expected[4]);
    ASSERT_TRUE(await(store->deleteMessages({expected[4].uid}, "INBOX")));
    auto after = await(store->page("INBOX", cursor, 2));
    EXPECT_EQ(uidsOf(after->messages), (std::vector<std::uint32_t>{expected[5].uid, expected[6].uid}));

    auto empty = await(store->page("Nowhere", std::nullopt, 10));
    EXPECT_EQ(*empty, MessagePage({}, std::nullopt, false));
    EXPECT_EQ(empty->nextCursor(), std::nullopt);
}

TEST_F(SQLiteMessageStoreTest, FarOffDatesFromMailKeepTheirValueAndOrder) {
    // Dates a clock of 64-bit nanoseconds could not hold; the store keeps seconds since 1970.
    const char* headers[] = {"1 Jan 999", "Wed, 1 Jan 3000 08:30:00 +0200", "31 Dec 1600 23:59:59 +0100",
                             "Fri, 31 Dec 9999 23:59:59 +0000", "Tue, 15 Dec 2026 18:26:50 +0000"};
    std::vector<MessageSummary> messages;
    for (std::uint32_t uid = 1; uid <= std::size(headers); ++uid) {
        const ParsedMessage parsed(std::string("Date: ") + headers[uid - 1] + "\r\nSubject: s\r\n\r\nbody\r\n");
        ASSERT_TRUE(parsed.date) << headers[uid - 1];
        MessageSummary message = summary(uid, 0);
        message.date = *parsed.date;
        messages.push_back(message);
    }
    store3(messages);

    auto page = await(store->page("INBOX", std::nullopt, 10));
    ASSERT_TRUE(page);
    EXPECT_EQ(uidsOf(page->messages), (std::vector<std::uint32_t>{4, 2, 1, 5, 3}));
    for (const auto& message : page->messages) EXPECT_EQ(message.date, messages[message.uid - 1].date) << message.uid;
}

TEST_F(SQLiteMessageStoreTest, SnapshotsAndSummariesByUID) {
    EXPECT_EQ(await(store->mailboxSnapshot("INBOX", 10)), std::nullopt);
    await(store->onQueue(
        [](SQLiteDatabase& db) { SQLiteMessageStore::upsertMessages(db, summaries(1, 3), "INBOX"); }));
    EXPECT_EQ(await(store->mailboxSnapshot("INBOX", 10)), std::nullopt) << "no UIDVALIDITY recorded";
    EXPECT_EQ(await(store->page("INBOX", std::nullopt, 10))->uidValidity, std::nullopt);

    sync({"INBOX", 9, summaries(1, 5, 2000), std::nullopt, 5});
    auto snapshot = await(store->mailboxSnapshot("INBOX", 2));
    ASSERT_TRUE(snapshot && *snapshot);
    EXPECT_EQ((*snapshot)->uidValidity, 9u);
    EXPECT_EQ(uidsOf((*snapshot)->messages), (std::vector<std::uint32_t>{5, 4}));
    EXPECT_EQ(uidsOf(*await(store->summaries("INBOX", {3, 7, 1, 3}))), (std::vector<std::uint32_t>{3, 1, 3}));
}

// A write whose body fails half-way leaves nothing of itself, the UIDVALIDITY reset included.
TEST_F(SQLiteMessageStoreTest, AFailedWriteLeavesNothingBehind) {
    sync({"INBOX", 7, summaries(1, 3), std::nullopt, 3});
    await(store->onQueue([](SQLiteDatabase& db) {
        db.execute(
            "CREATE TEMP TRIGGER refuse BEFORE INSERT ON messages WHEN NEW.uid = 999 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }));
    std::vector<MessageSummary> batch = summaries(100, 120);
    batch.push_back(summary(999, 999));
    auto failed = await(store->applySyncWrite({"INBOX", 8, batch, std::nullopt, 21}));
    ASSERT_FALSE(failed);
    ASSERT_TRUE(failed.error().sqlite());
    EXPECT_EQ(failed.error().sqlite()->code, 19);
    EXPECT_EQ(failed.error().sqlite()->message, "refused");
    EXPECT_EQ(storedUIDs(), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(count("SELECT uid_validity * 100 + server_count FROM mailboxes"), 703);
    EXPECT_EQ(count("SELECT COUNT(*) FROM message_text"), 3);
    // The store goes on working.
    sync({"INBOX", 7, summaries(1, 4), std::nullopt, 4});
    EXPECT_EQ(storedUIDs(), (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

// While the writer holds an open transaction the reader sees the last committed state at once,
// and it cannot write.
TEST_F(SQLiteMessageStoreTest, TheReaderReadsDuringAWrite) {
    store3(summaries(1, 10));
    auto begun = await(store->onQueue([](SQLiteDatabase& db) {
        db.execute("BEGIN IMMEDIATE");
        SQLiteMessageStore::upsertMessages(db, summaries(11, 500), "INBOX");
        return db.scalarInt("SELECT COUNT(*) FROM messages");
    }));
    EXPECT_EQ(**begun, 500);
    auto during = await(store->onSearchQueue(
        [](SQLiteDatabase& db) { return db.scalarInt("SELECT COUNT(*) FROM messages"); }));
    EXPECT_EQ(**during, 10);
    auto write = await(store->onSearchQueue([](SQLiteDatabase& db) { db.run("DELETE FROM messages"); }));
    ASSERT_FALSE(write);
    EXPECT_EQ(write.error().sqlite()->code, 8) << "query-only";

    await(store->onQueue([](SQLiteDatabase& db) { db.execute("COMMIT"); }));
    auto after = await(store->onSearchQueue(
        [](SQLiteDatabase& db) { return db.scalarInt("SELECT COUNT(*) FROM messages"); }));
    EXPECT_EQ(**after, 500);
}

TEST_F(SQLiteMessageStoreTest, AClosedStoreFailsItsRequests) {
    await(store->close());
    const SQLiteError closed{21, "store closed"};
    auto page = await(store->page("INBOX", std::nullopt, 10));
    ASSERT_FALSE(page);
    EXPECT_EQ(page.error(), StoreError(closed));
    EXPECT_EQ(await(store->onSearchQueue([](SQLiteDatabase&) { return 1; })).error(), StoreError(closed));
    EXPECT_EQ(await(store->storeMessages({}, "INBOX", 1)).error(), StoreError(closed));
    EXPECT_TRUE(await(store->upsertMailboxes({})));
    EXPECT_TRUE(await(store->summaries("INBOX", {})));
    EXPECT_TRUE(await(store->deleteMessages({}, "INBOX")));
    await(store->close());
}

TEST_F(SQLiteMessageStoreTest, AnInMemoryStoreKeepsNothingOnDisk) {
    auto memory = SQLiteMessageStore::inMemory(Uuid::random(), executor());
    EXPECT_FALSE(memory->isPersistent());
    ASSERT_TRUE(await(memory->storeMessages(summaries(1, 3), "INBOX", 1)));
    auto searched = await(memory->onSearchQueue(
        [](SQLiteDatabase& db) { return db.scalarInt("SELECT COUNT(*) FROM messages"); }));
    EXPECT_EQ(**searched, 3) << "searches run on the writer";
    EXPECT_EQ(SQLiteMessageStore::inMemory(Uuid::random(), executor())
                  ->queueLabel()
                  .rfind("app.tandrel.corvane.store.", 0),
              0u);
}

// Writes add segments to the full-text index and leave merging them to the writer's idle time.
// A context of the test's own runs until nothing is left to do, so it returns only once the
// writer has had its idle time.
TEST(SQLiteMessageStoreIdleMerge, MergesTheFullTextIndexOnceTheWriterIsIdle) {
    TempFolder folder;
    asio::io_context context;
    const auto run = [&]<class T>(asio::awaitable<T> work) {
        auto outcome = asio::co_spawn(context, std::move(work), asio::use_future);
        context.run();
        context.restart();
        return outcome.get();
    };
    auto opened = SQLiteMessageStore::open(Uuid::random(), folder / "ACCOUNT/messages.sqlite",
                                           StoreSchema::current(), context.get_executor());
    ASSERT_TRUE(opened);
    std::shared_ptr<SQLiteMessageStore> store = *opened;

    // Thirty windows made at once, as back-to-back syncs: one segment each, nothing merged
    // between them, the first and last told apart by their subjects.
    std::vector<std::future<std::expected<void, StoreError>>> writes;
    for (std::uint32_t window = 0; window < 30; ++window) {
        std::vector<MessageSummary> messages = summaries(window * 5 + 1, window * 5 + 5);
        for (MessageSummary& message : messages)
            message.subject = window == 0 ? "first window" : window == 29 ? "last window" : "window";
        writes.push_back(asio::co_spawn(
            context, store->applySyncWrite({"INBOX", 7, std::move(messages), std::nullopt, 150}),
            asio::use_future));
    }
    // Changed by another connection's commit, which empties the writer's page cache: read in the
    // writes' turn, and again once the idle merging is done.
    const auto dataVersion = [](SQLiteDatabase& db) { return db.scalarInt("PRAGMA data_version"); };
    auto versionBefore = asio::co_spawn(context, store->onQueue(dataVersion), asio::use_future);
    context.run();
    context.restart();
    for (auto& write : writes) ASSERT_TRUE(write.get());
    EXPECT_EQ(*run(store->onQueue(dataVersion)), *versionBefore.get()) << "merged by another connection";

    SQLiteDatabase probe((folder / "ACCOUNT/messages.sqlite").string(), false);
    EXPECT_FALSE(SQLiteMessageStore::mergeIndexStep(probe)) << "left unmerged";
    const auto found = [&](std::string_view typed) {
        return uidsOf(*run(store->search(SearchQuery::parse(typed), 10)));
    };
    EXPECT_EQ(found("first"), (std::vector<std::uint32_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(found("last"), (std::vector<std::uint32_t>{150, 149, 148, 147, 146}));
    EXPECT_EQ(*run(store->onQueue(
                  [](SQLiteDatabase& db) { return db.scalarInt("SELECT COUNT(*) FROM message_text"); })),
              150);
    run(store->close());
}

// Windows written back to back leave merging no gap between them. None of them merges the index
// (with FTS5's own crisis merge every sixteenth did, many times its own work); it is merged once
// the writer is idle, and keeps every message.
TEST(SQLiteMessageStoreIdleMerge, WindowsBackToBackMergeNothingAndAreMergedOnceTheWriterIsIdle) {
    TempFolder folder;
    asio::io_context context;
    auto opened = SQLiteMessageStore::open(Uuid::random(), folder / "ACCOUNT/messages.sqlite",
                                           StoreSchema::current(), context.get_executor());
    ASSERT_TRUE(opened);
    std::shared_ptr<SQLiteMessageStore> store = *opened;

    constexpr std::uint32_t windows = 40;
    constexpr std::uint32_t perWindow = 20;
    std::vector<std::int64_t> rows(windows, 0);  // rows each write changed, index pages among them
    std::vector<std::future<std::expected<void, StoreError>>> writes;
    for (std::uint32_t window = 0; window < windows; ++window) {
        std::vector<MessageSummary> messages = summaries(window * perWindow + 1, (window + 1) * perWindow);
        for (MessageSummary& message : messages)
            message.subject = window == 0 ? "first window" : window == windows - 1 ? "last window" : "window";
        MailboxSyncWrite write{"INBOX", 7, std::move(messages), std::nullopt, windows * perWindow};
        writes.push_back(asio::co_spawn(
            context,
            store->onQueue([write = std::move(write), &changed = rows[window]](SQLiteDatabase& db) {
                const std::int64_t before = db.totalChanges();
                SQLiteMessageStore::applySyncWrite(db, write);
                changed = db.totalChanges() - before;
            }),
            asio::use_future));
    }
    context.run();  // returns once the writer and the merging have nothing left to do
    context.restart();
    for (auto& write : writes) ASSERT_TRUE(write.get());
    const auto [fewest, most] = std::minmax_element(rows.begin(), rows.end());
    EXPECT_LE(*most, *fewest + *fewest / 2) << "a write merged the index, window " << (most - rows.begin()) + 1;

    SQLiteDatabase probe((folder / "ACCOUNT/messages.sqlite").string(), false);
    EXPECT_FALSE(SQLiteMessageStore::mergeIndexStep(probe)) << "left unmerged";
    EXPECT_NO_THROW(probe.execute("INSERT INTO message_text(message_text, rank) VALUES('integrity-check', 1)"));
    const auto found = [&](std::string_view typed) {
        auto outcome = asio::co_spawn(context, store->search(SearchQuery::parse(typed), 100), asio::use_future);
        context.run();
        context.restart();
        return uidsOf(*outcome.get()).size();
    };
    EXPECT_EQ(found("first"), perWindow);
    EXPECT_EQ(found("last"), perWindow);
    EXPECT_EQ(probe.scalarInt("SELECT COUNT(*) FROM message_text"), windows * perWindow);
    auto closing = asio::co_spawn(context, store->close(), asio::use_future);
    context.run();
    closing.get();
}

// Pages written one after another with the hint that more follow stay unmerged through a pause
// the writer would otherwise merge in; the index is merged once the run ends, or once no hint has
// come for the bound. Without the hint the pause is used for merging as before.
TEST(SQLiteMessageStoreIdleMerge, APageRunIsMergedOnceItEndsOrAfterItsBound) {
    struct Case {
        const char* name;
        bool hinted;
        bool ended;
    };
    constexpr std::uint32_t pages = 6;
    for (const Case& run : {Case{"without the hint", false, false}, Case{"a run that ends", true, true},
                            Case{"a run left open", true, false}}) {
        SCOPED_TRACE(run.name);
        TempFolder folder;
        asio::io_context context;
        auto opened = SQLiteMessageStore::open(Uuid::random(), folder / "ACCOUNT/messages.sqlite",
                                               StoreSchema::current(), context.get_executor());
        ASSERT_TRUE(opened);
        std::shared_ptr<SQLiteMessageStore> store = *opened;
        SQLiteDatabase probe((folder / "ACCOUNT/messages.sqlite").string(), true);
        const auto segments = [&] {
            return probe.scalarInt("SELECT COUNT(DISTINCT segid) FROM message_text_idx").value_or(-1);
        };

        // Newest page first, each written once the one before has landed, as paging back does.
        for (std::uint32_t page = pages; page >= 1; --page) {
            if (run.hinted) store->expectMoreWrites(true);
            auto writing = asio::co_spawn(
                context, store->storeMessages(summaries(page * 100 - 99, page * 100), "INBOX", 7),
                asio::use_future);
            while (writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) context.run_one();
            ASSERT_TRUE(writing.get());
        }
        // A pause several times the idle delay: merged in it unless more pages are on their way.
        context.run_for(SQLiteMessageStore::idleMergeDelay * 10);
        if (run.hinted) {
            EXPECT_EQ(segments(), pages) << "merged while the run went on";
            if (run.ended) store->expectMoreWrites(false);
        } else {
            EXPECT_LT(segments(), pages) << "not merged in the pause";
        }
        const auto idle = std::chrono::steady_clock::now();
        context.run();  // returns once the writer has nothing left to do
        const auto waited = std::chrono::steady_clock::now() - idle;
        EXPECT_LT(segments(), pages) << "never merged";
        if (run.hinted) {
            // Once it ended, at about the idle delay; left open, at the bound.
            if (run.ended) {
                EXPECT_LT(waited, SQLiteMessageStore::writeRunBound / 2);
            } else {
                EXPECT_GT(waited, SQLiteMessageStore::writeRunBound / 2);
            }
        }
        context.restart();
        auto closing = asio::co_spawn(context, store->close(), asio::use_future);
        context.run();
        closing.get();
    }
}

// Writes leave merging to the idle steps, also a merge those steps have begun and not finished.
TEST(SQLiteMessageStoreIdleMerge, AWriteTakesUpNoUnfinishedMerge) {
    asio::io_context context;
    auto store = SQLiteMessageStore::inMemory(Uuid::random(), context.get_executor());
    std::mt19937 random(7);
    // Many distinct words, so that four windows' segments are more than one step merges.
    static const std::vector<std::string> words = [] {
        std::vector<std::string> list;
        for (int i = 0; i < 20000; ++i) list.push_back("w" + std::to_string(i) + "x" + std::to_string(i * 7919 % 100000));
        return list;
    }();
    const auto text = [&](int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += words[random() % words.size()] + " ";
        return out;
    };
    std::uint32_t next = 1;
    const auto window = [&] {
        MailboxSyncWrite write{"INBOX", 7, {}, std::nullopt, 0};
        for (int i = 0; i < 200; ++i, ++next) {
            MessageSummary message = summary(next, 1'700'000'000.0 + next, text(12));
            message.snippet = text(30);
            write.messages.push_back(std::move(message));
        }
        write.serverCount = next;
        return write;
    };
    // Rows a write changed, the index's pages among them.
    const auto written = [&](SQLiteDatabase& db, const MailboxSyncWrite& write) {
        const std::int64_t before = db.totalChanges();
        SQLiteMessageStore::applySyncWrite(db, write);
        return db.totalChanges() - before;
    };
    auto outcome = asio::co_spawn(context, store->onQueue([&](SQLiteDatabase& db) {
        std::int64_t plain = 0;
        for (int i = 0; i < 4; ++i) plain = std::max(plain, written(db, window()));
        // One idle step leaves the merge of those four segments unfinished...
        SQLiteMessageStore::mergeIndexStep(db);
        // ...and the writes that follow write their own rows only.
        std::int64_t most = 0;
        for (int i = 0; i < 6; ++i) most = std::max(most, written(db, window()));
        EXPECT_LE(most, plain + plain / 10);
        // ...which the idle steps finish.
        EXPECT_TRUE(SQLiteMessageStore::mergeIndexStep(db));
        SQLiteMessageStore::mergeIndex(db);
        EXPECT_FALSE(SQLiteMessageStore::mergeIndexStep(db));
    }), asio::use_future);
    context.run();
    ASSERT_TRUE(outcome.get());
}

// A link planted for the account's folder, the database or one of its companions leads the
// store to no file outside its folder: the open is refused, and what the link points at stays as
// it was. An ordinary folder still opens.
TEST(SQLiteMessageStoreFiles, OpeningRefusesLinkedFoldersAndFiles) {
    enum class Target { folder, file, nothing };
    struct Case {
        const char* name;
        const char* link;  // below the cache folder
        Target target;
    };
    for (const Case& c : {Case{"account folder", "ACCOUNT", Target::folder},
                          Case{"database", "ACCOUNT/messages.sqlite", Target::file},
                          Case{"database to a missing file", "ACCOUNT/messages.sqlite", Target::nothing},
                          Case{"log", "ACCOUNT/messages.sqlite-wal", Target::file},
                          Case{"log to a missing file", "ACCOUNT/messages.sqlite-wal", Target::nothing},
                          Case{"index", "ACCOUNT/messages.sqlite-shm", Target::nothing}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::filesystem::path outside = folder / "Elsewhere";
        std::filesystem::create_directories(outside);
        std::filesystem::create_directories(folder / "Cache" / "ACCOUNT");
        const std::filesystem::path link = folder.path() / "Cache" / c.link;
        if (c.target == Target::folder) {
            std::filesystem::remove_all(link);
            std::filesystem::create_directory_symlink(outside, link);
        } else {
            if (c.target == Target::file) testing::writeFile(outside / "kept", "the person's own file");
            std::filesystem::create_symlink(outside / "kept", link);
        }
        asio::io_context context;
        auto opened = SQLiteMessageStore::open(Uuid::random(), folder.path() / "Cache" / "ACCOUNT" / "messages.sqlite",
                                               StoreSchema::current(), context.get_executor());
        if (opened) {
            auto closing = asio::co_spawn(context, (*opened)->close(), asio::use_future);
            context.run();
            closing.get();
        }
        EXPECT_FALSE(opened);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(outside)) names.push_back(entry.path().filename());
        EXPECT_EQ(names, c.target == Target::file ? std::vector<std::string>{"kept"} : std::vector<std::string>{});
        if (c.target == Target::file) {
            std::ifstream kept(outside / "kept");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the person's own file");
        }
    }
}

}  // namespace
}  // namespace corvane
