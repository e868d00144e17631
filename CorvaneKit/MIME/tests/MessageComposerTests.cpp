/*
 * Checks the complete text of composed mail messages: header fields, MIME structure, encodings and
 * line lengths. A small message with a fixed date and Message-ID is the starting point, and tests
 * change single fields before composing it. Passing a time zone and a boundary as well makes the
 * output predictable enough to compare byte by byte. Helpers split the result into lines, cut out
 * single header fields and undo folding, while the smaller building blocks are also called
 * directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "MIME/MessageComposer.h"

namespace corvane {
namespace {

namespace MC = MessageComposer;

MailAddress named(std::string_view name, std::string_view email) { return MailAddress(name, email); }
MailAddress bare(std::string_view email) { return MailAddress(std::nullopt, email); }

// 2026-06-15 20:00:10 UTC.
const Date kDate{std::chrono::seconds(1781553610)};

// Date and Message-ID are set here because a comparison with literal text needs them to be the
// same on each run.
OutgoingMessage simpleMessage(std::string body = "Hi Bob,\nsee you.\n") {
    return OutgoingMessage(named("Ann Example", "ann@example.com"), {bare("bob@example.org")}, {}, {}, "Hello",
                           std::move(body), std::nullopt, {}, kDate, std::string("<id-1@example.com>"));
}

// Splits at CR LF only, so a bare CR or LF stays inside a line. Text that ends in CR LF yields a
// final empty string: "a\r\n" gives "a" and "", which callers counting lines must include.
std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t pos = 0;;) {
        auto end = text.find("\r\n", pos);
        out.emplace_back(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        if (end == std::string_view::npos) return out;
        pos = end + 2;
    }
}

// The headers end at the first empty line. Without one, find returns npos and the whole text
// counts as headers.
std::string headerBlock(std::string_view message) { return std::string(message.substr(0, message.find("\r\n\r\n"))); }

// The header line (with its continuation lines) that starts with `name: `; empty when missing.
std::string field(std::string_view message, std::string_view name) {
    // The extra CR LF in front lets the first header match the same pattern as the others, and
    // keeps a name from matching in the middle of a line.
    std::string block = "\r\n" + headerBlock(message);
    auto start = block.find("\r\n" + std::string(name) + ": ");
    if (start == std::string::npos) return {};
    start += 2;
    auto end = start;
    // A line break followed by a space or tab continues the field, so the search moves past it;
    // any other line break ends the field. On the last header find returns npos, and the field
    // runs to the end of the block.
    while ((end = block.find("\r\n", end)) != std::string::npos && end + 2 < block.size() &&
           (block[end + 2] == ' ' || block[end + 2] == '\t')) {
        end += 2;
    }
    return block.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Removes each CR LF but keeps the space after it, as RFC 5322 defines unfolding: "a\r\n b"
// becomes "a b".
std::string unfolded(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            // Together with the loop's own increment this skips both characters of the pair.
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Must return void, because the ASSERT macros leave the function with a plain return. They end
// only this helper, not the test that calls it.
void expectLinesWithinLimit(std::string_view message) {
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] == '\n') {
            ASSERT_TRUE(i > 0 && message[i - 1] == '\r') << "bare LF at " << i;
        }
        if (message[i] == '\r') {
            ASSERT_TRUE(i + 1 < message.size() && message[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    // The limit of 998 leaves out the CR LF, which the splitting has already removed. The message
    // shows just the first 60 characters of an offending line.
    for (const auto& line : lines(message)) EXPECT_LE(line.size(), 998u) << line.substr(0, 60);
}

TEST(MessageComposer, PlainTextMessage) {
    // The date is written in the given zone: 20:00:10 UTC is 22:00:10 in Berlin, where summer time
    // applies in June.
    EXPECT_EQ(MC::compose(simpleMessage(), "Europe/Berlin"),
              "Date: Mon, 15 Jun 2026 22:00:10 +0200\r\n"
              "From: Ann Example <ann@example.com>\r\n"
              "To: bob@example.org\r\n"
              "Subject: Hello\r\n"
              "Message-ID: <id-1@example.com>\r\n"
              "MIME-Version: 1.0\r\n"
              "User-Agent: Corvane\r\n"
              "Content-Type: text/plain; charset=utf-8\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "\r\n"
              "Hi Bob,\r\n"
              "see you.\r\n");
}

TEST(MessageComposer, DraftWithHtmlInlineImageAndAttachment) {
    OutgoingMessage m = simpleMessage();
    m.htmlBody = "<p>Hi <img src=\"cid:Logo@X\"></p>";
    // The HTML refers to "Logo@X" and the attachment carries "<logo@x>"; they match without regard
    // to case or angle brackets, which makes the image an inline part. The second file has no
    // Content-ID and becomes a regular attachment.
    m.attachments = {OutgoingAttachment(Uuid::random(), "logo.png", "image/PNG", "PNGDATA", "<logo@x>"),
                     OutgoingAttachment(Uuid::random(), "a/b\"c.txt", "text/plain", "", std::nullopt)};
    m.draftFormat = "rich";
    // The nested boundaries are derived from the one passed in: "B" gives "B_alt" and "B_rel". The
    // seven bytes "PNGDATA" become twelve base64 characters, and the empty text file still gets an
    // empty body line before the next boundary.
    EXPECT_EQ(MC::compose(m, "UTC", true, true, "B"),
              "Date: Mon, 15 Jun 2026 20:00:10 +0000\r\n"
              "From: Ann Example <ann@example.com>\r\n"
              "To: bob@example.org\r\n"
              "Subject: Hello\r\n"
              "Message-ID: <id-1@example.com>\r\n"
              "X-Corvane-Draft: 1\r\n"
              "X-Corvane-Format: rich\r\n"
              "MIME-Version: 1.0\r\n"
              "User-Agent: Corvane\r\n"
              "Content-Type: multipart/mixed; boundary=\"B\"\r\n"
              "\r\n"
              "This is a multi-part message in MIME format.\r\n"
              "\r\n"
              "--B\r\n"
              "Content-Type: multipart/alternative; boundary=\"B_alt\"\r\n"
              "\r\n"
              "\r\n"
              "--B_alt\r\n"
              "Content-Type: text/plain; charset=utf-8\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "\r\n"
              "Hi Bob,\r\n"
              "see you.\r\n"
              "\r\n"
              "--B_alt\r\n"
              "Content-Type: multipart/related; boundary=\"B_rel\"; type=\"text/html\"\r\n"
              "\r\n"
              "\r\n"
              "--B_rel\r\n"
              "Content-Type: text/html; charset=utf-8\r\n"
              "Content-Transfer-Encoding: quoted-printable\r\n"
              "\r\n"
              "<p>Hi <img src=3D\"cid:Logo@X\"></p>\r\n"
              "\r\n"
              "--B_rel\r\n"
              "Content-Type: image/png; name=\"logo.png\"\r\n"
              "Content-Disposition: inline; filename=\"logo.png\"\r\n"
              "Content-ID: <logo@x>\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "\r\n"
              "UE5HREFUQQ==\r\n"
              "\r\n"
              "--B_rel--\r\n"
              "\r\n"
              "--B_alt--\r\n"
              "\r\n"
              "--B\r\n"
              "Content-Type: text/plain; name*=utf-8''a-b%22c.txt\r\n"
              "Content-Disposition: attachment; filename*=utf-8''a-b%22c.txt\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "\r\n"
              "\r\n"
              "\r\n"
              "--B--\r\n");
}

TEST(MessageComposer, BodyShapes) {
    OutgoingAttachment file(Uuid::random(), "f.pdf", "application/pdf", "%PDF");
    OutgoingAttachment image(Uuid::random(), "i.png", "image/png", "PNG", "<IMG1@x>");
    struct Case {
        std::optional<std::string> html;
        std::vector<OutgoingAttachment> attachments;
        std::vector<std::string> contentTypes;  // in output order
    };
    // The containers depend on what is present. HTML adds multipart/alternative, even when it is
    // empty; an image the HTML refers to adds multipart/related around the HTML; any other
    // attachment adds multipart/mixed outside. References are percent-decoded before the
    // comparison, so "cid:%69MG1@X" becomes "iMG1@X" and matches "<IMG1@x>".
    const Case cases[] = {
        {std::nullopt, {}, {"text/plain"}},
        {std::nullopt, {file, image}, {"multipart/mixed", "text/plain", "application/pdf", "image/png"}},
        {"<p>x</p>", {}, {"multipart/alternative", "text/plain", "text/html"}},
        {"", {}, {"multipart/alternative", "text/plain", "text/html"}},
        {"<img src=\"cid:%69MG1@X\">", {image},
         {"multipart/alternative", "text/plain", "multipart/related", "text/html", "image/png"}},
        {"<img src='cid:img1@x'>", {file, image},
         {"multipart/mixed", "multipart/alternative", "text/plain", "multipart/related", "text/html", "image/png",
          "application/pdf"}},
        // A Content-ID the HTML never mentions: a regular attachment.
        {"<p>no images</p>", {image}, {"multipart/mixed", "multipart/alternative", "text/plain", "text/html", "image/png"}},
    };
    for (const auto& c : cases) {
        OutgoingMessage m = simpleMessage();
        m.htmlBody = c.html;
        m.attachments = c.attachments;
        std::string out = MC::compose(m, "UTC", false, false, "BND");
        std::vector<std::string> types;
        for (const auto& line : lines(out)) {
            // The prefix "Content-Type: " is 14 characters long, so this keeps the text from there
            // up to the first semicolon.
            if (line.starts_with("Content-Type: ")) types.push_back(line.substr(14, line.find(';') - 14));
        }
        EXPECT_EQ(types, c.contentTypes) << c.html.value_or("(no html)");
        bool inlined = out.find("Content-Disposition: inline") != std::string::npos;
        // The Content-ID goes out only together with the inline disposition, so an image that is
        // not referred to loses it.
        EXPECT_EQ(inlined, out.find("Content-ID: <img1@x>") != std::string::npos);
        EXPECT_EQ(out.find("This is a multi-part message") != std::string::npos, c.contentTypes.size() > 1);
        for (const auto* suffix : {"\"BND\"", "\"BND_alt\"", "\"BND_rel\""}) {
            auto at = out.find(suffix);
            if (at != std::string::npos) {
                // The first place where a quoted boundary appears has to be directly behind
                // "boundary=", which is nine characters long.
                EXPECT_EQ(out.rfind("boundary=", at) + 9, at);
            }
        }
    }
}

TEST(MessageComposer, TextPartEncodingChoice) {
    const std::string line900(900, 'a');
    struct Case {
        std::string text;
        bool quotedPrintable;
        std::string body;  // checked when not empty
    };
    // The 900-character lines mark the edge: two of exactly 900 stay 7bit, while one of 901
    // switches the part to quoted-printable. Non-ASCII text and the DEL character switch it too.
    const Case cases[] = {
        {"", false, "\r\n"},
        {"plain\nlines", false, "plain\r\nlines\r\n"},
        {"caf\u00E9", true, "caf=C3=A9\r\n"},
        {"del \x7f", true, ""},
        {line900 + "a\nshort", true, ""},
        {line900 + "\r\n" + line900 + "\r\n", false, line900 + "\r\n" + line900 + "\r\n"},
        {"bare\rcr\r", true, "bare\r\ncr\r\n"},
        // Mixed line ends stay 7bit; the lone CR still becomes a proper line end.
        {"one\r\ntwo\rthree\n", false, "one\r\ntwo\r\nthree\r\n"},
    };
    for (const auto& c : cases) {
        MC::Entity entity = MC::textPart(c.text);
        ASSERT_EQ(entity.headers.size(), 2u);
        EXPECT_EQ(entity.headers[0], "Content-Type: text/plain; charset=utf-8");
        EXPECT_EQ(entity.headers[1], c.quotedPrintable ? "Content-Transfer-Encoding: quoted-printable"
                                                       : "Content-Transfer-Encoding: 7bit")
            << c.text.substr(0, 20);
        // An empty expected body means that it is not compared; such cases still go through the
        // checks of encoding, line end and length.
        if (!c.body.empty()) {
            EXPECT_EQ(entity.body, c.body);
        }
        EXPECT_TRUE(entity.body.ends_with("\r\n"));
        expectLinesWithinLimit(entity.body);
    }
}

TEST(MessageComposer, HeaderRules) {
    OutgoingMessage m = simpleMessage();
    // The two blind copy lists differ: bcc may appear in the header when the flags ask for it,
    // while envelopeBcc must not show up in either output below.
    m.bcc = {bare("hidden@example.net")};
    m.envelopeBcc = {bare("archive@example.net")};
    m.subject = "Line one\nline two\ttab\x01";
    m.inReplyTo = "";
    // The CR and LF in the last reference each become a space, giving "<c  @x>". Left as they are,
    // they would start a new line inside the header.
    m.references = {"<a@x>", "<b@x>", "<c\r\n@x>"};
    m.replyTo = {named("Ann", "reply@example.com")};
    m.draftFormat = "markdown";

    std::string sent = MC::compose(m, "UTC");
    EXPECT_EQ(field(sent, "Bcc"), "");
    EXPECT_EQ(field(sent, "X-Corvane-Draft"), "");
    EXPECT_EQ(field(sent, "X-Corvane-Format"), "");
    EXPECT_EQ(field(sent, "Subject"), "Subject: Line one line two tab");
    // An empty In-Reply-To that is present is still written, with nothing after the colon. The
    // helper returns an empty string for a missing field, so the two can be told apart.
    EXPECT_EQ(field(sent, "In-Reply-To"), "In-Reply-To: ");
    EXPECT_EQ(field(sent, "References"), "References: <a@x>\r\n <b@x>\r\n <c  @x>");
    EXPECT_EQ(field(sent, "Reply-To"), "Reply-To: Ann <reply@example.com>");
    EXPECT_EQ(sent.find("archive@"), std::string::npos);

    std::string draft = MC::compose(m, "UTC", true, true);
    EXPECT_EQ(field(draft, "Bcc"), "Bcc: hidden@example.net");
    EXPECT_NE(draft.find("X-Corvane-Draft: 1\r\nX-Corvane-Format: markdown\r\n"), std::string::npos);
    EXPECT_EQ(draft.find("archive@"), std::string::npos);
    // The format is written only if it consists of letters: a hyphen, a digit, a space or an empty
    // value leaves the field out. Letters outside ASCII are accepted, as the check after the loop
    // shows.
    for (const char* format : {"mark-down", "md5", "rich text", ""}) {
        m.draftFormat = format;
        EXPECT_EQ(field(MC::compose(m, "UTC", true, true), "X-Corvane-Format"), "") << format;
    }
    m.draftFormat = "\u00E9t\u00E9";
    EXPECT_EQ(field(MC::compose(m, "UTC", true, true), "X-Corvane-Format"), "X-Corvane-Format: \u00E9t\u00E9");

    // The record fixes Date and Message-ID: with the same boundary two runs are identical.
    EXPECT_EQ(MC::compose(m, "UTC", false, false, "X"), MC::compose(m, "UTC", false, false, "X"));
}

TEST(MessageComposer, AddressHeaderFolding) {
    std::vector<std::string> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back("recipient" + std::to_string(i) + "@example.com");
    // Breaks fall between addresses, which is why each continuation line has to start with a space
    // and the "r" of "recipient".
    std::string header = MC::addressHeader("To", twenty);
    auto folded = lines(header);
    EXPECT_GT(folded.size(), 3u);
    EXPECT_TRUE(folded[0].starts_with("To: recipient0@example.com, "));
    for (std::size_t i = 0; i < folded.size(); ++i) {
        EXPECT_LE(folded[i].size(), 76u);
        if (i) {
            EXPECT_TRUE(folded[i].starts_with(" r")) << folded[i];
        }
    }
    // The space that opens a continuation line is the one that follows the comma, so unfolding
    // restores the plain ", " list. The first four characters are "To: ".
    EXPECT_EQ(unfolded(header).substr(4), [&] {
        std::string all;
        for (const auto& a : twenty) all += (all.empty() ? "" : ", ") + a;
        return all;
    }());
    // Widths count characters, not bytes: 25 two-byte letters fit where 50 bytes would not.
    std::string wide;
    for (int i = 0; i < 25; ++i) wide += "\u00E9";
    // The line has 4 + 40 + 2 + 25 = 71 characters but 96 bytes, so a limit of 76 counted in bytes
    // would fold it.
    EXPECT_EQ(MC::addressHeader("To", {std::string(40, 'a'), wide}), "To: " + std::string(40, 'a') + ", " + wide);
    // An encoded display name comes back on one line.
    std::string longName = named(std::string(30, 'x') + " \u00E9l\u00E8ve " + std::string(40, 'y'), "e@x.test").rfc5322();
    // The check below is only meaningful if the header form of this name really contains a fold.
    ASSERT_NE(longName.find("\r\n "), std::string::npos);
    std::string one = MC::addressHeader("From", {longName});
    EXPECT_EQ(one.find("\r\n"), std::string::npos);
    // The address passes through the same cleaning as headerSafe, so the CR LF of the fold turns
    // into spaces. Blanks between adjacent encoded words are ignored when decoding, so the name
    // stays the same.
    EXPECT_EQ(one, "From: " + MC::headerSafe(longName));
}

TEST(MessageComposer, FileNameParameter) {
    const std::pair<std::string, std::string> cases[] = {
        {"report.pdf", "filename=\"report.pdf\""},
        {"", "filename=\"\""},
        {"dir/sub\\file.txt", "filename=\"dir-sub-file.txt\""},
        {std::string(60, 'n'), "filename=\"" + std::string(60, 'n') + "\""},
        {std::string(61, 'n'), "filename*=utf-8''" + std::string(61, 'n')},
        {"Gr\u00FC\u00DFe 1.txt", "filename*=utf-8''Gr%C3%BC%C3%9Fe%201.txt"},
        {"say \"hi\".txt", "filename*=utf-8''say%20%22hi%22.txt"},
        {"tab\there", "filename=\"tab here\""},
    };
    // Slashes and backslashes become hyphens and a tab becomes a space. ASCII names of up to 60
    // characters are then quoted; from 61 on, or with a quote or a non-ASCII letter, the
    // percent-encoded form with a charset is used.
    for (const auto& [name, parameter] : cases) EXPECT_EQ(MC::fileNameParameter("filename", name), parameter);
}

TEST(MessageComposer, AttachmentPartsAndContentIDs) {
    OutgoingAttachment a(Uuid::random(), "x.bin", "Image/PNG", std::string(100, 'z'), "<Bad Id \u00E9>");
    // The attachment has a Content-ID, yet a regular attachment part does not write it; only the
    // inline form further down does.
    MC::Entity part = MC::attachmentPart(a);
    EXPECT_EQ(part.headers, (std::vector<std::string>{"Content-Type: image/png; name=\"x.bin\"",
                                                      "Content-Disposition: attachment; filename=\"x.bin\"",
                                                      "Content-Transfer-Encoding: base64"}));
    auto bodyLines = lines(part.body);
    // 100 bytes make 136 base64 characters, split at 76.
    EXPECT_EQ(bodyLines.size(), 3u);  // 76 and 60 characters, then the final CR LF
    EXPECT_EQ(bodyLines[0].size(), 76u);
    // A type needs exactly one slash with text on both sides and no space; otherwise the generic
    // binary type replaces it.
    for (const char* type : {"image", "a/b/c", "/png", "image/", "image /png", ""}) {
        a.mimeType = type;
        EXPECT_EQ(MC::inlinePart(a).headers[0], "Content-Type: application/octet-stream; name=\"x.bin\"") << type;
    }
    // Identifiers are lower-cased and lose spaces and non-ASCII letters: "<Bad Id é>" becomes
    // "badid". If nothing is left, or there is no identifier, the "img@" fallback checked below is
    // used.
    EXPECT_EQ(MC::inlinePart(a).headers[2], "Content-ID: <badid>");
    EXPECT_EQ(MC::contentIDValue(std::string("<Part.1@Example.COM>")), "part.1@example.com");
    EXPECT_EQ(MC::contentIDValue(std::string("\u00E9\u00E9 ()")), "img@" + std::string(MC::localDomain));
    EXPECT_EQ(MC::contentIDValue(std::nullopt), "img@" + std::string(MC::localDomain));
    // Even without data the body is one line end, never an empty string.
    EXPECT_EQ(MC::attachmentPart(OutgoingAttachment(Uuid::random(), "e", "a/b", "")).body, "\r\n");
}

TEST(MessageComposer, HeaderSafe) {
    EXPECT_EQ(MC::headerSafe("plain \u00E9"), "plain \u00E9");
    // CR and LF are replaced one by one, which leaves two spaces, and the Unicode line and
    // paragraph separators become spaces too.
    EXPECT_EQ(MC::headerSafe("a\r\nb\tc\u2028d\u2029e"), "a  b c d e");
    // The length of 8 counts bytes, with U+0085 taking two, and carries the text past the embedded
    // NUL. Such control characters are dropped, not replaced by spaces.
    EXPECT_EQ(MC::headerSafe(std::string("x\0y\x1b\x7f\u0085z", 8)), "xyz");
}

// No line of the message may exceed 998 octets, whatever the record holds.
TEST(MessageComposer, LongHeaderValuesAreFoldedOrEncoded) {
    std::string words;
    while (words.size() < 3000) words += "word" + std::to_string(words.size()) + " ";
    std::string zalgo = "Z";
    for (int i = 0; i < 600; ++i) zalgo += "\u0301";  // one character of 1,201 bytes
    std::string accented;
    for (int i = 0; i < 400; ++i) accented += "\u00E9";

    const std::string subjects[] = {words, std::string(3000, 's'), accented + std::string(2000, 'q'), zalgo};
    const std::string names[] = {words, std::string(2000, 'n'), "Dr. " + std::string(1500, 'q'), accented + " x",
                                 zalgo};
    // Four subjects and five names make twenty messages, each also carrying a file name of 400
    // two-byte letters.
    for (const auto& subject : subjects) {
        for (const auto& name : names) {
            OutgoingMessage m = simpleMessage();
            m.subject = subject;
            m.from = named(name, "ann@example.com");
            m.to = {named(name, "bob@example.org"), bare("carol@example.org")};
            m.attachments = {OutgoingAttachment(Uuid::random(), accented + ".txt", "text/plain", "x")};
            std::string out = MC::compose(m, "UTC");
            expectLinesWithinLimit(out);
        }
    }

    // Plain words are folded at their spaces and unfold to the same text.
    OutgoingMessage m = simpleMessage();
    // This text has a space after each word, so there are places to fold without encoding
    // anything.
    m.subject = words;
    std::string subjectField = field(MC::compose(m, "UTC"), "Subject");
    EXPECT_NE(subjectField.find("\r\n "), std::string::npos);
    EXPECT_EQ(unfolded(subjectField), "Subject: " + words);
    for (const auto& line : lines(subjectField)) EXPECT_LE(line.size(), 76u);
    // A single word longer than a line becomes encoded words.
    m.subject = std::string(3000, 's');
    // With no space to break at, folding cannot shorten the line, while encoded words may be
    // separated by line breaks.
    EXPECT_TRUE(field(MC::compose(m, "UTC"), "Subject").starts_with("Subject: =?UTF-8?B?"));
    // Short subjects are left alone.
    m.subject = std::string(200, 'a') + " " + std::string(200, 'b');
    // The field is 9 + 401 = 410 characters long and stays on one line: beyond the folding width
    // of 76, but below the limit of 998.
    EXPECT_EQ(field(MC::compose(m, "UTC"), "Subject"), "Subject: " + m.subject);

    // Very long file names use numbered RFC 2231 continuations.
    std::string parameter = MC::fileNameParameter("filename", accented);
    // Each numbered piece ends its name with a star to mark percent-encoding, and only the first
    // one names the charset, as RFC 2231 lays down.
    EXPECT_TRUE(parameter.starts_with("filename*0*=utf-8''%C3%A9")) << parameter.substr(0, 40);
    EXPECT_NE(parameter.find(";\r\n filename*1*=%C3%A9"), std::string::npos);
    EXPECT_EQ(parameter.find("%C3\r\n"), std::string::npos);

    // Even malformed identifiers are cut rather than written as over-long lines.
    m.messageID = "<" + std::string(2000, 'i') + "@x>";
    // The same long identifier goes into References, so both fields have to be cut.
    m.references = {m.messageID};
    expectLinesWithinLimit(MC::compose(m, "UTC"));
}

}  // namespace
}  // namespace corvane
