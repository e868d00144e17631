// The library listings of SQLiteMessageStore: subscription mail and mail with attachments, read
// on the search queue outside the sent, drafts and trash mailboxes.
#include <algorithm>
#include <string>

#include "Store/ListStoreHooks.h"
#include "Store/SQLiteMessageStore.h"

namespace corvane {

namespace {

std::string listingStatement(std::string_view tail) {
    std::string sql = "SELECT ";
    sql += SQLiteMessageStore::summaryColumns;
    sql += " FROM messages m WHERE ";
    sql += SQLiteMessageStore::excludedMailboxClause();
    sql += " AND ";
    sql += tail;
    return sql;
}

const std::string kSubscriptions = listingStatement(ListStoreHooks::newslettersWhere);
const std::string kAttachments = listingStatement(ListStoreHooks::attachmentsWhere);

std::vector<MessageSummary> readAll(SQLiteDatabase& db, const std::string& sql, const std::vector<SQLValue>& values) {
    std::vector<MessageSummary> rows;
    db.query(sql, values, [&](SQLiteDatabase::Statement row) { rows.push_back(SQLiteMessageStore::readSummary(row)); });
    return SQLiteMessageStore::uniqueByMessageID(std::move(rows));
}

}  // namespace

std::vector<MessageSummary> SQLiteMessageStore::subscriptions(SQLiteDatabase& db, Date since, std::int64_t limit) {
    return readAll(db, kSubscriptions, {secondsSince1970(since), std::max<std::int64_t>(limit, 1)});
}

std::vector<MessageSummary> SQLiteMessageStore::attachments(SQLiteDatabase& db, std::int64_t limit) {
    return readAll(db, kAttachments, {std::max<std::int64_t>(limit, 1)});
}

MessageStore::Result<std::vector<MessageSummary>> SQLiteMessageStore::subscriptions(Date since, std::int64_t limit) {
    auto hop = onSearchQueue([since, limit](SQLiteDatabase& db) { return subscriptions(db, since, limit); });
    co_return co_await std::move(hop);
}

MessageStore::Result<std::vector<MessageSummary>> SQLiteMessageStore::attachments(std::int64_t limit) {
    auto hop = onSearchQueue([limit](SQLiteDatabase& db) { return attachments(db, limit); });
    co_return co_await std::move(hop);
}

}  // namespace corvane
