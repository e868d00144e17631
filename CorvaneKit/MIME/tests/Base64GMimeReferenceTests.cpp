// Base64 parts read by ParsedMessage and by two outside readers, GMime and Python's email package,
// side by side: over generated layouts of the kinds encoders and mail on its way write, with the
// junk both outside readers pass over, an attachment must hold the bytes they decode and a text
// must show all of them in its charset. The few layouts we read otherwise on purpose are listed
// below, with why.
#include "MIME/Base64Lenient.h"
#include "MIME/Charset.h"
#include "MIME/ParsedMessage.h"
#include "Support/tests/ScratchFolder.h"

#include <gmime/gmime.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using corvane::ParsedMessage;
using namespace std::literals;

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

// The same as Python's email package gives it, for many messages in one run of its script.
std::vector<std::string> pythonFirstLeaves(const std::vector<std::string>& messages) {
    const corvane::testing::ScratchFolder folder;
    std::string input;
    for (const std::string& message : messages) input += std::to_string(message.size()) + "\n" + message;
    corvane::testing::writeText(folder / "messages", input);
    const std::string command = "'" CORVANE_PYTHON3 "' '" CORVANE_FIXTURES_DIR "/mime/python-first-leaf.py' < '" +
                                (folder / "messages").string() + "'";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[1 << 16];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0) << command;
    }
    std::vector<std::string> leaves;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t newline = output.find('\n', at);
        if (newline == std::string::npos) break;
        const std::size_t size = std::stoul(output.substr(at, newline - at));
        leaves.push_back(output.substr(newline + 1, size));
        at = newline + 1 + size;
    }
    EXPECT_EQ(leaves.size(), messages.size()) << command;
    leaves.resize(messages.size());
    return leaves;
}

// A base64 part: a text/plain part labelled with `charset`, or an attachment when there is none.
std::string messageWith(const char* charset, std::string_view body, bool inMultipart) {
    const std::string part = charset == nullptr
                                 ? "Content-Type: application/octet-stream\r\nContent-Disposition: attachment; "
                                   "filename=data.bin\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                                 : "Content-Type: text/plain; charset=" + std::string(charset) +
                                       "\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    if (!inMultipart) return part + std::string(body);
    return "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n" + part + std::string(body) + "\r\n--b--\r\n";
}

// What the reader gets of the part: a text as shown, an attachment's bytes.
std::string ourReading(const char* charset, const std::string& message) {
    const ParsedMessage parsed(message);
    if (charset != nullptr) return parsed.textBody.value_or("");
    return parsed.attachments.empty() ? std::string() : parsed.attachments.front().data;
}

struct Layout {
    std::string name;
    const char* charset = nullptr;  // a text part's label; an attachment when null
    std::string body;
    bool inMultipart = false;
    // The data up to the end of its first padded chunk, as the layout was made; unknown when a
    // footer of the alphabet follows data without padding (every reader decodes it as more data).
    std::optional<std::string> expected;
};

// Each layout read by both outside readers, which must agree with each other and with the data it
// was made from; ours must then be what they decode: the same bytes for an attachment, those
// bytes in the part's charset for a text, with as many lines.
void expectReadAsBothOutsideReadersReadThem(const std::vector<Layout>& layouts) {
    std::vector<std::string> messages;
    for (const Layout& layout : layouts) messages.push_back(messageWith(layout.charset, layout.body, layout.inMultipart));
    const std::vector<std::string> python = pythonFirstLeaves(messages);
    int failures = 0;
    for (std::size_t k = 0; k < layouts.size() && failures < 10; ++k) {
        const Layout& layout = layouts[k];
        const std::string gmime = gmimeFirstLeaf(messages[k]);
        const std::string shown = layout.charset == nullptr ? gmime : corvane::Charset::decode(gmime, layout.charset);
        const std::string ours = ourReading(layout.charset, messages[k]);
        const auto lines = [](std::string_view text) { return std::count(text.begin(), text.end(), '\n'); };
        const bool read = gmime == python[k] && (!layout.expected || gmime == *layout.expected) && ours == shown &&
                          lines(ours) == lines(gmime);
        if (read) continue;
        ++failures;  // the first few are enough to go on
        EXPECT_EQ(gmime, python[k]) << layout.name << ": GMime and Python differ";
        if (layout.expected) {
            EXPECT_EQ(gmime, *layout.expected) << layout.name << ": not the data it was made from";
        }
        EXPECT_EQ(ours, shown) << layout.name << "\n" << messages[k];
        EXPECT_EQ(lines(ours), lines(gmime)) << layout.name << ": lines lost to the charset";
    }
}

bool isBase64Letter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/'; }

// Random text of exactly `size` bytes: words, spaces, line breaks, and letters of two, three and
// four bytes in UTF-8, or of one byte in Latin-1.
std::string randomText(std::mt19937& random, std::size_t size, bool latin1) {
    static const std::string_view utf8[] = {"a", "e", "t", "n", "s", "Q", " ", " ", "\n", ".", "\xC3\xBC",
                                            "\xC3\x9F", "\xE2\x82\xAC", "\xE3\x81\x82", "\xF0\x9F\x98\x80"};
    static const std::string_view latin[] = {"a", "e", "t", "n", "s", "Q", " ", " ", "\n", ".", "\xFC", "\xDF", "\xE9"};
    std::string text;
    while (true) {
        const std::string_view piece = latin1 ? latin[random() % std::size(latin)] : utf8[random() % std::size(utf8)];
        if (text.size() + piece.size() > size) break;
        text += piece;
    }
    text.resize(size, 'x');
    return text;
}

// Bytes outside the alphabet that both outside readers pass over: white space of all kinds,
// punctuation, control bytes (NUL among them), 8-bit bytes and UTF-8 letters. Never "=", which
// ends the data, nor "-" and "_", which we read in the URL-safe alphabet.
constexpr std::string_view kStrays[] = {" ",   "  ",  "\t", "\xC2\xA0", "\xC2\xA0 ", "!",  "!!", "*",    "**",
                                        ".",   "..",  ",",  ":",        ";",         "?",  "#",  "%",    "~",
                                        "&",   "\"",  "'",  "(",        ")",         "<",  ">",  "@",    "\0"sv,
                                        "\x01", "\x7F", "\r", "\n",    "\xE9",      "\x85", "\xC3\xA9", "\xE2\x82\xAC"};
// What stands between groups of characters on a line.
constexpr std::string_view kGaps[] = {" ", "  ", "\t", "\xC2\xA0", "\xC2\xA0 "};
// Lines of junk between lines of data.
constexpr std::string_view kJunkLines[] = {"..", "**", "!!", "* * *", "...", "#", "~~~", "", " ", "\xC2\xA0", ". ."};
// Footer lines a list or a phone adds; their letters decode as data where the data has no padding.
constexpr std::string_view kFooterLines[] = {"Thanks", "Anna", "To unsubscribe, write to list at example.org",
                                             "List mailing list", "https://lists.example.org/u/4f2a",
                                             "Sent from my phone", "Gr\xFC\xDF" "e"};

// One generated layout: the data (bytes, or text in UTF-8 or Latin-1 under a label that may not
// say so, of 0 to 20,000 bytes) in one to four chunks encoded one by one (a chunk of no multiple of
// three bytes ends in padding, where every reader stops), each wrapped at a width of 4 to 76
// characters, or with a first line of its own width, or at a width of its own for every line;
// lines cut into groups by white space; CR LF or LF; white space after some lines; lines of junk
// between them; any number of stray bytes anywhere; a footer after the data.
Layout generatedLayout(std::mt19937& random, int round) {
    static const char* const kLabels[] = {"utf-8", "UTF-8", "iso-8859-1", "us-ascii", "windows-1252", "shift_jis",
                                          "koi8-r"};
    Layout layout;
    layout.name = "round " + std::to_string(round);
    const bool text = random() % 3 == 0;
    if (text) layout.charset = kLabels[random() % std::size(kLabels)];
    const std::size_t size = random() % 3 == 0 ? random() % 200 : random() % 20001;
    std::string data;
    if (text) {
        data = randomText(random, size, random() % 2 == 0);
    } else {
        data.resize(size);
        for (auto& b : data) b = static_cast<char>(random());
    }
    std::vector<std::size_t> cuts{0};
    const std::size_t chunks = random() % 5 < 3 ? 1 : 2 + random() % 3;
    for (std::size_t k = 1; k < chunks && size > 0; ++k) {
        std::size_t at = random() % (size + 1);
        if (random() % 3 != 0) at -= at % 3;  // most chunks are whole triples: the data goes on
        cuts.push_back(at);
    }
    cuts.push_back(size);
    std::sort(cuts.begin(), cuts.end());
    std::optional<std::string> expected = data;
    bool padded = false;
    for (std::size_t k = 1; k < cuts.size() && !padded; ++k) {
        padded = (cuts[k] - cuts[k - 1]) % 3 != 0;
        if (padded) expected->resize(cuts[k]);
    }
    const bool trailingSpace = random() % 4 == 0;
    const std::size_t group = random() % 4 == 0 ? (random() % 2 ? 4 : 1 + random() % 8) : 0;
    const std::string_view groupGap = kGaps[random() % std::size(kGaps)];
    std::vector<std::string> lines;
    for (std::size_t k = 1; k < cuts.size(); ++k) {
        const std::string flat =
            corvane::Base64Lenient::encode(std::string_view(data).substr(cuts[k - 1], cuts[k] - cuts[k - 1]));
        const std::size_t width = 4 + random() % 73;
        const int shape = static_cast<int>(random() % 3);  // 0: one width; 1: a first line of its own; 2: each its own
        std::size_t lineWidth = shape == 0 ? width : 4 + random() % 73;
        for (std::size_t at = 0; at < flat.size(); at += lineWidth) {
            if (at != 0) lineWidth = shape == 2 ? 4 + random() % 73 : width;
            const std::string_view characters = std::string_view(flat).substr(at, lineWidth);
            std::string line;
            for (std::size_t i = 0; i < characters.size(); ++i) {
                if (group != 0 && i != 0 && i % group == 0) line += groupGap;
                line += characters[i];
            }
            if (trailingSpace && random() % 3 == 0) line += random() % 2 ? " " : "\t ";
            lines.push_back(std::move(line));
        }
    }
    if (random() % 3 == 0) {
        for (std::size_t n = 1 + random() % 5; n > 0; --n) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(random() % (lines.size() + 1)),
                         std::string(kJunkLines[random() % std::size(kJunkLines)]));
        }
    }
    if (random() % 4 == 0) {
        // Letters that fill whole quads: a quad left short is where the two readers part.
        std::string footer;
        for (std::size_t n = 1 + random() % 3; n > 0; --n) {
            lines.emplace_back(kFooterLines[random() % std::size(kFooterLines)]);
            footer += lines.back();
        }
        const auto letters = static_cast<std::size_t>(std::count_if(footer.begin(), footer.end(), isBase64Letter));
        lines.back() += std::string((4 - letters % 4) % 4, 'x');
        if (!padded && letters != 0) expected.reset();
    }
    const std::string_view lineBreak = random() % 2 ? "\r\n" : "\n";
    for (const std::string& line : lines) layout.body += line + std::string(lineBreak);
    if (!layout.body.empty() && random() % 4 == 0) layout.body.resize(layout.body.size() - lineBreak.size());
    if (random() % 2) {
        for (std::size_t n = 1 + random() % 40; n > 0; --n) {
            const std::size_t at = random() % (layout.body.size() + 1);
            layout.body.insert(at, kStrays[random() % std::size(kStrays)]);
        }
    }
    layout.inMultipart = random() % 2;
    layout.expected = std::move(expected);
    return layout;
}

TEST(Base64GMimeReference, GeneratedLayoutsDecodeAsGMimeAndPythonDecodeThem) {
    std::mt19937 random(2103);
    std::vector<Layout> layouts;
    for (int round = 0; round < 3000; ++round) layouts.push_back(generatedLayout(random, round));
    expectReadAsBothOutsideReadersReadThem(layouts);
}

// Data wrapped at `width` characters, each line then reshaped by `reshape` (its number from 0 and
// its characters in, the lines that stand for it out).
template <class Reshape>
std::string reshaped(std::string_view data, std::size_t firstWidth, std::size_t width, Reshape reshape) {
    const std::string flat = corvane::Base64Lenient::encode(data);
    std::string body;
    std::size_t number = 0;
    for (std::size_t at = 0, w = firstWidth; at < flat.size(); at += w, w = width) {
        for (const std::string& line : reshape(number++, flat.substr(at, w))) body += line + "\r\n";
    }
    return body;
}

std::vector<std::string> asItIs(std::size_t, std::string line) { return {line}; }

// Layouts of real mail, fixed: lines in groups, two gaps or two stray characters inside a line, a
// line of punctuation, footers after the data, and texts whose bytes are not in their label's
// charset, with the non-ASCII on a short last line or early under a first line wider than the rest.
TEST(Base64GMimeReference, LayoutsOfRealMailDecodeAsGMimeAndPythonDecodeThem) {
    std::mt19937 random(102);
    std::string bytes(3000, '\0');
    for (auto& b : bytes) b = static_cast<char>(random());
    // 40 lines of 57 bytes in Latin-1 under a UTF-8 label: "Gr\u00FC\u00DFe" on line 4, or only at the end.
    std::string latin1;
    for (int line = 1; line <= 40; ++line) {
        std::string words = line == 4 ? "Viele Gr\xFC\xDF" "e aus Z\xFCrich, " : "Die Unterlagen liegen bei, ";
        while (words.size() < 56) words += "x";
        latin1 += words.substr(0, 56) + "\n";
    }
    std::string latin1AtTheEnd = latin1;
    std::replace(latin1AtTheEnd.begin(), latin1AtTheEnd.end(), '\xFC', 'u');
    std::replace(latin1AtTheEnd.begin(), latin1AtTheEnd.end(), '\xDF', 's');
    latin1AtTheEnd.replace(latin1AtTheEnd.size() - 7, 6, "Gr\xFC\xDF" "e!");
    const std::string letter = "Gr\xC3\xBC\xC3\x9F" "e aus Z\xC3\xBCrich!\n";  // 21 bytes: no padding
    const std::string padded = "Gr\xC3\xBC\xC3\x9F" "e\n";

    const auto insertAt = [](std::vector<std::pair<std::size_t, std::string_view>> insertions) {
        return [insertions](std::size_t, std::string line) -> std::vector<std::string> {
            for (auto at = std::rbegin(insertions); at != std::rend(insertions); ++at) {
                if (at->first <= line.size()) line.insert(at->first, at->second);
            }
            return {line};
        };
    };
    const auto afterLine = [](std::size_t after, std::string extra) {
        return [after, extra](std::size_t number, std::string line) -> std::vector<std::string> {
            if (number == after) return {line, extra};
            return {line};
        };
    };
    const auto groupsOfFour = [](std::size_t, std::string line) -> std::vector<std::string> {
        std::string grouped;
        for (std::size_t i = 0; i < line.size(); i += 4) grouped += (i == 0 ? "" : " ") + line.substr(i, 4);
        return {grouped};
    };
    const auto bangsInLine = [](std::size_t number, std::string line) -> std::vector<std::string> {
        if (number == 10) line.insert(30, "!!");
        return {line};
    };
    struct Fixed {
        const char* name;
        const char* charset;
        std::string body;
        std::string data;
    };
    const std::string footer = "Thanks for reading\r\nList mailing list at lists.example.org\r\n";  // 48 letters
    const Fixed fixed[] = {
        {"groups of four", nullptr, reshaped(bytes, 76, 76, groupsOfFour), bytes},
        {"a text in groups of four", "utf-8", reshaped(latin1, 76, 76, groupsOfFour), latin1},
        {"two spaces inside each line", nullptr, reshaped(bytes, 76, 76, insertAt({{20, " "}, {40, " "}})), bytes},
        {"a no-break space and a space inside each line", nullptr,
         reshaped(bytes, 76, 76, insertAt({{20, "\xC2\xA0"}, {40, " "}})), bytes},
        {"a line \"..\" after line 10", nullptr, reshaped(bytes, 76, 76, afterLine(9, "..")), bytes},
        {"a line \"**\" after line 10", nullptr, reshaped(bytes, 76, 76, afterLine(9, "**")), bytes},
        {"\"!!\" inside a line of data", nullptr, reshaped(bytes, 76, 76, bangsInLine), bytes},
        {"NUL bytes inside each line", nullptr, reshaped(bytes, 76, 76, insertAt({{8, "\0"sv}, {9, "\0"sv}})), bytes},
        {"Latin-1 under a UTF-8 label, on a short last line", "utf-8", reshaped(latin1AtTheEnd, 72, 72, asItIs),
         latin1AtTheEnd},
        {"Latin-1 under a UTF-8 label on line 4, later lines 72 wide", "utf-8", reshaped(latin1, 76, 72, asItIs),
         latin1},
        {"a footer after a text without padding", "utf-8", "R3LDvMOfZSBhdXMgWsO8cmljaCEK\r\n" + footer,
         letter + corvane::Base64Lenient::decode(footer)},
        {"a footer after a text with padding", "utf-8", "R3LDvMOfZQo=\r\n" + footer, padded},
        {"a footer of one word after a text", "utf-8", "R3LDvMOfZSBhdXMgWsO8cmljaCEK\r\nLove, Anna\r\n",
         letter + corvane::Base64Lenient::decode("LoveAnna")},
        {"words after an attachment", nullptr, reshaped(bytes, 76, 76, asItIs) + footer,
         bytes + corvane::Base64Lenient::decode(footer)},
    };
    std::vector<Layout> layouts;
    for (const Fixed& f : fixed) {
        for (const bool inMultipart : {false, true}) layouts.push_back({f.name, f.charset, f.body, inMultipart, f.data});
    }
    expectReadAsBothOutsideReadersReadThem(layouts);
}

// Where we read a part otherwise than one outside reader or both, on purpose.
struct Disagreement {
    const char* why;
    const char* charset;
    std::string body;
    std::string ours;
    bool asGMime;
    bool asPython;
};

const Disagreement kDisagreements[] = {
    {"\"-\" and \"_\" read as \"+\" and \"/\" (the URL-safe alphabet); both outside readers skip them", nullptr,
     "-_-_\r\n", "\xFB\xFF\xBF", false, false},
    {"so a line of them after data without padding is more data", "utf-8",
     "R3LDvMOfZSBhdXMgWsO8cmljaCEK\r\n--b-\r\n", "Gr\xC3\x83\xC2\xBC\xC3\x83\xC5\xB8" "e aus Z\xC3\x83\xC2\xBC" "rich!\n\xC3\xBB\xC3\xA6\xC3\xBE",
     false, false},
    {"an unpadded last quad keeps its bytes, as Python does; GMime drops them", nullptr, "SGVsbG8\r\n", "Hello", false,
     true},
    {"an \"=\" that completes no quad is skipped, as Python does; GMime stops there", nullptr, "SGVs=bG8g\r\n",
     "Hello ", false, true},
    {"one character left over is dropped, as GMime drops it; Python gives back the encoded text", nullptr,
     "SGVsbG8xZ\r\n", "Hello1", true, false},
};

TEST(Base64GMimeReference, PurposefulDisagreementsStayDisagreements) {
    std::vector<std::string> messages;
    for (const Disagreement& d : kDisagreements) {
        for (const bool inMultipart : {false, true}) messages.push_back(messageWith(d.charset, d.body, inMultipart));
    }
    const std::vector<std::string> python = pythonFirstLeaves(messages);
    for (std::size_t k = 0; k < messages.size(); ++k) {
        const Disagreement& d = kDisagreements[k / 2];
        const std::string ours = ourReading(d.charset, messages[k]);
        EXPECT_EQ(ours, d.ours) << d.why;
        // Keeps the list honest: each outside reader still reads the layout as listed.
        const auto shown = [&](const std::string& bytes) {
            return d.charset == nullptr ? bytes : corvane::Charset::decode(bytes, d.charset);
        };
        EXPECT_EQ(shown(gmimeFirstLeaf(messages[k])) == ours, d.asGMime) << d.why;
        EXPECT_EQ(shown(python[k]) == ours, d.asPython) << d.why;
    }
}

}  // namespace
