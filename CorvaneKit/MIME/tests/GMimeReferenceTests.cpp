// Small messages read by ParsedMessage and by GMime, an outside parser, side by side: where GMime
// reads a message as we do, the two must agree; where it doesn't, the case says why ours differs.
#include "MIME/ParsedMessage.h"
#include "MIME/tests/HostileHTML.h"

#include <gmime/gmime.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using corvane::ParsedMessage;

namespace {

// The little that both parsers are reduced to for comparison. An empty text can mean an empty body
// or no text/plain part.
struct Reading {
    std::string subject;
    std::string text;  // the text/plain leaves, as UTF-8, joined by an empty line
};

// Callback for g_mime_message_foreach, which passes a pointer to Reading::text as data. A
// multipart container is not a GMimePart and returns at once; its children arrive in calls of
// their own, so a text/html sibling is skipped without hiding the text/plain one.
void appendTextLeaf(GMimeObject* /*parent*/, GMimeObject* part, gpointer data) {
    if (!GMIME_IS_PART(part)) return;
    GMimeContentType* type = g_mime_object_get_content_type(part);
    if (!g_mime_content_type_is_type(type, "text", "plain")) return;
    // Borrowed from the part, so it is not released here. It is null for a part without content.
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(part));
    if (!content) return;
    // What is written to "filtered" passes through its filters and ends up in "out", which holds
    // the bytes in memory.
    GMimeStream* out = g_mime_stream_mem_new();
    GMimeStream* filtered = g_mime_stream_filter_new(out);
    if (const char* charset = g_mime_content_type_get_parameter(type, "charset")) {
        // Null when the charset can't be converted; the bytes are then taken as they are. The
        // stream holds its own reference to the filter, so ours is dropped right after adding it.
        if (GMimeFilter* convert = g_mime_filter_charset_new(charset, "UTF-8")) {
            g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered), convert);
            g_object_unref(convert);
        }
    }
    // This undoes the transfer encoding; the filter above then converts the decoded bytes to
    // UTF-8.
    g_mime_data_wrapper_write_to_stream(content, filtered);
    // The charset filter can hold back bytes until it is told that the input has ended, so the
    // flush must come before the array is read.
    g_mime_stream_flush(filtered);
    // The array belongs to "out": its bytes have to be copied before the stream is released below.
    const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
    auto* text = static_cast<std::string*>(data);
    if (!text->empty()) *text += "\n\n";
    text->append(reinterpret_cast<const char*>(bytes->data), bytes->len);
    g_object_unref(filtered);
    g_object_unref(out);
}

Reading gmimeReading(const std::string& message) {
    // g_mime_init() returns nothing, so the comma expression supplies a value for the static,
    // which runs the call once however many messages are read.
    static const bool initialised = (g_mime_init(), true);
    (void)initialised;
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(message.data(), message.size());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* parsed = g_mime_parser_construct_message(parser, nullptr);
    Reading reading;
    // If GMime builds no message, the reading stays empty and the comparison in the test shows it.
    if (parsed) {
        // The string belongs to the message, so it is copied before the message is released.
        if (const char* subject = g_mime_message_get_subject(parsed)) reading.subject = subject;
        g_mime_message_foreach(parsed, appendTextLeaf, &reading.text);
        g_object_unref(parsed);
    }
    g_object_unref(parser);
    g_object_unref(stream);
    return reading;
}

Reading ourReading(const std::string& message) {
    const ParsedMessage parsed(message);
    return {parsed.subject, parsed.textBody.value_or("")};
}

// "expected" is what ParsedMessage must give. For a marked difference GMime's own result is not
// recorded, just the reason in words.
struct Case {
    const char* name;
    std::string message;
    Reading expected;
    // Empty when GMime reads the message as expected; otherwise how GMime reads it instead.
    const char* gmimeDiffers = "";
};

// The literal is split before "e" because a hex escape takes in every hex digit after it: "\x9Fe"
// would be one escape.
const std::string kGrusse = "Gr\xC3\xBC\xC3\x9F" "e aus Z\xC3\xBCrich!\n";
// The text has 21 bytes, a multiple of three, so its base64 is 28 letters with no "=" to mark the
// end. A decoder can therefore run on into the line that follows.
const std::string kGrusseBase64 = "R3LDvMOfZSBhdXMgWsO8cmljaCEK\n";  // no padding
// The same bytes read as Windows-1252, as a text is when more bytes after it break its UTF-8.
const std::string kGrusseAsWindows1252 = "Gr\xC3\x83\xC2\xBC\xC3\x83\xC5\xB8" "e aus Z\xC3\x83\xC2\xBC" "rich!\n";

// Must stay below the strings above, which are built at start-up in the order they are written. In
// the cut delimiter case "--b-" counts as four more base64 letters, "++b+", giving the bytes FB E6
// FE, shown as the last three characters. In the unpadded footer 47 underscores and the "L" of
// "List" make 36 bytes: 35 times FF, then CB.
const Case kCases[] = {
    {"plain UTF-8", "Subject: Hi\nContent-Type: text/plain; charset=utf-8\n\n" + kGrusse, {"Hi", kGrusse}},
    {"quoted-printable Latin-1",
     "Subject: =?iso-8859-1?q?Caf=E9?=\nContent-Type: text/plain; charset=iso-8859-1\n"
     "Content-Transfer-Encoding: quoted-printable\n\nCaf=E9 au lait=\n ok\n",
     {"Caf\xC3\xA9", "Caf\xC3\xA9 au lait ok\n"}},
    {"alternative",
     "Subject: Alt\nContent-Type: multipart/alternative; boundary=b\n\n--b\nContent-Type: text/plain\n\nHello\n"
     "--b\nContent-Type: text/html\n\n<p>Hello</p>\n--b--\n",
     {"Alt", "Hello"}},
    {"base64 then a cut delimiter line",
     "Subject: Cut\nContent-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain; charset=utf-8\n"
     "Content-Transfer-Encoding: base64\n\n" + kGrusseBase64 + "--b-\n",
     {"Cut", kGrusseAsWindows1252 + "\xC3\xBB\xC3\xA6\xC3\xBE"},
     "GMime skips the dashes, which we read as \"+\" (the URL-safe alphabet): three more bytes, no longer UTF-8"},
    {"padded base64 then a list footer",
     "Subject: Footer\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n"
     "R3LDvMOfZQo=\n_______________________________________________\nList mailing list\n",
     {"Footer", "Gr\xC3\xBC\xC3\x9F" "e\n"}},
    {"unpadded base64 then a list footer",
     "Subject: Footer\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n" +
         kGrusseBase64 + "_______________________________________________\nList mailing list\n",
     {"Footer", kGrusseAsWindows1252 + corvane::testing::repeated("\xC3\xBF", 35) + "\xC3\x8B\xC5\xA0\xC3\x8B" "fj)b\xC5\xBE\tb\xC2\xB2"},
     "GMime skips the underscores, which we read as \"/\" (the URL-safe alphabet)"},
    {"two Content-Type fields, the first multipart",
     "Subject: Two\nContent-Type: multipart/alternative; boundary=zzz\n"
     "Content-Type: text/plain; charset=iso-8859-1\n\nGr\xFC\xDF" "e\n",
     {"Two", "Gr\xC3\xBC\xC3\x9F" "e\n"}},
    {"a multipart whose boundary never appears",
     "Subject: None\nContent-Type: multipart/mixed; boundary=zzz\n\nHello there\n",
     {"None", "Hello there\n"},
     "GMime keeps the text as the preamble of a multipart without parts and shows none"},
    {"ISO-2022-JP words with a word of designations between them",
     "Subject: =?ISO-2022-JP?B?GyRCJCIbKEI=?= =?ISO-2022-JP?B?GyRCGyhC?= =?ISO-2022-JP?B?GyRCJCQbKEI=?=\n\nx\n",
     {"\xE3\x81\x82\xE3\x81\x84", "x\n"},
     "GMime keeps only the first word's text"},
    {"ISO-2022-JP words",
     "Subject: =?ISO-2022-JP?B?GyRCRnxLXBsoQg==?= =?ISO-2022-JP?B?GyRCOGwkRyQ5GyhC?=\n\nx\n",
     {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99", "x\n"},
     "GMime keeps only the first word's text"},
};

TEST(GMimeReference, SmallMessagesReadAsAnOutsideParserReadsThem) {
    for (const auto& c : kCases) {
        const Reading ours = ourReading(c.message);
        EXPECT_EQ(ours.subject, c.expected.subject) << c.name;
        EXPECT_EQ(ours.text, c.expected.text) << c.name;
        // GMime is compared with our reading and not with the table, so a wrong table entry fails
        // in the two checks above alone.
        const Reading theirs = gmimeReading(c.message);
        if (std::string_view(c.gmimeDiffers).empty()) {
            EXPECT_EQ(theirs.subject, ours.subject) << c.name;
            EXPECT_EQ(theirs.text, ours.text) << c.name;
        } else {
            // Keeps the table honest: a case marked as a difference must still be one.
            EXPECT_TRUE(theirs.subject != ours.subject || theirs.text != ours.text) << c.name;
        }
    }
}

}  // namespace
