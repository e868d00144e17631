#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Store/SQLiteMessageStore.h"
#include "Store/SearchQuery.h"
#include "Store/tests/SearchSQLCorpus.h"
#include "StoreTestSupport.h"
#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

using testing::SearchCorpus;
using testing::TempFolder;
using testing::uidsOf;

std::string selectWhere(const std::vector<std::string>& clauses) {
    std::string sql = "SELECT " + std::string(SQLiteMessageStore::summaryColumns) + " FROM messages m";
    for (std::size_t i = 0; i < clauses.size(); ++i) sql += (i == 0 ? " WHERE " : " AND ") + clauses[i];
    return sql + " ORDER BY m.date DESC, m.uid DESC LIMIT ?";
}

// An in-memory database with the schema and the mailboxes INBOX, Sent and Archive.
class SearchStatementTest : public ::testing::Test {
protected:
    SearchStatementTest() {
        StoreSchema::migrate(db, StoreSchema::current());
        SQLiteMessageStore::upsertMailboxes(db, {Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, 0),
                                                 Mailbox("Sent", "/", {}, SpecialUse::sent, 0, 0),
                                                 Mailbox("Archive", "/", {}, SpecialUse::archive, 0, 0)});
    }

    std::optional<SQLiteMessageStore::SearchStatement> statement(const std::vector<SearchTerm>& terms,
                                                                 std::int64_t limit = 50) {
        return SQLiteMessageStore::searchStatement(db, terms, limit, *utc, testing::at("2026-11-20T10:00:00Z"));
    }

    SQLiteDatabase db{":memory:", false};
    std::unique_ptr<icu::Calendar> utc = testing::calendarIn("UTC");
};

const std::string kText = "m.id IN (SELECT rowid FROM message_text WHERE message_text MATCH ?)";
const std::string kNotText = "m.id NOT IN (SELECT rowid FROM message_text WHERE message_text MATCH ?)";
const std::string kLabel = "(char(30) || lower(COALESCE(m.gm_labels, '')) || char(30)) LIKE ? ESCAPE '\\'";
const std::string kExact = "instr(char(30) || COALESCE(m.gm_labels, '') || char(30), ?) > 0";

std::string framed(const std::string& label) { return "\x1E" + label + "\x1E"; }

TEST_F(SearchStatementTest, TypedQueriesBecomeClausesAndBindings) {
    struct Case {
        std::string typed;
        std::vector<std::string> clauses;
        std::vector<SQLValue> bindings;  // the limit (50) last
    };
    const double november2 = secondsSince1970(testing::at("2026-11-02T00:00:00Z"));
    const double twoDaysAgo = secondsSince1970(testing::at("2026-11-18T10:00:00Z"));
    const std::vector<Case> cases{
        {"is:unread", {"m.seen = ?"}, {0, 50}},
        {"-is:unread", {"m.seen = ?"}, {1, 50}},
        {"invoice has:attachment is:unread after:2026-11-01 in:inbox",
         {kText, "m.has_attachments = ?", "m.seen = ?", "m.date >= ?", "m.mailbox IN (?)"},
         {"\"invoice\"*", 1, 0, november2, "INBOX", 50}},
        {"account:work profile:home", {}, {50}},
        {"-from:... invoice", {kText}, {"\"invoice\"*", 50}},
        {"has:attachment -has:attachment", {"m.has_attachments = ?"}, {0, 50}},
        {"is:starred -is:replied", {"m.flagged = ?", "instr(lower(m.flags), '\\answered') = 0"}, {1, 50}},
        {"is:replied", {"instr(lower(m.flags), '\\answered') > 0"}, {50}},
        {"older_than:2d newer_than:2d", {"m.date >= ?", "m.date < ?"}, {twoDaysAgo, twoDaysAgo, 50}},
        {"\"exact words\" -subject:offer from:anna",
         {kText, kNotText},
         {"\"exact words\" AND sender : \"anna\"*", "subject : \"offer\"*", 50}},
        {"in:Inbox in:Sent", {"m.mailbox IN (?, ?)"}, {"INBOX", "Sent", 50}},
        {"-in:Nowhere", {}, {50}},  // every mailbox allowed: no clause
        {"label:Work",
         {"(" + kLabel + " OR " + kLabel + ")"},
         {"%" + framed("work") + "%", "%/work\x1E%", 50}},
        {"-label:Clients/Work", {"NOT (" + kLabel + ")"}, {"%" + framed("clients/work") + "%", 50}},
        {"label:spam",
         {"(" + kLabel + " OR " + kLabel + " OR " + kLabel + ")"},
         {"%" + framed("\\\\spam") + "%", "%" + framed("spam") + "%", "%/spam\x1E%", 50}},
        {"label:inbox",
         {"(m.mailbox IN (?) OR " + kLabel + " OR " + kLabel + " OR " + kLabel + ")"},
         {"INBOX", "%" + framed("\\\\inbox") + "%", "%" + framed("inbox") + "%", "%/inbox\x1E%", 50}},
        {"label:100%_off", {"(" + kLabel + " OR " + kLabel + ")"},
         {"%" + framed("100\\%\\_off") + "%", "%/100\\%\\_off\x1E%", 50}},
    };
    for (const Case& c : cases) {
        const auto made = statement(SearchQuery::parse(c.typed).terms);
        ASSERT_TRUE(made.has_value()) << c.typed;
        EXPECT_EQ(made->sql, selectWhere(c.clauses)) << c.typed;
        EXPECT_EQ(made->bindings, c.bindings) << c.typed;
    }
}

TEST_F(SearchStatementTest, QueriesThatCanMatchNothingRunNoStatement) {
    for (const char* typed : {"", "from:...", "subject:— invoice", "in:Nowhere", "in:Inbox -in:Inbox"})
        EXPECT_FALSE(statement(SearchQuery::parse(typed).terms).has_value()) << typed;
}

TEST_F(SearchStatementTest, LabelTermsWithoutAnyAlternative) {
    const SearchTerm blank{SearchField::in, " ", false, false, std::string(SearchTerm::labelAlias)};
    SearchTerm negated = blank;
    negated.negated = true;
    EXPECT_EQ(statement({blank})->sql, selectWhere({"0"}));
    EXPECT_EQ(statement({negated})->sql, selectWhere({"NOT 0"}));
}

TEST_F(SearchStatementTest, NonASCIILabelsAlsoMatchStoredLabelsExactly) {
    MessageSummary message = testing::summary(1, 1'700'000'000);
    message.labels = std::vector<std::string>{"Re&AOc-us", "Projekte/Re&AOc-us", "\\Re&AOc-us", "Other"};
    SQLiteMessageStore::upsertMessages(db, {message}, "INBOX");
    const auto made = statement(SearchQuery::parse("label:reçus").terms);
    ASSERT_TRUE(made.has_value());
    // Whole label, last level, then the stored labels it names in ascending order (no backslash label).
    EXPECT_EQ(made->sql, selectWhere({"(" + kLabel + " OR " + kLabel + " OR " + kExact + " OR " + kExact + ")"}));
    EXPECT_EQ(made->bindings, (std::vector<SQLValue>{"%" + framed("re&aoc-us") + "%", "%/re&aoc-us\x1E%",
                                                     framed("Projekte/Re&AOc-us"), framed("Re&AOc-us"), 50}));
}

// The label set is one query per search, however many non-ASCII label terms ask for it. The
// connection caches each statement by its text, and SQLite counts the runs of a statement.
TEST_F(SearchStatementTest, TheLabelSetIsReadAtMostOncePerSearch) {
    MessageSummary message = testing::summary(1, 1'700'000'000);
    message.labels = std::vector<std::string>{"Re&AOc-us", "&ANw-bersicht"};
    SQLiteMessageStore::upsertMessages(db, {message}, "INBOX");
    const SQLiteDatabase::Statement labelSet =
        db.prepare("SELECT DISTINCT gm_labels FROM messages WHERE gm_labels IS NOT NULL AND gm_labels <> ''");
    struct Case {
        std::string typed;
        int runs;
    };
    const std::vector<Case> cases{
        {"label:reçus label:übersicht", 1},
        {"label:reçus -label:naïve in:inbox label:Work", 1},
        {"label:reçus", 1},
        {"label:work label:home", 0},  // ASCII values need no stored label
        {"in:inbox", 0},
    };
    for (const Case& c : cases) {
        sqlite3_stmt_status(labelSet, SQLITE_STMTSTATUS_RUN, 1);  // start counting afresh
        ASSERT_TRUE(statement(SearchQuery::parse(c.typed).terms).has_value()) << c.typed;
        EXPECT_EQ(sqlite3_stmt_status(labelSet, SQLITE_STMTSTATUS_RUN, 0), c.runs) << c.typed;
    }
}

TEST_F(SearchStatementTest, LimitBelowOneIsBoundAsOne) {
    EXPECT_EQ(statement(SearchQuery::parse("is:unread").terms, 0)->bindings.back(), SQLValue(1));
    EXPECT_EQ(statement(SearchQuery::parse("is:unread").terms, -5)->bindings.back(), SQLValue(1));
}

TEST(SearchMatchExpressions, ValuesAreQuotedFTSStrings) {
    auto term = [](SearchField field, std::string value, bool negated = false, bool phrase = false) {
        return SearchTerm{field, std::move(value), negated, phrase, std::nullopt};
    };
    using Expressions = SQLiteMessageStore::MatchExpressions;
    struct Case {
        std::vector<SearchTerm> terms;
        Expressions expected;
    };
    const std::vector<Case> cases{
        {{term(SearchField::text, "say \"hi\"")}, {"\"say \"\"hi\"\"\"*", {}, false}},
        {{term(SearchField::to, "bob", false, true), term(SearchField::text, "x", true)},
         {"recipients : \"bob\"", {"\"x\"*"}, false}},
        {{term(SearchField::subject, "—"), term(SearchField::text, "ok")}, {"\"ok\"*", {}, true}},
        {{term(SearchField::has, "attachment"), term(SearchField::in, "INBOX")}, {std::nullopt, {}, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(SQLiteMessageStore::matchExpressions(c.terms), c.expected);
}

TEST(SearchMatchExpressions, AlphanumericMeansLetterMarkOrNumber) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"", false},        {"...", false},     {"—!?*\"", false}, {"😀", false}, {"a", true},
        {"\u0301", true},  // a combining mark alone
        {"\u0663", true},  // ARABIC-INDIC DIGIT THREE
        {"ß", true},        {"ⅷ", true}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(SQLiteMessageStore::containsAlphanumeric(value), expected) << value;
}

// --- Against a real store -----------------------------------------------------------------------

class SearchResultsTest : public testing::PoolTest {
protected:
    void SetUp() override {
        store = openStore(folder / "A" / "messages.sqlite");
        ASSERT_TRUE(store);
        ASSERT_TRUE(await(store->upsertMailboxes(SearchCorpus::mailboxes())).has_value());
        for (MailboxSyncWrite& write : SearchCorpus::writes(now))
            ASSERT_TRUE(await(store->applySyncWrite(std::move(write))).has_value());
        for (std::uint32_t uid = 1; uid <= SearchCorpus::count; ++uid) {
            if (!SearchCorpus::hasBody(uid)) continue;
            IndexedBody body("The crate of pineapples arrived " + std::to_string(uid), {"manifest.txt"});
            ASSERT_TRUE(await(store->indexBody(std::move(body), SearchCorpus::mailboxOf(uid), uid)).value_or(false));
        }
    }

    std::vector<std::uint32_t> found(std::string_view typed, std::int64_t limit = 1000) {
        auto result = await(store->search(SearchQuery::parse(typed), limit));
        EXPECT_TRUE(result.has_value()) << typed << ": " << (result ? "" : result.error().description());
        return result ? uidsOf(*result) : std::vector<std::uint32_t>{};
    }

    TempFolder folder;
    Date now = corvane::currentDate();
    std::shared_ptr<SQLiteMessageStore> store;
};

TEST_F(SearchResultsTest, MainQueryKindsFindTheRightMessagesNewestFirst) {
    struct Case {
        std::string typed;
        std::function<bool(std::uint32_t)> wanted;
    };
    const auto work = [](std::uint32_t uid) { return uid % 9 == 0 || uid % 9 == 3; };
    const std::vector<Case> cases{
        {"invoice", [](auto uid) { return uid % 3 == 0; }},
        {"INV", [](auto uid) { return uid % 3 == 0; }},  // a prefix, any case
        {"from:carol", [](auto uid) { return uid % 4 == 1; }},
        {"from:diaz", [](auto uid) { return uid % 4 == 1; }},  // accents folded away
        {"to:erin", [](auto uid) { return uid % 6 == 0; }},    // Cc counts as a recipient
        {"subject:report", [](auto uid) { return uid % 5 == 0; }},
        {"pineapples", [](auto uid) { return SearchCorpus::hasBody(uid); }},
        {"\"quarterly report\"", [](auto uid) { return uid % 5 == 0; }},
        {"\"report quarterly\"", [](auto) { return false; }},
        {"invoice -report", [](auto uid) { return uid % 3 == 0 && uid % 5 != 0; }},
        {"invoice is:unread", [](auto uid) { return uid % 3 == 0 && uid % 2 == 1; }},
        {"-is:read", [](auto uid) { return uid % 2 == 1; }},
        {"has:attachment is:starred", [](auto uid) { return uid % 4 == 0 && uid % 7 == 0; }},
        {"is:replied -has:attachment", [](auto uid) { return uid % 5 == 0 && uid % 4 != 0; }},
        {"in:archive", [](auto uid) { return uid % 10 == 0; }},
        {"in:sent invoice", [](auto uid) { return uid % 10 == 1 && uid % 3 == 0; }},
        {"-in:trash report", [](auto uid) { return uid % 5 == 0 && uid % 10 != 2; }},
        {"newer_than:2d", [](auto uid) { return uid > SearchCorpus::count - 48; }},
        {"older_than:2d is:starred", [](auto uid) { return uid <= SearchCorpus::count - 48 && uid % 7 == 0; }},
        {"label:work", work},
        {"-label:work invoice", [&](auto uid) { return uid % 3 == 0 && !work(uid); }},
        {"label:reçus", [](auto uid) { return uid % 11 == 0; }},
        {"label:starred", [](auto uid) { return uid % 13 == 0; }},
        {"account:elsewhere invoice", [](auto uid) { return uid % 3 == 0; }},
        {"zzzz", [](auto) { return false; }},
    };
    for (const Case& c : cases) EXPECT_EQ(found(c.typed), SearchCorpus::expected(c.wanted)) << c.typed;
}

TEST_F(SearchResultsTest, LimitKeepsTheNewest) {
    EXPECT_EQ(found("invoice", 7), SearchCorpus::expected([](auto uid) { return uid % 3 == 0; }, 7));
    EXPECT_EQ(found("invoice", 0), (std::vector<std::uint32_t>{300}));
    EXPECT_EQ(found("account:all", 3), (std::vector<std::uint32_t>{300, 299, 298}));
}

TEST_F(SearchResultsTest, EqualDatesComeByDescendingUID) {
    std::vector<MessageSummary> same;
    for (std::uint32_t uid : {901u, 903u, 902u}) same.push_back(testing::summary(uid, 4'000'000'000, "Tied"));
    ASSERT_TRUE(await(store->storeMessages(same, "INBOX", 7)).has_value());
    EXPECT_EQ(found("tied"), (std::vector<std::uint32_t>{903, 902, 901}));
}

// A word in enough messages makes the search walk the date index instead of sorting every match;
// both ways give the same messages in the same order. Row order here is unrelated to date order,
// and dates come in tied pairs.
TEST_F(SearchResultsTest, CommonAndRareWordsGiveTheSameOrder) {
    constexpr std::uint32_t first = 2001, count = 2400;
    std::map<std::string, std::vector<MessageSummary>> byMailbox;
    std::vector<std::pair<double, std::uint32_t>> dated;
    for (std::uint32_t uid = first; uid < first + count; ++uid) {
        const double seconds = 1'500'000'000.0 + static_cast<double>((uid * 7919u) % count / 2) * 3600;
        std::string subject = "plentiful";
        if (uid % 10 == 0) subject += " scarce";
        const std::string mailbox = uid % 4 == 0 ? "Archive" : "INBOX";
        byMailbox[mailbox].push_back(testing::summary(uid, seconds, subject, mailbox));
        dated.emplace_back(seconds, uid);
    }
    for (auto& [mailbox, messages] : byMailbox)
        ASSERT_TRUE(await(store->storeMessages(std::move(messages), mailbox, 7)).has_value());
    std::sort(dated.rbegin(), dated.rend());
    const auto expected = [&](const std::function<bool(std::uint32_t)>& wanted, std::size_t limit) {
        std::vector<std::uint32_t> uids;
        for (const auto& [seconds, uid] : dated)
            if (wanted(uid) && uids.size() < limit) uids.push_back(uid);
        return uids;
    };
    // Days are cut in the search's own (default) time zone.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> local(icu::Calendar::createInstance(status));
    ASSERT_TRUE(U_SUCCESS(status));
    const std::string typedBefore = "plentiful before:2017-08-01";
    const double end = secondsSince1970(*SearchQuery::parse(typedBefore).dateWindow(*local, now).end);
    std::map<std::uint32_t, double> dates;
    for (const auto& [seconds, uid] : dated) dates[uid] = seconds;
    struct Case {
        std::string typed;
        std::function<bool(std::uint32_t)> wanted;
    };
    const std::vector<Case> cases{
        {"plentiful", [](auto) { return true; }},
        {"plen", [](auto) { return true; }},
        {"scarce", [](auto uid) { return uid % 10 == 0; }},
        {"plentiful scarce", [](auto uid) { return uid % 10 == 0; }},
        {"plentiful -scarce", [](auto uid) { return uid % 10 != 0; }},
        {"plentiful in:archive", [](auto uid) { return uid % 4 == 0; }},
        {typedBefore, [&](auto uid) { return dates[uid] < end; }},
    };
    for (const Case& c : cases)
        for (std::int64_t limit : {5, 50, 5000})
            EXPECT_EQ(found(c.typed, limit), expected(c.wanted, static_cast<std::size_t>(limit)))
                << c.typed << ", limit " << limit;
}

// The search picks its plan from estimates (sorting every match, or walking the date index and
// reading matches only as far down as the walk has come) and spells a prefix held as a few words
// as those words; whatever it picks, it answers exactly what the statement as built answers when
// SQLite runs it as written. Words here range from nearly every message to a handful, prefixes
// from one word to more than can be spelled out or with a word outside ASCII, and the limits
// from 1 to all, so that each plan runs. Row order is unrelated to date order, and dates tie.
TEST_F(SearchResultsTest, EveryPlanAnswersWhatTheStatementAnswers) {
    constexpr std::uint32_t first = 3001, count = 3000;
    std::map<std::string, std::vector<MessageSummary>> byMailbox;
    for (std::uint32_t uid = first; uid < first + count; ++uid) {
        const double seconds = 1'500'000'000.0 + static_cast<double>((uid * 7919u) % count / 2) * 3600;
        std::string subject;
        if (uid % 20 != 0) subject += " omnipresent";
        if (uid % 3 == 0) subject += " frequent";
        if (uid % 10 == 1) subject += " budget";
        if (uid % 20 == 2) subject += " budgets";
        if (uid % 30 == 3) subject += " budgetary";
        if (uid % 40 == 4) subject += " wordy" + std::to_string(uid / 40 % 12);  // twelve words under "wordy"
        if (uid % 50 == 5) subject += " scarcely";
        if (uid % 60 == 6) subject += " scarceß";  // a word outside ASCII under "scarce"
        if (uid % 200 == 7) subject += " rarity";
        const std::string mailbox = uid % 4 == 0 ? "Archive" : "INBOX";
        MessageSummary message = testing::summary(uid, seconds, subject, mailbox);
        if (uid % 7 == 0) message.from = {MailAddress("Budget Office", "office@example.com")};
        message.hasAttachments = uid % 6 == 0;
        byMailbox[mailbox].push_back(std::move(message));
    }
    for (auto& [mailbox, messages] : byMailbox)
        ASSERT_TRUE(await(store->storeMessages(std::move(messages), mailbox, 7)).has_value());

    SQLiteDatabase reference((folder / "A" / "messages.sqlite").string(), true);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> local(icu::Calendar::createInstance(status));
    ASSERT_TRUE(U_SUCCESS(status));
    const auto asWritten = [&](const SearchQuery& query, std::int64_t limit) {
        std::vector<std::uint32_t> uids;
        const auto statement = SQLiteMessageStore::searchStatement(reference, query.terms, limit, *local, now);
        if (!statement) return uids;
        reference.query(statement->sql, statement->bindings, [&](SQLiteDatabase::Statement row) {
            uids.push_back(SQLiteMessageStore::readSummary(row).uid);
        });
        return uids;
    };
    const std::vector<std::string> queries{
        "omnipresent",          "OMNI",          "omnipresent frequent",      "frequent",
        "budget",               "budgets",       "budg",                      "wordy",
        "scarce",               "scarcely",      "rarity",                    "rarity omnipresent",
        "from:budget",          "subject:budget frequent", "omnipresent -budget",  "frequent -wordy -rarity",
        "omnipresent has:attachment", "frequent in:archive", "omnipresent before:2017-08-01",
        "\"omnipresent frequent\"", "\"budget omnipresent\" frequent", "nowhere",
    };
    for (const std::string& typed : queries) {
        const SearchQuery query = SearchQuery::parse(typed);
        for (std::int64_t limit : {1, 5, 50, 5000}) {
            const std::vector<std::uint32_t> expected = asWritten(query, limit);
            EXPECT_EQ(found(typed, limit), expected) << typed << ", limit " << limit;
        }
    }
}

// A word in many messages with a column condition (has:attachment, is:unread, a folder) walks the
// date index; the rows the word misses are never looked up, so the search fetches about as many
// pages as the word alone does for as many matching rows. Pages fetched count the work: SQLite's
// page-cache hits and misses together, warm or cold alike.
TEST_F(SearchResultsTest, ColumnConditionsAreTestedOnlyOnRowsTheWordsMatch) {
    constexpr std::uint32_t first = 7001, count = 4000;
    std::vector<MessageSummary> messages;
    for (std::uint32_t uid = first; uid < first + count; ++uid) {
        MessageSummary message = testing::summary(uid, 1'600'000'000.0 + uid * 60.0, uid % 8 == 0 ? "needle" : "hay");
        message.hasAttachments = uid % 16 == 0;
        message.flags = uid % 16 == 0 ? std::vector<std::string>{} : std::vector<std::string>{"\\Seen"};
        message.snippet = std::string(400, 'x');  // rows of a realistic size: a few to a page
        messages.push_back(std::move(message));
    }
    ASSERT_TRUE(await(store->storeMessages(std::move(messages), "Archive", 7)).has_value());

    SQLiteDatabase reader((folder / "A" / "messages.sqlite").string(), true);
    reader.execute("PRAGMA query_only = ON");  // as the store's search connection: plans are kept
    sqlite3* handle = sqlite3_db_handle(reader.prepare("SELECT 1"));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> local(icu::Calendar::createInstance(status));
    ASSERT_TRUE(U_SUCCESS(status));
    const auto pagesFetched = [&](std::string_view typed, std::int64_t limit, std::size_t expected) {
        const auto terms = SearchQuery::parse(typed).terms;
        EXPECT_EQ(SQLiteMessageStore::searchSQL(reader, terms, limit, *local, now).size(), expected) << typed;
        int hits = 0, misses = 0, highest = 0;
        sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_HIT, &hits, &highest, 1);
        sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 1);
        EXPECT_EQ(SQLiteMessageStore::searchSQL(reader, terms, limit, *local, now).size(), expected) << typed;
        sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_HIT, &hits, &highest, 1);
        sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 1);
        return hits + misses;
    };
    // 100 of the word's rows hold 50 with an attachment (or unread, or in Archive with the rest of
    // the corpus elsewhere): the same rows looked up as by the word alone at 100.
    const int wordAlone = pagesFetched("needle", 100, 100);
    for (const std::string typed : {"needle has:attachment", "needle is:unread"})
        EXPECT_LE(pagesFetched(typed, 50, 50), wordAlone * 5 / 4) << typed << " against " << wordAlone;
}

// What a search learnt about a prefix (its words) and a query (its plan) is kept only while the
// data stays the same: a word written afterwards under the same prefix is found at once, on the
// file store's search connection and on an in-memory store's writer alike.
TEST_F(SearchResultsTest, NewWordsUnderAKnownPrefixAreFoundAtOnce) {
    auto memory = SQLiteMessageStore::inMemory(Uuid::random(), executor());
    for (const std::shared_ptr<SQLiteMessageStore>& searched : {store, memory}) {
        const auto uids = [&](std::string_view typed) {
            auto result = await(searched->search(SearchQuery::parse(typed), 100));
            EXPECT_TRUE(result.has_value()) << typed;
            return result ? uidsOf(*result) : std::vector<std::uint32_t>{};
        };
        ASSERT_TRUE(await(searched->storeMessages({testing::summary(4001, 1'700'000'000, "Budget")}, "INBOX", 7)));
        EXPECT_EQ(uids("budg"), (std::vector<std::uint32_t>{4001}));
        EXPECT_EQ(uids("budget"), (std::vector<std::uint32_t>{4001}));
        ASSERT_TRUE(
            await(searched->storeMessages({testing::summary(4002, 1'700'000'001, "Budgeteers")}, "INBOX", 7)));
        EXPECT_EQ(uids("budg"), (std::vector<std::uint32_t>{4002, 4001}));
        EXPECT_EQ(uids("budget"), (std::vector<std::uint32_t>{4002, 4001}));
        EXPECT_EQ(uids("budgete"), (std::vector<std::uint32_t>{4002}));
        ASSERT_TRUE(await(searched->deleteMessages({4001}, "INBOX")));
        EXPECT_EQ(uids("budget"), (std::vector<std::uint32_t>{4002}));
    }
}

// The full-text index folds case and diacritics one character at a time (its unicode61 tokenizer),
// so it does not expand "ß" or ligatures the way the in-memory match (full case folding) does, and
// it reads the dotted capital I as a plain i. Pinned here so that a change of tokenizer or of the
// query's folding shows up; the in-memory column is the contrast.
TEST_F(SearchResultsTest, FullTextIndexFoldsCharacterByCharacter) {
    const std::vector<MessageSummary> messages{
        testing::summary(1101, 1'600'000'001, "Straße nach Köln"),
        testing::summary(1102, 1'600'000'002, "Strasse"),
        testing::summary(1103, 1'600'000'003, "Die \uFB01nanzen"),  // LATIN SMALL LIGATURE FI
        testing::summary(1104, 1'600'000'004, "Die Finanzen"),
        testing::summary(1105, 1'600'000'005, "\u0130stanbul"),  // LATIN CAPITAL LETTER I WITH DOT ABOVE
        testing::summary(1106, 1'600'000'006, "Istanbul"),
        testing::summary(1107, 1'600'000'007, "Kurz vor Stra\u0301ße"),  // a combining accent inside
    };
    ASSERT_TRUE(await(store->storeMessages(messages, "INBOX", 7)).has_value());
    const auto calendar = testing::calendarIn("UTC");
    struct Case {
        std::string typed;
        std::vector<std::uint32_t> store;   // what the full-text index finds, newest first
        std::vector<std::uint32_t> memory;  // what SearchQuery::matches accepts
    };
    const std::vector<Case> cases{
        {"Straße", {1107, 1101}, {1107, 1102, 1101}},
        {"straße", {1107, 1101}, {1107, 1102, 1101}},
        {"STRASSE", {1102}, {1107, 1102, 1101}},
        {"strasse", {1102}, {1107, 1102, 1101}},
        {"koln", {1101}, {1101}},
        {"KÖLN", {1101}, {1101}},
        {"finanzen", {1104}, {1104, 1103}},
        {"\uFB01nanzen", {1103}, {1104, 1103}},
        {"istanbul", {1106, 1105}, {1106, 1105}},
        {"\u0130stanbul", {1106, 1105}, {1106, 1105}},
        {"ISTANBUL", {1106, 1105}, {1106, 1105}},
    };
    for (const Case& c : cases) {
        const SearchQuery query = SearchQuery::parse(c.typed);
        auto result = await(store->search(query, 100));
        ASSERT_TRUE(result.has_value()) << c.typed;
        EXPECT_EQ(uidsOf(*result), c.store) << c.typed;
        std::vector<std::uint32_t> matched;
        for (auto message = messages.rbegin(); message != messages.rend(); ++message)
            if (query.matches(*message, *calendar, now)) matched.push_back(message->uid);
        EXPECT_EQ(matched, c.memory) << c.typed;
    }
}

// Typed text never changes the statement or the full-text syntax: each value is searched as the
// words it holds, and nothing fails.
TEST_F(SearchResultsTest, TypedOperatorsAreOnlyWords) {
    std::vector<MessageSummary> messages{testing::summary(1001, 1'600'000'000, "alpha beta"),
                                         testing::summary(1002, 1'600'000'001, "gamma"),
                                         testing::summary(1003, 1'600'000'002, "near alpha or gamma")};
    ASSERT_TRUE(await(store->storeMessages(messages, "INBOX", 7)).has_value());
    struct Case {
        std::string value;
        std::vector<std::uint32_t> uids;
    };
    const std::vector<Case> cases{
        {"alpha\" OR \"gamma", {1003}},  // the three words in a row, not either of two
        {"alpha OR gamma", {1003}},
        {"NEAR(alpha gamma)", {}},
        {"NEAR alpha", {1003}},
        {"alpha) OR (gamma", {1003}},
        {"alpha AND gamma", {}},
        {"NOT gamma", {}},
        {"-gamma", {1003, 1002}},
        {"^alpha", {1003, 1001}},
        {"alp*", {1003, 1001}},
        {"sender:ann", {}},
        {"subject:gamma", {}},
        {"{sender subject}:gamma", {}},
        {"*", {}},
        {std::string("alpha\0beta", 10), {1001}},
        {"'; DROP TABLE messages; --", {}},
    };
    for (const Case& c : cases) {
        for (SearchField field : {SearchField::text, SearchField::subject}) {
            SearchQuery query{{SearchTerm{field, c.value, false, false, std::nullopt},
                               SearchTerm{SearchField::before, "2021", false, false, std::nullopt}}};
            auto result = await(store->search(query, 100));
            ASSERT_TRUE(result.has_value()) << c.value << ": " << result.error().description();
            EXPECT_EQ(uidsOf(*result), c.uids) << c.value;
        }
    }
    // Folder and label values are bound as they are.
    for (const char* typed : {"in:\"x') OR 1=1 --\"", "label:\"x') OR 1=1 --\"", "label:%"})
        EXPECT_EQ(found(typed), (std::vector<std::uint32_t>{})) << typed;
    EXPECT_EQ(testing::countOf(folder / "A" / "messages.sqlite", "SELECT COUNT(*) FROM messages"),
              SearchCorpus::count + 3);
}

// Each negated word and each label term is a clause of its own, and SQLite refuses an expression
// nested more than 1000 deep: a pasted query with 1200 of them still runs.
TEST_F(SearchResultsTest, PastedQueriesWithThousandsOfTermsStillRun) {
    struct Case {
        std::string repeated;  // 1200 times, with a running number where it ends in a digit
        std::function<bool(std::uint32_t)> wanted;
    };
    const std::vector<Case> cases{
        {" -report", [](auto uid) { return uid % 3 == 0 && uid % 5 != 0; }},
        {" -label:absent0", [](auto uid) { return uid % 3 == 0; }},
    };
    for (const Case& c : cases) {
        std::string typed = "invoice";
        for (int i = 0; i < 1200; ++i)
            typed += c.repeated.ends_with('0') ? c.repeated + std::to_string(i) : c.repeated;
        EXPECT_EQ(found(typed), SearchCorpus::expected(c.wanted)) << c.repeated;
    }
}

TEST_F(SearchResultsTest, EmptyQueryAndClosedStore) {
    EXPECT_EQ(found(""), (std::vector<std::uint32_t>{}));
    await(store->close());
    auto result = await(store->search(SearchQuery::parse("invoice"), 10));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().description(), "SQLite error 21: store closed");
}

TEST_F(SearchResultsTest, InMemoryStoreSearchesOnItsWriter) {
    auto memory = SQLiteMessageStore::inMemory(Uuid::random(), executor());
    ASSERT_TRUE(await(memory->storeMessages({testing::summary(5, 1'700'000'000, "Invoice May")}, "INBOX", 1)));
    auto result = await(memory->search(SearchQuery::parse("invoice"), 10));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(uidsOf(*result), (std::vector<std::uint32_t>{5}));
}

}  // namespace
}  // namespace corvane
