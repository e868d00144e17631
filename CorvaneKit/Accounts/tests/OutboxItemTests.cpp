/*
 * Pins down how a queued mail item is read from and written to its JSON file form, and what is
 * derived from it for sending. The tests share fixed ids, one creation date and one set of JSON
 * options. They start either from a complete item built in memory or from the smallest JSON object
 * that still reads, with extra members spliced in. Reading is lenient about missing keys and
 * unknown states but strict about the form of other values. The later tests cover recipients,
 * validation and the message handed on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

#include "Accounts/OutboxItem.h"

namespace corvane {
namespace {

// Parsed when the program starts, so the text must be a valid UUID: an empty result would be
// dereferenced before any test runs.
const Uuid kID = *Uuid::parse("11111111-2222-4333-8444-555555555555");
const Uuid kAccount = *Uuid::parse("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
// A whole second on purpose: the file's date form drops fractions, so this value comes back
// unchanged.
const Date kCreated = *iso8601::parse("2025-03-01T09:30:00Z");

const JsonOptions kFileOptions{.dates = JsonDateCoding::iso8601};

// The arguments are positional and several neighbours share a type, so swapping To, Cc and Bcc
// would still compile. The exact text expected in the writing test, with only "to" filled, is what
// would show it.
OutboxItem makeItem() {
    return OutboxItem(kID, kAccount, "ann@example.com", "", "", "Hello", "Body", std::nullopt, {},
                      "<m1@example.com>", {}, std::nullopt, std::nullopt, false, false, std::nullopt,
                      kCreated, kCreated, false, OutboxItem::Scheduled{}, 0);
}

// An item object with the three required keys and `extra` members (JSON text, leading comma).
std::string itemJSON(const std::string& extra = "") {
    // The account id is in lower case here, while kAccount is parsed from capitals. Comparing the
    // two shows that letter case plays no part in reading an id; writing uses capitals.
    return R"({"id":"11111111-2222-4333-8444-555555555555","accountID":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee",)"
           R"("messageID":"<m1@example.com>")" +
           extra + "}";
}

TEST(OutboxItem, MinimalObjectReadsWithItsDefaults) {
    // A missing "created" is filled from the clock during the read, so its exact value can't be
    // known. Readings taken just before and just after give the window it must fall in.
    const Date before = corvane::currentDate();
    const auto item = decodeJson<OutboxItem>(itemJSON(), kFileOptions);
    const Date after = corvane::currentDate();
    ASSERT_TRUE(item) << item.error().description();
    EXPECT_EQ(item->id, kID);
    EXPECT_EQ(item->accountID, kAccount);
    EXPECT_TRUE(item->to.empty() && item->cc.empty() && item->bcc.empty() && item->subject.empty() &&
                item->body.empty());
    EXPECT_TRUE(item->attachments.empty() && item->references.empty());
    EXPECT_EQ(item->status, OutboxItem::Status{OutboxItem::Scheduled{}});
    EXPECT_EQ(item->attempts, 0);
    EXPECT_FALSE(item->isScheduled);
    EXPECT_GE(item->created, before);
    EXPECT_LE(item->created, after);
    // The fallback is the item's own creation date. A second look at the clock could differ by a
    // tiny amount and break this equality.
    EXPECT_EQ(item->sendAt, item->created);
}

// A state this code can't read must not cost the user the whole item, so it turns into a failure
// with a fixed reason while the other fields load.
TEST(OutboxItem, StatusThatDoesNotReadMarksANewerWriter) {
    const OutboxItem::Status newer = OutboxItem::Failed{std::string(OutboxItem::kNewerVersionReason)};
    struct Case {
        const char* status;
        OutboxItem::Status expected;
    };
    // Exactly one known key has to be present. "scheduled" beside "deferred" counts as one and is
    // accepted; "scheduled" beside "sending" counts as two, and an empty object as none, so both
    // give the newer-version failure. An explicit null gives it too, unlike a missing status,
    // which reads as scheduled.
    const Case cases[] = {
        {R"({"scheduled":{}})", OutboxItem::Scheduled{}},
        {R"({"sending":{}})", OutboxItem::Sending{}},
        {R"({"sending":{"helper":true}})", OutboxItem::Sending{.byHelper = true}},
        {R"({"sending":{"helper":"yes"}})", OutboxItem::Sending{}},  // a mark that doesn't read: the app's
        {R"({"failed":{"_0":"Refused"}})", OutboxItem::Failed{"Refused"}},
        {R"({"scheduled":{},"deferred":{}})", OutboxItem::Scheduled{}},  // the unknown key is not counted
        {R"({"deferred":{"until":"x"}})", newer},
        {R"({})", newer},
        {R"({"scheduled":{},"sending":{}})", newer},
        {R"(null)", newer},
        {R"("scheduled")", newer},
        {R"({"failed":{}})", newer},
        {R"({"failed":{"_0":7}})", newer},
    };
    for (const Case& c : cases) {
        const auto item = decodeJson<OutboxItem>(
            itemJSON(std::string(R"(,"subject":"S","status":)") + c.status), kFileOptions);
        ASSERT_TRUE(item) << c.status;
        EXPECT_EQ(item->status, c.expected) << c.status;
        EXPECT_EQ(item->subject, "S") << "the rest of the item reads normally: " << c.status;
    }
}

TEST(OutboxItem, OnlyTheHelpersClaimIsMarked) {
    // The app's claim is written as it always was; the helper's adds its mark, and both read back.
    for (const auto& [sending, written] : {std::pair{OutboxItem::Sending{}, R"({"sending":{}})"},
                                           std::pair{OutboxItem::Sending{.byHelper = true}, R"({"sending":{"helper":true}})"}}) {
        // Converted to Status first, because the outer "sending" key belongs to the encoding of
        // the whole state.
        const OutboxItem::Status status = sending;
        const auto json = encodeJson(status, kFileOptions);
        ASSERT_TRUE(json);
        EXPECT_EQ(*json, written);
        EXPECT_EQ(decodeJson<OutboxItem::Status>(*json, kFileOptions), status);
    }
}

// Only the status is forgiven. A wrong type or range in another field fails the read, so a damaged
// value is not silently replaced by a default.
TEST(OutboxItem, AnyOtherValueOfTheWrongFormMakesTheItemUnreadable) {
    // The UID has to fit 32 unsigned bits: 4294967296 is one too many, while 4294967295 is
    // accepted further down. The date fails for its space in place of "T", and the attachment has
    // nothing beyond id, filename and mimeType.
    const char* cases[] = {
        R"(,"attempts":"1")",
        R"(,"created":"2025-03-01 09:30:00")",
        R"(,"replyUID":-1)",
        R"(,"replyUID":4294967296)",
        R"(,"to":["a@example.com"])",
        R"(,"attachments":[{"id":"11111111-2222-4333-8444-555555555555","filename":"a","mimeType":"text/plain"}])",
        R"(,"fromAddress":{"name":"No address"})",
        R"(,"format":1)",
    };
    for (const char* extra : cases)
        EXPECT_FALSE(decodeJson<OutboxItem>(itemJSON(extra), kFileOptions)) << extra;
    // Here accountID is left out, and a required key has no default to fall back on.
    EXPECT_FALSE(decodeJson<OutboxItem>(R"({"id":"11111111-2222-4333-8444-555555555555","messageID":"m"})",
                                        kFileOptions));
    // Null reads as absent, and a format of a newer version is kept as written.
    const auto item = decodeJson<OutboxItem>(
        itemJSON(R"(,"to":null,"replyUID":4294967295,"format":"slides")"), kFileOptions);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->replyUID, 4294967295U);
    EXPECT_EQ(item->format, "slides");
    // The unknown name stays in the field as text but maps to no compose format, so callers must
    // handle an empty result.
    EXPECT_FALSE(item->composeFormat());
}

TEST(OutboxItem, WritesEveryKeyItAlwaysWritesAndLeavesAbsentOptionalsOut) {
    OutboxItem item = makeItem();
    item.status = OutboxItem::Failed{"Refused"};
    const auto text = encodeJson(item, kFileOptions);
    ASSERT_TRUE(text);
    // The comparison is on the exact text, so it also fixes the key order, which is alphabetical.
    // Empty strings and lists are written out; unset optionals such as replyUID and inReplyTo
    // leave no key at all.
    EXPECT_EQ(
        *text,
        R"({"accountID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","archiveOriginal":false,"attachments":[],)"
        R"("attempts":0,"bcc":"","body":"Body","cc":"","created":"2025-03-01T09:30:00Z",)"
        R"("id":"11111111-2222-4333-8444-555555555555","isScheduled":false,"messageID":"<m1@example.com>",)"
        R"("references":[],"savedAsDraft":false,"sendAt":"2025-03-01T09:30:00Z",)"
        R"("status":{"failed":{"_0":"Refused"}},"subject":"Hello","to":"ann@example.com"})");
}

TEST(OutboxItem, EveryFieldSurvivesARoundTripExceptFractionsOfSeconds) {
    OutboxItem item = makeItem();
    item.cc = "Bob <bob@example.com>";
    item.bcc = "carol@example.com";
    item.inReplyTo = "<parent@example.com>";
    item.references = {"<root@example.com>", "<parent@example.com>"};
    // The length is given because the content starts with a zero byte, where a plain C string
    // would end. 0xFF is not valid UTF-8, so the bytes only survive if they are encoded for JSON.
    item.attachments = {OutgoingAttachment(kID, "a.txt", "text/plain", std::string("\0\xff", 2), "cid1")};
    item.replyMailbox = "INBOX";
    item.replyUID = 42;
    item.archiveOriginal = true;
    item.savedAsDraft = true;
    item.followUpDays = 3;
    // This is 10:30:00.250, which is written as 10:30:00 and loses its quarter second.
    item.sendAt = kCreated + std::chrono::hours(1) + std::chrono::milliseconds(250);
    item.isScheduled = true;
    item.status = OutboxItem::Sending{};
    item.attempts = 2;
    item.htmlBody = "<p>Body</p>";
    item.fromAddress = MailAddress("Me", "me@example.com");
    item.replyTo = std::vector{MailAddress(std::nullopt, "reply@example.com")};
    item.envelopeBcc = std::vector{MailAddress(std::nullopt, "archive@example.com")};
    item.format = "markdown";
    item.composeSource = "**Body**";
    item.retryNote = "Waiting for the network";

    const auto back = decodeJson<OutboxItem>(*encodeJson(item, kFileOptions), kFileOptions);
    ASSERT_TRUE(back) << back.error().description();
    // The items must differ at first, which proves the fraction was dropped. Once sendAt is cut to
    // the whole hour they are equal, so nothing else was lost.
    EXPECT_NE(*back, item);
    item.sendAt = kCreated + std::chrono::hours(1);
    EXPECT_EQ(*back, item);
    EXPECT_EQ(std::hash<OutboxItem>{}(*back), std::hash<OutboxItem>{}(item));
    EXPECT_EQ(back->composeFormat(), ComposeFormat::markdown);
}

TEST(OutboxItem, RecipientsAndValidation) {
    OutboxItem item = makeItem();
    item.to = "ann@example.com";
    item.cc = "Bob <bob@example.com>, ann@example.com";
    const std::vector<MailAddress> recipients = item.recipients();
    ASSERT_EQ(recipients.size(), 3U);
    EXPECT_EQ(recipients[0].email, "ann@example.com");
    EXPECT_EQ(recipients[1].email, "bob@example.com");
    EXPECT_EQ(recipients[2].email, "ann@example.com");

    struct Case {
        const char* to;
        const char* cc;
        const char* bcc;
        std::optional<std::string> error;
    };
    // One valid address in To is enough, and empty Cc and Bcc are fine. Otherwise the first
    // address that fails is quoted: "nodot@host, second" names only nodot@host. A domain without a
    // dot is refused, in Bcc as well.
    const Case cases[] = {
        {"", "", "", "Add at least one recipient."},
        {"ann@example.com", "bob", "",
         "\u201C"
         "bob\u201D doesn't look like an email address."},
        {"ann@example.com", "", "bad@localhost",
         "\u201C"
         "bad@localhost\u201D doesn't look like an email address."},
        {"nodot@host, second", "", "",
         "\u201C"
         "nodot@host\u201D doesn't look like an email address."},
        {"ann@example.com", "bob@example.com", "carol@example.org", std::nullopt},
    };
    // One item serves all rounds, so each round sets all three fields and nothing carries over
    // from the round before.
    for (const Case& c : cases) {
        item.to = c.to;
        item.cc = c.cc;
        item.bcc = c.bcc;
        EXPECT_EQ(item.validationError(), c.error) << c.to << " | " << c.cc << " | " << c.bcc;
    }
}

TEST(OutboxItem, OutgoingMessageTakesTheChosenIdentityOverTheAccount) {
    OutboxItem item = makeItem();
    item.cc = "bob@example.com";
    item.inReplyTo = "<parent@example.com>";
    item.references = {"<parent@example.com>"};
    item.htmlBody = "<p>Body</p>";
    item.format = "rich";
    item.retryNote = "note";
    const MailAddress account("Account Name", "account@example.com");
    // Five minutes after the stored dates, so the check on the message date can tell the passed
    // time from created and sendAt.
    const Date sent = kCreated + std::chrono::minutes(5);

    OutgoingMessage message = item.outgoingMessage(account, sent);
    EXPECT_EQ(message.from, account);
    EXPECT_EQ(message.to, MailAddress::parseList("ann@example.com"));
    EXPECT_EQ(message.cc, MailAddress::parseList("bob@example.com"));
    EXPECT_TRUE(message.bcc.empty());
    EXPECT_EQ(message.subject, "Hello");
    EXPECT_EQ(message.body, "Body");
    EXPECT_EQ(message.inReplyTo, item.inReplyTo);
    EXPECT_EQ(message.references, item.references);
    EXPECT_EQ(message.date, sent);
    EXPECT_EQ(message.messageID, "<m1@example.com>");
    EXPECT_EQ(message.htmlBody, item.htmlBody);
    EXPECT_TRUE(message.replyTo.empty());
    EXPECT_TRUE(message.envelopeBcc.empty());
    // The item has the format "rich", yet the outgoing message gets no draft format from it.
    EXPECT_FALSE(message.draftFormat);

    item.fromAddress = MailAddress(std::nullopt, "alias@example.com");
    item.replyTo = std::vector{MailAddress(std::nullopt, "reply@example.com")};
    item.envelopeBcc = std::vector{MailAddress(std::nullopt, "keep@example.com")};
    // Built again from the changed item: the message is a snapshot and doesn't follow later edits.
    message = item.outgoingMessage(account, sent);
    EXPECT_EQ(message.from,
              MailAddress(std::nullopt, "alias@example.com"));  // the account's name is not kept
    EXPECT_EQ(message.replyTo, *item.replyTo);
    EXPECT_EQ(message.envelopeBcc, *item.envelopeBcc);
}

}  // namespace
}  // namespace corvane
