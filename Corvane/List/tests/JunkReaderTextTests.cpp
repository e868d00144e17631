/*
 * Checks the texts that a junk message is reduced to: a trimmed plain body, a note that counts
 * attachments, and a subject and sender with fixed wording when they are missing. Raw MIME text is
 * parsed and handed straight to the functions, so header lines, boundaries and blank lines in the
 * strings matter.
 */
#include "List/core/JunkReaderText.h"

#include <gtest/gtest.h>

#include "MIME/ParsedMessage.h"

namespace corvane {
namespace {

ParsedMessage parsed(const std::string& headersAndBody) { return ParsedMessage(std::string_view(headersAndBody)); }

TEST(JunkReaderText, TheBodyIsTrimmedPlainTextWithLFLineEndsAndSaysWhenNothingIsReadable) {
    struct Case {
        const char* name;
        std::string raw;
        std::string body;
    };
    // Ends just after the blank line that closes the text part's headers, so each case continues
    // with that part's body.
    const std::string alternative =
        "MIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=b\r\n\r\n"
        "--b\r\nContent-Type: text/plain\r\n\r\n";
    // In the last case the em space and the space after "A" survive because they are inside the
    // text, while the space and line separator after "B" are trimmed. A no-break space counts as
    // white space too, so a body of nothing else is unreadable.
    const Case cases[] = {
        {"CR LF ends", "Subject: x\r\n\r\n\r\n  Line one\r\nLine two\r\n\r\n", "Line one\nLine two"},
        {"only white space", "Content-Type: text/plain; charset=utf-8\r\n\r\n \r\n\t\r\n\xC2\xA0\r\n", "(This message has no readable text.)"},
        {"blank text, empty HTML", alternative + " \r\n--b\r\nContent-Type: text/html\r\n\r\n<img src=\"http://x.test/a.png\">\r\n--b--\r\n",
         "(This message has no readable text.)"},
        {"blank text, HTML with words", alternative + "\r\n--b\r\nContent-Type: text/html\r\n\r\n<p>Win <a href=\"http://x.test\">now</a></p>\r\n--b--\r\n",
         "Win now"},
        {"inner white space kept", "Content-Type: text/plain; charset=utf-8\r\n\r\nA\u2003 \r\n\r\nB \u2028", "A\u2003 \n\nB"},
    };
    for (const auto& c : cases) EXPECT_EQ(JunkReaderText::body(parsed(c.raw)), c.body) << c.name;
}

TEST(JunkReaderText, AttachmentsAreOnlyCountedAndInlineImagesAreNot) {
    const std::string start = "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=m\r\n\r\n";
    // Each piece begins with its own boundary line, so pieces can be repeated or left out; the
    // closing boundary is added in each check.
    const std::string file = "--m\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"a.pdf\"\r\n\r\nJVBE\r\n";
    const std::string text = "--m\r\nContent-Type: text/plain\r\n\r\nHello\r\n";
    EXPECT_EQ(JunkReaderText::attachmentsNote(parsed(start + text + file + file + "--m--\r\n")), "2 attachments hidden in Junk");
    EXPECT_EQ(JunkReaderText::attachmentsNote(parsed(start + text + file + "--m--\r\n")), "1 attachment hidden in Junk");
    EXPECT_EQ(JunkReaderText::attachmentsNote(parsed(start + text + "--m--\r\n")), "");
    // The HTML shows the image through cid:logo@x, which matches its Content-ID, so the image is
    // part of the body and adds nothing to the note.
    const std::string related =
        "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=r\r\n\r\n"
        "--r\r\nContent-Type: text/html\r\n\r\n<p>Hi</p><img src=\"cid:logo@x\">\r\n"
        "--r\r\nContent-Type: image/png\r\nContent-ID: <logo@x>\r\n\r\niVBO\r\n--r--\r\n";
    EXPECT_EQ(JunkReaderText::attachmentsNote(parsed(related)), "");
}

TEST(JunkReaderText, MissingSubjectAndSenderReadAsSuch) {
    EXPECT_EQ(JunkReaderText::subject(""), "(no subject)");
    EXPECT_EQ(JunkReaderText::subject("Prize"), "Prize");
    EXPECT_EQ(JunkReaderText::senderName({}), "(no sender)");
    // Without a display name the address stands in for it; "(no sender)" is for an empty list.
    EXPECT_EQ(JunkReaderText::senderName({MailAddress(std::nullopt, "win@spam.test")}), "win@spam.test");
    EXPECT_EQ(JunkReaderText::senderName({MailAddress(std::string_view("Prize Desk"), "win@spam.test")}), "Prize Desk");
}

}  // namespace
}  // namespace corvane
