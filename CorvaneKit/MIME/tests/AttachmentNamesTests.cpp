/*
 * Pins how attachment names are packed into one string and read back, how a name is made from an
 * unusable file name and a MIME type, and how a few names become one phrase. The checks are input
 * and output pairs with no shared state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MIME/AttachmentNames.h"

using namespace corvane;

TEST(AttachmentNames, PacksAndUnpacks) {
    EXPECT_EQ(AttachmentNames::pack({}), "");
    EXPECT_EQ(AttachmentNames::unpack(std::string()), std::vector<std::string>{});
    EXPECT_EQ(AttachmentNames::unpack(std::nullopt), std::nullopt);
    // The literal is split because a hex escape takes in all the hex digits that follow it, so "b"
    // would become part of the second separator.
    EXPECT_EQ(AttachmentNames::pack({"a", "", "b"}), "a\x1E\x1E" "b");
    // An empty name keeps its slot when packed but is dropped on reading: three names go in, two
    // come back.
    EXPECT_EQ(AttachmentNames::unpack(std::string("a\x1E\x1E" "b")), (std::vector<std::string>{"a", "b"}));
    // A separator inside a name becomes a space, or "x" and "y" would read back as two names.
    EXPECT_EQ(AttachmentNames::pack({"x\x1Ey", "z"}), "x y\x1Ez");
}

TEST(AttachmentNames, MakesSafeNames) {
    struct Case {
        std::optional<std::string> fileName;
        std::string mimeType;
        std::string name;
    };
    const Case cases[] = {
        {std::nullopt, "image/jpeg", "Image.jpg"},
        {std::string(" \t\n"), "image/svg+xml", "Image.svgxml"},
        {std::nullopt, "image/", "Attachment"},
        {std::nullopt, "image/+.-", "Image"},
        {std::nullopt, "audio/mpeg", "Audio"},
        {std::nullopt, "video/mp4", "Video"},
        {std::nullopt, "application/octet-stream", "Attachment"},
        {std::nullopt, "MESSAGE/RFC822", "Forwarded Message.eml"},
        {std::nullopt, "application/ics", "Invitation.ics"},
        {std::nullopt, "text/x-vcard", "Contact.vcf"},
        {std::nullopt, "application/pdf", "Document.pdf"},
        {std::nullopt, "", "Attachment"},
        {std::string("report.pdf"), "application/pdf", "report.pdf"},
    };
    for (const Case& c : cases) {
        // Punctuation in an image subtype is dropped before it becomes the extension: "svg+xml"
        // gives ".svgxml", and "+.-" leaves nothing, so the name stays "Image".
        EXPECT_EQ(AttachmentNames::safeFileName(c.fileName, c.mimeType), c.name) << c.mimeType;
    }

    // A path cannot come through as one.
    const std::string path = AttachmentNames::safeFileName(std::string("../../etc/passwd"), "");
    EXPECT_EQ(path.find('/'), std::string::npos);
    EXPECT_FALSE(path.starts_with("."));

    const std::string longName = std::string(296, 'n') + ".pdf";
    const std::string cut = AttachmentNames::safeFileName(longName, "application/pdf");
    EXPECT_LE(cut.size(), AttachmentNames::maxFileNameLength);
    EXPECT_TRUE(cut.ends_with(".pdf"));
    EXPECT_EQ(AttachmentNames::safeFileName(longName, ""), cut);  // the same input, the same name
}

TEST(AttachmentNames, SummarisesNames) {
    EXPECT_EQ(AttachmentNames::summary({}, 3), std::nullopt);
    EXPECT_EQ(AttachmentNames::summary({"a.pdf"}, 3), "attachment a.pdf");
    // The limit caps the names spelled out, and the rest are counted: 5 - 3 = 2.
    EXPECT_EQ(AttachmentNames::summary({"a", "b", "c", "d", "e"}, 3), "attachments a, b, c and 2 more");
    EXPECT_EQ(AttachmentNames::summary({"a", "b"}, 3), "attachments a, b");
}
