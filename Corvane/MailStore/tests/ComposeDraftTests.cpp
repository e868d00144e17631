// The draft record's JSON form (shared by the journal and the AI apps' drafts file), what counts
// as an edit, and the body parts a draft sends.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "Compose/RichDocument.h"
#include "MailStore/core/ComposeDraft.h"
#include "Support/Json.h"

namespace corvane {
namespace {

// An unset optional field leaves its key out altogether instead of writing null, so a fresh
// draft's JSON has none of format, replyUID, accountID or identityEmail. Adding a field that is
// written even when unset breaks the key list below.
TEST(ComposeDraftJson, ANewDraftWritesOnlyItsRequiredKeysAndReadsBackEqual) {
    ComposeDraft draft;
    draft.id = Uuid::random();
    const auto text = encodeJson(draft);
    ASSERT_TRUE(text);
    std::vector<std::string> keys;
    const auto object = nlohmann::json::parse(*text);
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    // Sorted so that the comparison rests on which keys exist, not on the order the parser yields
    // them.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"bcc", "body", "cc", "hasPendingAttachments", "id",
                                              "references", "savedAsDraft", "subject", "to"}));
    EXPECT_EQ(decodeJson<ComposeDraft>(*text), draft);
}

TEST(ComposeDraftJson, ReadingFailsOnAMissingRequiredKeyOrAMalformedValue) {
    // Neither fragment has braces or a joining comma: the loop adds the braces and each case
    // brings its own leading comma.
    const std::string base =
        R"("id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","to":"","cc":"","bcc":"","subject":"","body":"")";
    const std::string flags = R"("references":[],"savedAsDraft":false,"hasPendingAttachments":false)";
    struct Case {
        std::string extra;
        bool readable;
    };
    // A null optional and an unknown key are tolerated, but a bad value in an optional key fails
    // the whole read. replyUID is held to 32 unsigned bits: 4294967295 (2^32 - 1) reads, while one
    // more, or -1, does not.
    const Case cases[] = {
        {"," + flags, true},
        {R"(,"savedAsDraft":false,"hasPendingAttachments":false)", false},  // no references
        {"," + flags + R"(,"identityEmail":null,"unknown":7)", true},
        {"," + flags + R"(,"format":"html")", false},
        {"," + flags + R"(,"replyUID":4294967295)", true},
        {"," + flags + R"(,"replyUID":4294967296)", false},
        {"," + flags + R"(,"replyUID":-1)", false},
        {"," + flags + R"(,"accountID":"not-a-uuid")", false},
    };
    for (const auto& c : cases) {
        const auto read = decodeJson<ComposeDraft>("{" + base + c.extra + "}");
        EXPECT_EQ(read.has_value(), c.readable) << c.extra;
    }
}

TEST(ComposeDraftContent, OnlyWhatThePersonEditsCounts) {
    ComposeDraft a;
    a.id = Uuid::random();
    a.format = ComposeFormat::plain;
    a.rich = RichDocument::fromPlainText("left over");
    auto b = a;
    // With the format set to plain, neither the template nor the rich document counts as content,
    // so full equality sees a change where content() sees none.
    b.templateID = Uuid::random();
    b.rich = RichDocument::fromPlainText("changed, but not the format in use");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.content(), b.content());
    // An unset format is not the same content as a chosen plain one, though the text is equal.
    auto unset = a;
    unset.format.reset();
    EXPECT_NE(a.content(), unset.content());
}

TEST(ComposeDraftBody, EachFormatSendsItsParts) {
    ComposeDraft markdown;
    markdown.format = ComposeFormat::markdown;
    // 7 + 100 + 1 + 10 = 118 characters on one line, well past the 78 columns, so wrapping has to
    // change the text.
    markdown.body = "**Hi** " + std::string(100, 'a') + " " + std::string(10, 'b');
    const auto source = markdown.bodyParts(true);
    EXPECT_EQ(source.text, markdown.body) << "unwrapped keeps the source as it stands";
    ASSERT_TRUE(source.html);
    EXPECT_NE(markdown.bodyParts(false).text, markdown.body) << "wrapped at 78 columns";

    // With the rich format but no document, the body stands in as the text part and no HTML part
    // is made.
    ComposeDraft richWithoutDocument;
    richWithoutDocument.format = ComposeFormat::rich;
    richWithoutDocument.body = "Only text";
    const auto parts = richWithoutDocument.bodyParts(false);
    EXPECT_EQ(parts.text, "Only text");
    EXPECT_FALSE(parts.html);
}

}  // namespace
}  // namespace corvane
