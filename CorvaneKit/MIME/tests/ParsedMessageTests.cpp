/*
 * Feeds whole raw messages to ParsedMessage and checks the headers, bodies and attachments it
 * derives. The parser splits a message into a tree of parts; walking that tree sends each part to
 * the text, the HTML or the attachments, and numbers it by position, with the root as "1" and its
 * second child as "1.2". Views such as plainText, safeHTML and visibleAttachments are then checked
 * against those results. Messages are written inline, generated in loops for base64 and nesting,
 * or read from fixture files. Some pass through crlf and others keep bare line feeds, so both line
 * endings are exercised.
 */
#include "MIME/ParsedMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <fstream>
#include <random>
#include <sstream>

#include "MIME/AttachmentSafety.h"
#include "MIME/Base64Lenient.h"
#include "MIME/MIMEParser.h"

using corvane::MailAddress;
using corvane::MailAttachment;
using corvane::ParsedMessage;

namespace {

// Test messages are written with LF; real mail uses CR LF, and the parser must not care.
std::string crlf(std::string_view text) {
    // Adds a CR before every LF without looking at what precedes it, so text that already has CR
    // LF would get a second CR.
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string fixture(const std::string& name) {
    // Binary mode keeps the line endings as stored. A file that cannot be opened yields an empty
    // string, which then shows up as failed expectations on an empty message.
    std::ifstream in(std::string(CORVANE_FIXTURES_DIR) + "/mime/" + name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Keeps the order of the list, so comparing the result also checks the order of the attachments.
std::vector<std::string> ids(const std::vector<MailAttachment>& attachments) {
    std::vector<std::string> out;
    for (const auto& a : attachments) out.push_back(a.id);
    return out;
}

}  // namespace

TEST(ParsedMessage, ReadsHeaderFieldsAddressesAndIdentifiers) {
    const ParsedMessage m(
        crlf("From: =?UTF-8?Q?Ren=C3=A9e?= <renee@example.com>, second@example.com\n"
             "To: Ann <ann@example.com>\n"
             "Cc: Bob <bob@example.com>\n"
             "To: team: carl@example.com, dora@example.com;\n"
             "Reply-To: list@example.com\n"
             "Bcc: hidden@example.com\n"
             "Subject: =?ISO-8859-1?Q?Caf=E9?= au lait\n"
             "Date: Tue, 15 Dec 2026 19:26:50 +0100\n"
             "Message-ID: <abc@example.com>\n"
             "In-Reply-To: <parent@example.com> (comment)\n"
             "References: <root@example.com> <parent@example.com>\n"
             "\n"
             "Hello there\n"));
    // Size checks use ASSERT where elements are indexed afterwards, because reading past the end
    // of the vector would be undefined.
    ASSERT_EQ(m.from.size(), 2u);
    // The encoded word is decoded to UTF-8: =C3=A9 are the two bytes of "é". In the ISO-8859-1
    // subject the single byte E9 gives the same letter.
    EXPECT_EQ(m.from[0], MailAddress("Renée", "renee@example.com"));
    EXPECT_EQ(m.from[1].email, "second@example.com");
    ASSERT_EQ(m.to.size(), 3u);  // every To field, in header order, groups flattened
    EXPECT_EQ(m.to[0].email, "ann@example.com");
    EXPECT_EQ(m.to[2].email, "dora@example.com");
    EXPECT_EQ(m.cc, std::vector<MailAddress>{MailAddress("Bob", "bob@example.com")});
    EXPECT_EQ(m.replyTo, std::vector<MailAddress>{MailAddress(std::nullopt, "list@example.com")});
    EXPECT_EQ(m.bcc(), std::vector<MailAddress>{MailAddress(std::nullopt, "hidden@example.com")});
    EXPECT_EQ(m.subject, "Café au lait");
    using namespace std::chrono;
    // Dates are compared in UTC: 19:26:50 at +0100 is 18:26:50.
    EXPECT_EQ(m.date, sys_days{2026y / December / 15} + 18h + 26min + 50s);
    EXPECT_EQ(m.messageID, "<abc@example.com>");
    // Only the identifier is kept; the comment after it is dropped.
    EXPECT_EQ(m.inReplyTo, "<parent@example.com>");
    EXPECT_EQ(m.references, (std::vector<std::string>{"<root@example.com>", "<parent@example.com>"}));
    // Repeated fields are counted separately and keep their place, so the second To is the fourth
    // of 11 fields.
    EXPECT_EQ(m.headers.fields.size(), 11u);
    EXPECT_EQ(m.headers.fields[3].name, "To");

    // Without a Content-Type the message is one text/plain body.
    EXPECT_EQ(m.textBody, "Hello there\r\n");
    EXPECT_FALSE(m.htmlBody);
    EXPECT_TRUE(m.attachments.empty());
    // The final line break remains, so plainText does not trim a text body that has content.
    EXPECT_EQ(m.plainText(), "Hello there\r\n");
}

TEST(ParsedMessage, MissingAndOddIdentifierFields) {
    // Bare line feeds are enough to separate the headers from the body.
    const ParsedMessage none("Subject: x\n\nbody");
    EXPECT_FALSE(none.messageID);
    EXPECT_FALSE(none.inReplyTo);
    EXPECT_TRUE(none.references.empty());
    EXPECT_FALSE(none.date);
    EXPECT_TRUE(none.from.empty());

    const ParsedMessage odd(
        "Message-ID:   bare-id@example.com  \n"
        "In-Reply-To: bare@example.com\n"
        "References: <a b@x> junk <c@y> <unfinished\n"
        "Date: not a date\n\n");
    // A Message-ID without angle brackets is kept, trimmed of its outer spaces. In-Reply-To is
    // stricter and stays unset unless it holds a bracketed identifier.
    EXPECT_EQ(odd.messageID, "bare-id@example.com");
    EXPECT_FALSE(odd.inReplyTo);
    // A space inside the brackets is removed, words between identifiers are skipped, and an
    // identifier that is never closed is dropped.
    EXPECT_EQ(odd.references, (std::vector<std::string>{"<ab@x>", "<c@y>"}));
    EXPECT_FALSE(odd.date);

    // Duplicates stay in the list. An extra ">" is ignored, and after "<<" the identifier starts
    // at the second bracket.
    EXPECT_EQ(ParsedMessage::messageIDs("<a@x>> <b@x> <a@x> <<c@x>"),
              (std::vector<std::string>{"<a@x>", "<b@x>", "<a@x>", "<c@x>"}));
    // White space of any kind inside is dropped, however often; other bytes beyond ASCII stay.
    EXPECT_EQ(ParsedMessage::messageIDs("<a\xC2\xA0" "b@x\r\n >\t<\xC3\xA9@y> <c\xE3\x80\x80@z\x80>"),
              (std::vector<std::string>{"<ab@x>", "<\xC3\xA9@y>", "<c@z\x80>"}));
    EXPECT_EQ(ParsedMessage::firstMessageID(" \t<x@y> <z@y>"), "<x@y>");
    // No identifier gives an empty string here, whereas the inReplyTo field is left unset.
    EXPECT_EQ(ParsedMessage::firstMessageID(""), "");
}

TEST(ParsedMessage, SingleHtmlPartIsTheHtmlBody) {
    const ParsedMessage m(
        "Content-Type: text/html; charset=utf-8\n"
        "Content-Transfer-Encoding: quoted-printable\n\n"
        "<p>Hello</p><p>W=C3=B6rld</p>");
    EXPECT_EQ(m.htmlBody, "<p>Hello</p><p>Wörld</p>");
    EXPECT_FALSE(m.textBody);
    // Without a text body the text is derived from the HTML, where two paragraphs end up separated
    // by a blank line.
    EXPECT_EQ(m.plainText(), "Hello\n\nWörld");
}

TEST(ParsedMessage, AlternativeChoosesItsBodies) {
    struct Case {
        const char* name;
        std::string parts;
        std::optional<std::string> text;
        std::optional<std::string> html;
    };
    // The two choices run in opposite directions: HTML comes from the last child that has it, text
    // from the first. The line break before a delimiter belongs to the delimiter, which is why the
    // expected bodies end without one.
    const Case cases[] = {
        {"text then html",
         "--b\nContent-Type: text/plain\n\nplain\n--b\nContent-Type: text/html\n\n<b>rich</b>\n--b--\n",
         "plain", "<b>rich</b>"},
        {"the later html wins",
         "--b\nContent-Type: text/html\n\n<i>one</i>\n--b\nContent-Type: text/html\n\n<i>two</i>\n--b--\n",
         std::nullopt, "<i>two</i>"},
        {"text from the first child that has some",
         "--b\nContent-Type: image/png\nContent-Transfer-Encoding: base64\n\niVBO\n"
         "--b\nContent-Type: text/plain\n\nsecond\n--b\nContent-Type: text/plain\n\nthird\n--b--\n",
         "second", std::nullopt},
    };
    for (const auto& c : cases) {
        const ParsedMessage m("Content-Type: multipart/alternative; boundary=b\n\n" + c.parts);
        EXPECT_EQ(m.textBody, c.text) << c.name;
        EXPECT_EQ(m.htmlBody, c.html) << c.name;
    }
}

TEST(ParsedMessage, RelatedHtmlInsideAlternativeKeepsItsInlineImage) {
    const ParsedMessage m(crlf(
        "Content-Type: multipart/alternative; boundary=outer\n\n"
        "--outer\nContent-Type: text/plain\n\nSee the logo\n"
        "--outer\nContent-Type: multipart/related; boundary=inner\n\n"
        "--inner\nContent-Type: text/html\n\n<p>See <img src=\"cid:logo@x\"></p>\n"
        "--inner\nContent-Type: image/png\nContent-ID: <logo@x>\nContent-Transfer-Encoding: base64\n\nAAEC\n"
        "--inner--\n--outer--\n"));
    EXPECT_EQ(m.textBody, "See the logo");
    EXPECT_EQ(m.htmlBody, "<p>See <img src=\"cid:logo@x\"></p>");
    ASSERT_EQ(m.attachments.size(), 1u);
    const MailAttachment& image = m.attachments[0];
    // The position spells out the path: root 1, its second child (the related part), and that
    // part's second child. An unnamed file gets this number in its name, with an extension taken
    // from its type.
    EXPECT_EQ(image.id, "1.2.2");
    EXPECT_EQ(image.filename, "attachment-1.2.2.png");
    EXPECT_EQ(image.mimeType, "image/png");
    // AAEC decodes to the bytes 0, 1 and 2. The explicit length is needed because the leading zero
    // byte would otherwise end the string.
    EXPECT_EQ(image.data, std::string("\x00\x01\x02", 3));
    EXPECT_EQ(image.contentID, "logo@x");
    // There is no Content-Disposition here, yet an image with a Content-ID inside a related part
    // counts as inline.
    EXPECT_TRUE(image.isInline);

    // The HTML shows it, so it is not listed; the embedded HTML carries it as a data: URL.
    EXPECT_TRUE(m.visibleAttachments().empty());
    EXPECT_EQ(m.htmlWithInlineImages(), "<p>See <img src=\"data:image/png;base64,AAEC\"></p>");
    // Sanitising must let the embedded data: image through, or inline pictures would vanish from
    // the safe HTML.
    EXPECT_EQ(m.safeHTML(), "<p>See <img src=\"data:image/png;base64,AAEC\"></p>");
}

TEST(ParsedMessage, CalendarAlternativesAreKeptOnce) {
    const ParsedMessage invitation(
        "Content-Type: multipart/alternative; boundary=b\n\n"
        "--b\nContent-Type: text/plain\n\nYou are invited\n"
        "--b\nContent-Type: text/html\n\n<p>You are invited</p>\n"
        "--b\nContent-Type: text/calendar; method=REQUEST\n\nBEGIN:VCALENDAR\n--b--\n");
    EXPECT_EQ(invitation.htmlBody, "<p>You are invited</p>");
    EXPECT_EQ(invitation.textBody, "You are invited");
    // The calendar is not chosen as a body, but it must survive as an attachment, and only once
    // although the alternative is looked through for several purposes.
    ASSERT_EQ(invitation.attachments.size(), 1u);
    EXPECT_EQ(invitation.attachments[0].filename, "attachment-1.3.ics");
    EXPECT_EQ(invitation.attachments[0].mimeType, "text/calendar");
    EXPECT_EQ(invitation.attachments[0].data, "BEGIN:VCALENDAR");

    // No HTML anywhere: the last child is the calendar, walked as the fallback and set aside too.
    const ParsedMessage plain(
        "Content-Type: multipart/alternative; boundary=b\n\n"
        "--b\nContent-Type: text/plain\n\nYou are invited\n"
        "--b\nContent-Type: text/calendar\n\nBEGIN:VCALENDAR\n--b--\n");
    EXPECT_EQ(plain.textBody, "You are invited");
    // The fallback walk reaches the same calendar part again, so a second entry with the id "1.2"
    // would fail here.
    EXPECT_EQ(ids(plain.attachments), std::vector<std::string>{"1.2"});
}

TEST(ParsedMessage, MixedMessageJoinsBodiesAndNamesAttachments) {
    const ParsedMessage m(
        crlf("Content-Type: multipart/mixed; boundary=\"=_sep\"\n\n"
             "preamble\n"
             "--=_sep\nContent-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: "
             "quoted-printable\n\n"
             "Gr=FC=DFe\n"
             "--=_sep\nContent-Type: application/pdf\nContent-Transfer-Encoding: base64\n\nJVBERi0=\n"
             "--=_sep\nContent-Type: text/plain\n\nsecond text\n"
             "--=_sep\nContent-Type: text/html\n\n<p>one</p>\n"
             "--=_sep\nContent-Type: message/rfc822\n\nSubject: inner\n\ninner body\n"
             "--=_sep\nContent-Type: application/octet-stream\n\nxyz\n"
             "--=_sep\nContent-Type: image/\n\nabc\n"
             "--=_sep\nContent-Type: text/html\n\n<p>two</p>\n"
             "--=_sep--\nepilogue\n"));
    // Text parts are joined by a blank line, in message order and regardless of what lies between
    // them. The ISO-8859-1 bytes FC and DF arrive as UTF-8, and neither preamble nor epilogue gets
    // in.
    EXPECT_EQ(m.textBody, "Grüße\n\nsecond text");
    // HTML parts are joined by a rule and stay separate from the text parts.
    EXPECT_EQ(m.htmlBody, "<p>one</p><hr><p>two</p>");
    // The eight parts yield two texts, two HTML bodies and these four attachments, numbered 1.2,
    // 1.5, 1.6 and 1.7. Parts that became bodies still use up a number.
    ASSERT_EQ(m.attachments.size(), 4u);
    EXPECT_EQ(m.attachments[0].id, "1.2");
    EXPECT_EQ(m.attachments[0].filename, "attachment-1.2.pdf");
    EXPECT_EQ(m.attachments[0].data, "%PDF-");
    EXPECT_FALSE(m.attachments[0].isInline);
    // An attached message is never opened: its bytes are the attachment.
    EXPECT_EQ(m.attachments[1].filename, "message.eml");
    // The doubled CR LF shows that the inner message keeps its raw bytes, including the blank line
    // after its header.
    EXPECT_EQ(m.attachments[1].mimeType, "message/rfc822");
    EXPECT_EQ(m.attachments[1].data, "Subject: inner\r\n\r\ninner body");
    // The generic binary type gives no hint for an extension, so the name ends with the number.
    EXPECT_EQ(m.attachments[2].filename, "attachment-1.6");
    // A type without a subtype, "image/", is replaced by the generic one, which again means no
    // extension.
    EXPECT_EQ(m.attachments[3].mimeType, "application/octet-stream");
    EXPECT_EQ(m.attachments[3].filename, "attachment-1.7");
    // Without HTML references every attachment is listed.
    EXPECT_EQ(m.visibleAttachments(), m.attachments);
}

TEST(ParsedMessage, DispositionAndFileNamesDecideBodyOrAttachment) {
    const ParsedMessage m(
        "Content-Type: multipart/mixed; boundary=b\n\n"
        "--b\nContent-Type: text/plain; name=\"notes.txt\"\n\nnamed text\n"
        "--b\nContent-Type: text/plain\nContent-Disposition: inline; filename=\"shown.txt\"\n\nshown text\n"
        "--b\nContent-Type: text/plain\nContent-Disposition: attachment\n\nattached text\n"
        "--b\nContent-Type: application/zip\nContent-Disposition: attachment\n\n"
        "--b\nContent-Type: application/zip\nContent-Disposition: attachment; filename=empty.zip\n\n"
        "--b\nContent-Type: image/gif\nContent-Disposition: INLINE\n\nGIF\n"
        "--b\nContent-Type: image/gif\nContent-ID: <a@b>\nContent-Disposition: attachment; "
        "filename*=UTF-8''%E2%82%AC.gif\n\nGIF\n"
        "--b--\n");
    // A name on the Content-Type is enough to make a text an attachment, but an explicit "inline"
    // keeps a named text in the body. Only the second part qualifies: the first has a name and no
    // disposition, and the third is marked as an attachment.
    EXPECT_EQ(m.textBody, "shown text");
    // Seven parts minus the shown text and the dropped empty zip leave five. An empty part is kept
    // if it has a file name.
    ASSERT_EQ(m.attachments.size(), 5u);
    EXPECT_EQ(m.attachments[0].filename, "notes.txt");
    EXPECT_EQ(m.attachments[0].mimeType, "text/plain");
    EXPECT_EQ(m.attachments[1].filename, "attachment-1.3.txt");
    EXPECT_EQ(m.attachments[2].filename, "empty.zip");  // empty unnamed zip at 1.4 was dropped
    EXPECT_EQ(m.attachments[2].data, "");
    // The disposition is matched in any case, and "INLINE" needs no Content-ID to take effect.
    EXPECT_TRUE(m.attachments[3].isInline);
    // The extended filename* form is percent-decoded in its stated charset: E2 82 AC is the euro
    // sign.
    EXPECT_EQ(m.attachments[4].filename, "€.gif");
    EXPECT_EQ(m.attachments[4].contentID, "a@b");
    // An explicit attachment disposition wins over the Content-ID.
    EXPECT_FALSE(m.attachments[4].isInline);
}

TEST(ParsedMessage, VisibleAttachmentsHideOnlyWhatTheHtmlReferences) {
    const ParsedMessage m(
        "Content-Type: multipart/related; boundary=b\n\n"
        "--b\nContent-Type: text/html\n\n<img src=\"cid:Shown%40X\">\n"
        "--b\nContent-Type: image/png\nContent-ID: <shown@x>\nContent-Disposition: attachment\n\nA\n"
        "--b\nContent-Type: image/png\nContent-ID: <unused@x>\nContent-Disposition: inline\n\nB\n"
        "--b\nContent-Type: image/png\n\nC\n"
        "--b--\n");
    // "Shown%40X" refers to shown@x, so the reference is percent-decoded and compared without
    // regard to case. Part 1.2 is hidden even though its disposition says attachment. Part 1.3 is
    // inline but unreferenced, and 1.4 has no Content-ID to refer to, so both must be listed or
    // the reader could not reach them.
    EXPECT_EQ(ids(m.visibleAttachments()), (std::vector<std::string>{"1.3", "1.4"}));
}

TEST(ParsedMessage, SafeHtmlIsSanitisedButHtmlWithInlineImagesIsNot) {
    const ParsedMessage m("Content-Type: text/html\n\n<p onclick=\"x()\">Hi</p><script>alert(1)</script>");
    EXPECT_EQ(m.safeHTML(), "<p>Hi</p>");
    // Callers of htmlWithInlineImages get the sender's markup with scripts and handlers intact, so
    // they must sanitise it before showing it.
    EXPECT_EQ(m.htmlWithInlineImages(), "<p onclick=\"x()\">Hi</p><script>alert(1)</script>");
    // The leading line break ends an empty header, which leaves only a text body. Both HTML
    // getters then return no value rather than an empty string.
    const ParsedMessage text("\nplain");
    EXPECT_FALSE(text.safeHTML());
    EXPECT_FALSE(text.htmlWithInlineImages());
}

TEST(ParsedMessage, PlainTextFallsBackToHtmlThenToNothing) {
    const ParsedMessage blank(
        "Content-Type: multipart/alternative; boundary=b\n\n"
        "--b\nContent-Type: text/plain\n\n \n\t\n"
        "--b\nContent-Type: text/html\n\n<p>From HTML</p>\n--b--\n");
    // A text body of nothing but white space counts as missing, so the HTML supplies the text.
    EXPECT_EQ(blank.plainText(), "From HTML");
    const ParsedMessage nothing("Content-Type: text/plain\n\n  \n\n");
    // The blank body is still stored; only plainText treats it as nothing, and it returns an empty
    // string when there is no HTML either.
    EXPECT_TRUE(nothing.textBody);
    EXPECT_EQ(nothing.plainText(), "");
    EXPECT_EQ(ParsedMessage("").plainText(), "");
}

TEST(ParsedMessage, MultipartWithoutABoundaryIsTheTextItHolds) {
    // No boundary: the parser keeps it whole, and its body is the one text part there is.
    const ParsedMessage m(fixture("python-msg_41.eml"));
    EXPECT_EQ(m.subject, "64423");
    EXPECT_EQ(m.from, std::vector<MailAddress>{MailAddress("Allison Dunlap", "xxx@example.com")});
    EXPECT_EQ(m.textBody, "Blah blah blah\n");
    EXPECT_FALSE(m.htmlBody);
    EXPECT_TRUE(m.attachments.empty());
}

TEST(ParsedMessage, MultipartWithoutDelimiterLinesIsItsSinglePart) {
    struct Case {
        std::string message;
        std::optional<std::string> text;
        std::optional<std::string> html;
    };
    // The literal is split before "e" because a hex escape takes as many hex digits as follow, and
    // "e" is one.
    const std::string grusse = "Gr\xC3\xBC\xC3\x9F" "e\n";
    // A line "--zz" is no delimiter for the boundary "zzz", so it remains part of the text.
    // Without a delimiter to claim it, the final line break stays as well. In the two-field cases
    // the later Content-Type supplies the charset, and the transfer encoding still applies: the
    // base64 body decodes to the same "Grüße". The last two cases expect no body at all, not an
    // empty one.
    const Case cases[] = {
        // The boundary never appears.
        {"Content-Type: multipart/mixed; boundary=\"zzz\"\n\nHello there\n--zz\n", "Hello there\n--zz\n", {}},
        {"Content-Type: multipart/mixed; boundary=\"\"; charset=utf-8\n\n" + grusse, grusse, {}},
        // Two Content-Type fields, the first multipart: the later one says what the body is.
        {"Content-Type: multipart/alternative; boundary=\"zzz\"\n"
         "Content-Type: text/plain; charset=iso-8859-1\n\nGr\xFC\xDF" "e\n",
         grusse, {}},
        {"Content-Type: multipart/alternative; boundary=zzz\nContent-Type: text/html\n\n<p>Hi</p>\n", {},
         "<p>Hi</p>\n"},
        {"Content-Type: multipart/alternative; boundary=zzz\nContent-Type: text/plain\n"
         "Content-Transfer-Encoding: base64\n\nR3LDvMOfZQo=\n",
         grusse, {}},
        // A nested multipart without its delimiter lines is one text part of its parent.
        {"Content-Type: multipart/mixed; boundary=out\n\n--out\n\nfirst\n--out\n"
         "Content-Type: multipart/alternative; boundary=in\n\nsecond\n--out--\n",
         "first\n\nsecond", {}},
        // A close delimiter alone still means parts, none of them there: nothing to show.
        {"Content-Type: multipart/mixed; boundary=zzz\n\nThis is a multi-part message.\n--zzz--\n", {}, {}},
        {"Content-Type: multipart/mixed; boundary=zzz\n\n", {}, {}},
    };
    // The whole message serves as the failure label, as these cases have no names.
    for (const auto& c : cases) {
        const ParsedMessage m(c.message);
        EXPECT_EQ(m.textBody, c.text) << c.message;
        EXPECT_EQ(m.htmlBody, c.html) << c.message;
        EXPECT_TRUE(m.attachments.empty()) << c.message;
    }
}

TEST(ParsedMessage, Base64StrayBytesWithinTheDataAreSkipped) {
    // 96 bytes: a line of 76 characters and one of 52.
    const std::string letter = "Gr\xC3\xBC\xC3\x9F" "e aus Z\xC3\xBCrich! Die Unterlagen f\xC3\xBCr die Sitzung am Montag "
                               "liegen bei. Bis bald, eure Anna.\n";
    // The two lines hold 76 + 52 = 128 characters, which is 32 full groups of four and so 96 bytes
    // without padding. The case with a footer depends on that missing padding.
    const std::string letter1 = "R3LDvMOfZSBhdXMgWsO8cmljaCEgRGllIFVudGVybGFnZW4gZsO8ciBkaWUgU2l0enVuZyBhbSBN";
    const std::string letter2 = "b250YWcgbGllZ2VuIGJlaS4gQmlzIGJhbGQsIGV1cmUgQW5uYS4K";
    const std::string letter64 = letter1 + "\n" + letter2 + "\n";
    // Inserts the stray bytes after 20 characters of the second line, between two groups of four.
    // The case for the first line inserts at 30, in the middle of a group, so skipping a byte must
    // not restart the group.
    const auto withStray = [&](std::string_view stray) {
        return letter1 + "\n" + letter2.substr(0, 20) + std::string(stray) + letter2.substr(20) + "\n";
    };
    // "single" makes the base64 text the whole message, while the other two place the part inside
    // a multipart. They differ in whether the part is a text or a file.
    enum Shape { single, multipart, attachment };
    struct Case {
        const char* name;
        Shape shape;
        std::string body;
        std::string expected;
    };
    // In the last case the 20 letters of the footer form five more groups, which decode to the 15
    // bytes added to the letter. After padding the data is over, so the "!!" behind "SGVsbG8="
    // adds nothing.
    const Case cases[] = {
        {"clean", single, letter64, letter},
        {"\"!\" inside the last line", single, withStray("!"), letter},
        {"a space inside the last line", single, withStray(" "), letter},
        {"a UTF-8 pair inside the last line", single, withStray("\xC3\xA9"), letter},
        {"a stray byte inside the first line", single, letter1.substr(0, 30) + "*" + letter1.substr(30) + "\n" + letter2 + "\n",
         letter},
        {"an attachment with \"!\" inside its last line", attachment, withStray("!"), letter},
        {"an attachment with a UTF-8 pair inside its last line", attachment, withStray("\xC3\xA9"), letter},
        {"junk after the padding", single, "SGVsbG8=!!\n", "Hello"},
        {"lines of junk between the lines", multipart, letter1 + "\n..\n* * *\n" + letter2 + "\n", letter},
        // After data without padding, letters are more data to every reader.
        {"an attachment in a multipart, then a footer", attachment, letter64 + "UnsubscribeFromLists\n",
         letter + "R{.n\xC7+\x89\xB7\x85\xAE\x89\x8B\x8A\xCBl"},
    };
    for (const auto& c : cases) {
        const std::string part = c.shape == attachment
                                     ? "Content-Type: application/octet-stream\nContent-Disposition: attachment; "
                                       "filename=notes.bin\nContent-Transfer-Encoding: base64\n\n"
                                     : "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n";
        // The closing delimiter follows directly, so c.body has to end with a line break for
        // "--b--" to start a line.
        const std::string message = c.shape == single ? part + c.body
                                                      : "Content-Type: multipart/mixed; boundary=b\n\n--b\n" + part +
                                                            c.body + "--b--\n";
        // crlf changes only the encoded lines. The line break inside the letter comes out of the
        // base64 and stays a bare LF, so the expected text needs no CR.
        const ParsedMessage m(crlf(message));
        if (c.shape == attachment) {
            ASSERT_EQ(m.attachments.size(), 1u) << c.name;
            EXPECT_EQ(m.attachments[0].data, c.expected) << c.name;
        } else {
            EXPECT_EQ(m.textBody, c.expected) << c.name;
        }
    }
}

// Encoders' lines differ in width: an attachment written in chunks wrapped one by one (each a
// multiple of three bytes, so the joined text is valid base64, each chunk with its short last
// line), or a first line of its own width. Every line is data, in attachments and texts alike,
// and lines of junk after it add nothing.
TEST(ParsedMessage, Base64KeepsEveryLineOfDataWhateverItsWidth) {
    // Encodes the bytes and cuts the result into lines, the first of firstWidth and the rest of
    // width. 256 bytes become 344 characters, so widths 60 and 76 give lines of 60, 76, 76, 76 and
    // 56.
    const auto wrapped = [](std::string_view bytes, std::size_t firstWidth, std::size_t width) {
        const std::string flat = corvane::Base64Lenient::encode(bytes);
        std::string out;
        // The position moves on by the old width before w changes, otherwise the characters
        // between the two widths would be skipped or repeated. substr shortens the last line by
        // itself.
        for (std::size_t at = 0, w = firstWidth; at < flat.size(); at += w, w = width) {
            out += flat.substr(at, w) + "\n";
        }
        return out;
    };
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(90);
    std::string bytes(6000, '\0');
    // The cast keeps the low eight bits of each number, so zero bytes and bytes above 127 occur
    // too.
    for (auto& b : bytes) b = static_cast<char>(random());
    std::string text;
    while (text.size() + 21 <= 6000) text += "Gr\xC3\xBC\xC3\x9F" "e aus Z\xC3\xBCrich! ";  // 21 bytes
    // 285 sentences make 5,985 bytes and 15 dots fill the rest, so the text never ends inside a
    // UTF-8 pair. The 256-byte layout also cuts between characters: 12 sentences are 252 bytes,
    // and four more end just after "ü".
    text.resize(6000, '.');
    // The order fixes the numbers that the failure label prints: 1 for single and 2 for multipart.
    enum Shape { attachment, single, multipart };
    struct Layout {
        const char* name;
        std::size_t size;  // of the data's first bytes taken
        std::size_t chunk;  // bytes of the first chunk, or 0 for one
        std::size_t firstWidth;
        const char* footer;
    };
    // The first chunk of 3,072 bytes becomes 4,096 characters, or 53 full lines and one of 68.
    // That short line stands in the middle of the data, and a decoder that took it for the end
    // would lose the second chunk.
    const Layout layouts[] = {
        {"two chunks of 3,072 and 2,928 bytes", 6000, 3072, 76, ""},
        {"a first line of 60 characters, then 76", 256, 0, 60, ""},
        {"two chunks, then a line of junk", 6000, 3072, 76, "..\n"},
        {"two chunks, then lines of junk", 6000, 3072, 76, "* * *\n\n!!\n"},
    };
    for (const Layout& layout : layouts) {
        for (const Shape shape : {attachment, single, multipart}) {
            // Texts need valid UTF-8 to come back unchanged, so the random bytes are used for the
            // attachment only.
            const std::string_view data = std::string_view(shape == attachment ? bytes : text).substr(0, layout.size);
            // The chunks are wrapped separately and then joined. Both sizes are multiples of
            // three, so no padding appears between them; 3,072 bytes are 1,024 groups and 2,928
            // are 976.
            const std::string body = layout.chunk == 0 ? wrapped(data, layout.firstWidth, 76)
                                                       : wrapped(data.substr(0, layout.chunk), layout.firstWidth, 76) +
                                                             wrapped(data.substr(layout.chunk), 76, 76);
            const std::string part = shape == attachment
                                         ? "Content-Type: application/octet-stream\nContent-Disposition: attachment; "
                                           "filename=data.bin\nContent-Transfer-Encoding: base64\n\n"
                                         : "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n";
            // The junk stands after the last data line and before the closing delimiter, so it
            // belongs to the part's body.
            const std::string footer = layout.footer;
            const std::string message = shape == single ? part + body + footer
                                                        : "Content-Type: multipart/mixed; boundary=b\n\n--b\n" + part +
                                                              body + footer + "--b--\n";
            const ParsedMessage m(crlf(message));
            if (shape == attachment) {
                ASSERT_EQ(m.attachments.size(), 1u) << layout.name;
                // Comparing with the original bytes catches lost lines as well as bytes added by
                // the junk.
                EXPECT_EQ(m.attachments[0].data, data) << layout.name;
            } else {
                EXPECT_EQ(m.textBody, data) << layout.name << " " << shape;
            }
        }
    }
}

TEST(ParsedMessage, RealWorldMessages) {
    const ParsedMessage digest(fixture("python-msg_02.eml"));
    EXPECT_EQ(digest.subject, "Ppp digest, Vol 1 #2 - 5 msgs");
    // The lines below dereference the optional, so the test has to stop here if it is unset.
    ASSERT_TRUE(digest.textBody);
    EXPECT_TRUE(digest.textBody->starts_with("Send Ppp mailing list submissions to\n"));
    EXPECT_NE(digest.textBody->find("Today's Topics:"), std::string::npos);
    // The text ends with the footer of the digest, which shows that text parts around the enclosed
    // messages are joined into one body.
    EXPECT_TRUE(digest.textBody->ends_with("http://www.zzz.org/mailman/listinfo/ppp\n\n"));
    // The digest's parts default to message/rfc822 and stay closed.
    EXPECT_EQ(ids(digest.attachments),
              (std::vector<std::string>{"1.3.1", "1.3.2", "1.3.3", "1.3.4", "1.3.5"}));
    // The name is fixed for attached messages, so all five share it and only their ids tell them
    // apart.
    for (const auto& a : digest.attachments) EXPECT_EQ(a.filename, "message.eml");

    const ParsedMessage gif(fixture("python-msg_07.eml"));
    ASSERT_EQ(gif.attachments.size(), 1u);
    EXPECT_EQ(gif.attachments[0].filename, "dingusfish.gif");
    // The first bytes and the decoded size together show that the image was decoded completely,
    // without comparing the whole file.
    EXPECT_EQ(gif.attachments[0].data.substr(0, 6), "GIF87a");
    EXPECT_EQ(gif.attachments[0].size(), 3512u);  // as Python's email package decodes it

    const ParsedMessage jpegs(fixture("python-msg_22.eml"));
    // A domain in square brackets is valid in an identifier and must not be cut at the bracket.
    EXPECT_EQ(jpegs.messageID, "<a05001902b7f1c33773e9@[134.84.183.138]>");
    ASSERT_EQ(jpegs.attachments.size(), 2u);
    EXPECT_EQ(jpegs.attachments[1].filename, "wibble2.JPG");
    EXPECT_EQ(jpegs.attachments[1].mimeType, "image/jpeg");
    // The stored Content-ID has no angle brackets, whereas messageID above keeps them. Code that
    // compares the two forms has to allow for that.
    EXPECT_EQ(jpegs.attachments[1].contentID, "a05001902b7f1c33773e9@[134.84.183.138].0.1");
    EXPECT_FALSE(jpegs.attachments[1].isInline);

    // An alternative of two external-body parts without HTML keeps the last one's attachment.
    const ParsedMessage external(fixture("python-msg_36.eml"));
    EXPECT_EQ(external.textBody, "Blah blah blah\n");
    // The id shows that the walk went into the second child of the alternative and took the second
    // part there; the first external body is not listed.
    EXPECT_EQ(ids(external.attachments), std::vector<std::string>{"1.2.2"});
    EXPECT_EQ(external.attachments[0].mimeType, "message/external-body");
    EXPECT_TRUE(external.to.empty());  // "IETF-Announce:;" is an empty group

    const ParsedMessage signedMessage(fixture("python-msg_45.eml"));
    ASSERT_EQ(signedMessage.attachments.size(), 1u);
    // The signature of a signed message is an ordinary attachment under its own name.
    EXPECT_EQ(signedMessage.attachments[0].filename, "signature.asc");
    EXPECT_EQ(signedMessage.from, std::vector<MailAddress>{MailAddress(std::nullopt, "foo@bar.baz")});
}

TEST(ParsedMessage, MultipartsBelowTheDepthLimitComeAsAMessageAttachment) {
    // Levels of multipart/mixed, the innermost with a text and a file.
    const auto nested = [](int levels) {
        std::string message;
        std::string closing;
        for (int level = 0; level < levels; ++level) {
            // Each multipart below the first is a part of the one above, so it is introduced by
            // its parent's delimiter.
            if (level > 0) message += "--b" + std::to_string(level - 1) + "\r\n";
            message += "Content-Type: multipart/mixed; boundary=b" + std::to_string(level) + "\r\n\r\n";
            // Closing lines are put in front, so the innermost multipart is closed first and the
            // outermost last.
            closing = "--b" + std::to_string(level) + "--\r\n" + closing;
        }
        const std::string inner = "b" + std::to_string(levels - 1);
        // Both parts go to the innermost level, so finding them proves that the splitting reached
        // the bottom.
        message += "--" + inner + "\r\nContent-Type: text/plain\r\n\r\ndeep text\r\n";
        message += "--" + inner +
                   "\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; "
                   "filename=report.pdf\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERg==\r\n";
        return message + closing;
    };

    // Twenty levels are still split all the way down.
    const ParsedMessage shallow(nested(corvane::MIMEParser::maxDepth));
    EXPECT_EQ(shallow.textBody, "deep text");
    ASSERT_EQ(shallow.attachments.size(), 1u);
    EXPECT_EQ(shallow.attachments[0].filename, "report.pdf");

    // One level over the limit tests the exact edge, and 30 tests that everything further down
    // stays in the same single attachment.
    for (const int levels : {corvane::MIMEParser::maxDepth + 1, 30}) {
        // Adds the number of levels to a failure message inside the loop.
        SCOPED_TRACE(levels);
        const ParsedMessage message(nested(levels));
        // The text lies within the unsplit part, so it must not turn up as the body of the outer
        // message.
        EXPECT_FALSE(message.textBody);
        ASSERT_EQ(message.attachments.size(), 1u);
        const MailAttachment& whole = message.attachments[0];
        EXPECT_EQ(whole.filename, "part.eml");
        EXPECT_EQ(whole.mimeType, "message/rfc822");
        // The id is "1" followed by ".1" for each level down to the limit. With 20 levels this
        // makes 1 + 40 = 41 characters.
        EXPECT_EQ(whole.id.size(), 1u + 2u * static_cast<std::size_t>(corvane::MIMEParser::maxDepth));
        EXPECT_FALSE(whole.isInline);
        // The saved part must not be classed as a program or script because of its name or type.
        EXPECT_FALSE(corvane::AttachmentSafety::isExecutableOrScript(whole.filename, whole.mimeType));

        // Opened, the saved part shows what was inside it.
        const ParsedMessage opened(whole.data);
        EXPECT_EQ(opened.textBody, "deep text");
        ASSERT_EQ(opened.attachments.size(), 1u);
        EXPECT_EQ(opened.attachments[0].filename, "report.pdf");
        // The file was still base64 in the outer message and is decoded only now: JVBERg== gives
        // "%PDF".
        EXPECT_EQ(opened.attachments[0].data, "%PDF");
    }

    // A multipart whose body holds no delimiter is not an unsplit part.
    const ParsedMessage noParts("Content-Type: multipart/mixed; boundary=zz\r\n\r\nonly a preamble\r\n");
    EXPECT_TRUE(noParts.attachments.empty());
}

TEST(ParsedMessage, NestedAlternativesWithoutHtmlWalkEachPartOnce) {
    // Each alternative's last child is the next alternative: walking the last child twice at every
    // level would take 2^19 walks.
    std::string message = "Content-Type: multipart/alternative; boundary=b0\n\n";
    std::string closing;
    for (int level = 1; level < 20; ++level) {
        // The PDF comes first, so at each level the walk has to pass a child without text or HTML
        // before it reaches the nested alternative.
        message += "--b" + std::to_string(level - 1) + "\nContent-Type: application/pdf\n\nx\n";
        message += "--b" + std::to_string(level - 1) + "\nContent-Type: multipart/alternative; boundary=b" +
                   std::to_string(level) + "\n\n";
        closing = "--b" + std::to_string(level - 1) + "--\n" + closing;
    }
    // The only text sits at the innermost level. An earlier end of the walk would lose it.
    message += "--b19\nContent-Type: text/plain\n\ndeep\n--b19--\n" + closing;
    const ParsedMessage m(message);
    EXPECT_EQ(m.textBody, "deep");

    // 20 alternatives, 19 PDFs and the text: 40 parts.
    ParsedMessage::Collection collection;
    ParsedMessage::collectParts(corvane::MIMEParser::parse(message), "1", collection);
    // An exact count is used instead of a time limit: any part visited twice raises it above 40,
    // even when the resulting bodies look right.
    EXPECT_EQ(collection.partsWalked, 40u);
    // A repeated walk could also add the text twice, so the list must hold it once.
    EXPECT_EQ(collection.texts, std::vector<std::string>{"deep"});
}
