/*
 * Follows cid: references from the HTML of a message to the attachments they name. Content-IDs are
 * first normalised, so that references and attachments written differently meet under one key;
 * references are then collected, and resolve swaps the matching ones for data URLs. Further tests
 * run the sanitiser before the resolver, try a very large input, and check the MIME type
 * validation whose octet-stream fallback also shows up in the data URLs.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MIME/HTMLSanitizer.h"
#include "MIME/InlineImages.h"
#include "MIME/MIMEType.h"

using namespace corvane;

namespace {

// The default data is the four bytes 89 50 4E 47, which is why iVBORw== recurs in the expected
// URLs. Every attachment gets the same id and filename, so only the Content-ID can tell them apart
// in a lookup.
MailAttachment image(std::string contentID, std::string type = "image/png", std::string data = "\x89PNG") {
    MailAttachment attachment;
    attachment.id = "1.2";
    attachment.filename = "logo.png";
    attachment.mimeType = std::move(type);
    attachment.data = std::move(data);
    attachment.contentID = std::move(contentID);
    attachment.isInline = true;
    return attachment;
}

TEST(InlineImagesTest, NormalizesContentIDs) {
    const std::pair<std::string, std::string> cases[] = {
        {" <Part1.ABC%40Example.COM> ", "part1.abc@example.com"},
        {"part1.abc@example.com", "part1.abc@example.com"},
        // One leading "<" and one trailing ">", each on its own.
        {"<only-open", "only-open"},
        {"no-open>", "no-open"},
        {"<<two>>", "<two>"},
        {"<>", ""},
        {">", ""},
        // An invalid escape, or one that decodes to something other than UTF-8, leaves the text as it is.
        {"<A%zzB>", "a%zzb"},
        {"A%FFB%", "a%ffb%"},
        {"\u00C9T\u00C9%20", "\u00E9t\u00E9 "},
    };
    for (const auto& [contentID, expected] : cases) EXPECT_EQ(InlineImages::normalize(contentID), expected) << contentID;
    // A Content-ID "logo>" is what "cid:logo" refers to.
    EXPECT_EQ(InlineImages::resolve("<img src=\"cid:logo\">", {image("logo>")}),
              "<img src=\"data:image/png;base64,iVBORw==\">");
}

TEST(InlineImagesTest, FindsReferencesOnlyWhereAttributeValuesOrCSSURLsBegin) {
    // Quoted, unquoted and url( positions all count, also with a space after the equals sign. The
    // bare "cid:" has an empty identifier and adds nothing, and the last identifier ends at the
    // ampersand, giving "six".
    const std::string html =
        "<img src=\"cid:One\"><img src='CID:two'><div style=\"background:url(cid:Three)\">"
        "<img src=cid:four><td background= cid:five>"
        "xcid:notme <p>mycid:alsonot</p> <img src=\"cid:\"> "
        "<img src=\"cid:six&amp;x\">";
    EXPECT_EQ(InlineImages::referencedContentIDs(html),
              (std::set<std::string>{"one", "two", "three", "four", "five", "six"}));
    // The start of the text counts as a place where a reference may begin.
    EXPECT_EQ(InlineImages::referencedContentIDs("cid:atstart"), (std::set<std::string>{"atstart"}));
    EXPECT_TRUE(InlineImages::referencedContentIDs("<p>no references</p>").empty());
}

TEST(InlineImagesTest, ResolveEmbedsMatchingAttachmentsAsDataURLs) {
    // The identifiers differ in case and brackets from the references below, so a match depends on
    // normalising both sides: "<Logo@Example>" and "LOGO%40example" both become "logo@example".
    const std::vector<MailAttachment> attachments{
        image("<Logo@Example>"),
        image("chart", "IMAGE/GIF", "GIF8"),
        image("doc", "application/pdf", "%PDF"),
        image("bad", "image/png; name=x", "zz"),
    };
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"<img src=\"cid:logo@example\">", "<img src=\"data:image/png;base64,iVBORw==\">"},
        {"<img src='cid:LOGO%40example'>", "<img src='data:image/png;base64,iVBORw=='>"},
        {"<p style=\"background:url(cid:chart)\">",
         "<p style=\"background:url(data:image/gif;base64,R0lGOA==)\">"},
        {"<img src=cid:chart>", "<img src=data:image/gif;base64,R0lGOA==>"},
        // Non-image types, and types that are not valid, travel as octet streams.
        {"<a href=\"cid:doc\">", "<a href=\"data:application/octet-stream;base64,JVBERg==\">"},
        {"<img src=\"cid:bad\">", "<img src=\"data:application/octet-stream;base64,eno=\">"},
        // Inside a word, or without a matching attachment, nothing changes.
        {"see xcid:logo@example", "see xcid:logo@example"},
        {"<img src=\"cid:unknown\">", "<img src=\"cid:unknown\">"},
    };
    for (const auto& [html, expected] : cases)
        EXPECT_EQ(InlineImages::resolve(html, attachments), expected) << html;
}

TEST(InlineImagesTest, ResolvePicksTheLastAttachmentForAContentIDAndIgnoresOthers) {
    MailAttachment withoutID = image("x");
    withoutID.contentID.reset();
    MailAttachment notInline = image("<same>", "image/png", "second");
    notInline.isInline = false;  // the inline flag plays no part
    // Order decides the result: both "same" and "<same>" normalise to "same", and the later one
    // wins, so the expected c2Vjb25k is the Base64 form of "second". The attachment without a
    // Content-ID comes last to show that it neither matches nor disturbs the others.
    const std::vector<MailAttachment> attachments{image("same", "image/png", "first"), notInline, withoutID};
    EXPECT_EQ(InlineImages::resolve("<img src=\"cid:same\">", attachments),
              "<img src=\"data:image/png;base64,c2Vjb25k\">");
    EXPECT_EQ(InlineImages::resolve("<img src=\"cid:same\">", {}), "<img src=\"cid:same\">");
}

TEST(InlineImagesTest, SanitiserLeavesReferencesForTheResolver) {
    // The sanitiser drops the handler and puts quotes around the value but keeps the cid: scheme,
    // which the resolver needs to find the reference afterwards.
    const std::string sanitized = HTMLSanitizer::sanitize("<IMG SRC=cid:logo onload=x()>");
    EXPECT_EQ(sanitized, "<img src=\"cid:logo\">");
    EXPECT_EQ(InlineImages::resolve(sanitized, {image("logo")}),
              "<img src=\"data:image/png;base64,iVBORw==\">");
}

// The time this takes is measured by bench_mime_hostile.
TEST(InlineImagesTest, ManyReferencesAreAllResolved) {
    std::string html;
    // Each round adds one real reference and one bare "cid:" in text after a tag.
    for (int i = 0; i < 400000; ++i) html += "<img src=\"cid:logo\">cid:";
    // These letters directly follow the last bare "cid:". Were that a reference, they would form a
    // second identifier and the count below would be 2.
    html += std::string(4 * 1024 * 1024, 'a');
    const std::string out = InlineImages::resolve(html, {image("logo")});
    EXPECT_EQ(InlineImages::referencedContentIDs(html).size(), 1u);
    // Each replacement turns the 8 bytes of "cid:logo" into a 30-byte data URL, so the output must
    // grow.
    EXPECT_GT(out.size(), html.size());
}

TEST(MIMETypeTest, ValidatesAndNormalises) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Image/PNG", "image/png"},
        {"application/vnd.ms-excel", "application/vnd.ms-excel"},
        {"application/x-!#$&^_.+-", "application/x-!#$&^_.+-"},
        {"text/", "application/octet-stream"},
        {"/plain", "application/octet-stream"},
        {"text/plain; charset=utf-8", "application/octet-stream"},
        {"text/plain/extra", "application/octet-stream"},
        {"text", "application/octet-stream"},
        {" text/plain", "application/octet-stream"},
        {"text/pl\u00E4in", "application/octet-stream"},
        {"", "application/octet-stream"},
    };
    for (const auto& [type, expected] : cases) {
        EXPECT_EQ(MIMEType::sanitized(type), expected) << type;
        // The fallback is itself a valid type, so getting it back means "invalid" only if the
        // input was something else. Capitals do not make a type invalid: "Image/PNG" is valid and
        // merely lowercased, while the leading space in " text/plain" is refused, not trimmed.
        EXPECT_EQ(MIMEType::isValid(type), expected != "application/octet-stream" || type == expected)
            << type;
    }
}

}  // namespace
