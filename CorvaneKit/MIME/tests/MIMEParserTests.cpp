#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "MIME/MIMEParser.h"

using namespace corvane;

namespace {

std::vector<std::string> partsOf(std::string_view body, std::string_view boundary) {
    std::vector<std::string> result;
    for (const auto part : MIMEParser::splitParts(body, boundary)) result.emplace_back(part);
    return result;
}

TEST(MIMEParserTest, SplitsHeaderBlockFromBody) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"", "", ""},
        {"Subject: x", "Subject: x", ""},
        {"Subject: x\r\n", "Subject: x\r\n", ""},
        {"\nbody", "", "body"},
        {"\r\nbody\r\n", "", "body\r\n"},
        {"A: 1\nB: 2\n\nbody\n\nmore", "A: 1\nB: 2", "body\n\nmore"},
        {"A: 1\r\nB: 2\r\n\r\nbody", "A: 1\r\nB: 2\r", "body"},
        {"A: 1\n\r\nbody", "A: 1", "body"},
        // A lone CR never ends a line, so CR CR LF is no empty line.
        {"A: 1\r\r\nB: 2\r\n\r\nbody", "A: 1\r\r\nB: 2\r", "body"},
        {"A: 1\n\r", "A: 1\n\r", ""},  // both bytes of CR LF must be there
    };
    for (const auto& [entity, headers, body] : cases) {
        const auto [h, b] = MIMEParser::splitHeaderBlock(entity);
        EXPECT_EQ(h, headers) << entity;
        EXPECT_EQ(b, body) << entity;
    }
}

TEST(MIMEParserTest, SplitsPartsAtDelimiterLines) {
    EXPECT_TRUE(partsOf("", "b").empty());
    EXPECT_EQ(partsOf("preamble\n--b\none\n--b\ntwo\n--b--\nepilogue\n", "b"),
              (std::vector<std::string>{"one", "two"}));
    // Trailing spaces, TABs and CRs after the delimiter or the close marker are allowed.
    EXPECT_EQ(partsOf("--b  \none\n--b\r\ntwo\n--b--\t\r\nafter", "b"),
              (std::vector<std::string>{"one", "two"}));
    // Anything else after the delimiter makes an ordinary line.
    EXPECT_EQ(partsOf("--b\none\n--bc\n--b--x\n--b x\n--b--", "b"),
              (std::vector<std::string>{"one\n--bc\n--b--x\n--b x"}));
    // CR LF line ends: the CR LF before a delimiter belongs to it.
    EXPECT_EQ(partsOf("--b\r\nA: 1\r\n\r\nbody\r\n\r\n--b--\r\n", "b"),
              (std::vector<std::string>{"A: 1\r\n\r\nbody\r\n"}));
    // Without a close delimiter the last part runs to the end, final line break included.
    EXPECT_EQ(partsOf("--b\r\none\r\n--b\r\ntwo\r\n", "b"), (std::vector<std::string>{"one", "two\r\n"}));
    // Only a close delimiter: nothing; two delimiters in a row: an empty part.
    EXPECT_TRUE(partsOf("text\n--b--\nmore", "b").empty());
    EXPECT_EQ(partsOf("--b\n--b\nx\n--b--", "b"), (std::vector<std::string>{"", "x"}));
    // An open part that would be empty at the end is not added.
    EXPECT_EQ(partsOf("--b\nx\n--b", "b"), (std::vector<std::string>{"x"}));
    EXPECT_EQ(partsOf("--b\nx\n--b\n", "b"), (std::vector<std::string>{"x"}));
    // Boundaries compare byte for byte, case included; "--" of the close marker must be whole.
    EXPECT_TRUE(partsOf("--abc\nx\n--abc--", "ABC").empty());
    EXPECT_EQ(partsOf("--b\nx\n--b-", "b"), (std::vector<std::string>{"x\n--b-"}));
    // No line break before the delimiter when the part is empty at the start.
    EXPECT_EQ(partsOf("--b\n\n--b--", "b"), (std::vector<std::string>{""}));
    // A close delimiter alone is a delimiter line, though it gives no parts.
    EXPECT_TRUE(MIMEParser::holdsDelimiterLine("preamble\n--b--\n", "b"));
    EXPECT_TRUE(MIMEParser::holdsDelimiterLine("x\r\n--b \r\ny", "b"));
    EXPECT_FALSE(MIMEParser::holdsDelimiterLine("--bc\n--b--x\n -b\n", "b"));
    EXPECT_FALSE(MIMEParser::holdsDelimiterLine("", "b"));
}

// Delimiter lines are found by their dashes: dashes inside lines, lines of dashes, a dash after
// a lone CR or at the very end, and boundaries that begin with dashes themselves.
TEST(MIMEParserTest, FindsDelimiterLinesAmongDashes) {
    const std::tuple<std::string, std::string, std::vector<std::string>> cases[] = {
        {"----=_P\r\n------=_P\r\na-b -- c\r\n-\r\n--\r\n------=_P\r\n------=_P--", "----=_P",
         {"a-b -- c\r\n-\r\n--", ""}},
        {"--b\nx\r--b\n--b--", "b", {"x\r--b"}},
        {"-\n--\n--b\ny\n--b--", "b", {"y"}},
        {"--b\nx\n--", "b", {"x\n--"}},
        {"--b\nx\n-", "b", {"x\n-"}},
        {"--b\n---b\n-- b\n--b--", "b", {"---b\n-- b"}},
    };
    for (const auto& [body, boundary, parts] : cases) EXPECT_EQ(partsOf(body, boundary), parts) << body;
}

TEST(MIMEParserTest, ParsesDegenerateMessages) {
    const auto empty = MIMEParser::parse("");
    EXPECT_TRUE(empty.headers.fields.empty());
    EXPECT_EQ(empty.contentType.value, "text/plain");
    EXPECT_TRUE(empty.rawBody.empty());
    EXPECT_TRUE(empty.children.empty());

    const auto headersOnly = MIMEParser::parse("Subject: hi\r\nFrom: a@b.c\r\n");
    EXPECT_EQ(headersOnly.headers.fields.size(), 2u);
    EXPECT_TRUE(headersOnly.rawBody.empty());

    const auto bodyOnly = MIMEParser::parse("\r\nSubject: not a header\r\n");
    EXPECT_TRUE(bodyOnly.headers.fields.empty());
    EXPECT_EQ(bodyOnly.rawBody, "Subject: not a header\r\n");

    const auto noSlash = MIMEParser::parse("Content-Type: text; charset=iso-8859-1\r\n\r\ncaf\xE9");
    EXPECT_EQ(noSlash.mimeType(), "text/plain");
    EXPECT_EQ(noSlash.charset(), "iso-8859-1");
    EXPECT_EQ(noSlash.text(), "caf\xC3\xA9");

    for (const auto type :
         {"multipart/mixed", "multipart/mixed; boundary=\"\"", "multipart/mixed; boundary=zz"}) {
        const std::string message = std::string("Content-Type: ") + type + "\r\n\r\n--b\r\nx\r\n--b--\r\n";
        const auto part = MIMEParser::parse(message);
        EXPECT_TRUE(part.isMultipart());
        EXPECT_TRUE(part.children.empty()) << type;
        EXPECT_EQ(part.rawBody, "--b\r\nx\r\n--b--\r\n") << type;
    }
}

TEST(MIMEParserTest, ParsesANestedMessage) {
    const std::string message =
        "From: Nathaniel Borenstein <nsb@bellcore.com>\r\n"
        "Subject: =?utf-8?q?Caf=C3=A9?=\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: Multipart/Mixed; Boundary=\"outer\"\r\n"
        "\r\n"
        "This is the preamble.\r\n"
        "--outer\r\n"
        "Content-Type: multipart/alternative; boundary=inner\r\n"
        "\r\n"
        "--inner\r\n"
        "Content-Type: text/plain; charset=ISO-8859-1\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n"
        "\r\n"
        "caf=E9 =\r\n"
        "cr=E8me\r\n"
        "--inner\r\n"
        "Content-Type: text/html; charset=utf-8\r\n"
        "Content-Transfer-Encoding: Base64 \r\n"
        "\r\n"
        "PHA+Y2Fmw6k8L3A+\r\n"
        "--inner--\r\n"
        "--outer\r\n"
        "Content-Type: application/pdf; name=\"=?utf-8?q?r=C3=A9sum=C3=A9.pdf?=\"\r\n"
        "Content-Disposition: attachment; filename*=UTF-8''r%C3%A9sum%C3%A9%20v2.pdf\r\n"
        "Content-ID:   <part1.x7@example>  \r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "\r\n"
        "JVBERi0=\r\n"
        "--outer\r\n"
        "Content-Type: message/rfc822\r\n"
        "\r\n"
        "Content-Type: multipart/mixed; boundary=inside\r\n"
        "\r\n"
        "--inside\r\n"
        "--inside--\r\n"
        "--outer--\r\n"
        "epilogue\r\n";
    const auto root = MIMEParser::parse(message);
    EXPECT_EQ(root.mimeType(), "multipart/mixed");
    EXPECT_TRUE(root.rawBody.empty());
    EXPECT_EQ(root.headers.decoded("subject"), "Caf\xC3\xA9");
    ASSERT_EQ(root.children.size(), 3u);

    const auto& alternative = root.children[0];
    ASSERT_EQ(alternative.children.size(), 2u);
    const auto& plain = alternative.children[0];
    EXPECT_EQ(plain.transferEncoding(), "quoted-printable");
    EXPECT_EQ(plain.rawBody, "caf=E9 =\r\ncr=E8me");
    EXPECT_EQ(plain.text(), "caf\xC3\xA9 cr\xC3\xA8me");
    const auto& html = alternative.children[1];
    EXPECT_EQ(html.transferEncoding(), "base64");
    EXPECT_EQ(html.decodedBody(), "<p>caf\xC3\xA9</p>");

    const auto& pdf = root.children[1];
    EXPECT_EQ(pdf.filename(), "r\xC3\xA9sum\xC3\xA9 v2.pdf");
    EXPECT_EQ(pdf.disposition()->value, "attachment");
    EXPECT_EQ(pdf.contentID(), "part1.x7@example");
    EXPECT_EQ(pdf.decodedBody(), "%PDF-");
    EXPECT_EQ(pdf.charset(), std::nullopt);

    // An attached message is a leaf: its own multipart is not looked into.
    const auto& attached = root.children[2];
    EXPECT_EQ(attached.mimeType(), "message/rfc822");
    EXPECT_TRUE(attached.children.empty());
    EXPECT_TRUE(attached.rawBody.starts_with("Content-Type: multipart/mixed"));
    EXPECT_TRUE(attached.rawBody.ends_with("--inside--"));
}

TEST(MIMEParserTest, ChildDefaultsDependOnTheMultipartType) {
    const std::string body = "\r\n--b\r\n\r\nno headers\r\n--b\r\nContent-Type: bogus\r\n\r\nx\r\n--b--\r\n";
    // The parts are slices of the parsed bytes, so these stay alive while the trees are read.
    const std::string digestMessage = "Content-Type: multipart/digest; boundary=b\r\n" + body;
    const std::string mixedMessage = "Content-Type: multipart/mixed; boundary=b\r\n" + body;
    const auto digest = MIMEParser::parse(digestMessage);
    ASSERT_EQ(digest.children.size(), 2u);
    EXPECT_EQ(digest.children[0].mimeType(), "message/rfc822");
    EXPECT_EQ(digest.children[1].mimeType(), "message/rfc822");
    const auto mixed = MIMEParser::parse(mixedMessage);
    ASSERT_EQ(mixed.children.size(), 2u);
    EXPECT_EQ(mixed.children[0].mimeType(), "text/plain");
    EXPECT_EQ(mixed.children[0].rawBody, "no headers");
    EXPECT_EQ(mixed.children[1].mimeType(), "text/plain");
}

TEST(MIMEParserTest, StopsSplittingAtDepthTwenty) {
    // Level i has boundary "b<i>" and holds level i + 1 as its only part.
    std::string entity = "Content-Type: text/plain\r\n\r\nleaf";
    for (int level = 21; level >= 0; --level) {
        const std::string boundary = "b" + std::to_string(level);
        entity = "Content-Type: multipart/mixed; boundary=" + boundary + "\r\n\r\n--" + boundary + "\r\n" +
                 entity + "\r\n--" + boundary + "--\r\n";
    }
    const MIMEPart* part = nullptr;
    auto root = MIMEParser::parse(entity);
    part = &root;
    for (int depth = 0; depth < 20; ++depth) {
        ASSERT_EQ(part->children.size(), 1u) << depth;
        part = &part->children[0];
    }
    EXPECT_TRUE(part->isMultipart());
    EXPECT_TRUE(part->children.empty());
    EXPECT_TRUE(part->rawBody.starts_with("--b20\r\n"));
}

TEST(MIMEParserTest, FileNamesAndContentIDs) {
    std::deque<std::string> messages;  // each part's bytes, alive while it is read
    auto leaf = [&messages](std::string headers) { return MIMEParser::parse(messages.emplace_back(headers + "\r\nbody")); };
    EXPECT_EQ(leaf("Content-Disposition: attachment; filename=\"=?utf-8?b?w6l0w6kucGRm?=\"\r\n").filename(),
              "\xC3\xA9t\xC3\xA9.pdf");
    EXPECT_EQ(
        leaf("Content-Type: image/png; name=pic.png\r\nContent-Disposition: attachment; filename=\"\"\r\n")
            .filename(),
        std::nullopt);
    EXPECT_EQ(leaf("Content-Type: image/png; name=pic.png\r\nContent-Disposition: inline\r\n").filename(),
              "pic.png");
    EXPECT_EQ(leaf("Content-Type: image/png\r\n").filename(), std::nullopt);
    EXPECT_EQ(leaf("Content-Disposition: attachment; filename*0=a; filename*1=b.txt\r\n").filename(),
              "ab.txt");

    EXPECT_EQ(leaf("Content-ID:   <part1.x7>  \r\n").contentID(), "part1.x7");
    EXPECT_EQ(leaf("Content-ID: part1.x7\r\n").contentID(), "part1.x7");
    EXPECT_EQ(leaf("Content-ID: <>\r\n").contentID(), "");
    EXPECT_EQ(leaf("Content-ID:   \r\n").contentID(), std::nullopt);
    EXPECT_EQ(leaf("X-Other: 1\r\n").contentID(), std::nullopt);
    EXPECT_EQ(leaf("X-Other: 1\r\n").disposition(), std::nullopt);
    EXPECT_EQ(leaf("X-Other: 1\r\n").transferEncoding(), "7bit");
}

// The time these take is measured by bench_mime_hostile.
TEST(MIMEParserTest, HostileShapesGiveTheirWholeTree) {
    // A 10 MB single-line body, and one that is a multipart with many parts.
    const std::string line(10 * 1024 * 1024, 'a');
    EXPECT_EQ(MIMEParser::parse("Subject: x\r\n\r\n" + line).rawBody.size(), line.size());
    EXPECT_EQ(MIMEParser::parse("Subject: " + line).headers.fields.size(), 1u);

    std::string many = "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
    for (int i = 0; i < 100'000; ++i) many += "--b\r\nContent-Type: text/plain\r\n\r\nx\r\n";
    EXPECT_EQ(MIMEParser::parse(many).children.size(), 100'000u);

    // A thousand nested openings that never close: split down to the depth limit only.
    std::string deep;
    for (int i = 0; i < 1000; ++i) {
        const std::string boundary = "b" + std::to_string(i);
        deep += "Content-Type: multipart/mixed; boundary=" + boundary + "\r\n\r\n--" + boundary + "\r\n";
    }
    const auto root = MIMEParser::parse(deep);
    const MIMEPart* part = &root;
    int depth = 0;
    while (!part->children.empty()) {
        part = &part->children[0];
        ++depth;
    }
    EXPECT_EQ(depth, 20);
}

}  // namespace
