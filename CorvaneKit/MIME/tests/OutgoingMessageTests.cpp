/*
 * Checks what an OutgoingMessage and an OutgoingAttachment guarantee before sending: generated
 * identifiers, the recipient list, address validation and the JSON form. Most tests start from
 * messageFrom, which builds a message without recipients, and then set the address lists they
 * need. Generated IDs are random, so messageIDDomain and isLowerHex check their shape and only the
 * domain is compared exactly. Validation failures are compared with their full wording, so a
 * reworded message has to be changed here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MIME/MessageComposer.h"
#include "MIME/OutgoingMessage.h"

namespace corvane {
namespace {

MailAddress bare(std::string_view email) { return MailAddress(std::nullopt, email); }
// Without the constructor's trimming, as a decoded record may hold it.
MailAddress untrimmed(std::string email) {
    // Assigning the field directly keeps the trailing line break that the Bcc validation case
    // depends on.
    MailAddress address;
    address.email = std::move(email);
    return address;
}

// Empty text is refused explicitly, because all_of is true for an empty range.
bool isLowerHex(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

// The domain of "<" + lower-case UUID + "@" + domain + ">", or "(malformed)".
std::string messageIDDomain(std::string_view id) {
    // 39 is the length with an empty domain: "<", 36 characters of UUID, "@" and ">". Testing the
    // size first keeps the fixed indexes below in range.
    if (id.size() < 39 || id.front() != '<' || id.back() != '>' || id[37] != '@') return "(malformed)";
    // Start and length of the five UUID groups, shifted by one for the leading "<".
    for (auto [start, length] : {std::pair{1, 8}, {10, 4}, {15, 4}, {20, 4}, {25, 12}}) {
        if (!isLowerHex(id.substr(start, length))) return "(malformed)";
    }
    if (id[9] != '-' || id[14] != '-' || id[19] != '-' || id[24] != '-') return "(malformed)";
    // The domain starts after the "@" at 37 and stops before the ">". For "x.test" the ID has 45
    // characters, and 45 - 39 = 6 are taken.
    return std::string(id.substr(38, id.size() - 39));
}

OutgoingMessage messageFrom(std::string_view sender, std::optional<std::string> messageID = std::nullopt) {
    return OutgoingMessage(bare(sender), {}, {}, {}, "Hi", "Body", std::nullopt, {}, Date{}, std::move(messageID));
}

TEST(OutgoingMessage, GeneratedMessageIDUsesTheSenderDomain) {
    // The sender's domain is lower-cased. Without an at sign, or with nothing after it, the local
    // domain takes its place.
    EXPECT_EQ(messageIDDomain(messageFrom("Ann@Mail.Example.COM").messageID), "mail.example.com");
    EXPECT_EQ(messageIDDomain(messageFrom("nobody").messageID), MessageComposer::localDomain);
    EXPECT_EQ(messageIDDomain(messageFrom("trailing@").messageID), MessageComposer::localDomain);
    EXPECT_EQ(messageIDDomain(OutgoingMessage::makeMessageID("x.test")), "x.test");
    // The same sender must still get a new ID for each message.
    EXPECT_NE(messageFrom("a@x.test").messageID, messageFrom("a@x.test").messageID);
    // A given ID is kept as it is, even though it lacks the generated form.
    EXPECT_EQ(messageFrom("a@x.test", "<given@x>").messageID, "<given@x>");
    EXPECT_TRUE(MessageComposer::localDomain.ends_with(".local"));
}

TEST(OutgoingMessage, AllRecipientsDropsCaseDuplicatesAndKeepsFirstSpelling) {
    OutgoingMessage m = messageFrom("me@x.test");
    m.to = {bare("Ann@X.test"), bare("bob@x.test")};
    m.cc = {bare("bob@x.test"), bare("carol@x.test")};
    m.bcc = {bare("ann@x.test"), bare("\u00C9LISE@x.test")};
    m.replyTo = {bare("reply@x.test")};
    m.envelopeBcc = {bare("archive@x.test"), bare("\u00E9lise@x.test")};
    // The order is To, Cc, Bcc, then envelope Bcc, and Reply-To is not a recipient. Case is
    // ignored beyond ASCII as well: "É" and "é" count as one letter, so the later "élise" is
    // dropped.
    EXPECT_EQ(m.allRecipients(), (std::vector<std::string>{"Ann@X.test", "bob@x.test", "carol@x.test",
                                                           "\u00C9LISE@x.test", "archive@x.test"}));
}

TEST(OutgoingMessage, ValidateAddressesReportsTheFirstBadAddress) {
    struct Case {
        std::function<void(OutgoingMessage&)> change;
        std::string failure;  // empty: passes
    };
    auto text = [](std::string field, std::string shown, std::string reason) {
        return "The " + field + " address \u201C" + shown + "\u201D " + reason + ". Nothing was sent.";
    };
    // A message without recipients passes, as do a domain without a dot and a doubled at sign. In
    // the reported address a line break is shown as the visible sign U+2424, and an envelope Bcc
    // is reported as "Bcc". The last address has 243 + 12 = 255 characters, which is too long, and
    // only its first 80 are shown.
    const Case cases[] = {
        {[](OutgoingMessage&) {}, ""},
        {[](OutgoingMessage& m) { m.to = {bare("a@localhost"), bare("b@@x")}; }, ""},
        {[](OutgoingMessage& m) {
             // Both addresses are bad, which proves that the sender is checked before To.
             m.from = bare("nobody");
             m.to = {bare("")};
         },
         text("sender", "nobody", "isn't an email address")},
        {[](OutgoingMessage& m) { m.to = {bare("ok@x.test"), bare("@x.test")}; },
         text("To", "@x.test", "isn't an email address")},
        {[](OutgoingMessage& m) { m.cc = {bare("Ann <a@x.test>")}; },
         text("Cc", "Ann <a@x.test>", "contains \u201C<\u201D or \u201C>\u201D")},
        {[](OutgoingMessage& m) { m.bcc = {untrimmed("a@x.test\n")}; },
         text("Bcc", "a@x.test\u2424", "contains a line break or another control character")},
        {[](OutgoingMessage& m) { m.to = {bare("a\u00A0b@x.test")}; }, text("To", "a\u00A0b@x.test", "contains spaces")},
        {[](OutgoingMessage& m) { m.replyTo = {bare("reply")}; }, text("Reply-To", "reply", "isn't an email address")},
        {[](OutgoingMessage& m) { m.envelopeBcc = {bare("")}; }, text("Bcc", "", "is empty")},
        {[](OutgoingMessage& m) { m.to = {bare(std::string(243, 'a') + "@example.com")}; },
         text("To", std::string(80, 'a'), "is too long")},
    };
    for (const auto& c : cases) {
        OutgoingMessage m = messageFrom("me@x.test");
        c.change(m);
        auto result = m.validateAddresses();
        if (c.failure.empty()) {
            EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().errorDescription());
        } else {
            // Stops the test here, since a passing result holds no error to read below.
            ASSERT_FALSE(result.has_value()) << c.failure;
            EXPECT_EQ(result.error(), MailError::protocolError(c.failure));
        }
    }
}

TEST(OutgoingAttachment, MimeTypeDefaultAndContentID) {
    OutgoingAttachment a(Uuid::random(), "a.bin", "", "x");
    // The constructor replaces an empty type; decoding from JSON, tested below, does not.
    EXPECT_EQ(a.mimeType, "application/octet-stream");
    EXPECT_EQ(a.size(), 1u);
    for (std::string_view domain : {std::string_view(), std::string_view("x.test")}) {
        std::string id = OutgoingAttachment::makeContentID(domain);
        ASSERT_EQ(id.substr(0, 4), "img-");
        EXPECT_TRUE(isLowerHex(id.substr(4, 16))) << id;
        // Position 20 follows "img-" and 16 hex digits. An empty domain becomes the local one.
        EXPECT_EQ(id.substr(20), "@" + std::string(domain.empty() ? MessageComposer::localDomain : domain));
    }
}

TEST(OutgoingAttachment, JsonForm) {
    auto id = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f").value();
    OutgoingAttachment a(id, "r\u00E9sum\u00E9.pdf", "application/pdf", std::string("\0\xff hi", 5));
    // Keys are in alphabetical order, the UUID is written in upper case, and an unset contentID
    // has no key. The data starts with a zero byte, so the string above needs its explicit length
    // of 5.
    EXPECT_EQ(encodeJson(a).value(),
              R"({"data":"AP8gaGk=","filename":"résumé.pdf","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","mimeType":"application/pdf"})");
    // The first encoding had no contentID, so the round trip has to cover it.
    a.contentID = "img-1@x";
    auto back = decodeJson<OutgoingAttachment>(encodeJson(a).value());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, a);

    auto empty = decodeJson<OutgoingAttachment>(
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","filename":"f","mimeType":"","data":""})");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->mimeType, "");  // stored as read, not defaulted
    EXPECT_EQ(empty->contentID, std::nullopt);
    // Empty data is accepted, but a missing data key makes decoding fail, as does an id that is no
    // UUID.
    EXPECT_FALSE(decodeJson<OutgoingAttachment>(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","filename":"f","mimeType":""})"));
    EXPECT_FALSE(decodeJson<OutgoingAttachment>(R"({"id":"nope","filename":"f","mimeType":"","data":""})"));
}

}  // namespace
}  // namespace corvane
