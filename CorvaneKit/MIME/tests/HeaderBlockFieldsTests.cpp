/*
 * Runs the lenient header reader over small byte blocks and compares the ordered list of name and
 * value pairs it returns. One test is a table with a label for each input, covering line ends,
 * folds, trimming and decoding. The other feeds an ordinary block to both this reader and the full
 * message parser and expects the same fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MIME/MessageHeaders.h"

using namespace corvane;

namespace {

using Field = MessageHeaders::Field;
using Fields = std::vector<Field>;

TEST(HeaderBlockFieldsTest, ReadsFieldsLeniently) {
    // A literal assigned to bytes stops at its first NUL, so an input holding one needs an
    // explicit length.
    struct Case {
        const char* label;
        std::string bytes;
        Fields expected;
    };
    const std::vector<Case> cases = {
        {"empty input", "", {}},
        {"LF only", "From: a@x\nSubject: Hi\n", {{"From", "a@x"}, {"Subject", "Hi"}}},
        {"CRLF", "From: a@x\r\nSubject: Hi\r\n", {{"From", "a@x"}, {"Subject", "Hi"}}},
        {"continuation before any field is ignored", " stray\r\n\tmore\r\nA: 1\r\n", {{"A", "1"}}},
        {"a line without a colon is lost with its folds",
         "A: 1\r\nno colon\r\n folded onto it\r\nB: 2\r\n",
         {{"A", "1"}, {"B", "2"}}},
        {"a blank line does not end the block", "A: 1\r\n\r\nB: 2\r\n", {{"A", "1"}, {"B", "2"}}},
        {"name only gives an empty value; a leading colon gives no field",
         "X-Empty:\r\n: orphan\r\n",
         {{"X-Empty", ""}}},
        {"space continuation kept with its space", "Subject: a\r\n b\r\n", {{"Subject", "a b"}}},
        {"tab continuation keeps the tab", "Subject: a\r\n\tb\r\n", {{"Subject", "a\tb"}}},
        {"case kept, value split at the first colon", "x-MiXed :  v: w  \r\n", {{"x-MiXed", "v: w"}}},
        // Only spaces and tabs are trimmed here: a no-break space stays part of the value.
        {"only spaces and tabs trimmed", "A: \t\xC2\xA0v\xC2\xA0 \t\r\n", {{"A", "\xC2\xA0v\xC2\xA0"}}},
        {"not UTF-8 is read as Windows-1252", "Subject: caf\xE9\r\n", {{"Subject", "caf\xC3\xA9"}}},
        {"a cut block ending in CR", "A: 1\r\nB: 2\r", {{"A", "1"}, {"B", "2"}}},
    };
    for (const auto& c : cases) {
        // Vectors compare element by element, so field order counts as well as content; the label
        // names the failing row.
        EXPECT_EQ(MessageHeaders::fieldsFromBytes(c.bytes), c.expected) << c.label;
    }
}

TEST(HeaderBlockFieldsTest, AgreesWithTheMessageParserOnOrdinaryBlocks) {
    // Keep no-break spaces away from the ends of names and values here: parse trims them, while
    // fieldsFromBytes keeps them, and the two would disagree.
    const std::string block =
        "Message-ID: <a@x>\r\nReferences: <b@x>\r\n <c@x>\r\nList-Id: Team <team.x>\r\n\r\n";
    EXPECT_EQ(MessageHeaders::fieldsFromBytes(block), MessageHeaders::parse(block).fields);
}

}  // namespace
