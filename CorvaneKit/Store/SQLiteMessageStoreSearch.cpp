// The local search of SQLiteMessageStore: a parsed query becomes one SELECT with full-text MATCH
// subqueries and plain column conditions, run on the search connection.
//
// Typed text never becomes SQL: values are bound, and inside MATCH expressions every value is an
// FTS5 string in double quotes with its own quotes doubled, so words such as NEAR, OR, "^",
// "*", parentheses or "subject:x" are only searched for.
#include <unicode/calendar.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <span>

#include "MIME/AttachmentNames.h"
#include "Store/GmailLabelSearch.h"
#include "Store/SQLiteMessageStore.h"
#include "Support/Text.h"

namespace corvane {

namespace {

constexpr char kRecordSeparator = '\x1E';
constexpr long kExactLabelLimit = 64;

const std::string kMailboxRows = "SELECT path, special_use FROM mailboxes";
const std::string kMessageMailboxes = "SELECT DISTINCT mailbox FROM messages";
const std::string kStoredLabels =
    "SELECT DISTINCT gm_labels FROM messages WHERE gm_labels IS NOT NULL AND gm_labels <> ''";

const std::string kPositiveText = "m.id IN (SELECT rowid FROM message_text WHERE message_text MATCH ?)";
const std::string kNegativeText = "m.id NOT IN (SELECT rowid FROM message_text WHERE message_text MATCH ?)";
// How many full-text matches make walking the date index cheaper than looking up and sorting
// every match. The walk reads about limit * messages / matches index entries before it has the
// newest `limit`; looking up a match costs roughly as much as walking a few dozen entries, so
// the walk wins from a few hundred matches on in a large store. Counting stops at the threshold,
// so deciding costs little more than the match itself.
constexpr std::int64_t kDateWalkMatches = 1000;
const std::string kMatchCount =
    "SELECT count(*) FROM (SELECT rowid FROM message_text WHERE message_text MATCH ? LIMIT ?)";
const std::string kFromMessages = " FROM messages m";
const std::string kDateWalk = " INDEXED BY messages_date";

const std::string kLabelPattern = "(char(30) || lower(COALESCE(m.gm_labels, '')) || char(30)) LIKE ? ESCAPE '\\'";
const std::string kExactLabel = "instr(char(30) || COALESCE(m.gm_labels, '') || char(30), ?) > 0";

std::string framed(std::string_view inner) {
    std::string out;
    out += kRecordSeparator;
    out += inner;
    out += kRecordSeparator;
    return out;
}

// --- Building the statement -------------------------------------------------------------------

struct Clauses {
    std::vector<std::string> conditions;
    std::vector<SQLValue> bindings;

    void add(std::string condition, std::vector<SQLValue> values = {}) {
        conditions.push_back(std::move(condition));
        for (SQLValue& value : values) bindings.push_back(std::move(value));
    }
};

// Every mailbox the store knows of: listed ones and those that only hold messages.
struct MailboxUniverse {
    std::set<std::string> paths;  // ascending by code point (UTF-8 byte order)
    std::map<std::string, SpecialUse, std::less<>> specialUses;

    std::optional<SpecialUse> specialUse(const std::string& path) const {
        const auto found = specialUses.find(path);
        if (found == specialUses.end()) return std::nullopt;
        return found->second;
    }
};

MailboxUniverse readMailboxUniverse(SQLiteDatabase& db) {
    MailboxUniverse universe;
    db.query(kMailboxRows, {}, [&](SQLiteDatabase::Statement row) {
        if (SQLiteDatabase::columnIsNull(row, 0)) return;
        std::string path = SQLiteDatabase::columnText(row, 0);
        if (auto use = SpecialUse::fromRawValue(SQLiteDatabase::columnText(row, 1)))
            universe.specialUses.insert_or_assign(path, *use);
        universe.paths.insert(std::move(path));
    });
    db.query(kMessageMailboxes, {}, [&](SQLiteDatabase::Statement row) {
        if (!SQLiteDatabase::columnIsNull(row, 0)) universe.paths.insert(SQLiteDatabase::columnText(row, 0));
    });
    return universe;
}

std::set<std::string> readStoredLabels(SQLiteDatabase& db) {
    std::set<std::string> labels;
    db.query(kStoredLabels, {}, [&](SQLiteDatabase::Statement row) {
        auto stored = AttachmentNames::unpack(SQLiteDatabase::columnText(row, 0));
        for (std::string& label : *stored) labels.insert(std::move(label));
    });
    return labels;
}

std::string mailboxList(std::size_t count) {
    std::string clause = "m.mailbox IN (";
    for (std::size_t i = 0; i < count; ++i) clause += i == 0 ? "?" : ", ?";
    clause += ")";
    return clause;
}

// "c1 AND c2 AND ..." nests one level per clause, and SQLite refuses an expression deeper than
// 1000 levels, so a pasted query of a thousand negated words would fail. Past kFlatClauses
// clauses, runs of clauses are put in parentheses (runs of runs again when needed), which keeps
// the depth near kFlatClauses per level; shorter lists are joined flat. Order is kept, so the
// bindings still follow the placeholders.
constexpr std::size_t kFlatClauses = 100;

std::string joinedClauses(std::span<const std::string> clauses) {
    std::string out;
    if (clauses.size() <= kFlatClauses) {
        for (std::size_t i = 0; i < clauses.size(); ++i) {
            if (i > 0) out += " AND ";
            out += clauses[i];
        }
        return out;
    }
    const std::size_t run = (clauses.size() + kFlatClauses - 1) / kFlatClauses;
    for (std::size_t start = 0; start < clauses.size(); start += run) {
        if (start > 0) out += " AND ";
        out += '(';
        out += joinedClauses(clauses.subspan(start, std::min(run, clauses.size() - start)));
        out += ')';
    }
    return out;
}

std::vector<SQLValue> texts(const std::vector<std::string>& values) {
    return {values.begin(), values.end()};
}

std::optional<std::string_view> matchColumn(SearchField field) {
    switch (field) {
        case SearchField::from:
            return "sender";
        case SearchField::to:
            return "recipients";
        case SearchField::subject:
            return "subject";
        default:
            return std::nullopt;
    }
}

}  // namespace

bool SQLiteMessageStore::containsAlphanumeric(std::string_view value) {
    constexpr std::uint32_t kWanted = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK;
    std::size_t position = 0;
    while (position < value.size()) {
        const char32_t scalar = text::nextScalar(value, position);
        if ((U_GET_GC_MASK(static_cast<UChar32>(scalar)) & kWanted) != 0) return true;
    }
    return false;
}

SQLiteMessageStore::MatchExpressions SQLiteMessageStore::matchExpressions(const std::vector<SearchTerm>& terms) {
    MatchExpressions expressions;
    std::string positive;
    for (const SearchTerm& term : terms) {
        const std::optional<std::string_view> column = matchColumn(term.field);
        if (term.field != SearchField::text && !column) continue;
        if (!containsAlphanumeric(term.value)) {
            if (!term.negated) expressions.unsearchable = true;
            continue;
        }
        std::string piece;
        if (column) {
            piece += *column;
            piece += " : ";
        }
        piece += '"';
        for (char c : term.value) {
            if (c == '"') piece += '"';
            // FTS5 reads its expression only up to a NUL, which would cut the string open; the
            // tokenizer splits words there anyway.
            piece += c == '\0' ? ' ' : c;
        }
        piece += '"';
        if (!term.isPhrase) piece += '*';
        if (term.negated) {
            expressions.negative.push_back(std::move(piece));
        } else {
            if (!positive.empty()) positive += " AND ";
            positive += piece;
        }
    }
    if (!positive.empty()) expressions.positive = std::move(positive);
    return expressions;
}

std::optional<SQLiteMessageStore::SearchStatement> SQLiteMessageStore::searchStatement(
    SQLiteDatabase& db, const std::vector<SearchTerm>& terms, std::int64_t limit, const icu::Calendar& calendar,
    Date now) {
    if (terms.empty()) return std::nullopt;
    const SearchQuery query{terms};

    const MatchExpressions expressions = matchExpressions(terms);
    if (expressions.unsearchable) return std::nullopt;

    Clauses clauses;
    if (expressions.positive) clauses.add(kPositiveText, {*expressions.positive});
    for (const std::string& negative : expressions.negative) clauses.add(kNegativeText, {negative});

    if (const auto attachments = query.attachmentFilter()) clauses.add("m.has_attachments = ?", {*attachments ? 1 : 0});
    if (const auto unread = query.unreadFilter()) clauses.add("m.seen = ?", {*unread ? 0 : 1});
    if (const auto flagged = query.flaggedFilter()) clauses.add("m.flagged = ?", {*flagged ? 1 : 0});
    if (const auto answered = query.answeredFilter())
        clauses.add(*answered ? "instr(lower(m.flags), '\\answered') > 0" : "instr(lower(m.flags), '\\answered') = 0");

    const SearchQuery::DateWindow window = query.dateWindow(calendar, now);
    if (window.start) clauses.add("m.date >= ?", {secondsSince1970(*window.start)});
    if (window.end) clauses.add("m.date < ?", {secondsSince1970(*window.end)});

    if (!query.mailboxTerms().empty()) {
        const MailboxUniverse universe = readMailboxUniverse(db);

        const SearchQuery folders = query.removingLabelTerms();
        if (!folders.mailboxTerms().empty()) {
            std::vector<std::string> allowed;
            for (const std::string& path : universe.paths)
                if (folders.allowsMailbox(path, universe.specialUse(path))) allowed.push_back(path);
            if (allowed.empty()) return std::nullopt;
            if (allowed.size() < universe.paths.size()) clauses.add(mailboxList(allowed.size()), texts(allowed));
        }

        std::optional<std::set<std::string>> storedLabels;  // read once, for non-ASCII values only
        for (const SearchTerm& term : query.labelTerms()) {
            std::vector<std::string> alternatives;
            std::vector<SQLValue> values;
            std::vector<std::string> named;
            for (const std::string& path : universe.paths)
                if (SearchQuery::mailboxMatches(path, universe.specialUse(path), term.value)) named.push_back(path);
            if (!named.empty()) {
                alternatives.push_back(mailboxList(named.size()));
                for (std::string& path : named) values.emplace_back(std::move(path));
            }
            for (std::string& pattern : GmailLabelSearch::searchPatterns(term.value)) {
                alternatives.push_back(kLabelPattern);
                values.emplace_back(std::move(pattern));
            }
            if (GmailLabelSearch::termIsNonASCII(term.value)) {
                if (!storedLabels) storedLabels = readStoredLabels(db);
                const std::vector<std::string> labels =
                    GmailLabelSearch::matchingLabels(term.value, *storedLabels, kExactLabelLimit);
                for (const std::string& label : labels) {
                    alternatives.push_back(kExactLabel);
                    values.emplace_back(framed(label));
                }
            }
            std::string clause = term.negated ? "NOT " : "";
            if (alternatives.empty()) {
                clause += "0";
            } else {
                clause += "(";
                for (std::size_t i = 0; i < alternatives.size(); ++i) {
                    if (i > 0) clause += " OR ";
                    clause += alternatives[i];
                }
                clause += ")";
            }
            clauses.add(std::move(clause), std::move(values));
        }
    }

    SearchStatement statement;
    statement.sql = "SELECT ";
    statement.sql += summaryColumns;
    statement.sql += " FROM messages m";
    if (!clauses.conditions.empty()) {
        statement.sql += " WHERE ";
        statement.sql += joinedClauses(clauses.conditions);
    }
    statement.sql += " ORDER BY m.date DESC, m.uid DESC LIMIT ?";
    statement.bindings = std::move(clauses.bindings);
    statement.bindings.emplace_back(std::max<std::int64_t>(limit, 1));
    return statement;
}

std::vector<MessageSummary> SQLiteMessageStore::searchSQL(SQLiteDatabase& db, const std::vector<SearchTerm>& terms,
                                                          std::int64_t limit, const icu::Calendar& calendar,
                                                          Date now) {
    std::optional<SearchStatement> statement = searchStatement(db, terms, limit, calendar, now);
    if (!statement) return {};
    // Without statistics SQLite always fetches every full-text match and sorts them all, which
    // is slow for common words; when there are many, walk the date index newest first instead
    // and stop at the limit. Both plans return the same rows in the same order.
    if (const std::optional<std::string> positive = matchExpressions(terms).positive) {
        std::int64_t matches = 0;
        db.query(kMatchCount, {*positive, kDateWalkMatches},
                 [&](SQLiteDatabase::Statement row) { matches = SQLiteDatabase::columnInt(row, 0); });
        if (matches >= kDateWalkMatches) {
            const std::size_t from = statement->sql.find(kFromMessages);
            if (from != std::string::npos) statement->sql.insert(from + kFromMessages.size(), kDateWalk);
        }
    }
    std::vector<MessageSummary> found;
    db.query(statement->sql, statement->bindings,
             [&](SQLiteDatabase::Statement row) { found.push_back(readSummary(row)); });
    return found;
}

MessageStore::Result<std::vector<MessageSummary>> SQLiteMessageStore::search(SearchQuery query, std::int64_t limit) {
    if (query.terms.empty()) co_return std::vector<MessageSummary>{};
    auto hop = onSearchQueue([query = std::move(query), limit](SQLiteDatabase& db) {
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
        if (U_FAILURE(status) || !calendar) {
            constexpr std::int32_t kNoMemory = 7;  // SQLITE_NOMEM: ICU could not make a calendar
            throw SQLiteError{kNoMemory, "calendar unavailable"};
        }
        return searchSQL(db, query.terms, limit, *calendar, std::chrono::system_clock::now());
    });
    co_return co_await std::move(hop);
}

}  // namespace corvane
