#include <gtest/gtest.h>

#include "MIME/ParsedMessage.h"
#include "Store/IndexedBody.h"

namespace corvane {
namespace {

MailAttachment attachment(std::string filename) {
    MailAttachment part;
    part.filename = std::move(filename);
    part.mimeType = "application/pdf";
    return part;
}

TEST(IndexedBody, TakesTheTextUpToItsLimitAndTheNamedAttachments) {
    ParsedMessage message;
    message.textBody = std::string(70'000, 'a');
    message.attachments = {attachment("report.pdf"), attachment(""), attachment("b.png")};
    const IndexedBody body(message);
    EXPECT_EQ(body.text, std::string(IndexedBody::maxTextLength, 'a'));
    EXPECT_EQ(body.attachmentNames, (std::vector<std::string>{"report.pdf", "b.png"}));

    // Characters, not bytes: a two-byte letter counts once.
    message.textBody = std::string();
    for (int i = 0; i < 64'001; ++i) *message.textBody += "\xC3\xA9";
    EXPECT_EQ(IndexedBody(message).text.size(), 2 * IndexedBody::maxTextLength);
}

TEST(IndexedBody, FallsBackToTheHTMLAndThenToNothing) {
    ParsedMessage message;
    message.textBody = " \n ";
    message.htmlBody = "<p>Hello <b>there</b></p>";
    EXPECT_NE(IndexedBody(message).text.find("Hello there"), std::string::npos);
    EXPECT_EQ(IndexedBody(ParsedMessage()).text, "");
}

}  // namespace
}  // namespace corvane
