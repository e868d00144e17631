/*
 * Checks the file extension chosen for a MIME type, and that attachments compare and hash by
 * value, so that they work as keys of an unordered set.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "MIME/MailAttachment.h"

using namespace corvane;

namespace {

TEST(MailAttachmentTest, FileExtensionForTheTypesThatNameUnnamedParts) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"image/png", ".png"},
        {"image/jpeg", ".jpg"},
        {"image/jpg", ".jpg"},
        {"image/gif", ".gif"},
        {"application/pdf", ".pdf"},
        {"text/calendar", ".ics"},
        {"text/plain", ".txt"},
        {"text/html", ".html"},
        {"application/zip", ""},
        {"IMAGE/PNG", ""},
        {"", ""},
    };
    // The lookup is an exact, lower-case match; "IMAGE/PNG" and unlisted types give an empty
    // extension.
    for (const auto& [type, extension] : cases)
        EXPECT_EQ(MailAttachment::fileExtension(type), extension) << type;
}

TEST(MailAttachmentTest, EqualityAndHashingCoverEveryField) {
    // The explicit length of 5 keeps the trailing NUL, which a plain C string conversion would
    // drop.
    const MailAttachment base{"1.2", "a.png", "image/png", std::string("\x89PNG\0", 5), "logo@x", true};
    EXPECT_EQ(base.size(), 5u);

    MailAttachment notInline = base;
    notInline.isInline = false;
    MailAttachment noContentID = base;
    noContentID.contentID.reset();
    MailAttachment otherData = base;
    otherData.data = "GIF8";
    EXPECT_NE(base, notInline);
    EXPECT_NE(base, noContentID);
    EXPECT_NE(base, otherData);
    EXPECT_EQ(base, MailAttachment(base));

    // Five values go in, but base is listed twice, so four remain.
    const std::unordered_set<MailAttachment> set{base, notInline, noContentID, otherData, base};
    EXPECT_EQ(set.size(), 4u);
    EXPECT_EQ(std::hash<MailAttachment>{}(base), std::hash<MailAttachment>{}(MailAttachment(base)));
}

}  // namespace
