/*
 * Checks how mailto links become the fields of a new message, and how those fields are written
 * back as a query or as JSON. Reading splits the link first and decodes escapes afterwards, then
 * tidies each field by its own rule: addresses are kept or dropped one by one, the subject becomes
 * a single line of limited length, and the body keeps its line breaks as "\n". Writing is not an
 * exact mirror, since line breaks change form on the way out and back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Support/Json.h"
#include "Surfaces/MailtoRequest.h"

namespace corvane {
namespace {

using List = std::vector<std::string>;

// For links that must be readable. A failure is recorded, and an empty request is returned so that
// the caller's checks still run.
MailtoRequest read(const std::string& text) {
    const auto request = MailtoRequest::fromString(text);
    EXPECT_TRUE(request) << text;
    return request.value_or(MailtoRequest{});
}

TEST(MailtoRequest, ReadsTheExamplesOfTheMailtoStandard) {
    struct Case {
        std::string text;
        List to;
        List cc;
        std::string subject;
        std::string body;
        std::optional<std::string> inReplyTo;
    };
    // Addresses before the "?" come first and those from "to" fields are appended. Field names
    // ignore case, repeated cc fields add up, and unknown names such as "blat" are ignored. An
    // escaped "%3F" belongs to the address, because the query is split off before decoding.
    const std::vector<Case> cases = {
        {"mailto:chris@example.com", {"chris@example.com"}, {}, "", "", {}},
        {"mailto:infobot@example.com?subject=current-issue", {"infobot@example.com"}, {}, "current-issue", "", {}},
        {"mailto:infobot@example.com?body=send%20current-issue%0D%0Asend%20index",
         {"infobot@example.com"}, {}, "", "send current-issue\nsend index", {}},
        {"mailto:list@example.org?In-Reply-To=%3C3469A91.D10AF4C@example.com%3E",
         {"list@example.org"}, {}, "", "", "<3469A91.D10AF4C@example.com>"},
        {"mailto:joe@example.com?cc=bob@example.com&body=hello", {"joe@example.com"}, {"bob@example.com"}, "", "hello", {}},
        {"mailto:unlikely%3Faddress@example.com?blat=foop", {"unlikely?address@example.com"}, {}, "", "", {}},
        {"mailto:Mike%26family@example.org", {"Mike&family@example.org"}, {}, "", "", {}},
        {"mailto:user@example.org?subject=caf%C3%A9", {"user@example.org"}, {}, "café", "", {}},
        {"mailto:?to=addr1@an.example,addr2@an.example", {"addr1@an.example", "addr2@an.example"}, {}, "", "", {}},
        {"mailto:addr1@an.example?to=addr2@an.example", {"addr1@an.example", "addr2@an.example"}, {}, "", "", {}},
        {"mailto:user@%E7%B4%8D%E8%B1%86.example.org?subject=Test&body=NATTO",
         {"user@納豆.example.org"}, {}, "Test", "NATTO", {}},
        // Two addresses with an encoded space, "cc" twice in two spellings, a "+" that stays.
        {"MAILTO:a@x.example,%20b@y.example?cc=c@x.example&CC=d@x.example&subject=one%20two+three",
         {"a@x.example", "b@y.example"}, {"c@x.example", "d@x.example"}, "one two+three", "", {}},
        // A later empty in-reply-to clears an earlier one; a body's lone CR is a line break.
        {"mailto:a@x.example?in-reply-to=%3Cid@x%3E&in-reply-to=&body=a%0Db%0D%0Ac", {"a@x.example"}, {}, "", "a\nb\nc", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const MailtoRequest request = read(c.text);
        EXPECT_EQ(request.to, c.to);
        EXPECT_EQ(request.cc, c.cc);
        EXPECT_EQ(request.subject, c.subject);
        EXPECT_EQ(request.body, c.body);
        EXPECT_EQ(request.inReplyTo, c.inReplyTo);
    }
    // Refused are texts with no colon, with another scheme, with "mailto:" only inside a query,
    // with a raw space, and with a byte that is not valid UTF-8.
    for (const char* notMailto : {"", "mailto", "mail:a@x", "https://a.example/?mailto:a@x", "mailto:a@x.example?subject=a b", "mailto:j@x.example\xDF"}) {
        EXPECT_FALSE(MailtoRequest::fromString(notMailto)) << notMailto;
    }
}

TEST(MailtoRequest, HostileLinksReachNoHeaderAndAttachNothing) {
    const MailtoRequest request = read(
        "mailto:victim@example.com%0D%0ABcc:%20spy@evil.example,ok@example.com"
        "?subject=Hello%0D%0ABcc:%20spy@evil.example%E2%80%AE"
        "&cc=%22Boss%22%20%3Cboss@example.com%3E,a@b@c.example,%0Ainjected@evil.example"
        "&bcc=spy@evil.example%0D%0AX-Hdr:%201"
        "&attach=/etc/passwd&Attachment=file:///home/me/.ssh/id_ed25519&from=ceo@example.com&X-Priority=1"
        "&in-reply-to=%3Cid@x%3E%0D%0ABcc:%20spy@evil.example"
        "&body=Hi%00there%E2%80%AE%0D%0Abye");
    // The list is split at commas and each entry judged alone, so the entry with a line break is
    // dropped and its neighbour stays. In cc the entry with two "@" signs goes as well.
    EXPECT_EQ(request.to, (List{"ok@example.com"}));
    EXPECT_EQ(request.cc, (List{"\"Boss\" <boss@example.com>"}));
    EXPECT_TRUE(request.bcc.empty());
    // A line break in a subject becomes one space, and the direction mark U+202E is removed. The
    // text after the break remains, but only as part of the subject.
    EXPECT_EQ(request.subject, "Hello Bcc: spy@evil.example");
    // A line break drops the whole in-reply-to value instead of being cleaned out of it.
    EXPECT_EQ(request.inReplyTo, std::nullopt);
    // The NUL and the direction mark vanish without leaving a space, while the line break stays as
    // "\n".
    EXPECT_EQ(request.body, "Hithere\nbye");

    // A recipient whose display name holds a comma splits into two entries, and the name alone
    // is no address.
    EXPECT_EQ(read("mailto:?to=Doe,%20John%20%3Cj@x.example%3E").to, (List{"John <j@x.example>"}));
}

TEST(MailtoRequest, HugeBodiesAndManyRecipientsReadWhole) {
    std::string text = "mailto:?to=";
    // The last address is followed by a comma too, so the list ends in an empty entry, which must
    // not count as a recipient.
    for (int i = 0; i < 5000; ++i) text += "r" + std::to_string(i) + "@example.com,";
    text += "&body=";
    for (int i = 0; i < 200000; ++i) text += "line%0D%0A";
    const MailtoRequest request = read(text);
    EXPECT_EQ(request.to.size(), 5000u);
    EXPECT_EQ(request.to.back(), "r4999@example.com");
    // Each "line%0D%0A" becomes four letters and one "\n", five bytes, for a million in all.
    EXPECT_EQ(request.body.size(), 200000u * 5);

    std::string subject = "mailto:a@x.example?subject=";
    for (int i = 0; i < 5000; ++i) subject += "ab";
    // The 10000 letters are cut to the limit. Comparing size() with a limit in characters works
    // here because each letter is one byte.
    EXPECT_EQ(read(subject).subject.size(), MailtoRequest::kMaxSubjectCharacters);
}

TEST(MailtoRequest, BuildsTheComposeQueryAndReadsItBack) {
    MailtoRequest request{{"a@x.example", "Ann B <b@x.example>"}, {}, {"c@x.example"}, "1+1 = 2 & more?", "Hi\nthere\r\nbye", "<id@x>"};
    // A "+" is written as %2B and a space as %20, and both "\n" and "\r\n" in the body become
    // %0D%0A. The empty cc leaves no field behind.
    EXPECT_EQ(request.queryString(),
              "to=a@x.example,Ann%20B%20%3Cb@x.example%3E&bcc=c@x.example&subject=1%2B1%20%3D%202%20%26%20more%3F"
              "&body=Hi%0D%0Athere%0D%0Abye&in-reply-to=%3Cid@x%3E");
    const auto back = MailtoRequest::fromString("mailto:?" + request.queryString());
    ASSERT_TRUE(back);
    // Reading gives "\n" for each line break, so the "\r\n" in the original must be replaced
    // before the two can be equal.
    request.body = "Hi\nthere\nbye";
    EXPECT_EQ(*back, request);
    EXPECT_EQ(MailtoRequest{}.queryString(), "");
    // An in-reply-to that is set but empty is left out like a missing one. Letters outside ASCII
    // stay as they are in this string.
    EXPECT_EQ((MailtoRequest{{}, {}, {}, "Grüße", "", std::string()}).queryString(), "subject=Grüße");
}

TEST(MailtoRequest, JsonKeepsTheFieldNamesAndMayLackInReplyTo) {
    const MailtoRequest request{{"a@x.example"}, {}, {}, "s", "b", std::nullopt};
    // Empty lists are written out, but a missing in-reply-to has no field at all. Reading accepts
    // that gap, whereas a missing body is refused below.
    EXPECT_EQ(encodeJson(request).value(), R"({"bcc":[],"body":"b","cc":[],"subject":"s","to":["a@x.example"]})");
    EXPECT_EQ(decodeJson<MailtoRequest>(R"({"bcc":[],"body":"b","cc":[],"subject":"s","to":["a@x.example"]})").value(), request);
    EXPECT_FALSE(decodeJson<MailtoRequest>(R"({"bcc":[],"cc":[],"subject":"s","to":[]})"));
    EXPECT_EQ(std::hash<MailtoRequest>{}(request), std::hash<MailtoRequest>{}(MailtoRequest(request)));
}

}  // namespace
}  // namespace corvane
