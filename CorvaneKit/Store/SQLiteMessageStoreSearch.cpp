// The local search of SQLiteMessageStore: a parsed query becomes one SELECT with full-text MATCH
// subqueries and plain column conditions, run on the search connection.
//
// Typed text never becomes SQL: values are bound, and inside MATCH expressions every value is an
// FTS5 string in double quotes with its own quotes doubled, so words such as NEAR, OR, "^",
// "*", parentheses or "subject:x" are only searched for.
//
// searchStatement() builds that one statement; searchSQL() answers what it selects in the cheapest
// of these ways, chosen from cheap estimates:
// - A prefix term that the index holds as a few whole words is asked for as those words ("budget"*
//   becomes ("budget" OR "budgets")): FTS5 merges a long prefix's matches in full before it
//   returns the first one, while whole words are read lazily, so counting and walking stop early.
//   The words come from the index itself (an fts5vocab table in the connection's temporary
//   schema), so the matches are the same.
// - Few matches: every match is looked up and sorted by date.
// - Many matches: the date index is walked newest first and the walk stops at the limit; the
//   matches are read here, newest id first and only as far as the walk needs, for the walk to
//   test against. Only a row the words match is looked up, and that one lookup tests its column
//   conditions and reads it (with negative words the walk tests every condition itself).
// The spelled prefixes and the chosen plans are kept per search connection until the data it
// reads changes (its data version moves), so a repeated or refined query skips the estimates.
// Every plan copies only the rows it returns, each once, and all its steps read one snapshot.
// Every plan returns the same rows in the same order.
#include <sqlite3.h>
#include <unicode/calendar.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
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
const std::string kMatchCount =
    "SELECT count(*) FROM (SELECT rowid FROM message_text WHERE message_text MATCH ? LIMIT ?)";
const std::string kLargestID = "SELECT max(id) FROM messages";
const std::string kFromMessages = " FROM messages m";
const std::string kDateWalk = " INDEXED BY messages_date";
const std::string kMatchesDown = "SELECT rowid FROM message_text WHERE message_text MATCH ? ORDER BY rowid DESC";
// Takes the positive clause's place, and its binding, when the walk tests matches itself.
const std::string kAnyText = "? IS NOT NULL";
const std::string kSelectSummaries = "SELECT " + std::string(SQLiteMessageStore::summaryColumns) + kFromMessages;
const std::string kSelectIDs = "SELECT m.id" + kFromMessages;
const std::string kSummaryByID = kSelectSummaries + " WHERE m.id = ?";
const std::string kNewestFirst = " ORDER BY m.date DESC, m.uid DESC";
const std::string kLimited = kNewestFirst + " LIMIT ?";

// The index's words, one row per occurrence, read in word order: the first word from a bound on
// costs one seek, however common the word is.
const std::string kTermTable =
    "CREATE VIRTUAL TABLE IF NOT EXISTS temp.search_terms USING fts5vocab(main, message_text, instance)";
const std::string kFirstTerm = "SELECT term FROM temp.search_terms WHERE term >= ? AND term < ? LIMIT 1";
// Names the connection for the process-wide cache below; only a query-only connection gets a
// token, because only there does the data version move with every change.
const std::string kTokenTable = "CREATE TEMP TABLE IF NOT EXISTS search_connection (token INTEGER NOT NULL)";
const std::string kInsertToken = "INSERT INTO temp.search_connection (token) VALUES (?)";
const std::string kConnection = "SELECT token, (SELECT data_version FROM pragma_data_version) FROM temp.search_connection";

// Looking up and sorting a match costs about as much as walking 20 date-index entries (measured
// on a 100,000-message store).
constexpr double kSortedRowCost = 20;
// Prefixes of two and three characters have their own prefix index and are read lazily already;
// one character has too many words to spell out.
constexpr std::size_t kShortestSpelledPrefix = 4;
constexpr std::size_t kMostSpelledWords = 8;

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

// A term's value as an FTS5 string: in double quotes with its own quotes doubled, and a "*"
// after it (a prefix) unless it is a phrase.
std::string quotedValue(const SearchTerm& term) {
    std::string piece = "\"";
    for (char c : term.value) {
        if (c == '"') piece += '"';
        // FTS5 reads its expression only up to a NUL, which would cut the string open; the
        // tokenizer splits words there anyway.
        piece += c == '\0' ? ' ' : c;
    }
    piece += '"';
    if (!term.isPhrase) piece += '*';
    return piece;
}

// The expressions of the terms with each value spelled by `value` (a term's FTS5 text without
// its column).
template <class Value>
SQLiteMessageStore::MatchExpressions expressionsOf(const std::vector<SearchTerm>& terms, Value value) {
    SQLiteMessageStore::MatchExpressions expressions;
    std::string positive;
    for (const SearchTerm& term : terms) {
        const std::optional<std::string_view> column = matchColumn(term.field);
        if (term.field != SearchField::text && !column) continue;
        if (!SQLiteMessageStore::containsAlphanumeric(term.value)) {
            if (!term.negated) expressions.unsearchable = true;
            continue;
        }
        std::string piece;
        if (column) {
            piece += *column;
            piece += " : ";
        }
        piece += value(term);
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

// --- Choosing the plan --------------------------------------------------------------------------

bool isLowerASCIIAlphanumeric(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

std::atomic<std::int64_t> nextConnectionToken{1};

// The search connection is query-only; the word and token tables live in the connection's own
// temporary schema, so lifting that for these statements writes nothing to the file.
void createSearchTables(SQLiteDatabase& db) {
    const bool queryOnly = db.scalarInt("PRAGMA query_only").value_or(0) != 0;
    if (queryOnly) db.execute("PRAGMA query_only = OFF");
    try {
        db.execute(kTermTable);
        db.execute(kTokenTable);
        if (queryOnly && !db.scalarInt("SELECT count(*) FROM temp.search_connection").value_or(0))
            db.run(kInsertToken, {nextConnectionToken.fetch_add(1)});
    } catch (const SQLiteError&) {
        if (queryOnly) db.execute("PRAGMA query_only = ON");
        throw;
    }
    if (queryOnly) db.execute("PRAGMA query_only = ON");
}

enum class Plan { sortMatches, walkDates };

// What one connection learnt at one data version: the words of spelled prefixes (nullopt: not
// spelled) and the plan of each positive expression and limit.
struct LearntPlans {
    std::int64_t version = 0;
    std::map<std::string, std::optional<std::vector<std::string>>, std::less<>> words;
    std::map<std::pair<std::string, std::int64_t>, Plan> plans;
};

// The process-wide cache, by connection token. Tokens only grow, so the oldest connections are
// dropped first when it is full.
class PlanCache {
public:
    static PlanCache& shared() {
        static PlanCache cache;
        return cache;
    }

    // A copy of what the connection learnt at `version` (empty when it changed since).
    LearntPlans read(std::int64_t token, std::int64_t version) {
        std::lock_guard guard(mutex_);
        const auto found = entries_.find(token);
        if (found == entries_.end() || found->second.version != version) return LearntPlans{version, {}, {}};
        return found->second;
    }

    void write(std::int64_t token, LearntPlans learnt) {
        if (learnt.words.size() + learnt.plans.size() > kLessons) {  // a long session of typing
            learnt.words.clear();
            learnt.plans.clear();
        }
        std::lock_guard guard(mutex_);
        entries_.insert_or_assign(token, std::move(learnt));
        while (entries_.size() > kConnections) entries_.erase(entries_.begin());
    }

private:
    static constexpr std::size_t kConnections = 64;
    static constexpr std::size_t kLessons = 512;
    std::mutex mutex_;
    std::map<std::int64_t, LearntPlans> entries_;
};

// This search's view of the cache: the connection's token (none on a connection that is not
// query-only) and what it learnt; written back once the search has run.
struct SearchMemory {
    std::optional<std::int64_t> token;
    LearntPlans learnt;
    bool changed = false;

    // Reads the token and the data version inside the search's snapshot.
    static SearchMemory of(SQLiteDatabase& db) {
        SearchMemory memory;
        const auto read = [&](SQLiteDatabase::Statement row) {
            memory.token = SQLiteDatabase::columnInt(row, 0);
            memory.learnt = PlanCache::shared().read(*memory.token, SQLiteDatabase::columnInt(row, 1));
        };
        try {
            db.query(kConnection, {}, read);
        } catch (const SQLiteError&) {
            try {
                createSearchTables(db);  // first search on this connection
                db.query(kConnection, {}, read);
            } catch (const SQLiteError&) {
                memory.token.reset();  // nothing is kept; every search estimates afresh
            }
        }
        return memory;
    }

    void keep() {
        if (token && changed) PlanCache::shared().write(*token, std::move(learnt));
    }
};

// The first indexed word in [from, below), if any.
std::optional<std::string> firstTerm(SQLiteDatabase& db, const std::string& from, const std::string& below) {
    std::optional<std::string> term;
    const auto read = [&](SQLiteDatabase::Statement row) { term = SQLiteDatabase::columnText(row, 0); };
    db.query(kFirstTerm, {from, below}, read);
    return term;
}

// The words of the index that start with `prefix` (lower-case ASCII letters and digits), or
// nullopt when there are more than kMostSpelledWords or one that is not lower-case ASCII (a
// query re-reads a spelled word through the tokenizer, which leaves only those unchanged).
std::optional<std::vector<std::string>> wordsStartingWith(SQLiteDatabase& db, const std::string& prefix) {
    std::string below = prefix;
    ++below.back();  // a letter or digit: never the last byte value
    std::vector<std::string> words;
    std::string from = prefix;
    while (std::optional<std::string> word = firstTerm(db, from, below)) {
        if (words.size() == kMostSpelledWords || !isLowerASCIIAlphanumeric(*word)) return std::nullopt;
        words.push_back(*word);
        from = *word + '\x01';  // just after the word: words hold no control characters
    }
    return words;
}

// quotedValue(), but a prefix the index holds as a few words is spelled as those words.
std::string spelledValue(SQLiteDatabase& db, SearchMemory& memory, const SearchTerm& term) {
    if (term.isPhrase || term.value.size() < kShortestSpelledPrefix) return quotedValue(term);
    std::string prefix = text::asciiLowercased(term.value);  // the tokenizer's folding
    if (!isLowerASCIIAlphanumeric(prefix)) return quotedValue(term);
    std::optional<std::vector<std::string>> words;
    if (const auto known = memory.learnt.words.find(prefix); known != memory.learnt.words.end()) {
        words = known->second;
    } else {
        try {
            words = wordsStartingWith(db, prefix);
        } catch (const SQLiteError&) {
            return quotedValue(term);  // no word table: the prefix as typed still finds the same
        }
        memory.learnt.words.emplace(prefix, words);
        memory.changed = true;
    }
    if (!words || words->empty()) return quotedValue(term);
    std::string spelled = words->size() > 1 ? "(" : "";
    for (std::size_t i = 0; i < words->size(); ++i) {
        if (i > 0) spelled += " OR ";
        spelled += '"' + (*words)[i] + '"';
    }
    if (words->size() > 1) spelled += ')';
    return spelled;
}

std::int64_t scalarOrZero(SQLiteDatabase& db, const std::string& sql, const std::vector<SQLValue>& values) {
    return db.scalarInt(sql, values).value_or(0);
}

void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
}

// Resets a statement stepped by hand, so that it lets go of its read snapshot.
struct StatementReset {
    SQLiteDatabase::Statement statement;
    explicit StatementReset(SQLiteDatabase::Statement s) : statement(s) {}
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;
    ~StatementReset() { sqlite3_reset(statement); }
};

// One read snapshot for the planning reads, the ids and the rows, so that a write between them
// cannot drop or change a row that was found. A savepoint also nests inside a caller's transaction.
class ReadSnapshot {
public:
    explicit ReadSnapshot(SQLiteDatabase& db) : db_(db) { db_.execute("SAVEPOINT search"); }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    ~ReadSnapshot() {
        try {
            db_.execute("RELEASE search");
        } catch (const SQLiteError&) {
            // Nothing was written; a failed release leaves nothing to undo.
        }
    }

private:
    SQLiteDatabase& db_;
};

// The cheaper plan for the positive expression, from a count of its matches that stops where
// walking starts to pay.
Plan choosePlan(SQLiteDatabase& db, const std::string& positive, std::int64_t limit, std::int64_t largestID) {
    const auto wanted = static_cast<double>(std::max<std::int64_t>(limit, 1));
    // The walk reads about wanted * rows / matches entries, sorting costs kSortedRowCost a match.
    const auto walkFrom = std::max<std::int64_t>(
        1, static_cast<std::int64_t>(std::ceil(std::sqrt(wanted * static_cast<double>(largestID) / kSortedRowCost))));
    return scalarOrZero(db, kMatchCount, {positive, walkFrom}) < walkFrom ? Plan::sortMatches : Plan::walkDates;
}

// The matches of a positive expression, newest id first, read only as far down as the ids asked
// about have come: where ids grow with dates, as when mail arrives in order, only the top of a
// long match list is ever read.
class MatchesDown {
public:
    MatchesDown(SQLiteDatabase& db, const std::string& positive)
        : db_(db), down_(db.prepare(kMatchesDown)), reset_(down_) {
        db.bind({positive}, down_);
    }

    bool contains(std::int64_t id) {
        while (!allRead_ && (matches_.empty() || matches_.back() > id)) {
            if (db_.step(down_))
                matches_.push_back(SQLiteDatabase::columnInt(down_, 0));
            else
                allRead_ = true;
        }
        return std::binary_search(matches_.begin(), matches_.end(), id, std::greater<>());
    }

private:
    SQLiteDatabase& db_;
    SQLiteDatabase::Statement down_;
    StatementReset reset_;
    std::vector<std::int64_t> matches_;  // descending
    bool allRead_ = false;
};

// Walks the date index newest first (only its entries: the index alone answers the date window)
// and looks a row up only when its id matches the words; that one lookup tests the row's other
// conditions and reads the summary. Rows the words miss are never read, however many the column
// conditions leave out, and no row is read twice. `statement` has the positive expression as its
// first clause and no negative one.
template <class Row>
void walkDatesCheckingMatches(SQLiteDatabase& db, const SQLiteMessageStore::SearchStatement& statement,
                              const std::string& positive, const SearchQuery::DateWindow& window, std::int64_t limit,
                              Row&& readRow) {
    std::string walkSQL = kSelectIDs + kDateWalk;
    std::vector<SQLValue> walkValues;
    if (window.start) {
        walkSQL += " WHERE m.date >= ?";
        walkValues.emplace_back(secondsSince1970(*window.start));
    }
    if (window.end) {
        walkSQL += window.start ? " AND m.date < ?" : " WHERE m.date < ?";
        walkValues.emplace_back(secondsSince1970(*window.end));
    }
    walkSQL += kNewestFirst;

    // The statement's own conditions, the positive one always true (the walk has tested it).
    const std::string prefix = kSelectSummaries + " WHERE ";
    std::string conditions =
        statement.sql.substr(prefix.size(), statement.sql.size() - prefix.size() - kLimited.size());
    replaceFirst(conditions, kPositiveText, kAnyText);
    SQLiteDatabase::Statement read = db.prepare(kSummaryByID + " AND (" + conditions + ")");
    const StatementReset readReset(read);
    std::vector<SQLValue> readValues{std::int64_t{0}};
    readValues.insert(readValues.end(), statement.bindings.begin(), statement.bindings.end() - 1);  // not the limit
    db.bind(readValues, read);

    SQLiteDatabase::Statement walk = db.prepare(walkSQL);
    const StatementReset walkReset(walk);
    db.bind(walkValues, walk);
    MatchesDown matches(db, positive);
    std::int64_t found = 0;
    while (found < std::max<std::int64_t>(limit, 1) && db.step(walk)) {
        const std::int64_t id = SQLiteDatabase::columnInt(walk, 0);
        if (!matches.contains(id)) continue;
        sqlite3_reset(read);
        sqlite3_bind_int64(read, 1, id);
        if (!db.step(read)) continue;
        readRow(read);
        ++found;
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
    return expressionsOf(terms, quotedValue);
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
    statement.sql += kLimited;
    statement.bindings = std::move(clauses.bindings);
    statement.bindings.emplace_back(std::max<std::int64_t>(limit, 1));
    return statement;
}

std::vector<MessageSummary> SQLiteMessageStore::searchSQL(SQLiteDatabase& db, const std::vector<SearchTerm>& terms,
                                                          std::int64_t limit, const icu::Calendar& calendar,
                                                          Date now) {
    std::optional<SearchStatement> statement = searchStatement(db, terms, limit, calendar, now);
    if (!statement) return {};
    std::vector<MessageSummary> found;
    const auto readRow = [&](SQLiteDatabase::Statement row) { found.push_back(readSummary(row)); };
    if (!statement->sql.starts_with(kSelectSummaries) || !matchExpressions(terms).positive) {
        // Column conditions alone: SQLite's own plan serves them.
        db.query(statement->sql, statement->bindings, readRow);
        return found;
    }
    const ReadSnapshot snapshot(db);
    // The snapshot starts with this first read, so the data version read next is its own.
    const auto rows = scalarOrZero(db, kLargestID, {});
    SearchMemory memory = SearchMemory::of(db);

    const MatchExpressions spelled =
        expressionsOf(terms, [&](const SearchTerm& term) { return spelledValue(db, memory, term); });
    // The statement binds the positive expression first, then the negative ones in order.
    std::size_t binding = 0;
    statement->bindings.at(binding++) = *spelled.positive;
    for (const std::string& negative : spelled.negative) statement->bindings.at(binding++) = negative;

    const std::pair<std::string, std::int64_t> planKey{*spelled.positive, limit};
    Plan plan;
    if (const auto known = memory.learnt.plans.find(planKey); known != memory.learnt.plans.end()) {
        plan = known->second;
    } else {
        plan = choosePlan(db, *spelled.positive, limit, rows);
        memory.learnt.plans.emplace(planKey, plan);
        memory.changed = true;
    }
    memory.keep();
    const std::string conditions = statement->sql.substr(kSelectSummaries.size());
    if (plan == Plan::walkDates && spelled.negative.empty()) {
        walkDatesCheckingMatches(db, *statement, *spelled.positive, SearchQuery{terms}.dateWindow(calendar, now), limit,
                                 readRow);
        return found;
    }
    std::string sql = kSelectIDs + conditions;
    if (plan != Plan::sortMatches) sql.insert(kSelectIDs.size(), kDateWalk);
    std::vector<std::int64_t> ids;
    if (plan == Plan::walkDates) {
        // With negative words the walk keeps every condition: each NOT IN list is then built once
        // per search rather than once per row tested.
        replaceFirst(sql, kPositiveText, kAnyText);
        statement->bindings.back() = std::int64_t{-1};  // no limit: the walk stops itself
        const auto wanted = static_cast<std::size_t>(std::max<std::int64_t>(limit, 1));
        SQLiteDatabase::Statement walk = db.prepare(sql);
        const StatementReset walkReset(walk);
        db.bind(statement->bindings, walk);
        MatchesDown matches(db, *spelled.positive);
        while (ids.size() < wanted && db.step(walk)) {
            const std::int64_t id = SQLiteDatabase::columnInt(walk, 0);
            if (matches.contains(id)) ids.push_back(id);
        }
    } else {
        db.query(sql, statement->bindings,
                 [&](SQLiteDatabase::Statement row) { ids.push_back(SQLiteDatabase::columnInt(row, 0)); });
    }
    for (const std::int64_t id : ids) db.query(kSummaryByID, {id}, readRow);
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
        return searchSQL(db, query.terms, limit, *calendar, corvane::currentDate());
    });
    co_return co_await std::move(hop);
}

}  // namespace corvane
