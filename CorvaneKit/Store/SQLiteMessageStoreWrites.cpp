// The write side of SQLiteMessageStore: UIDVALIDITY bookkeeping, message upserts with their
// full-text rows, sync writes, deletions, body indexing, the stored state of a mailbox, and the
// text forms of the list-valued columns.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "MIME/AttachmentNames.h"
#include "Store/ListStoreHooks.h"
#include "Store/SQLiteMessageStore.h"

namespace corvane {

namespace {

constexpr char kUnitSeparator = '\x1F';    // between the fields of an entry
constexpr char kRecordSeparator = '\x1E';  // between entries

void appendWithoutSeparators(std::string& out, std::string_view text) {
    // Separators are rare in mail: the text goes in whole unless it has one.
    const auto isSeparator = [](char c) { return c == kUnitSeparator || c == kRecordSeparator; };
    if (std::none_of(text.begin(), text.end(), isSeparator)) {
        out += text;
        return;
    }
    for (char c : text)
        if (!isSeparator(c)) out += c;
}

// Texts (strings or views, as a TextList or FlagList reads them) joined by `separator`.
template <class Texts>
std::string joined(const Texts& words, std::string_view separator) {
    std::string out;
    bool first = true;
    for (const auto& word : words) {
        if (!first) out += separator;
        first = false;
        out += word;
    }
    return out;
}

const std::string kSelectUIDValidity = "SELECT uid_validity FROM mailboxes WHERE path = ?";
const std::string kDeleteMailboxMessages = "DELETE FROM messages WHERE mailbox = ?";
const std::string kDeleteMessage = "DELETE FROM messages WHERE mailbox = ? AND uid = ?";

// The stored values of the columns kUpdateMessage sets, in its order, after the row's id.
const std::string kSelectExisting =
    "SELECT id, date, subject, sender, to_addrs, cc_addrs, message_id, in_reply_to, flags, size, has_attachments,\n"
    "snippet, refs, list_info, seen, flagged, attachment_names, gm_labels FROM messages WHERE mailbox = ? AND uid = ?";
const std::string kUpdateMessage =
    "UPDATE messages SET date = ?, subject = ?, sender = ?, to_addrs = ?, cc_addrs = ?, message_id = ?,\n"
    "in_reply_to = ?, flags = ?, size = ?, has_attachments = ?, snippet = ?, refs = COALESCE(?, refs),\n"
    "list_info = COALESCE(?, list_info), seen = ?, flagged = ?,\n"
    "attachment_names = COALESCE(?, attachment_names), gm_labels = COALESCE(?, gm_labels) WHERE id = ?";
const std::string kFillTextAttachments =
    "UPDATE message_text SET attachments = ? WHERE rowid = ? AND attachments = ''";
const std::string kUpdateText =
    "UPDATE message_text SET sender = ?, recipients = ?, subject = ?, snippet = ? WHERE rowid = ?";
const std::string kInsertMessage =
    "INSERT INTO messages (date, subject, sender, to_addrs, cc_addrs, message_id, in_reply_to, flags, size,\n"
    "has_attachments, snippet, refs, list_info, seen, flagged, attachment_names, gm_labels, mailbox, uid)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const std::string kInsertText =
    "INSERT INTO message_text (rowid, sender, recipients, subject, snippet, body, attachments)\n"
    "VALUES (?, ?, ?, ?, ?, '', ?)";

// The same for the rows of a batch's UIDs, given as a JSON array of numbers, each led by its UID.
const std::string kSelectExistingOfUIDs =
    "SELECT uid, id, date, subject, sender, to_addrs, cc_addrs, message_id, in_reply_to, flags, size,\n"
    "has_attachments, snippet, refs, list_info, seen, flagged, attachment_names, gm_labels FROM messages\n"
    "WHERE mailbox = ? AND uid IN (SELECT value FROM json_each(?))";

// The columns of kUpdateMessage that keep the stored value when given NULL (COALESCE).
constexpr std::size_t kRefsColumn = 11;
constexpr std::size_t kListInfoColumn = 12;
constexpr std::size_t kAttachmentNamesColumn = 15;
constexpr std::size_t kLabelsColumn = 16;
// The snippet column, and those the full-text row is made from.
constexpr std::size_t kSubjectColumn = 1;
constexpr std::size_t kSenderColumn = 2;
constexpr std::size_t kToColumn = 3;
constexpr std::size_t kCcColumn = 4;
constexpr std::size_t kSnippetColumn = 10;

// A stored row: its id and the values of kUpdateMessage's columns, in that order.
struct ExistingRow {
    std::int64_t id = 0;
    std::vector<SQLValue> values;
};

bool keepsStoredWhenNull(std::size_t column) {
    return column == kRefsColumn || column == kListInfoColumn || column == kAttachmentNamesColumn ||
           column == kLabelsColumn;
}

// Whether the UPDATE would leave every column as it is.
bool sameAsStored(const std::vector<SQLValue>& values, const ExistingRow& existing) {
    for (std::size_t column = 0; column < values.size(); ++column) {
        if (values[column].isNull() && keepsStoredWhenNull(column)) continue;
        if (!(values[column] == existing.values[column])) return false;
    }
    return true;
}

std::uint32_t low32(std::int64_t value) { return static_cast<std::uint32_t>(value); }

// UIDs as a JSON array of numbers, for json_each.
std::string uidArrayJSON(const std::vector<std::uint32_t>& uids) {
    std::string list = "[";
    for (std::size_t i = 0; i < uids.size(); ++i) {
        if (i > 0) list += ',';
        list += std::to_string(uids[i]);
    }
    list += ']';
    return list;
}

// A stored row read from its statement, the row's id at column `first` and kUpdateMessage's
// columns after it.
ExistingRow existingRowAt(SQLiteDatabase::Statement row, int first) {
    ExistingRow existing{SQLiteDatabase::columnInt(row, first), {}};
    existing.values.reserve(17);
    for (int column = first + 1; column <= first + 17; ++column)
        existing.values.push_back(SQLiteDatabase::columnValue(row, column));
    return existing;
}

// The stored rows of the batch's UIDs in `mailbox`, by UID, in one statement: a batch of new mail
// then costs no lookup per message.
std::unordered_map<std::uint32_t, ExistingRow> existingRowsOf(SQLiteDatabase& db, const std::string& mailbox,
                                                              const std::vector<MessageSummary>& messages) {
    std::vector<std::uint32_t> uids;
    uids.reserve(messages.size());
    for (const MessageSummary& summary : messages)
        if (!summary.isDeleted()) uids.push_back(summary.uid);
    std::unordered_map<std::uint32_t, ExistingRow> rows;
    if (uids.empty()) return rows;
    rows.reserve(uids.size());
    db.query(kSelectExistingOfUIDs, {mailbox, uidArrayJSON(uids)}, [&](SQLiteDatabase::Statement row) {
        rows.insert_or_assign(low32(SQLiteDatabase::columnInt(row, 0)), existingRowAt(row, 1));
    });
    return rows;
}

}  // namespace

// --- Text forms ---------------------------------------------------------------------------------

std::string SQLiteMessageStore::encodeAddresses(const AddressList& addresses) {
    std::string out;
    addresses.forEach([&out](std::optional<std::string_view> name, std::string_view email) {
        if (!out.empty()) out += kRecordSeparator;
        if (name) appendWithoutSeparators(out, *name);
        out += kUnitSeparator;
        appendWithoutSeparators(out, email);
    });
    return out;
}

std::string SQLiteMessageStore::encodeListInfo(const ListHeaders& headers) {
    const ListHeaders::Values values = headers.values();
    const std::optional<std::string_view> fields[] = {values.listID, values.listUnsubscribe,
                                                      values.listUnsubscribePost, values.precedence,
                                                      values.autoSubmitted};
    std::string out;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) out += kUnitSeparator;
        if (fields[i]) {
            out += '=';
            appendWithoutSeparators(out, *fields[i]);
        }
    }
    return out;
}

namespace {

// Appends "name address" (or the address alone) per address, a space between entries; `first`
// says whether the next entry is the text's first, so that lists can follow one another.
void appendAddressSearchText(std::string& out, const AddressList& addresses, bool& first) {
    addresses.forEach([&out, &first](std::optional<std::string_view> name, std::string_view email) {
        if (!first) out += ' ';
        first = false;
        if (name) {
            out += *name;
            out += ' ';
        }
        out += email;
    });
}

// The To and Cc entries as one full-text input, as addressSearchText() makes it of both lists.
std::string recipientSearchText(const MessageSummary& summary) {
    std::string out;
    bool first = true;
    appendAddressSearchText(out, summary.to, first);
    appendAddressSearchText(out, summary.cc, first);
    return out;
}

}  // namespace

std::string SQLiteMessageStore::addressSearchText(const AddressList& addresses) {
    std::string out;
    bool first = true;
    appendAddressSearchText(out, addresses, first);
    return out;
}

// --- UIDVALIDITY and messages -------------------------------------------------------------------

void SQLiteMessageStore::resetMailbox(SQLiteDatabase& db, const std::string& mailbox,
                                      std::uint32_t uidValidity) {
    bool hasRow = false;
    std::optional<std::int64_t> stored;
    db.query(kSelectUIDValidity, {mailbox}, [&](SQLiteDatabase::Statement row) {
        hasRow = true;
        stored = SQLiteDatabase::columnIsNull(row, 0) ? std::nullopt
                                                      : std::optional(SQLiteDatabase::columnInt(row, 0));
    });
    if (!hasRow) {
        db.run("INSERT INTO mailboxes (path, uid_validity) VALUES (?, ?)", {mailbox, uidValidity});
        db.run(kDeleteMailboxMessages, {mailbox});
        return;
    }
    if (stored && *stored == static_cast<std::int64_t>(uidValidity)) return;
    db.run(kDeleteMailboxMessages, {mailbox});
    db.run("UPDATE mailboxes SET uid_validity = ? WHERE path = ?", {uidValidity, mailbox});
}

void SQLiteMessageStore::upsertMessages(SQLiteDatabase& db, const std::vector<MessageSummary>& messages,
                                        const std::string& mailbox) {
    // The rows as they were before this batch; a UID the batch names again is looked up anew,
    // since its first entry has written it.
    std::unordered_map<std::uint32_t, ExistingRow> stored = existingRowsOf(db, mailbox, messages);
    // New messages' full-text rows go in after the batch's message rows: written in turns, each
    // insert evicts from the CPU's caches the pages and code the other kind had just used.
    std::vector<std::vector<SQLValue>> newTexts;
    const auto writeNewTexts = [&db, &newTexts] {
        for (const std::vector<SQLValue>& values : newTexts) db.run(kInsertText, values);
        newTexts.clear();
    };
    std::unordered_set<std::uint32_t> seen;
    seen.reserve(messages.size());
    for (const MessageSummary& summary : messages) {
        const bool repeated = !seen.insert(summary.uid).second;
        // An entry for a UID the batch named before may change or remove that entry's text row.
        if (repeated) writeNewTexts();
        if (summary.isDeleted()) {
            db.run(kDeleteMessage, {mailbox, summary.uid});
            continue;
        }
        std::optional<ExistingRow> existing;
        if (repeated) {
            db.query(kSelectExisting, {mailbox, summary.uid},
                     [&](SQLiteDatabase::Statement row) { existing = existingRowAt(row, 0); });
        } else if (const auto found = stored.find(summary.uid); found != stored.end()) {
            existing = std::move(found->second);
        }

        // An empty snippet never replaces a stored one.
        SQLValue snippet = summary.snippet;
        if (existing && summary.snippet.empty()) snippet = existing->values[kSnippetColumn];
        // The columns, then the row's id or its mailbox and UID; each value moved in (an
        // initializer list would copy every text).
        std::vector<SQLValue> values;
        values.reserve(19);
        values.emplace_back(secondsSince1970(summary.date));
        values.emplace_back(summary.subject.str());
        values.emplace_back(encodeAddresses(summary.from));
        values.emplace_back(encodeAddresses(summary.to));
        values.emplace_back(encodeAddresses(summary.cc));
        values.emplace_back(summary.messageID);
        values.emplace_back(summary.inReplyTo.optional());
        values.emplace_back(joined(summary.flags, " "));
        values.emplace_back(summary.size);
        values.emplace_back(summary.hasAttachments);
        values.emplace_back(snippet);
        values.emplace_back(summary.references ? SQLValue(joined(*summary.references, " ")) : SQLValue());
        values.emplace_back(summary.listInfo ? SQLValue(encodeListInfo(*summary.listInfo)) : SQLValue());
        values.emplace_back(summary.isSeen());
        values.emplace_back(summary.isFlagged());
        values.emplace_back(SQLValue(ListStoreHooks::attachmentNamesValue(summary.attachmentNames)));
        values.emplace_back(summary.labels ? SQLValue(AttachmentNames::pack(*summary.labels)) : SQLValue());

        if (existing) {
            // A row that would stay as it is isn't written: a warm re-sync rewrites nothing.
            if (sameAsStored(values, *existing)) continue;
            const bool hadAttachmentNames = !existing->values[kAttachmentNamesColumn].isNull();
            // The full-text row is rewritten only when one of its inputs changed.
            bool textChanged = false;
            for (const std::size_t column : {kSubjectColumn, kSnippetColumn, kSenderColumn, kToColumn, kCcColumn})
                textChanged = textChanged || !(values[column] == existing->values[column]);
            const std::string snippetText = snippet.isNull() ? std::string() : std::get<std::string>(snippet.storage());
            values.emplace_back(existing->id);
            db.run(kUpdateMessage, values);
            if (summary.attachmentNames && !summary.attachmentNames->empty() && !hadAttachmentNames)
                db.run(kFillTextAttachments, {joined(*summary.attachmentNames, " "), existing->id});
            if (textChanged) {
                db.run(kUpdateText,
                       {addressSearchText(summary.from), recipientSearchText(summary),
                        summary.subject.str(), snippetText, existing->id});
            }
        } else {
            values.emplace_back(mailbox);
            values.emplace_back(summary.uid);
            db.run(kInsertMessage, values);
            std::vector<SQLValue> text;
            text.reserve(6);
            text.emplace_back(db.lastInsertRowID());
            text.emplace_back(addressSearchText(summary.from));
            text.emplace_back(recipientSearchText(summary));
            text.emplace_back(summary.subject.str());
            text.emplace_back(summary.snippet);
            text.emplace_back(summary.attachmentNames ? joined(*summary.attachmentNames, " ") : std::string());
            newTexts.push_back(std::move(text));
        }
    }
    writeNewTexts();
}

void SQLiteMessageStore::applySyncWrite(SQLiteDatabase& db, const MailboxSyncWrite& write) {
    db.transaction([&] {
        resetMailbox(db, write.mailbox, write.uidValidity);
        upsertMessages(db, write.messages, write.mailbox);

        std::unordered_set<std::uint32_t> written;
        written.reserve(write.messages.size());
        std::optional<std::uint32_t> lowest;
        for (const MessageSummary& summary : write.messages) {
            written.insert(summary.uid);
            if (!lowest || summary.uid < *lowest) lowest = summary.uid;
        }
        const std::optional<std::uint32_t> bound = write.windowLowestUID ? write.windowLowestUID : lowest;
        if (bound) {
            // UIDs of the window the server no longer has; older stored mail below it stays.
            std::vector<std::uint32_t> gone;
            db.query("SELECT uid FROM messages WHERE mailbox = ? AND uid >= ?", {write.mailbox, *bound},
                     [&](SQLiteDatabase::Statement row) {
                         const std::uint32_t uid = low32(SQLiteDatabase::columnInt(row, 0));
                         if (!written.contains(uid)) gone.push_back(uid);
                     });
            for (std::uint32_t uid : gone) db.run(kDeleteMessage, {write.mailbox, uid});
        } else if (write.serverCount == 0) {
            db.run(kDeleteMailboxMessages, {write.mailbox});
        }
        db.run("UPDATE mailboxes SET server_count = ? WHERE path = ? AND server_count IS NOT ?",
               {write.serverCount, write.mailbox, write.serverCount});
    });
}

void SQLiteMessageStore::storeMessages(SQLiteDatabase& db, const std::vector<MessageSummary>& messages,
                                       const std::string& mailbox, std::uint32_t uidValidity) {
    db.transaction([&] {
        const std::optional<std::int64_t> stored = db.scalarInt(kSelectUIDValidity, {mailbox});
        // Summaries taken under another UIDVALIDITY than the recorded one are dropped.
        if (stored && *stored != static_cast<std::int64_t>(uidValidity)) return;
        resetMailbox(db, mailbox, uidValidity);
        upsertMessages(db, messages, mailbox);
    });
}

void SQLiteMessageStore::deleteMessages(SQLiteDatabase& db, const std::vector<std::uint32_t>& uids,
                                        const std::string& mailbox) {
    db.transaction([&] {
        for (std::uint32_t uid : uids) db.run(kDeleteMessage, {mailbox, uid});
    });
}

namespace {

const std::string kSelectMessageID = "SELECT id FROM messages WHERE mailbox = ? AND uid = ?";
// The rows of one mailbox's UIDs, given as a JSON array of numbers.
const std::string kSelectBodyStates =
    "SELECT uid, id, body_indexed FROM messages WHERE mailbox = ? AND uid IN (SELECT value FROM json_each(?))";

struct StoredBody {
    std::int64_t id = 0;
    bool indexed = false;
};

// The stored messages among `uids` of `mailbox`, by UID: one statement for them all.
std::unordered_map<std::uint32_t, StoredBody> storedBodies(SQLiteDatabase& db, const std::string& mailbox,
                                                           const std::vector<std::uint32_t>& uids) {
    std::unordered_map<std::uint32_t, StoredBody> found;
    db.query(kSelectBodyStates, {mailbox, uidArrayJSON(uids)}, [&](SQLiteDatabase::Statement row) {
        found.insert_or_assign(low32(SQLiteDatabase::columnInt(row, 0)),
                               StoredBody{SQLiteDatabase::columnInt(row, 1), SQLiteDatabase::columnInt(row, 2) != 0});
    });
    return found;
}

// The full-text body and attachments of the message row `id`, and its indexed mark.
void writeBody(SQLiteDatabase& db, const IndexedBody& body, std::int64_t id) {
    db.run("UPDATE message_text SET body = ?, attachments = ? WHERE rowid = ?",
           {body.text, joined(body.attachmentNames, " "), id});
    db.run("UPDATE messages SET body_indexed = 1 WHERE id = ?", {id});
}

}  // namespace

bool SQLiteMessageStore::indexBody(SQLiteDatabase& db, const IndexedBody& body, const std::string& mailbox,
                                   std::uint32_t uid) {
    const std::optional<std::int64_t> id = db.scalarInt(kSelectMessageID, {mailbox, uid});
    if (!id) return false;
    db.transaction([&] { writeBody(db, body, *id); });
    return true;
}

void SQLiteMessageStore::indexBodies(SQLiteDatabase& db, const std::vector<BodyWrite*>& writes) {
    if (writes.size() > 1) {
        try {
            std::vector<bool> found(writes.size());
            db.transaction([&] {
                for (std::size_t i = 0; i < writes.size(); ++i) {
                    const std::optional<std::int64_t> id =
                        db.scalarInt(kSelectMessageID, {writes[i]->mailbox, writes[i]->uid});
                    found[i] = id.has_value();
                    if (id) writeBody(db, writes[i]->body, *id);
                }
            });
            for (std::size_t i = 0; i < writes.size(); ++i) writes[i]->outcome.emplace(found[i]);
            return;
        } catch (const SQLiteError&) {
            // Rolled back whole; each body is tried again on its own below.
        }
    }
    for (BodyWrite* write : writes) {
        try {
            write->outcome.emplace(indexBody(db, write->body, write->mailbox, write->uid));
        } catch (const SQLiteError& error) {
            write->outcome.emplace(std::unexpected(StoreError(error)));
        }
    }
}

std::size_t SQLiteMessageStore::indexBodiesIfNeeded(SQLiteDatabase& db, const std::vector<BodyToIndex>& bodies) {
    // The batch's UIDs by mailbox, in the order first given: usually one mailbox, one check.
    std::vector<std::pair<std::string_view, std::vector<std::uint32_t>>> byMailbox;
    for (const BodyToIndex& entry : bodies) {
        auto group = std::find_if(byMailbox.begin(), byMailbox.end(),
                                  [&entry](const auto& candidate) { return candidate.first == entry.mailbox; });
        if (group == byMailbox.end()) group = byMailbox.insert(byMailbox.end(), {entry.mailbox, {}});
        group->second.push_back(entry.uid);
    }
    return db.transaction([&] {
        std::map<std::string_view, std::unordered_map<std::uint32_t, StoredBody>> stored;
        for (const auto& [mailbox, uids] : byMailbox) stored.emplace(mailbox, storedBodies(db, std::string(mailbox), uids));
        std::size_t written = 0;
        for (const BodyToIndex& entry : bodies) {
            auto& rows = stored.at(entry.mailbox);
            const auto row = rows.find(entry.uid);
            if (row == rows.end() || row->second.indexed) continue;
            writeBody(db, entry.body, row->second.id);
            row->second.indexed = true;  // a second copy in the batch is not written again
            ++written;
        }
        return written;
    });
}

bool SQLiteMessageStore::mergeIndexStep(SQLiteDatabase& db) {
    static const std::string merge =
        fmt::format("INSERT INTO message_text(message_text, rank) VALUES('merge', {})", mergeStepPages);
    const std::int64_t before = db.totalChanges();
    db.transaction([&] { db.run(merge, {}); });
    // The command counts as one change itself; any more are the segments it wrote.
    return db.totalChanges() - before >= 2;
}

void SQLiteMessageStore::mergeIndex(SQLiteDatabase& db) {
    while (mergeIndexStep(db)) {
    }
}

bool SQLiteMessageStore::isBodyIndexed(SQLiteDatabase& db, const std::string& mailbox, std::uint32_t uid) {
    const std::optional<std::int64_t> value =
        db.scalarInt("SELECT body_indexed FROM messages WHERE mailbox = ? AND uid = ?", {mailbox, uid});
    return value && *value != 0;
}

std::optional<StoredMailboxState> SQLiteMessageStore::mailboxState(SQLiteDatabase& db,
                                                                   const std::string& mailbox) {
    bool hasRow = false;
    std::optional<std::uint32_t> uidValidity;
    std::optional<SpecialUse> specialUse;
    db.query("SELECT uid_validity, special_use FROM mailboxes WHERE path = ?", {mailbox},
             [&](SQLiteDatabase::Statement row) {
                 hasRow = true;
                 uidValidity = SQLiteDatabase::columnIsNull(row, 0)
                                   ? std::nullopt
                                   : std::optional(low32(SQLiteDatabase::columnInt(row, 0)));
                 specialUse = SQLiteDatabase::columnIsNull(row, 1)
                                  ? std::nullopt
                                  : SpecialUse::fromRawValue(SQLiteDatabase::columnText(row, 1));
             });

    std::int64_t count = 0;
    std::optional<std::uint32_t> lowest;
    std::optional<std::uint32_t> highest;
    db.query("SELECT COUNT(*), MIN(uid), MAX(uid) FROM messages WHERE mailbox = ?", {mailbox},
             [&](SQLiteDatabase::Statement row) {
                 count = SQLiteDatabase::columnInt(row, 0);
                 lowest = SQLiteDatabase::columnIsNull(row, 1)
                              ? std::nullopt
                              : std::optional(low32(SQLiteDatabase::columnInt(row, 1)));
                 highest = SQLiteDatabase::columnIsNull(row, 2)
                               ? std::nullopt
                               : std::optional(low32(SQLiteDatabase::columnInt(row, 2)));
             });

    if (!hasRow && count < 1) return std::nullopt;
    if (!hasRow) return StoredMailboxState(mailbox, std::nullopt, std::nullopt, count, lowest, highest);
    return StoredMailboxState(mailbox, uidValidity, specialUse, count, lowest, highest);
}

StoredMailboxFloor SQLiteMessageStore::mailboxFloor(SQLiteDatabase& db, const std::string& mailbox) {
    // MIN alone walks the (mailbox, uid) index to its first entry; beside COUNT it would scan.
    StoredMailboxFloor floor;
    db.query(
        "SELECT (SELECT uid_validity FROM mailboxes WHERE path = ?1), "
        "(SELECT MIN(uid) FROM messages WHERE mailbox = ?1)",
        {mailbox}, [&](SQLiteDatabase::Statement row) {
            if (!SQLiteDatabase::columnIsNull(row, 0))
                floor.uidValidity = low32(SQLiteDatabase::columnInt(row, 0));
            if (!SQLiteDatabase::columnIsNull(row, 1))
                floor.lowestUID = low32(SQLiteDatabase::columnInt(row, 1));
        });
    return floor;
}

}  // namespace corvane
