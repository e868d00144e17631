/*
 * Composes outgoing messages to bytes, parses those bytes back and expects the same headers,
 * bodies and attachments. The tests start from the fixture's message, whose headers are hard to
 * encode, change the fields they are about, and pass the result through MessageComposer::compose
 * and ParsedMessage. Headers must match exactly, while bodies are compared only after line ends
 * are evened out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "MIME/MessageComposer.h"
#include "MIME/ParsedMessage.h"

namespace corvane {
namespace {

MailAddress named(std::string_view name, std::string_view email) { return MailAddress(name, email); }
MailAddress bare(std::string_view email) { return MailAddress(std::nullopt, email); }

// The composer writes CR LF line ends and ends every body with one; the reader keeps what it got.
std::string comparable(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before LF is dropped, so "a\r\nb\r\n" becomes "a\nb" once the
        // trailing LFs go; a lone CR stays and would show up as a difference.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Since 131 is odd, 256 bytes in a row hold each byte value once (7, 138, 13, ...), so 5000 bytes
// include NUL, CR, LF and values beyond ASCII. The data is the same on every run.
std::string binary(std::size_t size) {
    std::string data;
    for (std::size_t i = 0; i < size; ++i) data += static_cast<char>((i * 131 + 7) % 256);
    return data;
}

struct RoundTrip : ::testing::Test {
    OutgoingMessage message() {
        std::string longName;
        // Each round adds 6 UTF-8 bytes, 720 in all. The subject therefore ends in a space, which
        // has to survive as well.
        for (int i = 0; i < 120; ++i) longName += "\u00E9t\u00E9 ";
        OutgoingMessage m(named("Zo\u00EB \u00C5berg", "zoe@example.com"),
                          {named("\u738B\u5C0F\u660E", "wang@example.cn"), named("O'Brien, Pat (Ops)", "pat@example.ie"),
                           bare("plain@example.org")},
                          {named("Jos\u00E9 \U0001F469\u200D\U0001F4BB", "jose@example.es")},
                          {named("Hidden Person", "hidden@example.net")},
                          "R\u00E9union: caf\u00E9 \u2615 & \"quotes\" \u2014 " + longName, "", "<parent@example.com>",
                          {"<root@example.com>", "<parent@example.com>"},
                          Date(std::chrono::seconds(1781553610)), std::string("<rt-1@example.com>"));
        // A name of 1200 letters without a space offers nowhere to fold.
        m.replyTo = {named(std::string(1200, 'r'), "reply@example.com")};
        return m;
    }

    // Bcc is left out because whether it is written depends on the arguments to compose; each test
    // that cares checks it itself.
    void expectSameHeaders(const OutgoingMessage& m, const ParsedMessage& p) {
        EXPECT_EQ(p.subject, m.subject);
        EXPECT_EQ(p.from, std::vector<MailAddress>{m.from});
        EXPECT_EQ(p.to, m.to);
        EXPECT_EQ(p.cc, m.cc);
        EXPECT_EQ(p.replyTo, m.replyTo);
        EXPECT_EQ(p.messageID, m.messageID);
        EXPECT_EQ(p.inReplyTo, m.inReplyTo);
        EXPECT_EQ(p.references, m.references);
        EXPECT_EQ(p.date, m.date);
    }
};

TEST_F(RoundTrip, PlainTextMessage) {
    for (const std::string& body : std::vector<std::string>{"Hello,\nplain ASCII.\n", std::string("Gr\u00FC\u00DFe \U0001F600\n\n-- \nme"),
                                   std::string(2000, 'x') + "\nend", std::string("bare\rcarriage")}) {
        OutgoingMessage m = message();
        m.body = body;
        ParsedMessage p(MessageComposer::compose(m, "Asia/Kolkata"));
        expectSameHeaders(m, p);
        // With compose's default arguments the Bcc set by message() is not written; the draft test
        // below gets it back.
        EXPECT_TRUE(p.bcc().empty());
        ASSERT_TRUE(p.textBody);
        std::string expected = body;
        // A lone CR is expected back as a line break: "bare\rcarriage" returns as two lines.
        std::replace(expected.begin(), expected.end(), '\r', '\n');
        EXPECT_EQ(comparable(*p.textBody), comparable(expected));
        EXPECT_FALSE(p.htmlBody);
        EXPECT_TRUE(p.attachments.empty());
    }
}

// Values too long for one line come back whole, whether folded at spaces or encoded.
TEST_F(RoundTrip, LongSubjectsAndNames) {
    std::string words;
    while (words.size() < 2500) words += "word" + std::to_string(words.size()) + " ";
    // Ends the text in a word, as the loop leaves a trailing space.
    words += "end";
    // Three shapes: spaces throughout, no space at all, and a 1500-letter run with spaces only
    // near its ends.
    for (const std::string& text : {words, std::string(2500, 's'), "Dr. " + std::string(1500, 'q') + " Jr."}) {
        OutgoingMessage m = message();
        m.subject = text;
        m.to = {named(text, "long@example.com"), bare("short@example.com")};
        ParsedMessage p(MessageComposer::compose(m, "UTC"));
        expectSameHeaders(m, p);
    }
}

TEST_F(RoundTrip, DraftWithHtmlInlineImagesAndAttachments) {
    OutgoingMessage m = message();
    m.body = "Voil\u00E0 the pictures.\n";
    // The cid differs in case from the first attachment's content ID, yet that image is expected
    // back as inline.
    m.htmlBody = "<p>Voil\u00E0 <img src=\"cid:Pic.1@Example.COM\"> " + std::string(300, 'w') + "</p>";
    std::string longFile;
    for (int i = 0; i < 200; ++i) longFile += "\u00E9";
    m.attachments = {
        OutgoingAttachment(Uuid::random(), "photo \u00E9t\u00E9.jpg", "image/jpeg", binary(5000), "<pic.1@example.com>"),
        OutgoingAttachment(Uuid::random(), "R\u00E9sum\u00E9 \u201Cfinal\u201D.pdf", "application/pdf", binary(100)),
        OutgoingAttachment(Uuid::random(), "\u6587\u4EF6 \"quoted\".txt", "text/plain", "text attachment\n"),
        OutgoingAttachment(Uuid::random(), longFile + ".bin", "application/octet-stream", ""),
        OutgoingAttachment(Uuid::random(), std::string(61, 'a') + ".txt", "text/plain", "a"),
    };
    m.draftFormat = "rich";
    std::string bytes = MessageComposer::compose(m, "UTC", true, true);
    ParsedMessage p(bytes);

    expectSameHeaders(m, p);
    EXPECT_EQ(p.bcc(), m.bcc);
    EXPECT_EQ(p.headers.first("X-Corvane-Draft"), "1");
    EXPECT_EQ(p.headers.first("X-Corvane-Format"), "rich");
    ASSERT_TRUE(p.textBody);
    EXPECT_EQ(comparable(*p.textBody), comparable(m.body));
    ASSERT_TRUE(p.htmlBody);
    EXPECT_EQ(comparable(*p.htmlBody), comparable(*m.htmlBody));

    // Stops here on a mismatch, since the loop indexes both lists. The attachment with empty data
    // must be counted too.
    ASSERT_EQ(p.attachments.size(), m.attachments.size());
    for (std::size_t i = 0; i < m.attachments.size(); ++i) {
        const auto& sent = m.attachments[i];
        const auto& got = p.attachments[i];
        EXPECT_EQ(got.filename, sent.filename) << i;
        EXPECT_EQ(got.mimeType, sent.mimeType) << i;
        EXPECT_EQ(got.data, sent.data) << i;
    }
    EXPECT_TRUE(p.attachments[0].isInline);
    EXPECT_EQ(p.attachments[0].contentID, "pic.1@example.com");
    for (std::size_t i = 1; i < p.attachments.size(); ++i) EXPECT_FALSE(p.attachments[i].isInline) << i;
    // The inline image is the one attachment not counted as visible, leaving 4 of 5.
    EXPECT_EQ(p.visibleAttachments().size(), m.attachments.size() - 1);
}

}  // namespace
}  // namespace corvane
