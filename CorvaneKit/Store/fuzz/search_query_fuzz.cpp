// Fuzz target for the search language: whatever is typed or pasted into the search field. The
// parsed query's canonical text must read back as the same query, canonically equivalent input
// must give the same query, the chips and hints must keep their promises, and the search built
// from the query must run against a store without failing: typed text never reaches the SQL or
// the full-text syntax. Built with AFL++ by ./run-afl-search; the seed corpus in corpus/ replays
// as an ordinary test.
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <sys/shm.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/Mailbox.h"
#include "Accounts/MessageSummary.h"
#include "Store/IndexedBody.h"
#include "Store/SQLiteDatabase.h"
#include "Store/SQLiteError.h"
#include "Store/SQLiteMessageStore.h"
#include "Store/SearchQuery.h"
#include "Store/SearchSuggest.h"
#include "Store/StoreSchema.h"
#include "Support/Text.h"

namespace {

using namespace corvane;

constexpr std::size_t kSearchedInputBytes = 16 * 1024;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

MessageSummary message(std::uint32_t uid, std::string mailbox, std::string subject,
                       std::vector<std::string> labels) {
    MessageSummary m;
    m.uid = uid;
    m.mailbox = std::move(mailbox);
    m.subject = std::move(subject);
    m.from = {MailAddress("Carol D\u00EDaz", "carol@example.org")};
    m.to = {MailAddress(std::nullopt, "me@example.com")};
    m.cc = {MailAddress("Erin", "erin@example.com")};
    m.date = dateFromSecondsSince1970(1'790'000'000.0 + uid);
    m.messageID = "<m" + std::to_string(uid) + "@example.com>";
    m.flags = {"\\Seen", "\\Answered"};
    m.hasAttachments = uid % 2 == 0;
    m.snippet = "Stra\u00DFe \uFB01nal invoice " + std::to_string(uid);
    m.labels = std::move(labels);
    return m;
}

// A small store in memory with folders of every kind and labels in and outside ASCII. Made again
// now and then: the connection caches every statement text it prepares.
struct Store {
    SQLiteDatabase db{":memory:", false};
    std::size_t uses = 0;

    Store() {
        StoreSchema::migrate(db, StoreSchema::current());
        SQLiteMessageStore::upsertMailboxes(db, {Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, 0),
                                                 Mailbox("Sent", "/", {}, SpecialUse::sent, 0, 0),
                                                 Mailbox("[Gmail]/Trash", "/", {}, SpecialUse::trash, 0, 0),
                                                 Mailbox("Projekte/Re&AOc-us", "/", {}, std::nullopt, 0, 0)});
        SQLiteMessageStore::upsertMessages(
            db,
            {message(1, "INBOX", "Invoice for caf\u00E9", {"Work", "Re&AOc-us"}),
             message(2, "INBOX", "Quarterly report", {"\\Starred", "Clients/Work"})},
            "INBOX");
        SQLiteMessageStore::upsertMessages(
            db, {message(3, "Archive", "\u0130stanbul notes", {"&ANw-bersicht"})}, "Archive");
        SQLiteMessageStore::indexBody(db, IndexedBody("The crate of pineapples arrived", {"manifest.txt"}),
                                      "INBOX", 1);
    }
};

Store& store() {
    static std::unique_ptr<Store> current;
    if (!current || ++current->uses > 1024) current = std::make_unique<Store>();
    return *current;
}

const icu::Calendar& calendar() {
    static const std::unique_ptr<icu::Calendar> made = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto zoned = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone("Europe/Berlin"),
                                                              icu::Locale::getRoot(), status);
        check(U_SUCCESS(status));
        return zoned;
    }();
    return *made;
}

}  // namespace

extern "C" int corvaneSearchQueryFuzzOne(const std::uint8_t* data, std::size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const Date now = dateFromSecondsSince1970(1'790'000'500.0);

    // The canonical text reads back as the same query, and values are kept in NFC.
    const SearchQuery query = SearchQuery::parse(typed);
    const SearchQuery again = SearchQuery::parse(query.text());
    check(again == query);
    check(std::hash<SearchQuery>{}(again) == std::hash<SearchQuery>{}(query));
    for (const SearchTerm& term : query.terms) {
        check(!term.value.empty());
        check(text::nfc(term.value) == term.value);
        check(term.token() == term.id());
    }
    // Canonically equivalent input gives the same query.
    if (text::isValidUtf8(typed)) check(SearchQuery::parse(text::nfd(typed)) == query);

    // Chips are finished operators, each reading back from its own token.
    const SearchQuery::ExtractedTokens tokens = SearchQuery::extractTokens(typed);
    for (const SearchTerm& chip : tokens.chips) {
        check(chip.field != SearchField::text);
        check(SearchQuery::parse(chip.token()).terms == std::vector<SearchTerm>{chip});
    }
    (void)SearchQuery::appendingParsed(tokens.chips, tokens.remainder);

    // Typing help.
    const auto hints = SearchQuery::suggestions(typed, 3);
    check(hints.size() <= 3);
    for (const SearchOperatorHint& hint : hints) (void)SearchSuggest::applying(hint.keyword, typed);
    (void)SearchSuggest::currentToken(typed);
    if (const auto context = SearchSuggest::valueContext(typed))
        (void)SearchSuggest::completionToken("from", context->partial);

    // What the app shows and tests in memory.
    (void)query.humanDescription(calendar(), icu::Locale("en_US"), now);
    for (const SearchTerm& term : query.terms) {
        (void)term.title();
        (void)term.symbol();
    }
    const MessageSummary fixed =
        message(7, "INBOX", "Re: Caf\u00E9 invoice \u201Cdraft\u201D", {"Work", "Re&AOc-us"});
    (void)query.matches(fixed, calendar(), now);

    // The search statement: one placeholder per bound value (the limit last, at least 1), and it
    // runs against a store. Only texts of tens of kilobytes reach SQLite's fixed limits (32,766
    // placeholders, LIKE patterns of 50,000 bytes); such a search fails with SQLiteError, so
    // longer inputs are not searched here.
    if (size > kSearchedInputBytes) return 0;
    SQLiteDatabase& db = store().db;
    if (const auto statement = SQLiteMessageStore::searchStatement(db, query.terms, 0, calendar(), now)) {
        check(statement->sql.starts_with("SELECT "));
        check(static_cast<std::size_t>(std::ranges::count(statement->sql, '?')) ==
              statement->bindings.size());
        check(statement->bindings.back() == SQLValue(1));
    }
    try {
        const std::vector<MessageSummary> found =
            SQLiteMessageStore::searchSQL(db, query.terms, 5, calendar(), now);
        check(found.size() <= 5);
    } catch (const SQLiteError&) {
        check(false);
    }
    return 0;
}

#ifdef CORVANE_FUZZ_MAIN
// afl-as puts AFL's classic fork server into the instrumented code, started at the first
// instrumented branch unless the coverage map is known already. Static initialisers (Asio's among
// them) run such branches before main, and that fork server cannot drive the driver's persistent
// loop, so every input would time out. This constructor runs before them and attaches the map
// itself, so the runtime's fork server is the only one. It sits outside ".text", which afl-as
// leaves uninstrumented; an instrumented entry would start the classic server right here.
extern "C" std::uint8_t* __afl_global_area_ptr;  // what afl-as code looks at before starting its own

__attribute__((constructor(101), section("corvane_afl_setup"))) static void shareCoverageMap() {
    if (const char* id = std::getenv("__AFL_SHM_ID")) {
        void* map = shmat(std::atoi(id), nullptr, 0);
        if (map != reinterpret_cast<void*>(-1)) __afl_global_area_ptr = static_cast<std::uint8_t*>(map);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvaneSearchQueryFuzzOne(data, size);
}
#endif
