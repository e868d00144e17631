/*
 * Checks the mail search language from typing to matching, with one table of typed strings per
 * test and the typed text added to failure messages so that a failing row names itself. The
 * suggestion tests hand raw text to the suggestion functions, while the chip, description and
 * matching tests parse it first and then question the resulting terms or query. Dates are judged
 * against a Berlin calendar and a fixed instant passed in as arguments, so results don't hang on
 * the machine's clock or zone.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <optional>
#include <string>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Store/SearchQuery.h"
#include "Store/SearchSuggest.h"
#include "Support/tests/TestCalendar.h"

namespace corvane {
namespace {

using testing::at;

// Order is kept, so comparing the result with a list checks ranking and count too, though no other
// part of a hint.
std::vector<std::string> keywords(const std::vector<SearchOperatorHint>& hints) {
    std::vector<std::string> out;
    for (const SearchOperatorHint& hint : hints) out.push_back(hint.keyword);
    return out;
}

TEST(SearchSuggest, TokenBeingTyped) {
    struct Case {
        std::string typed;
        std::optional<std::string> token;
    };
    // Having no token is nullopt, not an empty string, and a no-break space ends a token as a
    // plain one does. An open quote keeps its spaces inside the token, which is why the subject
    // row returns everything from subject: onwards.
    const std::vector<Case> cases{
        {"", std::nullopt},
        {"invoice ", std::nullopt},
        {"invoice\u00A0", std::nullopt},
        {"invoice fr", "fr"},
        {"x subject:\"quarterly re", "subject:\"quarterly re"},
        {"a \"b c\" d", "d"},
        {"from:\"Ann Lee\"", "Lee\""},  // quotes closed: back to white space
    };
    for (const Case& c : cases) EXPECT_EQ(SearchSuggest::currentToken(c.typed), c.token) << c.typed;
}

TEST(SearchSuggest, OperatorHints) {
    struct Case {
        std::string typed;
        std::size_t limit;
        std::vector<std::string> keywords;
    };
    // A leading minus is ignored for the lookup, so "-is:" offers the plain is: keywords. Title
    // words count from three characters on: "att" finds has:attachment but "at" finds nothing,
    // while "ha" still works because it begins the keyword itself. A keyword typed in full gets no
    // hint, and the limit keeps the first entries in list order.
    const std::vector<Case> cases{
        {"invoice ", 16, {}},
        {"fr", 16, {"from:"}},
        {"unr", 16, {"is:unread"}},  // by a word of the title
        {"att", 16, {"has:attachment"}},
        {"un", 16, {}},  // two characters: keywords only
        {"at", 16, {}},
        {"ha", 16, {"has:attachment"}},
        {"date", 16, {"after:", "before:"}},
        {"-is:", 16, {"is:unread", "is:read", "is:starred", "is:replied"}},
        {"IS:R", 16, {"is:read", "is:replied"}},
        {"is:un", 16, {"is:unread"}},
        {"is:read", 16, {}},
        {"from:", 16, {}},
        {"-", 16, {}},
        {"is:", 2, {"is:unread", "is:read"}},
        {"fr", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keywords(SearchQuery::suggestions(c.typed, c.limit)), c.keywords) << c.typed;
    // The size and two positions of the operator list are pinned, so adding or reordering
    // operators can fail here even when every row above passes.
    EXPECT_EQ(SearchSuggest::operators().size(), 16u);
    EXPECT_FALSE(SearchSuggest::operators()[0].isComplete());
    EXPECT_TRUE(SearchSuggest::operators()[3].isComplete());
}

TEST(SearchSuggest, ApplyingACompletion) {
    struct Case {
        std::string completion, typed, result;
    };
    // The completion replaces the token being typed, or is appended when the text ends in a space.
    // A finished term gets a trailing space, but "from:" doesn't, so its value can follow
    // directly. A typed minus survives: "-is:u" with "is:unread" gives "-is:unread ", and a
    // completion that brings its own minus doesn't double it.
    const std::vector<Case> cases{
        {"from:", "invoice fr", "invoice from:"},
        {"is:unread", "invoice -is:u", "invoice -is:unread "},
        {"is:unread", "invoice ", "invoice is:unread "},
        {"-is:read", "-is:r", "-is:read "},
        {"account:all", "x acc", "x account:all "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchSuggest::applying(c.completion, c.typed), c.result) << c.typed;
}

TEST(SearchSuggest, ValueContextAndCompletionToken) {
    using Context = SearchSuggest::ValueContext;
    struct Case {
        std::string typed;
        std::optional<Context> context;
    };
    // The middle value is not simply the typed word: "desk:" reports "profile", and "CC:" reports
    // nothing beyond the to field. The value drops its opening quote and may be empty right after
    // the colon, which still counts as a context.
    const std::vector<Case> cases{
        {"invoice from:an", Context{SearchField::from, std::nullopt, "an"}},
        {"-label:\"Wo", Context{SearchField::in, "label", "Wo"}},
        {"desk:H", Context{SearchField::account, "profile", "H"}},
        {"CC:", Context{SearchField::to, std::nullopt, ""}},
        {"subject:x", std::nullopt},
        {"from", std::nullopt},
        {"from:x ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SearchSuggest::valueContext(c.typed), c.context) << c.typed;
    EXPECT_EQ(SearchSuggest::completionToken("account", "all"), "account:all");
    // A value with a space is wrapped in quotes, and its own quotes are dropped, as they would end
    // the wrapping early.
    EXPECT_EQ(SearchSuggest::completionToken("from", "Ann \"Lee\""), "from:\"Ann Lee\"");
}

TEST(SearchTermChips, TitlesAndSymbols) {
    struct Case {
        std::string typed, title, symbol;
    };
    // Negation usually adds "Not", but read and unread swap names and an attachment becomes "No
    // Attachment". The symbol stays the same either way. "All Accounts" is kept for the plain
    // term; negated, "all" is shown as an ordinary account name.
    const std::vector<Case> cases{
        {"-invoice", "Not \u201Cinvoice\u201D", "text.quote"},
        {"from:ann", "From ann", "person"},
        {"cc:bob", "To bob", "person.2"},
        {"subject:x", "Subject x", "textformat"},
        {"-has:attachment", "No Attachment", "paperclip"},
        {"is:unread", "Unread", "envelope.badge"},
        {"-is:unread", "Read", "envelope.badge"},
        {"-is:read", "Unread", "envelope.badge"},
        {"is:starred", "Starred", "star"},
        {"-is:replied", "Not Replied", "arrowshape.turn.up.left"},
        {"newer_than:2d", "Newer than 2 days", "clock"},
        {"-older:1y", "Not Older than 1 year", "clock"},
        {"-before:2026-11-01", "Not Before 2026-11-01", "calendar"},
        {"after:today", "After today", "calendar"},
        {"label:Work", "Label Work", "tag"},
        {"-in:Trash", "Not In Trash", "folder"},
        {"profile:all", "All Profiles", "square.grid.2x2"},
        {"-desk:Home", "Not Profile Home", "square.grid.2x2"},
        {"account:ANY", "All Accounts", "at"},
        {"-account:all", "Not Account all", "at"},
    };
    for (const Case& c : cases) {
        const SearchQuery query = SearchQuery::parse(c.typed);
        // Must be an ASSERT, because the next lines index the first term and would read past the
        // end of an empty list.
        ASSERT_EQ(query.terms.size(), 1u) << c.typed;
        EXPECT_EQ(query.terms[0].title(), c.title) << c.typed;
        EXPECT_EQ(query.terms[0].symbol(), c.symbol) << c.typed;
    }
    // Built by hand to reach the fallback for an unknown is: value, which is shown with each word
    // capitalised.
    EXPECT_EQ((SearchTerm{SearchField::is, "some THING", true, false, {}}.title()), "Not Some Thing");
}

TEST(SearchQueryDescription, OneLine) {
    const auto berlin = testing::calendarIn("Europe/Berlin");
    const icu::Locale english("en_US");
    const Date now = at("2026-11-20T10:00:00Z");
    struct Case {
        std::string typed, description;
    };
    // Neighbouring free words share one pair of quotes, and only the start of the whole line is
    // capitalised: "All accounts" is followed by "all profiles". An unknown prefix such as "été:"
    // stays part of the searched text, colon included.
    const std::vector<Case> cases{
        {"", ""},
        {"-invoice", "Without \u201Cinvoice\u201D"},
        {"invoice from:billing -is:read after:2d in:spam",
         "\u201Cinvoice\u201D \u00B7 from billing \u00B7 unread \u00B7 in the last 2 days \u00B7 in Junk"},
        {"-to:x", "Not to x"},
        {"\u00E9t\u00E9 label:inbox", "\u201C\u00E9t\u00E9\u201D \u00B7 labelled Inbox"},
        {"\u00E9t\u00E9:x", "\u201C\u00E9t\u00E9:x\u201D"},
        {"is:starred", "Starred"},
        {"a b -from:x subject:hi -subject:bye has:attachment -has:attachment -is:flagged -in:Work",
         "\u201Ca b\u201D \u00B7 not from x \u00B7 subject \u201Chi\u201D \u00B7 subject without "
         "\u201Cbye\u201D \u00B7 "
         "with attachments \u00B7 without attachments \u00B7 not starred \u00B7 not in Work"},
        {"account:all profile:any -account:work desk:Home -before:2026",
         "All accounts \u00B7 all profiles \u00B7 not account work \u00B7 profile Home \u00B7 not before "
         "2026"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchQuery::parse(c.typed).humanDescription(*berlin, english, now), c.description)
            << c.typed;
}

// Labels left as nullopt differ from a list of labels: label: terms then look at the mailbox name
// instead.
MessageSummary summary(std::string mailbox, std::string subject, std::string snippet,
                       std::vector<MailAddress> from, std::vector<MailAddress> to,
                       std::vector<MailAddress> cc, Date date, std::vector<std::string> flags,
                       bool attachments, std::optional<std::vector<std::string>> labels) {
    MessageSummary message;
    message.mailbox = std::move(mailbox);
    message.subject = std::move(subject);
    message.snippet = std::move(snippet);
    message.from = std::move(from);
    message.to = std::move(to);
    message.cc = std::move(cc);
    message.date = date;
    message.flags = std::move(flags);
    message.hasAttachments = attachments;
    message.labels = std::move(labels);
    return message;
}

TEST(SearchQueryMatching, MessagesInMemory) {
    const auto berlin = testing::calendarIn("Europe/Berlin");
    const Date now = at("2026-11-20T10:00:00Z");
    // Starred by label but not by flag, so label:STARRED finds it and is:starred doesn't. Its date
    // is 13:00 on 19 November in Berlin, 22 hours before now.
    const MessageSummary a =
        summary("[Gmail]/All Mail", "Caf\u00E9 order", "Your invoice",
                {MailAddress("Billing Dept", "billing@shop.example")}, {MailAddress({}, "me@home.example")},
                {MailAddress("Stra\u00DFe Team", "team@x.example")}, at("2026-11-19T12:00:00Z"), {"\\seen"},
                true, std::vector<std::string>{"Work/Projects", "\\Starred"});
    const MessageSummary b = summary(
        "Receipts", "Hello \u0130stanbul", "\uFB01nal notice", {MailAddress({}, "ann@x.example")},
        {MailAddress("Bob", "bob@y.example")}, {}, at("2026-10-01T08:00:00Z"), {}, false, std::nullopt);
    struct Case {
        std::string typed;
        bool a, b;
    };
    // All terms must hold, though they may be met in different fields, as subject and snippet are
    // for "final istanbul". The quoted from: row spans name and address, so both are searched as
    // one text. A label matches by its full path or its last part. The last row passes for both
    // messages although neither is in that folder: in: and account: are not judged here, so a
    // caller has to apply them itself.
    const std::vector<Case> cases{
        {"", true, true},
        {"cafe", true, false},
        {"CAF\u00C9 -final", true, false},
        {"invoice", true, false},
        {"final istanbul", false, true},
        {"from:billing", true, false},
        {"from:\"Billing Dept <billing@\"", true, false},
        {"-from:billing", false, true},
        {"to:strasse", true, false},  // Cc counts as a recipient
        {"to:bob -to:me", false, true},
        {"subject:hello", false, true},
        {"has:attachment", true, false},
        {"-has:attachment", false, true},
        {"is:unread", false, true},  // flags compare without regard to case
        {"is:read", true, false},
        {"is:starred", false, false},
        {"-is:flagged -is:replied", true, true},
        {"newer_than:2d", true, false},
        {"before:2026-11-01", false, true},
        {"after:2026-11-19", false, false},  // the named day itself is outside
        {"label:projects", true, false},
        {"label:STARRED", true, false},
        {"label:receipts", false, true},  // no labels: judged by the folder
        {"-label:work/projects", false, true},
        {"label:work", false, false},  // a part of a name is no match
        {"in:Elsewhere account:nobody", true, true},
    };
    for (const Case& c : cases) {
        const SearchQuery query = SearchQuery::parse(c.typed);
        EXPECT_EQ(query.matches(a, *berlin, now), c.a) << c.typed;
        EXPECT_EQ(query.matches(b, *berlin, now), c.b) << c.typed;
    }
}

}  // namespace
}  // namespace corvane
