/*
 * Pins the text layer of the iCalendar code in both directions: raw text is unfolded, split into
 * properties and built into a component tree, and on the way out it is escaped, quoted and folded.
 * Most tests are tables of input and expected result, and their loops stream a label or the input,
 * so one bad row doesn't hide the others. No state passes from one test to the next, so each can
 * run alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Calendar/ICalendar.h"

namespace corvane {
namespace {

using Lines = std::vector<std::string>;

// Empty lines vanish from the result, which is why a continuation after one reaches back to X:a.
// Exactly one space or tab goes with the fold: two spaces leave one in the value. A continuation
// with no line before it is kept as a line, its space included.
TEST(ICalendarUnfold, LineEndsFoldsAndEmptyLines) {
    struct Case {
        const char* name;
        std::string text;
        Lines lines;
    };
    const std::vector<Case> cases{
        {"CR LF", "A:1\r\nB:2\r\n", {"A:1", "B:2"}},
        {"LF", "A:1\nB:2\n", {"A:1", "B:2"}},
        {"CR", "A:1\rB:2\r", {"A:1", "B:2"}},
        {"fold removes one space", "DESCRIPTION:Plan\r\n ning\r\n", {"DESCRIPTION:Planning"}},
        {"fold by tab", "X:a\n\tb", {"X:ab"}},
        {"second space stays", "X:a\r\n  b", {"X:a b"}},
        {"fold after an empty line joins the line before it", "X:a\r\n\r\n b", {"X:ab"}},
        {"leading continuation stands alone", " X:a\nY:b", {" X:a", "Y:b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ICalendar::unfold(c.text), c.lines) << c.name;
}

// Quotes shield separators: in the ATTENDEE row the comma and semicolon stay inside CN, and the
// value starts at the colon after RSVP=TRUE. From there on colons and semicolons are plain text,
// so the URL keeps its port and ;y. Names are upper-cased but values keep their case, the last of
// two equal parameters wins, and a parameter without a name is dropped.
TEST(ICalPropertyLine, NamesParametersAndValues) {
    struct Case {
        const char* line;
        // Empty when the line is refused as a whole, because there is no colon outside quotes or
        // nothing stands before it. An unclosed quote swallows the colon, so X;CN="open:v is
        // refused too.
        std::optional<ICalProperty> property;
    };
    const std::vector<Case> cases{
        {"ATTENDEE;CN=\"Okafor, Chinedu; Platform\";RSVP=TRUE:mailto:c@example.org",
         ICalProperty{"ATTENDEE", {{"CN", "Okafor, Chinedu; Platform"}, {"RSVP", "TRUE"}}, "mailto:c@example.org"}},
        {"X;FLAG:v", ICalProperty{"X", {{"FLAG", ""}}, "v"}},
        {"URL:https://a.example:8443/x;y", ICalProperty{"URL", {}, "https://a.example:8443/x;y"}},
        {"dtStart;tzid=Europe/Berlin:20250101T090000",
         ICalProperty{"DTSTART", {{"TZID", "Europe/Berlin"}}, "20250101T090000"}},
        {"X;A=1;a=2:v", ICalProperty{"X", {{"A", "2"}}, "v"}},
        {"X;=1:v", ICalProperty{"X", {}, "v"}},
        {"X;MEMBER=\"mailto:a@x\",\"mailto:b@x\":v", ICalProperty{"X", {{"MEMBER", "mailto:a@x,mailto:b@x"}}, "v"}},
        {"SUMMARY: spaced ", ICalProperty{"SUMMARY", {}, " spaced "}},
        {"NOVALUE", std::nullopt},
        {":value", std::nullopt},
        {"X;A=1", std::nullopt},
        {"X;A", std::nullopt},
        {"X;CN=\"open:v", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ICalProperty::fromLine(c.line), c.property) << c.line;
}

// The order given here is neither sorted nor kept. The comma calls for quotes round the CN value
// and the colon for quotes round SENT-BY, while x stays bare.
TEST(ICalPropertyLine, ContentLineSortsAndQuotesParameters) {
    const ICalProperty organizer{
        "ORGANIZER", {{"SENT-BY", "mailto:assistant@example.com"}, {"CN", "Lead, Team"}, {"DIR", "x"}}, "mailto:l@example.com"};
    EXPECT_EQ(organizer.contentLine(),
              "ORGANIZER;CN=\"Lead, Team\";DIR=x;SENT-BY=\"mailto:assistant@example.com\":mailto:l@example.com");
}

TEST(ICalendarParse, BuildsTheTree) {
    const auto root = ICalendar::parse(
        "begin:vcalendar\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\nSUMMARY:a\r\nATTENDEE:mailto:x@y\r\n"
        "ATTENDEE:mailto:z@y\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nEND:VALARM\r\nEND:VTODO\r\n"
        "BEGIN:VEVENT\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "VCALENDAR");
    // The stray END:VTODO closes the open VEVENT. Were it ignored, the second BEGIN:VEVENT would
    // nest inside the first event and the root would have one child, not two.
    ASSERT_EQ(root->components.size(), 2u);
    const ICalComponent& event = root->components[0];
    EXPECT_EQ(event.name, "VEVENT");  // END:VTODO closed it all the same
    EXPECT_EQ(event.propertiesNamed("ATTENDEE").size(), 2u);
    EXPECT_EQ(event.componentsNamed("VALARM").size(), 1u);
    EXPECT_TRUE(root->componentsNamed("VALARM").empty());  // direct children only
    ASSERT_NE(root->property("METHOD"), nullptr);
    EXPECT_EQ(root->property("method"), nullptr);  // callers pass upper case
}

TEST(ICalendarParse, RootsDepthAndLooseLines) {
    // Writes openings only and no END lines, so the accepted depth also relies on open components
    // being closed at the end of the text.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "BEGIN:X" + std::to_string(i) + "\n";
        return text;
    };
    // Sixteen levels is the deepest tree accepted. A seventeenth fails the whole parse; the tree
    // isn't cut off at the limit.
    EXPECT_TRUE(ICalendar::parse(nested(16)));
    EXPECT_FALSE(ICalendar::parse(nested(17)));
    // Unclosed components close at the end, innermost first.
    const auto unclosed = ICalendar::parse("BEGIN:A\nBEGIN:B\nX:1\n");
    ASSERT_TRUE(unclosed);
    ASSERT_EQ(unclosed->components.size(), 1u);
    EXPECT_EQ(unclosed->components[0].properties.size(), 1u);

    // A property before the first BEGIN and an END with nothing open are skipped. The first root
    // is the result, so A is 1 and the second calendar's 2 is neither merged nor preferred.
    const auto two = ICalendar::parse("X:outside\nEND:NOTHING\nBEGIN:VCALENDAR\nA:1\nEND:VCALENDAR\nBEGIN:VCALENDAR\nA:2\nEND:VCALENDAR\n");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->properties, (std::vector<ICalProperty>{{"A", {}, "1"}}));
    EXPECT_FALSE(ICalendar::parse("METHOD:REQUEST\nSUMMARY:x\n"));
    EXPECT_FALSE(ICalendar::parse(""));
}

TEST(ICalendarText, EscapesBothWays) {
    struct Case {
        const char* escaped;
        const char* text;
    };
    // A backslash goes and the character after it stays, so \x gives x; only n and N turn into a
    // line feed. A lone backslash at the end has nothing to escape and is dropped.
    for (const Case& c : std::vector<Case>{{"a\\nb\\Nc", "a\nb\nc"},
                                           {"\\x\\,\\;\\\\", "x,;\\"},
                                           {"end\\", "end"},
                                           {"plain", "plain"}})
        EXPECT_EQ(ICalendar::unescapeText(c.escaped), c.text) << c.escaped;
    // CR LF gives one escaped line break, not two. That makes the way back lossy for CR LF, so the
    // round trip below uses a bare line feed.
    EXPECT_EQ(ICalendar::escapeText("a;b,c\\d\r\n"), "a\\;b\\,c\\\\d\\n");
    EXPECT_EQ(ICalendar::unescapeText(ICalendar::escapeText("x;y,z\\\nw")), "x;y,z\\\nw");
}

TEST(ICalendarText, QuoteParameter) {
    struct Case {
        const char* value;
        const char* quoted;
    };
    // A comma, a colon or a space is enough to call for quotes. A quoted value can't hold a double
    // quote, so inner ones become single quotes, and a line break, which would end the content
    // line, becomes one space.
    for (const Case& c : std::vector<Case>{{"Lead", "Lead"},
                                           {"Lead, Team", "\"Lead, Team\""},
                                           {"Team Lead", "\"Team Lead\""},
                                           {"mailto:a@b", "\"mailto:a@b\""},
                                           {"Say \"hi\"", "\"Say 'hi'\""},
                                           {"a\r\nb", "\"a b\""},
                                           {"", ""}})
        EXPECT_EQ(ICalendar::quoteParameter(c.value), c.quoted) << c.value;
}

TEST(ICalendarText, FoldsAt75Octets) {
    const std::string exact(75, 'a');
    // The limit counts the text of the line without its line end, so 75 octets fit and the 76th
    // opens a continuation.
    EXPECT_EQ(ICalendar::foldLine(exact), exact);
    EXPECT_EQ(ICalendar::foldLine(exact + "b"), exact + "\r\n b");
    // Continuation lines carry 74 octets after their space.
    EXPECT_EQ(ICalendar::foldLine(std::string(75 + 74 + 1, 'c')),
              std::string(75, 'c') + "\r\n " + std::string(74, 'c') + "\r\n c");
    // A scalar that would cross the limit moves whole.
    for (const std::string wide : {"é", "€", "😀"}) {
        // The 74 letters leave room for one octet, while the scalars take 2, 3 and 4 octets in
        // UTF-8. Each would be cut in the middle, so the first line ends one octet short instead.
        const std::string line = std::string(74, 'a') + wide;
        EXPECT_EQ(ICalendar::foldLine(line), std::string(74, 'a') + "\r\n " + wide) << wide;
    }
}

TEST(ICalendarRuleParts, Pieces) {
    using Map = std::map<std::string, std::string>;
    struct Case {
        const char* rule;
        Map parts;
    };
    // Keys are trimmed and upper-cased, so " count " and COUNT are one key and the later 4 wins;
    // values keep their case. Pieces without a value are left out, as until= and bare show. The
    // split falls at the first equals sign after the key: A==B leaves =B, while a leading equals
    // sign is skipped.
    const std::vector<Case> cases{
        {"FREQ=WEEKLY;INTERVAL=2;;BYDAY=MO,WE", {{"FREQ", "WEEKLY"}, {"INTERVAL", "2"}, {"BYDAY", "MO,WE"}}},
        {"freq=daily;until=;bare", {{"FREQ", "daily"}}},
        {"A==B", {{"A", "=B"}}},
        {"=A=B", {{"A", "B"}}},
        {" count = 3 ;COUNT=4", {{"COUNT", "4"}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ICalendar::ruleParts(c.rule), c.parts) << c.rule;
}

}  // namespace
}  // namespace corvane
