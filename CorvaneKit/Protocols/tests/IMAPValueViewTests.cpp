// The response parser reads FETCH data through IMAPValueView; the public readers also take
// IMAPValue trees. Both ways must give the same records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Protocols/IMAPResponseParser.h"
#include "Protocols/IMAPTokenizer.h"

using namespace corvane;

namespace {

// The FETCH record the parser builds from the frame.
FetchResponse parsed(const std::string& frame) {
    auto response = IMAPResponseParser::parse(frame);
    EXPECT_TRUE(response) << frame;
    const auto* untagged = response ? response->as<UntaggedResponse>() : nullptr;
    const auto* data = untagged ? untagged->as<FetchResponse>() : nullptr;
    EXPECT_NE(data, nullptr) << frame;
    return data ? *data : FetchResponse();
}

// The same record built from IMAPValues: the list after "* <n> FETCH ".
FetchResponse fromValues(const std::string& frame) {
    IMAPTokenizer tokenizer(frame);
    for (int word = 0; word < 3; ++word) EXPECT_TRUE(tokenizer.readAtom());
    auto list = tokenizer.readValue();
    EXPECT_TRUE(list && list->listItems()) << frame;
    return FetchResponse(1, list && list->listItems() ? *list->listItems() : std::vector<IMAPValue>{});
}

TEST(IMAPValueView, FetchRecordsMatchTheValueReaders) {
    const std::vector<std::string> frames = {
        // Escapes in quoted strings (copied out of the frame), an encoded subject split over two
        // words, a group in the address list, a literal section.
        "* 1 FETCH (UID 9 FLAGS (\\Seen $Label) ENVELOPE (\"Tue, 3 Jun 2025 10:00:07 +0200\" "
        "\"=?UTF-8?Q?Gr=C3?= =?UTF-8?Q?=BC=C3=9Fe?= \\\"x\\\"\" ((\"A \\\\ B\" NIL \"a\" \"example.org\")) NIL NIL "
        "((NIL NIL \"team\" NIL)(\"  Ann  \" NIL \"ann\" \"example.org\")(NIL NIL NIL NIL)) NIL NIL "
        "\"<p@x> <q@x>\" \"plain-id\") BODY[HEADER.FIELDS (SUBJECT)]<0> {9}\r\nSubject:\n RFC822.SIZE +12)\r\n",
        // Bytes that are not UTF-8: Windows-1252 in strings, U+FFFD in atoms; NIL where a name
        // belongs; a mixed body structure with RFC 2231 parameters and an attachment.
        "* 1 FETCH (NIL X-GM-LABELS (\"caf\xE9\" \xFF\xFEx \"\") INTERNALDATE \" 3-Jun-2025 10:00:07 +0000\" "
        "BODYSTRUCTURE ((\"text\" \"plain\" (\"charset\" \"utf-8\") NIL NIL \"7bit\" 10 1 NIL NIL NIL NIL)"
        "(\"application\" \"pdf\" (\"name*0\" \"a\" \"name*1\" \"b.pdf\") \"<id>\" NIL \"base64\" 99 NIL "
        "(\"attachment\" (\"filename\" \"r\xE9sum\xE9.pdf\")) NIL NIL) \"mixed\" (\"boundary\" \"b\")) "
        "RFC822 NIL UID 4294967296)\r\n",
        // A short envelope and a BODY that a later NIL BODYSTRUCTURE leaves in place.
        "* 1 FETCH (ENVELOPE (NIL \"Hi\") BODY (\"TEXT\" \"HTML\" NIL NIL NIL \"QUOTED-PRINTABLE\" 5 1) "
        "BODYSTRUCTURE NIL body[1.mime] \"x\\\"y\")\r\n",
    };
    for (const std::string& frame : frames) {
        const FetchResponse viaView = parsed(frame);
        EXPECT_EQ(viaView, fromValues(frame)) << frame;
    }

    const FetchResponse first = parsed(frames[0]);
    ASSERT_TRUE(first.envelope);
    EXPECT_EQ(first.envelope->subject, "Gr\xC3\xBC\xC3\x9F" "e \"x\"");
    EXPECT_EQ(first.envelope->from.at(0).name, "A \\ B");
    EXPECT_EQ(first.sections.at("HEADER.FIELDS (SUBJECT)"), "Subject:\n");
    const FetchResponse second = parsed(frames[1]);
    EXPECT_EQ(second.gmLabels, (std::vector<std::string>{"caf\xC3\xA9", "\xEF\xBF\xBD\xEF\xBF\xBDx"}));
    EXPECT_EQ(parsed(frames[2]).sections.at("1.mime"), "x\"y");
}

TEST(IMAPValueView, ReadsLikeReadValue) {
    const std::string frame = "(a \"b\\\"c\" {2}\r\nde (NIL nil ()) \"caf\xE9\" \xC3)\r\n";
    IMAPTokenizer byValue(frame);
    IMAPTokenizer byView(frame);
    const auto value = byValue.readValue();
    const auto view = byView.readView();
    ASSERT_TRUE(value && view);
    EXPECT_EQ(view->value(), *value);
    EXPECT_EQ(byView.pos, byValue.pos);
    const auto items = view->listItems();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 6u);
    EXPECT_EQ((*items)[1].raw(), "b\"c");
    EXPECT_EQ((*items)[4].stringValue(), "caf\xC3\xA9");
    EXPECT_EQ((*items)[5].stringValue(), "\xEF\xBF\xBD");

    // A failing read leaves the cursor and the list depth as readValue does.
    const std::string broken = "(a (b \"c)\r\n";
    IMAPTokenizer failingValue(broken);
    IMAPTokenizer failingView(broken);
    ASSERT_FALSE(failingValue.readValue());
    const auto failed = failingView.readView();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "unterminated quoted string");
    EXPECT_EQ(failingView.pos, failingValue.pos);
    EXPECT_EQ(failingView.listDepth, 0);
}

}  // namespace
