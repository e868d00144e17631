/*
 * Builds whole mail messages from text and checks what ReaderRender::render makes of them: the
 * page and embedded HTML, the neutral variants, the split of plain text from its quote, and what
 * is reported about links, attachments, invitations and codes. The message builders add a small
 * header to a body, and the local render() passes the same calendar and last argument for each
 * test, so a test varies just the message and the optional shielded HTML. Many checks look for a
 * substring and leave the surrounding markup free; the equality checks pin exact output.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "MIME/ParsedMessage.h"
#include "Reader/ReaderRender.h"
#include "Support/URLComponents.h"

namespace corvane {
namespace {

// The fixed zone and root locale keep date-dependent results independent of the machine that runs
// the tests. The calendar adopts the zone returned by createTimeZone, so nothing here deletes it.
std::unique_ptr<icu::Calendar> utcCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone("UTC"),
                                                             icu::Locale::getRoot(), status);
    EXPECT_TRUE(U_SUCCESS(status));
    return calendar;
}

// Mail lines end in CRLF, while the literals in the tests are written with a bare LF. A CR already
// present isn't noticed: "a\r\n" would become "a\r\r\n", so pass text that has only LF.
std::string crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Only the header goes through crlf(); the HTML is appended byte for byte, so a body with several
// lines, such as kNewsletter, keeps its bare LFs.
ParsedMessage htmlMessage(std::string_view html, std::string_view subject = "Hello") {
    return ParsedMessage(crlf("From: Ann <ann@example.org>\nSubject: " + std::string(subject) +
                              "\nContent-Type: text/html; charset=utf-8\n\n") +
                         std::string(html));
}

// Unlike in htmlMessage, the body is converted too, so quoted lines reach the parser with CRLF
// ends.
ParsedMessage textMessage(std::string_view text, std::string_view subject = "Hello") {
    return ParsedMessage(crlf("From: Ann <ann@example.org>\nSubject: " + std::string(subject) +
                              "\nContent-Type: text/plain; charset=utf-8\n\n" + std::string(text)));
}

RenderedMessage render(const ParsedMessage& message, const std::optional<std::string>& shielded = std::nullopt) {
    // Built at the first call and shared by the later ones.
    static const auto calendar = utcCalendar();
    return ReaderRender::render(message, shielded, *calendar, {"example.org"});
}

// A layout of nested tables with a style block, background colours and a remote image: the sample
// for mail that must be judged designed. It also supplies the <style> and <body> tags that the
// page and embedded forms treat differently.
const std::string kNewsletter = R"(<html><head><style>.col{width:100%}</style></head><body bgcolor="#F4F4F4">
<table width="100%"><tr><td align="center"><table width="600" style="background-color:#ffffff">
<tr><td bgcolor="#1A73E8" style="padding:24px;color:#fff"><img src="https://news.example/hero.png" width="600"></td></tr>
<tr><td style="padding:16px;background-color:#fafafa">Our spring collection is here.</td></tr></table></td></tr></table>
</body></html>)";

TEST(ReaderRender, SimpleAndDesignedHTMLMail) {
    // One paragraph whose only styling is a text colour: still simple, so neutral variants are
    // expected.
    const RenderedMessage simple = render(htmlMessage("<p style=\"color:#333\">Hi <a href=\"https://example.org/a\">there</a></p>"));
    EXPECT_TRUE(simple.isHTML);
    EXPECT_EQ(simple.design, HTMLDesign::simple);
    // ASSERT, not EXPECT: the lines below dereference both optionals, which must not happen when
    // they are empty.
    ASSERT_TRUE(simple.neutralHTML && simple.neutralEmbeddedHTML);
    // The neutral variant drops the sender's colour, while the ordinary body keeps it.
    EXPECT_EQ(simple.neutralHTML->find("color:#333"), std::string::npos);
    EXPECT_NE(simple.bodyHTML.find("color:#333"), std::string::npos);
    // The first argument of html() picks the embedded form and the second asks for the neutral
    // one. The designed mail below has no neutral variant, and the same call gives its ordinary
    // body instead.
    EXPECT_EQ(simple.html(false, true), *simple.neutralHTML);
    EXPECT_EQ(simple.html(true, true), *simple.neutralEmbeddedHTML);
    EXPECT_EQ(simple.html(true, false), simple.embeddedHTML);
    // Links are marked with their destination.
    EXPECT_NE(simple.bodyHTML.find("title=\"Opens example.org/a\""), std::string::npos);
    // A link alone isn't remote content; the image in the newsletter below is.
    EXPECT_FALSE(simple.hasRemoteContent);

    const RenderedMessage designed = render(htmlMessage(kNewsletter));
    EXPECT_EQ(designed.design, HTMLDesign::designed);
    EXPECT_FALSE(designed.neutralHTML || designed.neutralEmbeddedHTML);
    EXPECT_EQ(designed.html(false, true), designed.bodyHTML);
    EXPECT_TRUE(designed.hasRemoteContent);
    // The page form keeps the document; the embedded form is a fragment.
    EXPECT_NE(designed.bodyHTML.find("<style>"), std::string::npos);
    // The tags are searched without their closing bracket, so that one with attributes, such as
    // the newsletter's body tag, would be found as well.
    EXPECT_EQ(designed.embeddedHTML.find("<style"), std::string::npos);
    EXPECT_EQ(designed.embeddedHTML.find("<body"), std::string::npos);
}

TEST(ReaderRender, EmptyShieldedHTMLFallsBackToTheSanitisedBody) {
    const ParsedMessage message = htmlMessage("<p onclick=\"steal()\">Own body</p>");
    // This is an optional that holds an empty string, not the nullopt that render() passes by
    // default. It must still lead to the message's own body, with the event handler removed.
    const RenderedMessage rendered = render(message, std::string());
    EXPECT_TRUE(rendered.isHTML);
    EXPECT_NE(rendered.bodyHTML.find("Own body"), std::string::npos);
    EXPECT_EQ(rendered.bodyHTML.find("onclick"), std::string::npos);

    const RenderedMessage shielded = render(message, std::string("<p>Shielded</p>"));
    // Shielded HTML with content becomes the body unchanged, with nothing wrapped round it and
    // nothing of the message's own HTML.
    EXPECT_EQ(shielded.bodyHTML, "<p>Shielded</p>");
}

TEST(ReaderRender, MessageWithoutAnyBody) {
    // The multipart holds a single PDF part, so there is neither text nor HTML to show, yet the
    // part must still be listed as an attachment.
    const RenderedMessage rendered = render(ParsedMessage(crlf("From: a@example.org\nSubject: x\nContent-Type: "
                                                               "multipart/mixed; boundary=b\n\n--b\nContent-Type: "
                                                               "application/pdf\n\n%PDF\n--b--\n")));
    EXPECT_EQ(rendered.plainText, "");
    EXPECT_FALSE(rendered.isHTML);
    EXPECT_EQ(rendered.design, HTMLDesign::simple);
    EXPECT_FALSE(rendered.neutralHTML || rendered.neutralEmbeddedHTML);
    EXPECT_FALSE(rendered.hasRemoteContent);
    EXPECT_TRUE(rendered.mismatchedLinks.empty());
    EXPECT_EQ(rendered.attachments.size(), 1U);
    // Even without text the plain-text wrapper is produced, so the body isn't an empty string.
    EXPECT_EQ(rendered.bodyHTML, "<div class=\"zq-plain\"></div>");
}

TEST(ReaderRender, PlainTextMailFoldsItsQuoteAndHasNoNeutralVariant) {
    const RenderedMessage rendered =
        render(textMessage("Sounds good, see https://example.org/plan\n\nOn Tue, Bob wrote:\n> Shall we meet on "
                           "Thursday afternoon?\n> Bob\n"));
    EXPECT_FALSE(rendered.isHTML);
    EXPECT_FALSE(rendered.neutralHTML);
    EXPECT_EQ(rendered.html(false, true), rendered.bodyHTML);
    EXPECT_EQ(rendered.html(true, true), rendered.embeddedHTML);
    EXPECT_TRUE(rendered.hasQuotedText);
    // The visible part ends at the link: the blank line and the "On Tue, Bob wrote:" line are cut
    // off along with the quoted lines.
    EXPECT_EQ(rendered.visiblePlainText, "Sounds good, see https://example.org/plan");
    ASSERT_TRUE(rendered.quotedPlainText);
    EXPECT_NE(rendered.quotedPlainText->find("Thursday"), std::string::npos);
    // The plain-text links are marked like HTML ones.
    EXPECT_NE(rendered.bodyHTML.find("title=\"Opens example.org/plan\""), std::string::npos);

    // The third argument of html() shows the quote unfolded.
    const std::string shown = rendered.html(false, false, true);
    EXPECT_NE(shown.find("<details class=\"zq-quote\" open>"), std::string::npos);
    // With the bracket straight after the class this matches only a folded quote, so none may be
    // left. The stored body is the folded form, which is why passing false returns it unchanged.
    EXPECT_EQ(shown.find("<details class=\"zq-quote\">"), std::string::npos);
    EXPECT_EQ(rendered.html(false, false, false), rendered.bodyHTML);

    const RenderedMessage unquoted = render(textMessage("Just one line."));
    EXPECT_FALSE(unquoted.hasQuotedText);
    // With no quote to open, the third argument changes nothing.
    EXPECT_EQ(unquoted.html(false, false, true), unquoted.bodyHTML);
    EXPECT_EQ(unquoted.quotedPlainText, std::nullopt);
}

TEST(ReaderRender, JudgesRemoteContentDesignAndMismatchesOnTheSendersHTML) {
    // The link's text names one site and its address leads to another, which makes the one
    // expected mismatch; the image supplies the remote content.
    const std::string html =
        "<p>Pay at <a href=\"https://evil.example.net/pay\">www.mybank.com</a></p>"
        "<img src=\"https://cdn.example.org/logo.png\">";
    const RenderedMessage rendered = render(htmlMessage(html));
    EXPECT_TRUE(rendered.hasRemoteContent);
    ASSERT_EQ(rendered.mismatchedLinks.size(), 1U);
    // Written with other letter case and an added fragment than the link in the mail: the lookup
    // must find the mismatch all the same.
    const auto url = URLComponents::parse("HTTPS://EVIL.example.net/pay#x");
    ASSERT_TRUE(url);
    EXPECT_EQ(rendered.mismatch(*url), (LinkMismatch{"mybank.com", "example.net"}));
    EXPECT_EQ(rendered.mismatch("https://example.org/"), std::nullopt);
}

// Three parts: a text, a calendar part with no file name, and the same calendar content again as
// the attachment plan.ics. Without an invitation both calendar parts keep their type but hold text
// that isn't a calendar.
ParsedMessage inviteMessage(bool withInvitation) {
    const std::string calendar = withInvitation ? "BEGIN:VCALENDAR\nVERSION:2.0\nMETHOD:REQUEST\nBEGIN:VEVENT\nUID:u1\n"
                                                  "DTSTART:20250115T090000Z\nSUMMARY:Plan\nEND:VEVENT\nEND:VCALENDAR\n"
                                                : "not a calendar\n";
    return ParsedMessage(crlf("From: a@example.org\nSubject: Plan\nContent-Type: multipart/mixed; boundary=b\n\n"
                              "--b\nContent-Type: text/plain\n\nSee you.\n"
                              "--b\nContent-Type: text/calendar; method=REQUEST\n\n" + calendar +
                              "--b\nContent-Type: text/calendar\nContent-Disposition: attachment; filename=\"plan.ics\"\n\n" +
                              calendar + "--b--\n"));
}

std::vector<std::string> names(const std::vector<MailAttachment>& attachments) {
    std::vector<std::string> out;
    for (const auto& attachment : attachments) out.push_back(attachment.filename);
    return out;
}

TEST(ReaderRender, InvitationHidesOnlyNamelessCalendarParts) {
    const RenderedMessage invited = render(inviteMessage(true));
    ASSERT_TRUE(invited.invite);
    EXPECT_EQ(invited.invite->summary, "Plan");
    // The nameless part is already represented by the invitation, so only the named copy stays in
    // the list.
    EXPECT_EQ(names(invited.attachments), std::vector<std::string>{"plan.ics"});

    const RenderedMessage plain = render(inviteMessage(false));
    EXPECT_FALSE(plain.invite);
    // The size is asserted first because the next line reads element 0. With no invitation the
    // nameless part is listed too, under a generated name.
    ASSERT_EQ(plain.attachments.size(), 2U);
    EXPECT_TRUE(plain.attachments[0].filename.starts_with("attachment-"));
    // Called directly with true, the list leaves out the nameless part although this message's
    // calendar text is unreadable: the flag decides, not the content.
    EXPECT_EQ(names(ReaderRender::listedAttachments(inviteMessage(false), true)), std::vector<std::string>{"plan.ics"});
}

TEST(ReaderRender, CodeAndCheckedSignInLink) {
    const RenderedMessage coded = render(textMessage("Your verification code is 482913.\nIt expires in 10 minutes.",
                                                     "Your verification code"));
    EXPECT_EQ(coded.code, "482913");

    struct Case {
        const char* href;
        bool kept;
    };
    // The refused links are, in order: a bare IP address as host; a familiar name placed before
    // the "@", where the real host is evil.example.net; and a host that writes the digit 1 for a
    // letter.
    const Case cases[] = {
        {"https://accounts.example.org/login?token=abc", true},
        {"https://paypal-billing.example.net/login?token=abc", true},  // a brand in another domain: not severe
        {"https://192.168.10.4/login?token=abc", false},
        {"https://paypal.com@evil.example.net/login?token=abc", false},
        {"https://paypa1.com/login?token=abc", false},
    };
    for (const auto& c : cases) {
        // Link text and subject are the same in each round, so only the address can change the
        // outcome.
        const RenderedMessage rendered =
            render(htmlMessage(std::string("<p><a href=\"") + c.href + "\">Sign in to your account</a></p>", "Sign in"));
        EXPECT_EQ(rendered.signInLink.has_value(), c.kept) << c.href;
        // A failed EXPECT doesn't end the test, so the value is checked again before it is
        // dereferenced.
        if (c.kept && rendered.signInLink) {
            // A kept link must come back whole, including its token query.
            EXPECT_EQ(rendered.signInLink->url.string(), c.href);
        }
    }
}

}  // namespace
}  // namespace corvane
