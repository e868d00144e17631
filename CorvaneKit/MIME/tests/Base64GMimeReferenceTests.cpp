// Base64 parts read by ParsedMessage and by GMime, an outside decoder, side by side: over
// generated layouts of the kinds encoders and mail on its way write, the decoded bytes must be
// GMime's. The few layouts we read otherwise on purpose are listed below, with why.
#include "MIME/Base64Lenient.h"
#include "MIME/ParsedMessage.h"

#include <gmime/gmime.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using corvane::ParsedMessage;

namespace {

// The decoded content of the message's first leaf part, as GMime gives it (no charset applied).
std::string gmimeFirstLeaf(const std::string& message) {
    static const bool initialised = (g_mime_init(), true);
    (void)initialised;
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(message.data(), message.size());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* parsed = g_mime_parser_construct_message(parser, nullptr);
    std::string bytes;
    if (parsed) {
        GMimeObject* part = g_mime_message_get_mime_part(parsed);
        while (part && GMIME_IS_MULTIPART(part)) {
            GMimeMultipart* multipart = GMIME_MULTIPART(part);
            part = g_mime_multipart_get_count(multipart) > 0 ? g_mime_multipart_get_part(multipart, 0) : nullptr;
        }
        if (part && GMIME_IS_PART(part)) {
            if (GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(part))) {
                GMimeStream* out = g_mime_stream_mem_new();
                g_mime_data_wrapper_write_to_stream(content, out);
                const GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
                bytes.assign(reinterpret_cast<const char*>(array->data), array->len);
                g_object_unref(out);
            }
        }
        g_object_unref(parsed);
    }
    g_object_unref(parser);
    g_object_unref(stream);
    return bytes;
}

enum class PartKind { attachment, text };

std::string messageWith(PartKind kind, std::string_view body, bool inMultipart) {
    const std::string part = kind == PartKind::attachment
                                 ? "Content-Type: application/octet-stream\r\nContent-Disposition: attachment; "
                                   "filename=data.bin\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                                 : "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    if (!inMultipart) return part + std::string(body);
    return "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n" + part + std::string(body) + "\r\n--b--\r\n";
}

std::string ourReading(PartKind kind, const std::string& message) {
    const ParsedMessage parsed(message);
    if (kind == PartKind::text) return parsed.textBody.value_or("");
    return parsed.attachments.empty() ? std::string() : parsed.attachments.front().data;
}

// Random UTF-8 text of exactly `size` bytes: words, spaces, line breaks, and letters of two,
// three and four bytes.
std::string randomText(std::mt19937& random, std::size_t size) {
    static const std::string_view pieces[] = {"a", "e", "t", "n", "s", "Q", " ", " ", "\n", ".", "\xC3\xBC",
                                              "\xC3\x9F", "\xE2\x82\xAC", "\xE3\x81\x82", "\xF0\x9F\x98\x80"};
    std::string text;
    while (true) {
        const std::string_view piece = pieces[random() % std::size(pieces)];
        if (text.size() + piece.size() > size) break;
        text += piece;
    }
    text.resize(size, 'x');
    return text;
}

// Where a text may be cut into chunks: not inside a UTF-8 sequence.
bool startsACharacter(std::string_view text, std::size_t at) {
    return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

struct Layout {
    PartKind kind = PartKind::attachment;
    std::string data;
    std::string body;
    bool inMultipart = false;
    std::string expected;  // the data up to the end of its first padded chunk
};

// One generated layout: the data (bytes or UTF-8 text of 0 to 20,000 bytes) in one to four chunks
// encoded one by one (a chunk of no multiple of three bytes ends in padding, where every reader
// stops), each wrapped at a width of 4 to 76 characters, or with a first line of its own width,
// or at a width of its own for every line; CR LF or LF; white space after some lines; and one
// stray byte anywhere. The stray is never "-" or "_" (a first line that holds them is read in
// the URL-safe alphabet) nor "=".
Layout generatedLayout(std::mt19937& random) {
    Layout layout;
    layout.kind = random() % 4 == 0 ? PartKind::text : PartKind::attachment;
    const std::size_t size = random() % 3 == 0 ? random() % 200 : random() % 20001;
    if (layout.kind == PartKind::text) {
        layout.data = randomText(random, size);
    } else {
        layout.data.resize(size);
        for (auto& b : layout.data) b = static_cast<char>(random());
    }
    std::vector<std::size_t> cuts{0};
    const std::size_t chunks = random() % 5 < 3 ? 1 : 2 + random() % 3;
    for (std::size_t k = 1; k < chunks && size > 0; ++k) {
        std::size_t at = random() % (size + 1);
        if (random() % 3 != 0) at -= at % 3;  // most chunks are whole triples: the data goes on
        if (layout.kind == PartKind::text) {
            while (!startsACharacter(layout.data, at)) --at;
        }
        cuts.push_back(at);
    }
    cuts.push_back(size);
    std::sort(cuts.begin(), cuts.end());
    layout.expected = layout.data;
    for (std::size_t k = 1; k < cuts.size(); ++k) {
        if ((cuts[k] - cuts[k - 1]) % 3 != 0) {
            layout.expected.resize(cuts[k]);
            break;
        }
    }
    const std::string_view lineBreak = random() % 2 ? "\r\n" : "\n";
    const bool trailingSpace = random() % 4 == 0;
    for (std::size_t k = 1; k < cuts.size(); ++k) {
        const std::string flat =
            corvane::Base64Lenient::encode(std::string_view(layout.data).substr(cuts[k - 1], cuts[k] - cuts[k - 1]));
        const std::size_t width = 4 + random() % 73;
        const int shape = static_cast<int>(random() % 3);  // 0: one width; 1: a first line of its own; 2: each its own
        std::size_t lineWidth = shape == 0 ? width : 4 + random() % 73;
        for (std::size_t at = 0; at < flat.size(); at += lineWidth) {
            if (at != 0) lineWidth = shape == 2 ? 4 + random() % 73 : width;
            layout.body += flat.substr(at, lineWidth);
            if (trailingSpace && random() % 3 == 0) layout.body += random() % 2 ? " " : "\t ";
            layout.body += lineBreak;
        }
    }
    if (!layout.body.empty() && random() % 4 == 0) layout.body.resize(layout.body.size() - lineBreak.size());
    if (random() % 2) {
        static const std::string_view strays[] = {"!", "*", ".", ",", "#", "%", "~", "\x01", "\x7F", " ", "\t",
                                                  "\r", "\n", "\xE9", "\x85", "\xC3\xA9"};
        const std::size_t at = random() % (layout.body.size() + 1);
        layout.body.insert(at, strays[random() % std::size(strays)]);
    }
    layout.inMultipart = random() % 2;
    return layout;
}

TEST(Base64GMimeReference, GeneratedLayoutsDecodeAsGMimeDecodesThem) {
    std::mt19937 random(2103);
    for (int round = 0; round < 3000; ++round) {
        const Layout layout = generatedLayout(random);
        const std::string message = messageWith(layout.kind, layout.body, layout.inMultipart);
        const std::string ours = ourReading(layout.kind, message);
        ASSERT_EQ(ours, gmimeFirstLeaf(message)) << "round " << round << ":\n" << message;
        ASSERT_EQ(ours, layout.expected) << "round " << round << ":\n" << message;
    }
}

// Where we read a part otherwise than GMime on purpose.
struct Disagreement {
    const char* why;
    PartKind kind;
    std::string body;
    std::string ours;
};

const Disagreement kDisagreements[] = {
    {"a line that begins with \"--\" (a cut delimiter, a signature's separator) ends the data; GMime decodes on",
     PartKind::attachment, "SGVsbG8g\r\n--b-\r\nV29ybGQh\r\n", "Hello "},
    {"a line with two strays or more (a footer's words and punctuation) ends the data; GMime decodes its letters",
     PartKind::attachment, "SGVsbG8g\r\nTo leave the list, write to\r\nV29ybGQh\r\n", "Hello "},
    {"a text whose tail of the alphabet breaks its UTF-8 ends before that tail; GMime keeps the stray bytes",
     PartKind::text, "R3LDvMOfZSBhdXMgWsO8cmljaCEK\r\nUnsubscribe\r\n", "Gr\xC3\xBC\xC3\x9F" "e aus Z\xC3\xBCrich!\n"},
    {"a first line of data that holds \"-\" or \"_\" reads them in the URL-safe alphabet; GMime skips them",
     PartKind::attachment, "-_-_\r\n", "\xFB\xFF\xBF"},
    {"an unpadded last quad keeps its bytes, as Python does; GMime drops them", PartKind::attachment,
     "SGVsbG8\r\n", "Hello"},
    {"an \"=\" that completes no quad is skipped, as Python does; GMime stops there", PartKind::attachment,
     "SGVs=bG8g\r\n", "Hello "},
};

TEST(Base64GMimeReference, PurposefulDisagreementsStayDisagreements) {
    for (const Disagreement& d : kDisagreements) {
        for (const bool inMultipart : {false, true}) {
            const std::string message = messageWith(d.kind, d.body, inMultipart);
            const std::string ours = ourReading(d.kind, message);
            EXPECT_EQ(ours, d.ours) << d.why;
            // Keeps the list honest: a layout listed here must still be read otherwise by GMime.
            EXPECT_NE(gmimeFirstLeaf(message), ours) << d.why;
        }
    }
}

}  // namespace
