/*
 * Turns IMAP text into FetchResponse and Envelope values and checks every field a mail client
 * would read from them. Whole server lines go through IMAPResponseParser by way of fetch(), while
 * bare parenthesised lists go through items() and straight into the constructors, which makes odd
 * item lists easy to try. One test measures heap use instead of values, and the last one works on
 * an Envelope through its setters.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <fstream>
#include <string>
#include <vector>

#include "MIME/MailDate.h"
#include "Protocols/IMAPResponseParser.h"
#include "Protocols/IMAPTokenizer.h"

using namespace corvane;

namespace {

// Failures are recorded without stopping the test, and an empty FetchResponse comes back so that
// the caller's own checks can still run. The pointers from as() look into the local response,
// which is why the result is returned as a copy.
FetchResponse fetch(const std::string& frame) {
    auto response = IMAPResponseParser::parse(frame);
    EXPECT_TRUE(response) << frame << (response ? "" : response.error().description());
    if (!response) return {};
    const auto* untagged = response->as<UntaggedResponse>();
    const auto* data = untagged ? untagged->as<FetchResponse>() : nullptr;
    EXPECT_NE(data, nullptr) << frame;
    return data ? *data : FetchResponse();
}

// The items of one parenthesised list written in IMAP syntax.
std::vector<IMAPValue> items(const std::string& text) {
    // Only the first value in the text is read, and anything after it goes unnoticed. A value that
    // isn't a list fails the test and yields no items.
    IMAPTokenizer tokenizer(text);
    auto value = tokenizer.readValue();
    EXPECT_TRUE(value && value->listItems()) << text;
    return value && value->listItems() ? *value->listItems() : std::vector<IMAPValue>{};
}

// A missing name is nullopt, which is not the same as an empty string when addresses are compared.
MailAddress address(std::optional<std::string> name, std::string email) {
    MailAddress a;
    a.name = std::move(name);
    a.email = std::move(email);
    return a;
}

}  // namespace

TEST(FetchResponse, ReadsTheRFC3501Example) {
    const FetchResponse data = fetch(
        "* 12 FETCH (FLAGS (\\Seen) INTERNALDATE \"17-Jul-1996 02:44:25 -0700\" RFC822.SIZE 4286 ENVELOPE (\"Wed, "
        "17 Jul 1996 02:23:25 -0700 (PDT)\" \"IMAP4rev1 WG mtg summary and minutes\" ((\"Terry Gray\" NIL \"gray\" "
        "\"cac.washington.edu\")) ((\"Terry Gray\" NIL \"gray\" \"cac.washington.edu\")) ((\"Terry Gray\" NIL "
        "\"gray\" \"cac.washington.edu\")) ((NIL NIL \"imap\" \"cac.washington.edu\")) ((NIL NIL \"minutes\" "
        "\"CNRI.Reston.VA.US\")(\"John Klensin\" NIL \"KLENSIN\" \"MIT.EDU\")) NIL NIL "
        "\"<B27397-0100000@cac.washington.edu>\") BODY (\"TEXT\" \"PLAIN\" (\"CHARSET\" \"US-ASCII\") NIL NIL "
        "\"7BIT\" 3028 92))\r\n");
    EXPECT_EQ(data.sequence, 12);
    // The line carries no UID item, and the sequence number 12 must not stand in for it.
    EXPECT_EQ(data.uid, std::nullopt);
    EXPECT_EQ(data.flags, std::vector<std::string>{"\\Seen"});
    // 02:44:25 at -0700 is 09:44:25 UTC. The envelope's own date is 21 minutes earlier, so mixing
    // up the two dates would show.
    EXPECT_EQ(data.internalDate, MailDate::parse("Wed, 17 Jul 1996 09:44:25 +0000"));
    EXPECT_EQ(data.size, 4286);
    ASSERT_TRUE(data.envelope);
    const Envelope& envelope = *data.envelope;
    EXPECT_EQ(envelope.date, MailDate::parse("Wed, 17 Jul 1996 09:23:25 +0000"));
    EXPECT_EQ(envelope.subject, "IMAP4rev1 WG mtg summary and minutes");
    const std::vector<MailAddress> terry{address("Terry Gray", "gray@cac.washington.edu")};
    EXPECT_EQ(envelope.from, terry);
    EXPECT_EQ(envelope.sender(), terry);
    EXPECT_EQ(envelope.replyTo(), terry);
    EXPECT_EQ(envelope.to, std::vector<MailAddress>{address(std::nullopt, "imap@cac.washington.edu")});
    EXPECT_EQ(envelope.cc, (std::vector<MailAddress>{address(std::nullopt, "minutes@CNRI.Reston.VA.US"),
                                                     address("John Klensin", "KLENSIN@MIT.EDU")}));
    EXPECT_TRUE(envelope.bcc.empty());
    EXPECT_EQ(envelope.inReplyTo, std::nullopt);
    EXPECT_EQ(envelope.messageID, "<B27397-0100000@cac.washington.edu>");
    ASSERT_TRUE(data.bodyStructure && data.bodyStructure->single());
    // The type arrives in capitals and is reported in lower case, while the charset keeps the case
    // it was sent in.
    EXPECT_EQ(data.bodyStructure->single()->mimeType(), "text/plain");
    EXPECT_EQ(data.bodyStructure->single()->charset(), "US-ASCII");
    EXPECT_EQ(data.bodyStructure->single()->size, 3028);
}

TEST(FetchResponse, ReadsADovecotResponseWithLiterals) {
    // As Dovecot answers UID FETCH 7 (UID FLAGS BODY.PEEK[HEADER.FIELDS (SUBJECT)] BODY.PEEK[1]<0.20>)
    const FetchResponse data = fetch(
        "* 4 FETCH (UID 7 FLAGS (\\Seen $Forwarded) MODSEQ (12) BODY[HEADER.FIELDS (SUBJECT)] {23}\r\n"
        "Subject: Caf\xC3\xA9 menu\r\n\r\n BODY[1]<0> {20}\r\nLine one\r\nLine two\r\n)\r\n");
    // MODSEQ stands between the items that are checked, so its list value has to be stepped over
    // for the sections after it to be found.
    EXPECT_EQ(data.uid, 7u);
    EXPECT_EQ(data.flags, (std::vector<std::string>{"\\Seen", "$Forwarded"}));
    EXPECT_EQ(data.sections.size(), 2u);
    // The key is the text between the brackets, field list included. The value is the whole
    // 23-byte literal, with é counting as two bytes and the closing blank line kept.
    EXPECT_EQ(data.sections.at("HEADER.FIELDS (SUBJECT)"), "Subject: Caf\xC3\xA9 menu\r\n\r\n");
    // The <0> after the bracket is the start of a partial fetch and does not become part of the
    // key.
    EXPECT_EQ(data.sections.at("1"), "Line one\r\nLine two\r\n");
}

// Each case compares the whole FetchResponse, so an item that should be ignored can't leave a
// trace in some other field.
TEST(FetchResponse, ReadsItemsByName) {
    struct Case {
        const char* name;
        std::string list;
        FetchResponse expected;
    };
    auto make = [](auto&& fill) {
        FetchResponse r;
        r.sequence = 1;
        fill(r);
        return r;
    };
    // Items are read as name and value pairs. A NIL in place of a name is skipped alone, since
    // taking a value along with it would lose the UID that follows. Names match in any case, so in
    // (UID 5 uid x) the second item counts as a UID too, and being unreadable it clears the 5.
    // 4294967296 is one more than 32 bits can hold and leaves no UID.
    const Case cases[] = {
        {"NIL where a name belongs", "(NIL UID 5)", make([](FetchResponse& r) { r.uid = 5; })},
        {"odd item count", "(UID 5 FLAGS)", make([](FetchResponse& r) { r.uid = 5; })},
        {"quoted UID", "(UID \"6\")", make([](FetchResponse& r) { r.uid = 6; })},
        {"UID out of range", "(UID 4294967296)", make([](FetchResponse&) {})},
        {"later UID replaces", "(UID 5 uid x)", make([](FetchResponse&) {})},
        {"FLAGS NIL", "(FLAGS NIL)", make([](FetchResponse& r) { r.flags = std::vector<std::string>{}; })},
        {"bad size", "(RFC822.SIZE 12k)", make([](FetchResponse&) {})},
        {"signed size", "(RFC822.SIZE -3)", make([](FetchResponse& r) { r.size = -3; })},
        {"bad date", "(INTERNALDATE \"yesterday\")", make([](FetchResponse&) {})},
        {"ENVELOPE NIL", "(ENVELOPE NIL)", make([](FetchResponse&) {})},
        {"BODY[] and RFC822 share a key", "(BODY[] \"a\" RFC822 \"b\")",
         make([](FetchResponse& r) { r.sections[""] = "b"; })},
        {"RFC822 forms", "(RFC822.HEADER \"h\" RFC822.TEXT {1}\r\nt)",
         make([](FetchResponse& r) {
             // The older RFC822.HEADER and RFC822.TEXT names store their text under plain section
             // keys, one given as a quoted string and the other as a literal.
             r.sections["HEADER"] = "h";
             r.sections["TEXT"] = "t";
         })},
        {"section in lower case with a range", "(body[header.fields (subject)]<0> \"s\")",
         make([](FetchResponse& r) { r.sections["header.fields (subject)"] = "s"; })},
        {"NIL section", "(BODY[2] NIL)", make([](FetchResponse& r) { r.sections["2"] = ""; })},
        {"section without a closing bracket", "(\"BODY[2\" \"x\")", make([](FetchResponse&) {})},
        {"labels", "(X-GM-LABELS (\\Inbox \"Caf\xC3\xA9\" {1}\r\n\x80 NIL \"\" (x)))",
         make([](FetchResponse& r) { r.gmLabels = std::vector<std::string>{"\\Inbox", "Café", "€"}; })},
        {"labels not a list", "(X-GM-LABELS NIL)", make([](FetchResponse& r) { r.gmLabels = std::vector<std::string>{}; })},
        {"ignored items", "(MODSEQ (5) X-GM-MSGID 1278455344230334865 X-GM-THRID 1266894439832287888 BINARY[1] \"x\")",
         make([](FetchResponse&) {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list goes straight to the constructor with sequence 1, the same number make() puts
        // into each expected value.
        EXPECT_EQ(FetchResponse(1, items(c.list)), c.expected);
    }

    // BODY fills the structure, a later BODYSTRUCTURE replaces it, and one given as NIL leaves it.
    const std::string text = "(\"text\" \"plain\" NIL NIL NIL \"7bit\" 1 1)";
    const std::string html = "(\"text\" \"html\" NIL NIL NIL \"7bit\" 1 1)";
    // The html part must survive the final NIL, which shows that NIL neither clears the structure
    // nor brings back the earlier BODY.
    FetchResponse data(1, items("(BODY " + text + " BODYSTRUCTURE " + html + " BODYSTRUCTURE NIL)"));
    ASSERT_TRUE(data.bodyStructure && data.bodyStructure->single());
    EXPECT_EQ(data.bodyStructure->single()->subtype, "html");
    // Unlike NIL, a BODYSTRUCTURE that is a list but can't be read does clear what BODY had filled
    // in.
    data = FetchResponse(1, items("(BODY " + text + " BODYSTRUCTURE (\"short\"))"));
    EXPECT_EQ(data.bodyStructure, std::nullopt);
}

// A header sync holds one parsed response per message. What one holds of realistic messages, as
// Dovecot answers the header fetch for them (one per line): a reply to several people with encoded
// names, a list newsletter (alternative), mixed with two attachments, related with an inline image.
TEST(FetchResponse, HoldsLittleOfARealisticMessage) {
    std::ifstream in(std::string(CORVANE_FIXTURES_DIR) + "/imap/realistic-fetch.txt", std::ios::binary);
    std::vector<std::string> frames;
    // getline drops the line feed, so it is put back to make a complete frame. A file that can't
    // be opened gives no lines and is caught by the count below.
    for (std::string line; std::getline(in, line);) frames.push_back(line + "\n");
    ASSERT_EQ(frames.size(), 4u);
    // Heap bytes in use as the allocator counts them (chunk overhead included), over many copies so
    // that its caches of freed chunks don't count.
    const auto heapInUse = [] { return mallinfo2().uordblks; };
    constexpr std::size_t copies = 1000;
    std::size_t held = 0;
    for (const std::string& frame : frames) {
        // Parsing once with checks first lets the measured loop dereference its results without
        // testing them.
        ASSERT_TRUE(fetch(frame).bodyStructure) << frame;
        std::vector<FetchResponse> responses;
        // Reserving before the first reading keeps the vector's own storage out of the difference;
        // sizeof(FetchResponse) is added by hand for it further down.
        responses.reserve(copies);
        const std::size_t before = heapInUse();
        for (std::size_t i = 0; i < copies; ++i) {
            auto response = IMAPResponseParser::parse(frame);
            // Only the moved-out FetchResponse stays alive. The rest of the parsed response is
            // freed at the end of each round and so isn't counted as held.
            responses.push_back(std::move(*response->as<UntaggedResponse>()->as<FetchResponse>()));
        }
        const std::size_t after = heapInUse();
        if (after == before) GTEST_SKIP() << "the allocator doesn't count (sanitizer build)";
        // Growth of 1,200,000 bytes over 1000 copies would add 1200 bytes to the size of the
        // object itself.
        held += sizeof(FetchResponse) + (after - before) / copies;
    }
    // At most 1.5 KB per message on average (a tree of records and maps took twice that).
    EXPECT_LE(held / frames.size(), 1500u);
}

TEST(Envelope, DecodesFields) {
    // Short list: the missing items count as NIL.
    Envelope shortList(items("(NIL \"Only a subject\")"));
    EXPECT_EQ(shortList.subject, "Only a subject");
    EXPECT_TRUE(shortList.from.empty() && shortList.to.empty());
    EXPECT_EQ(shortList.messageID, std::nullopt);

    // The list has eleven items where an envelope has ten, and the extra one does no harm. The
    // subject mixes two encoded words in different charsets with plain text between them.
    const Envelope envelope(items(
        "(\"Tue, 3 Jun 2025 10:00:00 +0200\" \"=?UTF-8?B?R3LDvMOfZQ==?= aus =?ISO-8859-1?Q?K=F6ln?=\" "
        "((\"  =?UTF-8?Q?J=C3=BCrgen?=  \" NIL \"juergen\" \"example.de\")) "
        "((\"\" NIL \"sender\" \"example.de\")) "
        "((NIL NIL \"team\" NIL)(\"A\" NIL \"a\" \"example.org\")(NIL NIL \"b\" \"example.org\")(NIL NIL NIL NIL)) "
        "((\"Broken\" NIL NIL \"example.org\")(\"Short\" NIL \"x\")) "
        "NIL NIL "
        "\"<first@x> <second@y>\" \" bare-id@host \" \"extra\")"));
    EXPECT_EQ(envelope.date, MailDate::parse("Tue, 3 Jun 2025 08:00:00 +0000"));
    EXPECT_EQ(envelope.subject, "Grüße aus Köln");
    // The encoded name is decoded and loses the spaces around it.
    EXPECT_EQ(envelope.from, std::vector<MailAddress>{address("Jürgen", "juergen@example.de")});
    // An empty display name reads as no name at all.
    EXPECT_EQ(envelope.sender(), std::vector<MailAddress>{address(std::nullopt, "sender@example.de")});
    // A group: its start and end markers drop out, its members stay.
    EXPECT_EQ(envelope.replyTo(), (std::vector<MailAddress>{address("A", "a@example.org"),
                                                          address(std::nullopt, "b@example.org")}));
    // Both entries are dropped: the first has a host but no mailbox, the second ends before its
    // host.
    EXPECT_TRUE(envelope.to.empty());
    // Of several ids only the first is kept. The Message-ID below has no angle brackets and is
    // still accepted, with its outer spaces trimmed.
    EXPECT_EQ(envelope.inReplyTo, "<first@x>");
    EXPECT_EQ(envelope.messageID, "bare-id@host");

    EXPECT_EQ(Envelope(items("(NIL NIL NIL NIL NIL NIL NIL NIL \"no id here\" NIL)")).inReplyTo, std::nullopt);
    EXPECT_EQ(Envelope::addresses(IMAPValue::nil()), std::vector<MailAddress>{});

    // Equal envelopes must hash alike, or lookups in hashed containers would miss them.
    EXPECT_EQ(std::hash<Envelope>{}(envelope), std::hash<Envelope>{}(Envelope(envelope)));
    EXPECT_NE(envelope, shortList);
}

// Sender and Reply-To often repeat From, so this covers the moves between sharing that list and
// having one of their own.
TEST(Envelope, SenderAndReplyToReadAsFromUntilTheyDiffer) {
    const AddressList from = {address("Ann", "ann@example.org")};
    const AddressList other = {address("Bea", "bea@example.org")};
    // Each step sets Sender and Reply-To in turn; an envelope given the same lists once, with
    // nothing set before, must read and compare the same.
    struct Step {
        const char* name;
        AddressList sender;
        AddressList replyTo;
    };
    // The steps run on one envelope, so their order matters: going from "both differ" to "Reply-To
    // differs" returns Sender to From while Reply-To keeps its own list.
    const std::vector<Step> steps = {
        {"both From", from, from},         {"Sender differs", other, from}, {"both differ", other, other},
        {"Reply-To differs", from, other}, {"both From again", from, from}, {"both empty", {}, {}},
    };
    Envelope envelope;
    // From is set before the other two because the setters compare against the From of that
    // moment.
    envelope.from = from;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        envelope.setSender(step.sender);
        envelope.setReplyTo(step.replyTo);
        EXPECT_EQ(envelope.sender(), step.sender);
        EXPECT_EQ(envelope.replyTo(), step.replyTo);
        Envelope fresh;
        fresh.from = from;
        fresh.setSender(step.sender);
        fresh.setReplyTo(step.replyTo);
        // A list left over from an earlier step would make the reused envelope differ from the
        // fresh one, in comparison or in hash.
        EXPECT_EQ(envelope, fresh);
        EXPECT_EQ(std::hash<Envelope>{}(envelope), std::hash<Envelope>{}(fresh));
        const Envelope copy = envelope;
        // A copy must carry along any separate Sender and Reply-To lists.
        EXPECT_EQ(copy.sender(), step.sender);
        EXPECT_EQ(copy.replyTo(), step.replyTo);
    }
    // A list equal to From when set follows From afterwards.
    envelope.setSender(from);
    envelope.setReplyTo(other);
    // Sender now moves with From from Ann to Bea. Reply-To was set to Bea while From was still
    // Ann, so it reads the same through its own list.
    envelope.from = other;
    EXPECT_EQ(envelope.sender(), other);
    EXPECT_EQ(envelope.replyTo(), other);
}
