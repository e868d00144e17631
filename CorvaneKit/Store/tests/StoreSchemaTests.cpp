/*
 * Runs the schema's migrations against real database files in scratch folders: fresh and older
 * files must end at version 2, a newer one must be refused, and a step that fails must leave the
 * earlier ones standing. The version is read back from SQLite's user_version and the objects from
 * sqlite_master. Older files are built by running the leading part of the current steps, so the
 * starting points follow the schema itself and need no stored fixtures.
 */
#include <gtest/gtest.h>

#include <set>

#include "Store/SQLiteDatabase.h"
#include "Store/StoreSchema.h"
#include "StoreTestSupport.h"

namespace corvane {
namespace {

using testing::TempFolder;

// Gives the names of tables, indexes and triggers alike. In LIKE an underscore matches exactly one
// character, so 'message_text_%' drops the full-text index's own helper tables but keeps
// message_text, which has nothing after its last letter.
std::set<std::string> schemaObjects(SQLiteDatabase& db) {
    std::set<std::string> names;
    db.query(
        "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' AND name NOT LIKE 'message_text_%'",
        {}, [&](SQLiteDatabase::Statement row) { names.insert(SQLiteDatabase::columnText(row, 0)); });
    return names;
}

// -1 stands for no answer and differs from every version these tests expect.
std::int64_t userVersion(SQLiteDatabase& db) { return db.scalarInt("PRAGMA user_version").value_or(-1); }

// A file brought to `version` by the schema's own first steps, with one message in it.
void prepareFile(SQLiteDatabase& db, std::int64_t version) {
    std::vector<StoreSchema::Step> steps;
    // For version 1 this leaves step 2 out; for 0 it leaves nothing, so the file stays without
    // tables.
    for (const auto& step : StoreSchema::current().steps())
        if (step.version <= version) steps.push_back(step);
    StoreSchema::migrate(db, StoreSchema(steps));
    // At version 0 there is no messages table to insert into yet.
    if (version >= 1)
        db.execute(
            "INSERT INTO messages (mailbox, uid, date, subject, sender, to_addrs, cc_addrs, flags, size, "
            "has_attachments, snippet, seen, flagged) VALUES ('INBOX', 1, 0, 's', '', '', '', '', 0, 0, '', "
            "0, 0)");
}

TEST(StoreSchema, SortsItsStepsAndKnowsTheLatestVersion) {
    // The steps are handed over out of order, so the front one has version 1 only if the
    // constructor sorted them.
    const StoreSchema schema({{3, "c"}, {1, "a"}, {2, "b"}});
    EXPECT_EQ(schema.steps().front().version, 1);
    EXPECT_EQ(schema.latestVersion(), 3);
    EXPECT_EQ(StoreSchema({}).latestVersion(), 0);
    EXPECT_EQ(StoreSchema::current().latestVersion(), 2);
}

// Every earlier version ends at the current one with every object and the data kept.
TEST(StoreSchema, MigratesFromEveryEarlierVersion) {
    // 0 is a fresh file and 2 one that is already current, where the migration must change
    // nothing.
    for (std::int64_t from : {0, 1, 2}) {
        SCOPED_TRACE(from);
        TempFolder folder;
        SQLiteDatabase db((folder / "messages.sqlite").string(), false);
        prepareFile(db, from);
        StoreSchema::migrate(db, StoreSchema::current());
        EXPECT_EQ(userVersion(db), 2);
        EXPECT_EQ(
            schemaObjects(db),
            (std::set<std::string>{"meta", "mailboxes", "messages", "messages_mailbox_date", "messages_date",
                                   "messages_message_id", "message_text", "messages_delete_text"}));
        // A row written at version 1 gets NULL in the columns step 2 adds; one written at version
        // 2 has NULL because the insert names neither column.
        if (from >= 1) {
            EXPECT_EQ(
                db.scalarInt(
                    "SELECT COUNT(*) FROM messages WHERE attachment_names IS NULL AND gm_labels IS NULL"),
                1);
        }
        // A second run finds nothing to do.
        StoreSchema::migrate(db, StoreSchema::current());
        EXPECT_EQ(userVersion(db), 2);
    }
}

TEST(StoreSchema, RefusesANewerFileAndLeavesItAlone) {
    TempFolder folder;
    SQLiteDatabase db((folder / "messages.sqlite").string(), false);
    // Only the number is set and no table is made, so any object found afterwards would come from
    // the refused migration.
    db.execute("PRAGMA user_version = 3");
    try {
        StoreSchema::migrate(db, StoreSchema::current());
        FAIL();
    } catch (const StoreSchema::MigrationError& error) {
        // 3 is the file's version, 2 the latest the schema knows.
        EXPECT_EQ(error, (StoreSchema::MigrationError{3, 2}));
    }
    EXPECT_EQ(userVersion(db), 3);
    EXPECT_TRUE(schemaObjects(db).empty());
    // A schema without steps has latest version 0, so the same file is too new for it as well.
    EXPECT_THROW(StoreSchema::migrate(db, StoreSchema({})), StoreSchema::MigrationError);
}

TEST(StoreSchema, AFailedStepKeepsTheStepsBeforeIt) {
    TempFolder folder;
    SQLiteDatabase db((folder / "messages.sqlite").string(), false);
    prepareFile(db, 1);
    db.execute("ALTER TABLE messages ADD COLUMN gm_labels TEXT");  // step 2 will collide
    try {
        StoreSchema::migrate(db, StoreSchema::current());
        FAIL();
    } catch (const SQLiteError& error) {
        // 1 is SQLite's general error code, shared by many failures, so the message is checked
        // too.
        EXPECT_EQ(error.code, 1);
        EXPECT_NE(error.message.find("duplicate column name"), std::string::npos);
    }
    EXPECT_EQ(userVersion(db), 1);
    EXPECT_EQ(
        db.scalarInt("SELECT COUNT(*) FROM pragma_table_info('messages') WHERE name = 'attachment_names'"), 0)
        << "the step's first statement was rolled back with it";
}

TEST(StoreSchema, DeletingAMessageDeletesItsFullTextRow) {
    TempFolder folder;
    SQLiteDatabase db((folder / "messages.sqlite").string(), false);
    StoreSchema::migrate(db, StoreSchema::current());
    for (int uid : {1, 2}) {
        db.run(
            "INSERT INTO messages (mailbox, uid, date, subject, sender, to_addrs, cc_addrs, flags, size, "
            "has_attachments, snippet, seen, flagged) VALUES ('INBOX', ?, 0, 's', '', '', '', '', 0, 0, '', "
            "0, 0)",
            {uid});
        // The text row takes the rowid of its message. The argument is evaluated before this
        // insert runs, so lastInsertRowID still refers to the messages row.
        db.run(
            "INSERT INTO message_text (rowid, sender, recipients, subject, snippet, body, attachments) "
            "VALUES (?, '', '', 'hello', '', '', '')",
            {db.lastInsertRowID()});
    }
    // Only messages is touched here; the text row has to go through the messages_delete_text
    // trigger.
    db.run("DELETE FROM messages WHERE uid = 1");
    EXPECT_EQ(db.scalarInt("SELECT COUNT(*) FROM message_text"), 1);
    // The prefix search must still find the remaining 'hello', which a row count alone would not
    // show.
    EXPECT_EQ(db.scalarInt("SELECT COUNT(*) FROM message_text WHERE message_text MATCH 'hel*'"), 1);
    // Uid 2 survived the delete above, so this insert collides with it.
    EXPECT_THROW(
        db.run("INSERT INTO messages (mailbox, uid, date, subject, sender, to_addrs, cc_addrs, flags, size, "
               "has_attachments, snippet, seen, flagged) VALUES ('INBOX', 2, 0, '', '', '', '', '', 0, 0, "
               "'', 0, 0)"),
        SQLiteError)
        << "(mailbox, uid) is unique";
}

}  // namespace
}  // namespace corvane
