/*
 * Builds raw messages in memory, parses them and checks what the composer makes of them: the
 * format to edit in, the quoted original for a reply or forward, and the bodies to send. Starting
 * documents are compared through summary() or as plain text, so blank paragraphs count as much as
 * words. Where a rule is shared with plain-text mail, the expected value comes from ReplyBuilder
 * or Signature, which keeps the two kinds of message in step.
 */
#include <gtest/gtest.h>

#include <string>

#include "Compose/RichCompose.h"
#include "Compose/RichDocument.h"
#include "Compose/RichPlainText.h"
#include "Compose/tests/RichDocumentSummary.h"
#include "MIME/ParsedMessage.h"
#include "MIME/ReplyBuilder.h"
#include "MIME/Signature.h"

namespace corvane {
namespace {

using testing::summary;

// Each header line passed in must bring its own CRLF; the one added here is the empty line that
// ends the headers. With no headers the message starts with that empty line.
ParsedMessage message(const std::string& headers, const std::string& body = "Hi\r\nthere\r\n") {
    return ParsedMessage(headers + "\r\n" + body);
}

const std::string kHTML = "Content-Type: text/html; charset=utf-8\r\n";

// The X-Corvane-Format header wins over the content type when its value is known, so "plain" on an
// HTML message stays plain. An unknown value such as "html" is ignored and the content type
// decides.
TEST(RichCompose, FormatOfAStoredMessage) {
    const struct {
        std::string headers;
        std::string body;
        ComposeFormat format;
    } cases[] = {
        {"X-Corvane-Format:  markdown \t\r\n", "x", ComposeFormat::markdown},
        {"X-Corvane-Format: RICH\r\n", "x", ComposeFormat::rich},
        {"x-corvane-format: html\r\n" + kHTML, "<p>x</p>", ComposeFormat::rich},
        {"X-Corvane-Format: html\r\n", "x", ComposeFormat::plain},
        {kHTML, "<p>x</p>", ComposeFormat::rich},
        {kHTML, "", ComposeFormat::rich},
        {"", "x", ComposeFormat::plain},
        {"X-Corvane-Format: plain\r\n" + kHTML, "<p>x</p>", ComposeFormat::plain},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichCompose::format(message(c.headers, c.body)), c.format) << c.headers;
    // The raw value is matched with its case, so accepting "RICH" above is not the work of
    // fromRawValue.
    EXPECT_FALSE(ComposeFormat::fromRawValue("Rich"));
}

// The first From address is the one named, by display name, else by address, else as "someone". A
// missing date leaves its place empty, hence "On ,".
TEST(RichCompose, ReplyQuoteHeaders) {
    const ParsedMessage dated = message(
        "From: Ann Lee <ann@example.com>, Bob <bob@example.com>\r\n"
        "Date: Tue, 03 Mar 2026 09:15:00 +0000\r\n");
    const QuotedOriginal reply = QuotedOriginal::replyingTo(dated);
    EXPECT_EQ(reply.kind, QuotedOriginal::Kind::reply);
    EXPECT_EQ(reply.header, "On " + ReplyBuilder::attributionDate(dated.date) + ", Ann Lee wrote:");
    EXPECT_EQ(reply.text, "Hi\nthere\n");
    // The body ends in a line break, so a third, empty line follows "there"; it needs a <br>
    // because an empty div has no height.
    EXPECT_EQ(reply.html, "<div>Hi</div><div>there</div><div><br></div>");

    EXPECT_EQ(QuotedOriginal::replyingTo(message("From: ann@example.com\r\n")).header,
              "On , ann@example.com wrote:");
    EXPECT_EQ(QuotedOriginal::replyingTo(message("Subject: x\r\n")).header, "On , someone wrote:");
}

// From and Subject lines are written even when empty, while Date, To and Cc lines appear when the
// message has them.
TEST(RichCompose, ForwardHeaderBlock) {
    const ParsedMessage plans = message(
        "From: Ann Lee <ann@example.com>\r\nSubject: Plans\r\nTo: Bob <bob@example.com>, "
        "carol@example.com\r\n" +
            kHTML,
        "<html><head><title>T</title></head><body><p onclick=\"x()\">Body</p></body></html>");
    const QuotedOriginal forward = QuotedOriginal::forwarding(plans);
    EXPECT_EQ(forward.kind, QuotedOriginal::Kind::forward);
    EXPECT_EQ(forward.header,
              "---------- Forwarded message ----------\nFrom: Ann Lee <ann@example.com>\nSubject: Plans\n"
              "To: Bob <bob@example.com>, carol@example.com");
    // The title goes together with its text, and the onclick attribute is dropped from the
    // paragraph that stays.
    EXPECT_EQ(forward.html, "<p>Body</p>");

    const ParsedMessage full = message("Date: Tue, 03 Mar 2026 09:15:00 +0000\r\nCc: d@example.com\r\n");
    EXPECT_EQ(QuotedOriginal::forwarding(full).header,
              "---------- Forwarded message ----------\nFrom: \nDate: " +
                  ReplyBuilder::attributionDate(full.date) + "\nSubject: \nCc: d@example.com");
}

TEST(RichCompose, SignaturesAndStartingDocuments) {
    EXPECT_TRUE(RichCompose::signatureParagraphs("  \n").empty());
    EXPECT_TRUE(RichCompose::signatureParagraphs(std::nullopt).empty());
    EXPECT_EQ(summary(RichDocument{{RichBlock(RichParagraph())}}), "[div]");
    // The summary works on documents, so the paragraphs are wrapped in one. The cases below show
    // blank lines cut at both ends but kept in the middle, and Markdown read inside the signature.
    auto paragraphs = [](const std::optional<std::string>& signature) {
        RichDocument document;
        for (const RichParagraph& p : RichCompose::signatureParagraphs(signature))
            document.blocks.emplace_back(p);
        return summary(document);
    };
    EXPECT_EQ(paragraphs("Ann"), "[div] \"-- \" / [div] \"Ann\"");
    EXPECT_EQ(paragraphs("\nAnn\r\n\r\n*Team* https://a.example\n"),
              "[div] \"-- \" / [div] \"Ann\" / [div] / [div] \"Team\":i \" \" "
              "\"https://a.example\":@https://a.example");

    EXPECT_EQ(summary(RichCompose::newDocument(std::nullopt)), "[div]");
    EXPECT_EQ(summary(RichCompose::newDocument("Ann")), "[div] / [div] / [div] \"-- \" / [div] \"Ann\"");
    const QuotedOriginal quote{QuotedOriginal::Kind::reply, "On x:", "", ""};
    EXPECT_EQ(summary(RichCompose::replyDocument(quote, std::nullopt)), "[div] / [div] / {reply|On x:}");
    // The signature stands above the quote, with one more empty paragraph between them than in the
    // case without a signature.
    EXPECT_EQ(summary(RichCompose::replyDocument(quote, "Ann")),
              "[div] / [div] / [div] \"-- \" / [div] \"Ann\" / [div] / {reply|On x:}");
}

TEST(RichCompose, BodyPartsAndDocumentTags) {
    EXPECT_EQ(RichCompose::htmlDocument(""), "<html><body></body></html>");
    // The item has 60 + 1 + 30 = 91 characters, too long for one line of the text part. The second
    // line is indented by three spaces, the width of "1. ", so that it lines up with the item's
    // text.
    RichParagraph item = RichParagraph::fromText(std::string(60, 'a') + " " + std::string(30, 'b'));
    item.list = RichListKind::numbered;
    const RichCompose::BodyParts parts = RichCompose::bodyParts(RichDocument{{RichBlock(item)}});
    EXPECT_EQ(parts.text, "1. " + std::string(60, 'a') + "\n   " + std::string(30, 'b'));
    EXPECT_EQ(parts.html, "<html><body><ol><li>" + std::string(60, 'a') + " " + std::string(30, 'b') +
                              "</li></ol></body></html>");

    // Tag names match in any case but must match whole: "header" and "bodyguard" begin like
    // wrapper tags and stay. Just the tags go, so the title inside the head is kept.
    EXPECT_EQ(
        RichCompose::stripDocumentWrapper(
            "<HTML><HEAD><title>t</title></HEAD><BODY class=\"x\"><header>h</header><bodyguard>g</bodyguard>"
            "</BODY></HTML>"),
        "<title>t</title><header>h</header><bodyguard>g</bodyguard>");
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// A new message that starts with plain text: the same text and signature placement as the
// plain-text rule, the text never read as Markdown while the signature's lines are.
TEST(RichComposeNewDocument, AStartingTextIsPlacedAsInAPlainBody) {
    const std::string texts[] = {"", "  ", "Hello", "**not bold**\n> not quoted", "\n\nBelow the block"};
    const std::optional<std::string> signatures[] = {std::nullopt, std::string("  "),
                                                     std::string(" Ann\nBo ")};
    for (const auto& text : texts)
        for (const auto& signature : signatures) {
            const RichDocument document = RichCompose::newDocument(text, signature);
            // A plain document shows that "**not bold**" and "> not quoted" were kept as
            // characters and did not become formatting.
            EXPECT_TRUE(document.isPlain()) << text;
            EXPECT_EQ(RichPlainText::text(document), Signature::apply(signature, text))
                << text << " / " << signature.value_or("none");
        }
    EXPECT_EQ(RichCompose::newDocument("", std::string("Ann")), RichCompose::newDocument(std::string("Ann")));
    // The stars around "Hi" survive in the plain text, while those around "Ann" have become bold.
    const RichDocument styled = RichCompose::newDocument("*Hi*", std::string("**Ann**"));
    EXPECT_EQ(RichPlainText::text(styled), "*Hi*\n\n-- \nAnn");
    EXPECT_FALSE(styled.isPlain()) << "the signature keeps its own formatting";
}

}  // namespace
}  // namespace corvane
