/*
 * Checks how an IMAP BODYSTRUCTURE response becomes a tree of parts and what that tree answers
 * about text, attachments and parameters. Wire text goes through IMAPTokenizer to a value, whose
 * list items BodyStructure::parse turns into a structure, starting at depth 0. The sample parts
 * are complete lists, so tests use them alone or nest them in parentheses with a subtype. The last
 * test covers limits on names and nesting and compares the readValue() and readView() paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Protocols/BodyStructure.h"
#include "Protocols/IMAPTokenizer.h"

using namespace corvane;

namespace {

// A helper that returns a value can't use ASSERT, so a failed read is recorded with its text and
// an empty IMAPValue goes back; the calling test carries on.
IMAPValue value(const std::string& text) {
    IMAPTokenizer tokenizer(text);
    auto read = tokenizer.readValue();
    EXPECT_TRUE(read) << text;
    return read ? *read : IMAPValue();
}

// A nullopt has two sources: text that is no list, which also records a failure here, and a list
// that BodyStructure::parse refuses, which records none. Tests can therefore expect nullopt for
// refused lists.
std::optional<BodyStructure> parse(const std::string& text) {
    const IMAPValue list = value(text);
    EXPECT_NE(list.listItems(), nullptr) << text;
    return list.listItems() ? BodyStructure::parse(*list.listItems(), 0) : std::nullopt;
}

// In a text part the line count (23) follows the size (1152), which makes the disposition the
// tenth item. In other parts, such as kPDF, it is the ninth.
const std::string kPlain = R"(("TEXT" "PLAIN" ("CHARSET" "us-ascii") NIL NIL "7BIT" 1152 23 NIL NIL NIL NIL))";
const std::string kHTML = R"(("text" "html" ("charset" "utf-8") NIL NIL "quoted-printable" 3000 40))";
// Holds two different file names, Q3.pdf in the content parameters and Q3 report.pdf in the
// disposition, so a test can tell which one was used.
const std::string kPDF =
    R"(("application" "pdf" ("name" "Q3.pdf") NIL NIL "base64" 4554 NIL ("attachment" ("filename" "Q3 report.pdf")) NIL))";
const std::string kInlineImage =
    R"(("image" "png" NIL "<logo@x>" NIL "base64" 100 NIL ("inline" NIL) NIL))";
const std::string kImage = R"(("image" "png" NIL NIL NIL "base64" 100 NIL NIL NIL))";

// Sections are IMAP part numbers: "1" for a message of one part, "1.2" for the second child of the
// first child. No value means that no part of that kind was chosen. An attachment can be present
// without a listed name, hence two fields.
struct Expectation {
    const char* name;
    std::string structure;
    std::optional<std::string> plainSection;
    std::optional<std::string> htmlSection;
    bool hasAttachment;
    std::vector<std::string> names;
};

}  // namespace

TEST(BodyStructure, ChoosesTextPartsAndNamesAttachments) {
    // In the mixed case the alternative is child 1, so its texts are 1.1 and 1.2. A file name
    // turns a text part into an attachment and takes it out of the choice: with page.html at 1,
    // the html section is 2. The attached message holds text/html, yet no html section is
    // expected, since its contents are not searched.
    const Expectation cases[] = {
        {"single text/plain", R"(("TEXT" "PLAIN" ("CHARSET" "US-ASCII") NIL NIL "7BIT" 3028 92))", "1", std::nullopt,
         false, {}},
        {"alternative", "(" + kPlain + kHTML + " \"ALTERNATIVE\" (\"BOUNDARY\" \"b1\"))", "1", "2", false, {}},
        {"mixed with alternative and a pdf", "((" + kPlain + kHTML + " \"alternative\")" + kPDF + " \"mixed\")", "1.1",
         "1.2", true, {"Q3 report.pdf"}},
        {"RFC 3501 example with a named text part",
         R"((("TEXT" "PLAIN" ("CHARSET" "US-ASCII") NIL NIL "7BIT" 1152 23)("TEXT" "PLAIN" ("CHARSET" "US-ASCII" "NAME" "cc.diff") "<960723163407.20117h@cac.washington.edu>" "Compiler diff" "BASE64" 4554 73) "MIXED"))",
         // The named part counts as an attachment but, carrying a Content-ID, as inline: no name.
         "1", std::nullopt, true, {}},
        {"html carrying a file name",
         R"((("text" "html" ("name" "page.html") NIL NIL "7bit" 10 1)("text" "html" NIL NIL NIL "7bit" 10 1) "mixed"))",
         std::nullopt, "2", true, {"page.html"}},
        {"related html with an inline image", "(" + kHTML + kInlineImage + " \"related\")", std::nullopt, "1", false, {}},
        {"image without a content id", "(" + kPlain + kImage + " \"mixed\")", "1", std::nullopt, true, {"Image.png"}},
        {"calendar without a name",
         "(" + kPlain + R"(("text" "calendar" ("method" "REQUEST") NIL NIL "7bit" 10 1) "mixed"))", "1", std::nullopt,
         false, {}},
        {"calendar with a name",
         "(" + kPlain + R"(("text" "calendar" ("name" "invite.ics") NIL NIL "7bit" 10 1) "mixed"))", "1",
         std::nullopt, true, {"invite.ics"}},
        {"attached message is not entered",
         R"((("text" "plain" NIL NIL NIL "7bit" 5 1)("message" "rfc822" NIL NIL NIL "7bit" 900 (NIL "Inner" NIL NIL NIL NIL NIL NIL NIL NIL) ("text" "html" NIL NIL NIL "7bit" 10 1) 20 NIL ("attachment" NIL)) "mixed"))",
         "1", std::nullopt, true, {"Forwarded Message.eml"}},
        {"text declared an attachment",
         R"((("text" "plain" NIL NIL NIL "7bit" 5 1 NIL ("ATTACHMENT" NIL))("text" "plain" NIL NIL NIL "7bit" 5 1) "mixed"))",
         "2", std::nullopt, true, {"Attachment"}},
    };
    for (const Expectation& c : cases) {
        SCOPED_TRACE(c.name);
        const auto structure = parse(c.structure);
        ASSERT_TRUE(structure);
        const auto parts = structure->textParts();
        EXPECT_EQ(parts.plain ? std::optional(parts.plain->first) : std::nullopt, c.plainSection);
        EXPECT_EQ(parts.html ? std::optional(parts.html->first) : std::nullopt, c.htmlSection);
        EXPECT_EQ(structure->hasAttachment(), c.hasAttachment);
        EXPECT_EQ(structure->attachmentNames(), c.names);
        const auto preferred = structure->preferredTextPart();
        // Plain text is preferred and html is the fallback; with neither, nullopt is expected.
        EXPECT_EQ(preferred ? std::optional(preferred->first) : std::nullopt,
                  c.plainSection ? c.plainSection : c.htmlSection);
    }
}

TEST(BodyStructure, ReadsSinglePartFields) {
    const auto pdf = parse(kPDF);
    ASSERT_TRUE(pdf && pdf->single());
    const BodyStructure::SinglePart part = *pdf->single();
    EXPECT_EQ(part.mimeType(), "application/pdf");
    EXPECT_EQ(part.params, (std::map<std::string, std::string>{{"name", "Q3.pdf"}}));
    EXPECT_EQ(part.encoding, "base64");
    EXPECT_EQ(part.size, 4554);
    EXPECT_EQ(part.disposition, "attachment");
    EXPECT_EQ(part.filename(), "Q3 report.pdf");  // the disposition's file name wins
    EXPECT_EQ(part.charset(), std::nullopt);

    // Fewer than 7 items: nothing; 7 items: a part without disposition; defaults for NIL fields.
    EXPECT_EQ(parse(R"(("text" "plain" NIL NIL NIL "7bit"))"), std::nullopt);
    // NIL type and subtype become text/plain, a NIL encoding 7bit and a NIL size 0, while the id
    // keeps its surrounding blanks.
    const auto seven = parse(R"((NIL NIL NIL " <id> " NIL NIL NIL))");
    ASSERT_TRUE(seven && seven->single());
    EXPECT_EQ(seven->single()->mimeType(), "text/plain");
    EXPECT_EQ(seven->single()->encoding, "7bit");
    EXPECT_EQ(seven->single()->id, " <id> ");
    EXPECT_EQ(seven->single()->disposition, std::nullopt);
    EXPECT_EQ(seven->single()->size, 0);

    struct Size {
        std::string text;
        std::int64_t size;
    };
    // A sign is accepted and a quoted number counts, but trailing text gives 0 and not the leading
    // digits. 9007199254740993 is 2^53 + 1, which a double can't hold: going through floating
    // point would return 9007199254740992.
    for (const Size& s : {Size{"+12", 12}, Size{"-12", -12}, Size{"12a", 0}, Size{"\"40\"", 40},
                          Size{"9007199254740993", 9007199254740993}, Size{"-9223372036854775808", INT64_MIN}}) {
        const auto sized = parse("(\"a\" \"b\" NIL NIL NIL \"7bit\" " + s.text + ")");
        ASSERT_TRUE(sized && sized->single());
        EXPECT_EQ(sized->single()->size, s.size) << s.text;
    }

    // Texts longer than one length byte counts.
    const std::string longName(300, 'n');
    // 300 is above 255, the largest count one byte holds; a length cut to a byte would leave 44
    // characters.
    const auto named = parse(R"(("application" "zip" ("name" ")" + longName + R"(") NIL NIL "base64" 1 NIL))");
    ASSERT_TRUE(named && named->single());
    EXPECT_EQ(named->single()->params.at("name"), longName);

    // An image with a content id shown inline is no attachment; an empty content id is not inline.
    const auto inlineImage = parse(kInlineImage);
    EXPECT_FALSE(inlineImage->single()->isAttachment());
    EXPECT_TRUE(inlineImage->single()->isInline());
    // A copy whose disposition still says "inline": an id of blanks alone is enough to make
    // isInline() false.
    BodyStructure::SinglePart blankID = *inlineImage->single();
    blankID.id = "  ";
    EXPECT_FALSE(blankID.isInline());
}

// Parameters arrive as a flat list of alternating names and values. Names are lowercased; a name
// without a value, or a pair with NIL on either side, is dropped.
TEST(BodyStructure, ReadsParameters) {
    EXPECT_EQ(BodyStructure::parameters(value(R"(("A" "1" "b"))")), (std::map<std::string, std::string>{{"a", "1"}}));
    // Traced: a falls out for its NIL value, b becomes 2, B folds to the same key and overwrites
    // it with 3, and the pair with the NIL name falls out.
    EXPECT_EQ(BodyStructure::parameters(value(R"(("a" NIL "b" "2" "B" "3" NIL "4"))")),
              (std::map<std::string, std::string>{{"b", "3"}}));
    EXPECT_TRUE(BodyStructure::parameters(value(R"(("a"))")).empty());
    EXPECT_TRUE(BodyStructure::parameters(IMAPValue::nil()).empty());

    // RFC 2231: continuations joined, a charset-tagged value percent-decoded.
    EXPECT_EQ(BodyStructure::parameters(value(R"(("filename*0" "Quarterly " "filename*1" "report.pdf"))")),
              (std::map<std::string, std::string>{{"filename", "Quarterly report.pdf"}}));
    // The text before the two quotes names the charset and is cut off with them; %C3%BC is ü in
    // UTF-8 and %C3%9F is ß. The plain size parameter beside it passes through as it is.
    EXPECT_EQ(BodyStructure::parameters(value(R"(("FILENAME*" "utf-8''Gr%C3%BC%C3%9Fe.txt" "size" "5"))")),
              (std::map<std::string, std::string>{{"filename", "Grüße.txt"}, {"size", "5"}}));
    // A value holding quotes and backslashes survives the trip through the header reader.
    EXPECT_EQ(BodyStructure::parameters(value(R"(("title*" "us-ascii''x" "note" "say \"hi\" \\ bye"))")),
              (std::map<std::string, std::string>{{"title", "x"}, {"note", "say \"hi\" \\ bye"}}));

    // An RFC 2047 file name is decoded.
    const auto encoded = parse(R"(("application" "octet-stream" ("name" "=?UTF-8?B?R3LDvMOfZS50eHQ=?=") NIL NIL "base64" 5 NIL))");
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->attachmentNames(), std::vector<std::string>{"Grüße.txt"});
}

TEST(BodyStructure, StaysBounded) {
    // 25 attachments give the first 20 names.
    std::string many = "(";
    // Names run from f0.zip to f24.zip, and the cap keeps the front of the list in message order.
    for (int i = 0; i < 25; ++i) {
        many += R"(("application" "zip" ("name" "f)" + std::to_string(i) + R"(.zip") NIL NIL "base64" 1 NIL))";
    }
    many += " \"mixed\")";
    const auto structure = parse(many);
    ASSERT_TRUE(structure);
    const auto names = structure->attachmentNames();
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names.front(), "f0.zip");
    EXPECT_EQ(names.back(), "f19.zip");

    // Nesting deeper than 32 ends in the fallback part at depth 32.
    std::string deep = kPlain;
    // Forty wrappers put kPlain at depth 40, with the outermost multipart at depth 0. Depths 0 to
    // 31 stay multiparts of one part; at depth 32 one fallback part stands in for the eight
    // remaining wrappers and kPlain.
    for (int i = 0; i < 40; ++i) deep = "(" + deep + " \"mixed\")";
    auto nested = parse(deep);
    ASSERT_TRUE(nested);
    BodyStructure at = *nested;
    for (int depth = 0; depth < 32; ++depth) {
        const auto multipart = at.multipart();
        ASSERT_TRUE(multipart) << depth;
        ASSERT_EQ(multipart->parts.size(), 1u);
        at = multipart->parts.front();
    }
    ASSERT_TRUE(at.single());
    EXPECT_EQ(*at.single(), BodyStructure::fallbackPart());
    EXPECT_EQ(BodyStructure::fallbackPart().mimeType(), "application/octet-stream");

    // A multipart of lists only: subtype "mixed", no params; an empty part list gives nothing.
    const auto allLists = parse("(" + kPlain + kPlain + ")");
    ASSERT_TRUE(allLists && allLists->multipart());
    EXPECT_EQ(allLists->multipart()->subtype, "mixed");
    EXPECT_TRUE(allLists->multipart()->params.empty());
    EXPECT_EQ(allLists->multipart()->parts.size(), 2u);
    EXPECT_EQ(BodyStructure::parse({}, 0), std::nullopt);

    // A header sync keeps one structure per message: a multipart's extension items after its
    // parts must not leave room for parts that never come, on either reader.
    const std::string extended = "(" + kPlain + kPDF + R"( "mixed" ("boundary" "b") NIL NIL NIL))";
    const auto fromValue = parse(extended);
    IMAPTokenizer tokenizer(extended);
    const auto view = tokenizer.readView();
    ASSERT_TRUE(view && view->listItems());
    const auto fromView = BodyStructure::parse(*view->listItems(), 0);
    for (const auto& read : {fromValue, fromView}) {
        ASSERT_TRUE(read && read->multipart());
        EXPECT_EQ(read->multipart()->parts.size(), 2u);
        EXPECT_EQ(read->multipart()->parts.capacity(), 2u);
        EXPECT_EQ(read->multipart()->params.at("boundary"), "b");
    }
    EXPECT_EQ(fromValue, fromView);
    // Built from its parts, a structure is the one read.
    EXPECT_EQ(BodyStructure(*fromValue->multipart()), *fromValue);

    // Equal structures must hash alike, or lookups in unordered containers would miss them.
    EXPECT_EQ(std::hash<BodyStructure>{}(*structure), std::hash<BodyStructure>{}(BodyStructure(*structure)));
}
