/*
 * Exercises the SQLite wrapper against real files in a temporary folder: statement caching,
 * binding and reading values, errors, transactions and closing. The fixture opens a writable
 * connection and creates table t, so each TEST_F starts with an empty table of its own. Tests
 * write through run() or execute() and read back through scalarInt() or query(). Failures arrive
 * as thrown SQLiteError values. The last test opens its databases itself, since there the
 * constructor is what fails.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Store/SQLiteDatabase.h"
#include "StoreTestSupport.h"

namespace corvane {
namespace {

using testing::TempFolder;

class SQLiteDatabaseTest : public ::testing::Test {
protected:
    // With false the connection can write and creates the file; true opens it read-only.
    SQLiteDatabaseTest() : db((folder / "test.sqlite").string(), false) {
        db.execute("CREATE TABLE t (a INTEGER, b TEXT)");
    }
    // Must stay declared before db: the folder has to exist when the database is opened, and db is
    // destroyed first, while its folder is still there.
    TempFolder folder;
    SQLiteDatabase db;
};

TEST_F(SQLiteDatabaseTest, CachesStatementsByExactTextAndHandsThemOutReset) {
    db.run("INSERT INTO t (a, b) VALUES (?, ?)", {1, "x"});
    SQLiteDatabase::Statement first = db.prepare("SELECT ? IS NULL");
    // Were this 5 still bound after the second prepare(), IS NULL would give 0 instead of 1.
    db.bind({5}, first);
    SQLiteDatabase::Statement again = db.prepare("SELECT ? IS NULL");
    EXPECT_EQ(first, again);
    ASSERT_TRUE(db.step(again));
    EXPECT_EQ(SQLiteDatabase::columnInt(again, 0), 1) << "bindings are cleared on reuse";
    sqlite3_reset(again);
    EXPECT_NE(db.prepare("SELECT  ? IS NULL"), first) << "one more space is another text";
}

// Counting takes a process-wide lock on every allocation, which the store's connections would
// contend for; SQLite reports nothing used when it doesn't count.
TEST_F(SQLiteDatabaseTest, ConnectionsLeaveSQLiteAllocationsUncounted) {
    SQLiteDatabase second((folder / "test.sqlite").string(), true);
    for (int value = 0; value < 100; ++value)
        db.run("INSERT INTO t (a, b) VALUES (?, ?)", {value, "some text"});
    EXPECT_EQ(second.scalarInt("SELECT COUNT(*) FROM t"), 100);
    // SQLite keeps this figure for the whole process, so zero covers both connections, which have
    // both done work by now.
    EXPECT_EQ(sqlite3_memory_used(), 0);
}

TEST_F(SQLiteDatabaseTest, ScalarIntReadsTheFirstRowOnly) {
    EXPECT_EQ(db.scalarInt("SELECT a FROM t"), std::nullopt);
    db.run("INSERT INTO t (a) VALUES (?)", {});  // the missing value is NULL
    // A NULL in the first row and no row at all both read as nullopt; the result doesn't tell them
    // apart.
    EXPECT_EQ(db.scalarInt("SELECT a FROM t"), std::nullopt);
    db.run("DELETE FROM t");
    for (int value : {7, 8, 9}) db.run("INSERT INTO t (a) VALUES (?)", {value});
    EXPECT_EQ(db.scalarInt("SELECT a FROM t ORDER BY a"), 7);
    // Without the reset, the statement would go on from its second row and give 8.
    EXPECT_EQ(db.scalarInt("SELECT a FROM t ORDER BY a"), 7) << "the cached statement was reset";
    EXPECT_EQ(db.scalarInt("SELECT COUNT(*) FROM t WHERE a > ?", {7}), 2);
}

TEST_F(SQLiteDatabaseTest, BindsTextWithItsByteLength) {
    // The explicit length keeps the NUL and what follows; from the bare literal the string would
    // be "ab".
    const std::string withNul("ab\0cd", 5);
    db.run("INSERT INTO t (a, b) VALUES (1, ?)", {withNul});
    // length() of a text stops at the first NUL and would give 2; as a blob, all 5 bytes count.
    EXPECT_EQ(db.scalarInt("SELECT length(CAST(b AS BLOB)) FROM t"), 5);
    EXPECT_EQ(db.scalarInt("SELECT COUNT(*) FROM t WHERE b = ?", {std::string("ab")}), 0);
    std::string read;
    db.query("SELECT b FROM t", {},
             [&](SQLiteDatabase::Statement row) { read = SQLiteDatabase::columnText(row, 0); });
    EXPECT_EQ(read, withNul);
    // The empty text is a text, not NULL.
    db.run("INSERT INTO t (a, b) VALUES (2, ?)", {std::string()});
    // NULL = '' is not true in SQL, so a value bound as NULL would count 0 here.
    EXPECT_EQ(db.scalarInt("SELECT COUNT(*) FROM t WHERE b = ''"), 1);
}

TEST_F(SQLiteDatabaseTest, RepairsInvalidUTF8WhenReading) {
    // The byte FF can't occur in UTF-8, and the cast stores it unchecked.
    db.execute("INSERT INTO t (b) VALUES (CAST(x'41ff42' AS TEXT))");
    std::string read;
    db.query("SELECT b FROM t", {},
             [&](SQLiteDatabase::Statement row) { read = SQLiteDatabase::columnText(row, 0); });
    // The bad byte becomes U+FFFD, three bytes in UTF-8. The literal is split because B is a hex
    // digit and would be read into the escape before it.
    EXPECT_EQ(read,
              "A\xEF\xBF\xBD"
              "B");
}

TEST_F(SQLiteDatabaseTest, ReportsPrimaryCodesAndSQLiteText) {
    try {
        db.prepare("SELEC 1");
        FAIL();
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error.code, 1);
        EXPECT_NE(error.message.find("syntax error"), std::string::npos);
        EXPECT_EQ(error.description(), "SQLite error 1: " + error.message);
    }
    try {
        db.prepare("  ");
        FAIL();
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error.code, 0) << "a text without a statement";
    }
    db.execute("CREATE UNIQUE INDEX t_a ON t (a)");
    db.run("INSERT INTO t (a) VALUES (1)");
    try {
        db.run("INSERT INTO t (a) VALUES (1)");
        FAIL();
    } catch (const SQLiteError& error) {
        // The extended code for a unique index would be 2067; the primary one is 19.
        EXPECT_EQ(error.code, SQLITE_CONSTRAINT) << "extended codes are off";
    }
    try {
        db.execute("INSERT INTO nowhere VALUES (1)");
        FAIL();
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error.code, 1);
        EXPECT_EQ(error.message, "no such table: nowhere");
    }
    db.run("INSERT INTO t (a) VALUES (2)");  // still usable after failures
    EXPECT_EQ(db.scalarInt("SELECT COUNT(*) FROM t"), 2);
}

TEST_F(SQLiteDatabaseTest, TransactionRollsBackAndRethrowsTheBodysError) {
    db.run("INSERT INTO t (a) VALUES (1)");
    EXPECT_THROW(db.transaction([&] {
        db.run("INSERT INTO t (a) VALUES (2)");
        db.run("DELETE FROM t WHERE a = 1");
        throw SQLiteError{99, "body failed"};
    }),
                 SQLiteError);
    EXPECT_EQ(db.scalarInt("SELECT group_concat(a) FROM t"), 1);
    EXPECT_EQ(db.transaction([&] {
        db.run("INSERT INTO t (a) VALUES (3)");
        return 42;
    }),
              42);
    // Rows 1 and 3. A row 2 left over from the failed transaction would make it three.
    EXPECT_EQ(db.scalarInt("SELECT COUNT(*) FROM t"), 2);
}

TEST_F(SQLiteDatabaseTest, EveryOperationFailsOnceClosed) {
    // Leaves a statement in the cache, so close() runs with one still prepared.
    db.prepare("SELECT 1");
    db.close();
    db.close();
    const SQLiteError closed{21, "database closed"};
    auto expectClosed = [&](auto&& operation) {
        try {
            operation();
            // Records the failure and lets the remaining operations be tried.
            ADD_FAILURE() << "no failure";
        } catch (const SQLiteError& error) {
            EXPECT_EQ(error, closed);
        }
    };
    expectClosed([&] { db.execute("SELECT 1"); });
    // The same text as before the close: the cached statement must not be handed out.
    expectClosed([&] { db.prepare("SELECT 1"); });
    expectClosed([&] { db.run("DELETE FROM t"); });
    expectClosed([&] { db.scalarInt("SELECT 1"); });
    // The body does nothing, so the error has to come from transaction() itself.
    expectClosed([&] { db.transaction([] {}); });
    // Unlike the calls above, this one doesn't throw once closed but gives 0.
    EXPECT_EQ(db.lastInsertRowID(), 0);
}

TEST(SQLiteDatabaseOpen, FailsWithSQLitesCodeAndText) {
    TempFolder folder;
    try {
        // SQLite creates a missing file but not missing folders, so even a writable open fails.
        SQLiteDatabase db((folder / "missing/folder/test.sqlite").string(), false);
        FAIL();
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error.code, SQLITE_CANTOPEN);
        EXPECT_EQ(error.message, "unable to open database file");
    }
    EXPECT_THROW(SQLiteDatabase((folder / "absent.sqlite").string(), true), SQLiteError)
        << "read-only never creates";
    EXPECT_FALSE(std::filesystem::exists(folder / "absent.sqlite"));
}

}  // namespace
}  // namespace corvane
