/*
 * Checks how the arguments of a tool call turn from loose JSON into typed values, and which exact
 * sentence comes back when one can't be used. The readers take the argument map and a key and
 * return a value or a Problem; those tested with JSON null treat it as a missing key. Limits on
 * length, count, range and known mailboxes are applied in the same step. The tables compare the
 * problem first and look at the value only on success, since a failed result has none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MCP/MCPArguments.h"
#include "MCP/MCPTools.h"

using namespace corvane;
namespace Args = MCPArguments;
using Args::Problem;

namespace {

const Uuid kAccount = *Uuid::parse("9F1C2B3A-4D5E-4F60-8172-93A4B5C6D7E8");
// The same account as kAccount, in the lower case that idString writes, followed by the uid and
// the mailbox path. The path may hold slashes of its own.
const std::string kID = "9f1c2b3a-4d5e-4f60-8172-93a4b5c6d7e8/42/INBOX/Receipts";

// Turns success into nullopt, so one comparison covers both outcomes: a case that expects no
// problem fails with the message text if there is one.
template <class T>
std::optional<std::string> problemOf(const Args::Result<T>& result) {
    if (result) return std::nullopt;
    return result.error().message;
}

}  // namespace

TEST(MCPMessageRef, WritesAndReadsIDs) {
    const MCPMessageRef ref{kAccount, "INBOX/Receipts", 42};
    EXPECT_EQ(ref.idString(), kID);
    EXPECT_EQ(MCPMessageRef::fromIDString(kID), ref);
    EXPECT_EQ(MCPMessageRef::fromIDString("9F1C2B3A-4D5E-4F60-8172-93A4B5C6D7E8/42/INBOX/Receipts"), ref);
    // Only the first two slashes divide the id; the rest is the path, double slash included. This
    // uid is the largest that fits 32 bits, and one more is refused below.
    EXPECT_EQ(MCPMessageRef::fromIDString("9f1c2b3a-4d5e-4f60-8172-93a4b5c6d7e8/4294967295/a//b")->mailbox,
              "a//b");
    // A uid is plain digits from 1 to 4294967295, so 0, -1, +42 and 4294967296 all fail. An empty
    // or absent path and a shortened account fail too, and the result is nullopt, not a partly
    // filled reference.
    for (const char* bad :
         {"9f1c2b3a-4d5e-4f60-8172-93a4b5c6d7e8/0/INBOX", "9f1c2b3a-4d5e-4f60-8172-93a4b5c6d7e8//INBOX",
          "9f1c2b3a-4d5e-4f60-8172-93a4b5c6d7e8/4294967296/INBOX", "9f1c2b3a-4d5e-4f60-8172-93a4b5c6d7e8/42/",
          "9f1c2b3a-4d5e-4f60-8172-93a4b5c6d7e8/42", "9f1c2b3a-4d5e-4f60-8172/42/INBOX",
          "9f1c2b3a-4d5e-4f60-8172-93a4b5c6d7e8/+42/INBOX", "9f1c2b3a-4d5e-4f60-8172-93a4b5c6d7e8/-1/INBOX",
          "", "//"}) {
        EXPECT_EQ(MCPMessageRef::fromIDString(bad), std::nullopt) << bad;
    }
}

TEST(MCPArguments, StringReader) {
    const Args::Arguments arguments{
        {"blank", "   "}, {"n", 5}, {"null", nullptr}, {"emoji", "👍🏽👍🏽👍🏽"}, {"ok", "abc"}};
    struct Case {
        const char* key;
        bool required;
        std::size_t max;
        std::optional<std::string> value;
        std::optional<std::string> problem;
    };
    // A wrong type is refused even for an optional argument. Blank text is a problem only when the
    // argument is required; otherwise the three spaces come back untrimmed. One emoji here is a
    // thumb plus a skin tone, 8 bytes in UTF-8, yet counts as one character, so three of them fit
    // a maximum of 3.
    const Case cases[] = {
        {"missing", true, 10, std::nullopt, "Missing “missing”."},
        {"null", true, 10, std::nullopt, "Missing “null”."},
        {"missing", false, 10, std::nullopt, std::nullopt},
        {"n", false, 10, std::nullopt, "“n” must be a string."},
        {"blank", true, 10, std::nullopt, "“blank” is empty."},
        {"blank", false, 10, "   ", std::nullopt},
        {"blank", true, 2, std::nullopt, "“blank” is too long."},  // length is checked first
        {"ok", true, 3, "abc", std::nullopt},
        {"ok", true, 2, std::nullopt, "“ok” is too long."},
        {"emoji", true, 3, "👍🏽👍🏽👍🏽", std::nullopt},  // characters, not bytes
        {"emoji", true, 2, std::nullopt, "“emoji” is too long."},
    };
    for (const auto& c : cases) {
        const auto result = Args::string(arguments, c.key, c.required, c.max);
        EXPECT_EQ(problemOf(result), c.problem) << c.key;
        // Success can still mean no value: a missing optional key gives a good result that holds
        // nullopt.
        if (result) {
            EXPECT_EQ(*result, c.value) << c.key;
        }
    }
}

TEST(MCPArguments, StringsReader) {
    const Args::Arguments arguments{{"one", "a"}, {"mixed", MCPJSON::array({1, "b"})}, {"n", 3}};
    // A single string is taken as a list of one.
    EXPECT_EQ(*Args::strings(arguments, "one", true), std::vector<std::string>{"a"});
    // Elements that aren't strings are skipped without a problem, so the 1 disappears and "b"
    // remains.
    EXPECT_EQ(*Args::strings(arguments, "mixed", true), std::vector<std::string>{"b"});
    EXPECT_EQ(*Args::strings(arguments, "missing", false), std::vector<std::string>{});
    EXPECT_EQ(problemOf(Args::strings(arguments, "missing", true)), "Missing “missing”.");
    EXPECT_EQ(problemOf(Args::strings(arguments, "n", false)), "“n” must be a list of strings.");
}

TEST(MCPArguments, MessageRefsReader) {
    const std::string other = "9f1c2b3a-4d5e-4f60-8172-93a4b5c6d7e8/7/Archive";
    // Both lists repeat one id. The limit of 200 is applied before duplicates are removed,
    // otherwise these 201 copies would shrink to one reference and pass.
    MCPJSON::Array many(201, MCPJSON(kID));
    MCPJSON::Array twoHundred(200, MCPJSON(kID));
    struct Case {
        MCPJSON value;
        std::optional<std::size_t> count;
        std::optional<std::string> problem;
    };
    // The list of two numbers loses both, since they aren't strings, and then counts as empty. One
    // malformed id refuses the whole list, even next to a good one.
    const Case cases[] = {
        {MCPJSON::array({kID, kID, kID}), 1, std::nullopt},
        {MCPJSON::array({other, kID, other}), 2, std::nullopt},
        {MCPJSON(kID), 1, std::nullopt},
        {MCPJSON(twoHundred), 1, std::nullopt},
        {MCPJSON(many), std::nullopt, "At most 200 messages per call."},
        {MCPJSON(MCPJSON::Array{}), std::nullopt, "“ids” is empty."},
        {MCPJSON::array({1, 2}), std::nullopt, "“ids” is empty."},
        {MCPJSON(nullptr), std::nullopt, "Missing “ids”."},
        {MCPJSON(5), std::nullopt, "“ids” must be a list of strings."},
        {MCPJSON::array({kID, "nope/1/INBOX"}), std::nullopt, "“nope/1/INBOX” isn't a Corvane message id."},
    };
    for (const auto& c : cases) {
        const auto result = Args::messageRefs({{"ids", c.value}}, "ids");
        EXPECT_EQ(problemOf(result), c.problem) << c.value.compactJSON().substr(0, 80);
        if (result && c.count) {
            EXPECT_EQ(result->size(), *c.count);
        }
    }
    // Of duplicates the first one stays in its place, so the order is Archive, then uid 42.
    const auto ordered = Args::messageRefs({{"ids", MCPJSON::array({other, kID, other})}}, "ids");
    EXPECT_EQ(ordered->at(0).mailbox, "Archive");
    EXPECT_EQ(ordered->at(1).uid, 42u);
}

TEST(MCPArguments, MailboxPathsMustNameKnownMailboxes) {
    const std::vector<std::string> known{"INBOX", "INBOX/Receipts", "Archive"};
    // Checks the account together with the path, so a mailbox name known in one account doesn't
    // admit an id from another.
    const Args::KnownMailbox isKnown = [&](const Uuid& account, std::string_view path) {
        return account == kAccount && std::find(known.begin(), known.end(), path) != known.end();
    };
    EXPECT_TRUE(Args::messageRefs({{"ids", kID}}, "ids", isKnown));
    const std::string invented = "9f1c2b3a-4d5e-4f60-8172-93a4b5c6d7e8/42/../../etc";
    // The known mailboxes don't include ../../etc, so the id is refused, and the good id beside it
    // doesn't save the call.
    EXPECT_EQ(problemOf(Args::messageRefs({{"ids", MCPJSON::array({kID, invented})}}, "ids", isKnown)),
              "“" + invented + "” isn't a Corvane message id.");
    const std::string otherAccount = "00000000-0000-4000-8000-000000000000/42/INBOX";
    EXPECT_FALSE(Args::messageRefs({{"ids", otherAccount}}, "ids", isKnown));

    struct Case {
        MCPJSON value;
        std::optional<std::string> path;
        std::optional<std::string> problem;
    };
    // Only INBOX matches in any case, as in IMAP, and it comes back in the listed spelling:
    // "inbox" gives "INBOX", while "archive" doesn't find "Archive". Other paths have to match
    // exactly, so a trailing slash fails.
    const Case cases[] = {
        {MCPJSON("Archive"), "Archive", std::nullopt},
        {MCPJSON("inbox"), "INBOX", std::nullopt},
        {MCPJSON("archive"), std::nullopt, "“archive” isn't a mailbox of this account."},
        {MCPJSON("INBOX/Receipts/"), std::nullopt, "“INBOX/Receipts/” isn't a mailbox of this account."},
        {MCPJSON(nullptr), std::nullopt, "Missing “mailbox”."},
        {MCPJSON(" "), std::nullopt, "“mailbox” is empty."},
        {MCPJSON(3), std::nullopt, "“mailbox” must be a string."},
    };
    for (const auto& c : cases) {
        const auto result = Args::mailbox({{"mailbox", c.value}}, "mailbox", known);
        EXPECT_EQ(problemOf(result), c.problem) << c.value.compactJSON();
        if (result) {
            EXPECT_EQ(*result, c.path);
        }
    }
}

TEST(MCPArguments, DateReader) {
    using namespace std::chrono;
    struct Case {
        MCPJSON value;
        std::optional<Date> date;
        std::optional<std::string> problem;
    };
    // A date without a time means midnight UTC.
    const Date first = sys_days{year{2026} / 11 / 1};
    // An offset is converted to UTC, so 09:30 at +01:00 becomes 08:30. Fractions of a second, a
    // day that doesn't exist and a trailing space are refused. The empty string gets the date
    // message, and 65 digits fail on their length before they are tried as a date.
    const Case cases[] = {
        {MCPJSON("2026-11-01"), first, std::nullopt},
        {MCPJSON("2026-11-01T09:30:00Z"), first + hours{9} + minutes{30}, std::nullopt},
        {MCPJSON("2026-11-01T09:30:00+01:00"), first + hours{8} + minutes{30}, std::nullopt},
        {MCPJSON("2026-11-01T09:30:00.5Z"), std::nullopt, "“since” must be a date like 2026-11-01."},
        {MCPJSON("01.11.2026"), std::nullopt, "“since” must be a date like 2026-11-01."},
        {MCPJSON("2026-02-30"), std::nullopt, "“since” must be a date like 2026-11-01."},
        {MCPJSON("2026-11-01 "), std::nullopt, "“since” must be a date like 2026-11-01."},
        {MCPJSON(""), std::nullopt, "“since” must be a date like 2026-11-01."},
        {MCPJSON(20261101), std::nullopt, "“since” must be a string."},
        {MCPJSON(std::string(65, '1')), std::nullopt, "“since” is too long."},
    };
    for (const auto& c : cases) {
        const auto result = Args::date({{"since", c.value}}, "since");
        EXPECT_EQ(problemOf(result), c.problem) << c.value.compactJSON();
        if (result) {
            EXPECT_EQ(*result, c.date) << c.value.compactJSON();
        }
    }
    // A missing date is a success without a value, not a problem.
    EXPECT_EQ(*Args::date({}, "since"), std::nullopt);
}

TEST(MCPArguments, BoolAndIntegerReaders) {
    // The word true is accepted as text in this exact spelling; True, yes and the number 1 are
    // refused below.
    EXPECT_EQ(*Args::boolean({{"b", "true"}}, "b", false), true);
    EXPECT_EQ(*Args::boolean({{"b", false}}, "b", true), false);
    EXPECT_EQ(*Args::boolean({}, "b", true), true);
    // Null takes the default, just like a missing key.
    EXPECT_EQ(*Args::boolean({{"b", nullptr}}, "b", true), true);
    for (const MCPJSON& bad : {MCPJSON("yes"), MCPJSON("True"), MCPJSON(1)})
        EXPECT_EQ(problemOf(Args::boolean({{"b", bad}}, "b", false)), "“b” must be true or false.");

    struct Case {
        MCPJSON value;
        std::optional<std::int64_t> number;
    };
    // A whole number outside 1 to 100 moves to the nearer bound and isn't refused: 0 gives 1 and
    // 500 gives 100. 7.0 and the text "7" count as whole numbers, but 7.5 isn't rounded and true
    // isn't read as 1.
    const Case cases[] = {{MCPJSON(0), 1},
                          {MCPJSON(500), 100},
                          {MCPJSON(7.0), 7},
                          {MCPJSON("7"), 7},
                          {MCPJSON(7.5), std::nullopt},
                          {MCPJSON("seven"), std::nullopt},
                          {MCPJSON(true), std::nullopt}};
    for (const auto& c : cases) {
        const auto result = Args::integer({{"limit", c.value}}, "limit", 25, 1, 100);
        if (c.number) {
            EXPECT_EQ(result, *c.number) << c.value.compactJSON();
        } else {
            EXPECT_EQ(problemOf(result), "“limit” must be a whole number.") << c.value.compactJSON();
        }
    }
    EXPECT_EQ(*Args::integer({}, "limit", 500, 1, 100), 500);  // the default is not clamped
}

TEST(MCPArguments, RejectUnknownNamesTheFirstSortedKey) {
    const MCPToolDefinition& archive = *MCPTools::definition("archive");
    EXPECT_TRUE(Args::rejectUnknown({{"message_ids", kID}}, archive));
    EXPECT_TRUE(Args::rejectUnknown({}, *MCPTools::definition("list_mailboxes")));
    // Two arguments are unknown, and the message names the first in sorted order, though z_extra
    // is given first. That keeps the text the same whatever order the caller used.
    EXPECT_EQ(problemOf(Args::rejectUnknown({{"z_extra", 1}, {"a_extra", 1}, {"message_ids", kID}}, archive)),
              "Unknown argument “a_extra” for archive.");
    // Null doesn't excuse an argument here: the name alone is enough for a refusal.
    EXPECT_EQ(problemOf(Args::rejectUnknown({{"x", nullptr}}, *MCPTools::definition("list_mailboxes"))),
              "Unknown argument “x” for list_mailboxes.");
    // This schema is a plain string and lists no argument names. With nothing to compare against,
    // the arguments pass.
    const MCPToolDefinition loose{"loose", "Loose", "", MCPToolAccess::read, MCPJSON("not a schema")};
    EXPECT_TRUE(Args::rejectUnknown({{"anything", 1}}, loose));
}
