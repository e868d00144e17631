/*
 * Passes complete server frames to IMAPResponseParser::parse and compares what comes back with an
 * expected IMAPResponse or an exact error message. Two tables drive the parser: one holds frames
 * that must parse, the other frames that must be refused, and small helpers build the expected
 * values so that a row stays short. The remaining tests check the value types that those
 * comparisons rest on: the words of IMAPStatus, and equality and hashing of MailboxListing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Protocols/IMAPResponseParser.h"

using namespace corvane;

namespace {

using U = UntaggedResponse;

// Taking U by value lets callers pass an alternative such as U::Status or MailboxListing directly;
// it converts to U at the call and is then moved into the response.
IMAPResponse untagged(U response) { return IMAPResponse(std::move(response)); }
// The bracketed response code and the text after it are separate fields: "A142 ok [READ-WRITE]
// SELECT completed" gives the code READ-WRITE, without brackets, and the text "SELECT completed".
IMAPResponse tagged(std::string tag, IMAPStatus status, std::optional<std::string> code, std::string text) {
    return IMAPResponse::Tagged{std::move(tag), status, std::move(code), std::move(text)};
}
// A code of std::nullopt means the line had no brackets. "* OK [CLOSED]" is the opposite case: it
// has a code, and its text is empty.
IMAPResponse status(IMAPStatus status, std::optional<std::string> code, std::string text) {
    return untagged(U::Status{status, std::move(code), std::move(text)});
}
// The fallback for lines with no record of their own. After a number, the text is rebuilt as
// number, upper-cased word, space and rest, so "* 5 Unknown thing here" gives "5 UNKNOWN thing
// here", and "* 5 WORD" gives "5 WORD " with the space kept before an empty rest.
IMAPResponse other(std::string text) { return untagged(U::Other{std::move(text)}); }
// A delimiter of std::nullopt stands for NIL on the wire. The name stays in its wire encoding
// ("Entw&APw-rfe" is not decoded), except that inbox in another letter case becomes "INBOX".
IMAPResponse listing(std::vector<std::string> attributes, std::optional<std::string> delimiter, std::string name) {
    return untagged(MailboxListing{std::move(attributes), std::move(delimiter), std::move(name)});
}

}  // namespace

// Lines from RFC 3501 and RFC 9051 and from Dovecot 2.3 sessions.
TEST(IMAPResponseParser, ParsesServerLines) {
    struct Case {
        std::string frame;
        IMAPResponse response;
    };
    // Number lists drop what they can't read instead of failing. In "SEARCH 4294967295 4294967296
    // 12x 3[a b] 007 9" the second value is one above the 32-bit maximum and the next two atoms
    // are not numbers, which leaves 4294967295, 7 and 9. Quoted numbers count, so "1\3" reads as
    // 13 once its backslash is gone. STATUS works in pairs: "unseen x" is dropped for its value
    // and the final RECENT for having none, while the later "UNSEEN 1" still counts.
    const Case cases[] = {
        {"* OK IMAP4rev1 Service Ready\r\n", status(IMAPStatus::ok, std::nullopt, "IMAP4rev1 Service Ready")},
        {"* OK [CAPABILITY IMAP4rev1 SASL-IR LOGIN-REFERRALS ID ENABLE IDLE LITERAL+ STARTTLS AUTH=PLAIN] Dovecot "
         "(Debian) ready.\r\n",
         status(IMAPStatus::ok, "CAPABILITY IMAP4rev1 SASL-IR LOGIN-REFERRALS ID ENABLE IDLE LITERAL+ STARTTLS AUTH=PLAIN",
                "Dovecot (Debian) ready.")},
        {"* PREAUTH IMAP4rev1 server logged in as Smith\r\n",
         status(IMAPStatus::preauth, std::nullopt, "IMAP4rev1 server logged in as Smith")},
        {"* BYE Autologout; idle for too long\r\n", status(IMAPStatus::bye, std::nullopt, "Autologout; idle for too long")},
        {"* NO Disk is 98% full, please delete unnecessary data\r\n",
         status(IMAPStatus::no, std::nullopt, "Disk is 98% full, please delete unnecessary data")},
        {"* ok [UIDVALIDITY 3857529045] UIDs valid\r\n", status(IMAPStatus::ok, "UIDVALIDITY 3857529045", "UIDs valid")},
        {"* OK [PERMANENTFLAGS (\\Deleted \\Seen \\*)] Limited\r\n",
         status(IMAPStatus::ok, "PERMANENTFLAGS (\\Deleted \\Seen \\*)", "Limited")},
        {"* OK [CLOSED]\r\n", status(IMAPStatus::ok, "CLOSED", "")},
        {"a001 OK LOGIN completed\r\n", tagged("a001", IMAPStatus::ok, std::nullopt, "LOGIN completed")},
        {"A142 ok [READ-WRITE] SELECT completed\r\n", tagged("A142", IMAPStatus::ok, "READ-WRITE", "SELECT completed")},
        {"A0003 NO [TRYCREATE] No such mailbox\r\n", tagged("A0003", IMAPStatus::no, "TRYCREATE", "No such mailbox")},
        {"A0004 OK [APPENDUID 38505 3955] APPEND completed\r\n",
         tagged("A0004", IMAPStatus::ok, "APPENDUID 38505 3955", "APPEND completed")},
        {"A0002 NO [AUTHENTICATIONFAILED] Authentication failed.\r\n",
         tagged("A0002", IMAPStatus::no, "AUTHENTICATIONFAILED", "Authentication failed.")},
        {"A0005 BAD Error in IMAP command UID: Invalid arguments\n",
         tagged("A0005", IMAPStatus::bad, std::nullopt, "Error in IMAP command UID: Invalid arguments")},
        {"A0006 OK\r\n", tagged("A0006", IMAPStatus::ok, std::nullopt, "")},
        {"+ Ready for additional command text\r\n", IMAPResponse::Continuation{"Ready for additional command text"}},
        {"+ dGVzdA==\r\n", IMAPResponse::Continuation{"dGVzdA=="}},
        {"+\r\n", IMAPResponse::Continuation{""}},
        {"+ \r\n", IMAPResponse::Continuation{""}},
        {"* CAPABILITY IMAP4rev1 STARTTLS AUTH=GSSAPI  LOGINDISABLED\r\n",
         untagged(U::Capability{{"IMAP4rev1", "STARTTLS", "AUTH=GSSAPI", "LOGINDISABLED"}})},
        {"* CAPABILITY\r\n", untagged(U::Capability{{}})},
        {"* 172 EXISTS\r\n", untagged(U::Exists{172})},
        {"* 23 exists\r\n", untagged(U::Exists{23})},
        {"* 1 RECENT\r\n", untagged(U::Recent{1})},
        {"* 22 EXPUNGE\r\n", untagged(U::Expunge{22})},
        {"* 5 Unknown thing here\r\n", other("5 UNKNOWN thing here")},
        {"* 5 WORD\r\n", other("5 WORD ")},
        {"* FLAGS (\\Answered \\Flagged \\Deleted \\Seen \\Draft $Forwarded)\r\n",
         untagged(U::Flags{{"\\Answered", "\\Flagged", "\\Deleted", "\\Seen", "\\Draft", "$Forwarded"}})},
        {"* FLAGS NIL\r\n", untagged(U::Flags{{}})},
        {"* LIST (\\Noselect) \"/\" ~/Mail/foo\r\n", listing({"\\Noselect"}, "/", "~/Mail/foo")},
        {"* LSUB () \".\" #news.comp.mail.misc\r\n", listing({}, ".", "#news.comp.mail.misc")},
        {"* LIST (\\HasNoChildren \\Sent) \"/\" Sent\r\n", listing({"\\HasNoChildren", "\\Sent"}, "/", "Sent")},
        {"* LIST (\\HasNoChildren) \"/\" \"Entw&APw-rfe\"\r\n", listing({"\\HasNoChildren"}, "/", "Entw&APw-rfe")},
        {"* LIST (\\HasNoChildren) NIL inbox\r\n", listing({"\\HasNoChildren"}, std::nullopt, "INBOX")},
        {"* LIST () \"/\" {11}\r\nFruit/Peach\r\n", listing({}, "/", "Fruit/Peach")},
        {"* XLIST (\\HasNoChildren \\Inbox) \"/\" \"Inbox\"\r\n", listing({"\\HasNoChildren", "\\Inbox"}, "/", "INBOX")},
        {"* LIST NIL NIL \"\"\r\n", listing({}, std::nullopt, "")},
        {"* SEARCH 2 84 882\r\n", untagged(U::Search{{2, 84, 882}})},
        {"* SEARCH\r\n", untagged(U::Search{{}})},
        {"* SEARCH 3 3 +7 x 4294967296 (MODSEQ 917162500)\r\n", untagged(U::Search{{3, 3, 7}})},
        {"* SEARCH \"12\" \"1\\3\" NIL \"\" 8\r\n", untagged(U::Search{{12, 13, 8}})},
        {"* SEARCH 4294967295 4294967296 12x 3[a b] 007 9", untagged(U::Search{{4294967295U, 7, 9}})},
        {"* STATUS blurdybloop (MESSAGES 231 UIDNEXT 44292)\r\n",
         untagged(U::MailboxStatus{"blurdybloop", {{"MESSAGES", 231}, {"UIDNEXT", 44292}}})},
        {"* STATUS \"Entw&APw-rfe\" (messages 3 unseen x UIDNEXT 4 UNSEEN 1 RECENT)\r\n",
         untagged(U::MailboxStatus{"Entw&APw-rfe", {{"MESSAGES", 3}, {"UIDNEXT", 4}, {"UNSEEN", 1}}})},
        {"* STATUS INBOX NIL\r\n", untagged(U::MailboxStatus{"INBOX", {}})},
        {"* ENABLED CONDSTORE QRESYNC\r\n", other("ENABLED CONDSTORE QRESYNC")},
        {"* ID (\"name\" \"Dovecot\")\r\n", other("ID (\"name\" \"Dovecot\")")},
        {"* NAMESPACE ((\"\" \"/\")) NIL NIL\r\n", other("NAMESPACE ((\"\" \"/\")) NIL NIL")},
        {"* 3 FETCH (UID 3 FLAGS (\\Seen))\r\n", untagged([] {
             // Built in a lambda because only a few fields are set; the others keep their
             // defaults, and the parsed record is compared with those too. The sequence is the
             // number before FETCH, the uid comes from inside the list.
             FetchResponse fetch;
             fetch.sequence = 3;
             fetch.uid = 3;
             fetch.flags = std::vector<std::string>{"\\Seen"};
             return U(fetch);
         }())},
    };
    for (const Case& c : cases) {
        auto response = IMAPResponseParser::parse(c.frame);
        // ASSERT leaves the test at the first frame that fails to parse, so the dereference below
        // is reached only with a value. The streamed error() is evaluated only when the assertion
        // fails, which is when an error exists.
        ASSERT_TRUE(response) << c.frame << response.error().description();
        EXPECT_EQ(*response, c.response) << c.frame;
    }
}

// One broken value refuses the whole frame, with no partial record. A complete list in SEARCH is
// merely skipped, as the MODSEQ row above shows, but the open "(2" here fails the response even
// though 1 was already readable.
TEST(IMAPResponseParser, RefusesMalformedFrames) {
    struct Case {
        std::string frame;
        std::string message;
    };
    // Where a word is missing, the error names the byte found in its place: "A0001\r\n" has no
    // status, so the carriage return is reported. Spaces alone count as empty, but spaces before a
    // line end do not. The literal row announces 10 bytes while only the 6 bytes "abc)\r\n"
    // follow.
    const Case cases[] = {
        {"", "empty response"},
        {"    ", "empty response"},
        {"   \r\n", "unexpected character \r"},
        {"\r\n", "unexpected character \r"},
        {"A0001 MAYBE all fine\r\n", "bad tagged status MAYBE"},
        {"A0001 fine\r\n", "bad tagged status FINE"},
        {"A0001\r\n", "unexpected character \r"},
        {"* 4 FETCH NIL\r\n", "bad FETCH"},
        {"* 4 FETCH \"x\"\r\n", "bad FETCH"},
        {"* 4 FETCH (UID 4 BODY[] {10}\r\nabc)\r\n", "short literal"},
        {"* 4 FETCH (UID 4\r\n", "unterminated list"},
        {"* LIST (\\Noselect) \"/\"\r\n", "unexpected character \r"},
        {"* SEARCH 1 (2\r\n", "unterminated list"},
        {"* STATUS \"open\r\n", "unterminated quoted string"},
    };
    for (const Case& c : cases) {
        auto response = IMAPResponseParser::parse(c.frame);
        ASSERT_FALSE(response) << c.frame;
        // The text is compared exactly, so rewording a message in the parser or the tokenizer
        // breaks these rows. For an unexpected character it contains the raw byte itself.
        EXPECT_EQ(response.error().message, c.message) << c.frame;
    }
}

// fromRawValue matches whole words in upper case only. The parser accepts "* ok", so it has to
// upper-case the word before this lookup; the error "bad tagged status FINE" for "fine" shows the
// same step.
TEST(IMAPStatus, HasItsWords) {
    EXPECT_EQ(IMAPStatus(IMAPStatus::preauth).rawValue(), "PREAUTH");
    EXPECT_EQ(IMAPStatus::fromRawValue("BYE"), IMAPStatus::bye);
    EXPECT_EQ(IMAPStatus::fromRawValue("bye"), std::nullopt);
    EXPECT_EQ(IMAPStatus::fromRawValue("OKAY"), std::nullopt);
}

TEST(MailboxListing, EqualityAndHashCoverEveryField) {
    const MailboxListing base{{"\\HasNoChildren", "\\Sent"}, "/", "Sent"};
    const std::hash<MailboxListing> hash;
    EXPECT_EQ(base, MailboxListing(base));
    EXPECT_EQ(hash(base), hash(MailboxListing(base)));
    // Each entry changes one thing from base: a missing attribute, the attribute order, another
    // delimiter, no delimiter, and the letter case of the name.
    const MailboxListing differing[] = {
        {{"\\HasNoChildren"}, "/", "Sent"},
        {{"\\Sent", "\\HasNoChildren"}, "/", "Sent"},
        {{"\\HasNoChildren", "\\Sent"}, ".", "Sent"},
        {{"\\HasNoChildren", "\\Sent"}, std::nullopt, "Sent"},
        {{"\\HasNoChildren", "\\Sent"}, "/", "sent"},
    };
    for (const MailboxListing& other : differing) {
        EXPECT_NE(base, other) << other.rawName;
        // Unequal values may share a hash in general, so this holds for these chosen inputs and is
        // no promise for others. It would catch a hash that leaves out a field.
        EXPECT_NE(hash(base), hash(other)) << other.rawName;
    }
    // An absent delimiter is not an empty one, and an attribute is not the name.
    EXPECT_NE(hash(MailboxListing{{}, std::nullopt, "x"}), hash(MailboxListing{{}, "", "x"}));
    // Both listings hold the single letter "a", once as attribute and once as name. A hash that
    // merely ran the strings together would give the same result for both.
    EXPECT_NE(hash(MailboxListing{{"a"}, std::nullopt, ""}), hash(MailboxListing{{}, std::nullopt, "a"}));
}
