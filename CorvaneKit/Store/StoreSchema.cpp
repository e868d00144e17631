/*
 * Brings a message database up to date by running numbered SQL scripts in ascending order. The
 * constructor sorts the steps, which lets latestVersion() read the last one and migrate() walk
 * them front to back, while current() supplies the steps from one static object. The version
 * stored in the file is the progress marker: migrate() reads it once, refuses a file above the
 * latest step, then advances it together with each script's changes.
 */
#include "Store/StoreSchema.h"

#include <fmt/format.h>

#include <algorithm>

#include "Store/ListStoreHooks.h"
#include "Store/SQLiteDatabase.h"

namespace corvane {

namespace {

// Version 1. The full-text table keeps its own copy of the text; its rowid is the id of the
// message row, and the trigger removes it with the message.
constexpr const char* kVersion1 = R"sql(CREATE TABLE meta (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE mailboxes (
    path TEXT PRIMARY KEY,
    uid_validity INTEGER,
    special_use TEXT,
    server_count INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE messages (
    id INTEGER PRIMARY KEY,
    mailbox TEXT NOT NULL,
    uid INTEGER NOT NULL,
    date REAL NOT NULL,
    subject TEXT NOT NULL,
    sender TEXT NOT NULL,
    to_addrs TEXT NOT NULL,
    cc_addrs TEXT NOT NULL,
    message_id TEXT,
    in_reply_to TEXT,
    flags TEXT NOT NULL,
    size INTEGER NOT NULL,
    has_attachments INTEGER NOT NULL,
    snippet TEXT NOT NULL,
    refs TEXT,
    list_info TEXT,
    seen INTEGER NOT NULL,
    flagged INTEGER NOT NULL,
    body_indexed INTEGER NOT NULL DEFAULT 0,
    UNIQUE (mailbox, uid)
);
CREATE INDEX messages_mailbox_date ON messages (mailbox, date DESC, uid DESC);
CREATE INDEX messages_date ON messages (date DESC, uid DESC);
CREATE INDEX messages_message_id ON messages (message_id);
CREATE VIRTUAL TABLE message_text USING fts5 (
    sender, recipients, subject, snippet, body, attachments,
    tokenize = 'unicode61 remove_diacritics 2',
    prefix = '2 3'
);
CREATE TRIGGER messages_delete_text AFTER DELETE ON messages BEGIN
    DELETE FROM message_text WHERE rowid = old.id;
END;)sql";

}  // namespace

std::string StoreSchema::MigrationError::description() const {
    return fmt::format("The message database has schema version {}, newer than the supported version {}.",
                       found, supported);
}

StoreSchema::StoreSchema(std::vector<Step> steps) : steps_(std::move(steps)) {
    // Steps that share a version keep the order they were given in, and migrate() runs both of
    // them, since it compares with the version read at the start and not with the one just
    // written.
    std::stable_sort(steps_.begin(), steps_.end(),
                     [](const Step& a, const Step& b) { return a.version < b.version; });
}

const StoreSchema& StoreSchema::current() {
    static const StoreSchema schema({Step{1, kVersion1}, Step{2, std::string(ListStoreHooks::schemaStep2)}});
    return schema;
}

std::int64_t StoreSchema::latestVersion() const { return steps_.empty() ? 0 : steps_.back().version; }

void StoreSchema::migrate(SQLiteDatabase& database, const StoreSchema& schema) {
    std::int64_t current = 0;
    try {
        current = database.scalarInt("PRAGMA user_version").value_or(0);
    } catch (const SQLiteError&) {
        // An unreadable version counts as a new file; step 1 then reports what is wrong.
        current = 0;
    }
    const std::int64_t latest = schema.latestVersion();
    // A file at version 3 with steps 1 and 2 gives MigrationError{3, 2}. Equal versions pass, and
    // the loop then skips every step.
    if (latest < current) throw MigrationError{current, latest};

    for (const Step& step : schema.steps()) {
        if (step.version <= current) continue;
        database.transaction([&] {
            database.execute(step.sql);
            database.execute(fmt::format("PRAGMA user_version = {}", step.version));
        });
    }
}

}  // namespace corvane
