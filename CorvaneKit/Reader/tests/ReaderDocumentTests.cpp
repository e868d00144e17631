/*
 * Pins the exact HTML of the reader's three kinds of page: single message, conversation and print.
 * The tests build a page from a body, a theme or dark mode, an optional palette and a font, cut
 * out its body, style sheet or colour scheme with small helpers, and compare the text. Much of the
 * checking is about order, since the policy has to come early in the head and later style rules
 * override earlier ones. Other tests cover which themes ignore the palette or font, and which
 * fields are escaped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Reader/ReaderDocument.h"

namespace corvane {
namespace {

using Theme = ReaderDocument::Theme;
using BodyFont = ReaderDocument::BodyFont;
using PageTheme = ReaderDocument::PageTheme;

// Takes the text from the first start marker to the last end marker, so an end marker repeated
// inside the content does not cut it short. A failed search returns a readable marker instead of
// throwing, which then shows up in the comparison that fails.
std::string between(const std::string& text, std::string_view start, std::string_view end) {
    const auto from = text.find(start);
    if (from == std::string::npos) return "<missing start>";
    const auto to = text.rfind(end);
    // The second test keeps the unsigned length below from wrapping round when the markers
    // overlap. The body's start marker is 14 characters long and its end marker begins with a line
    // feed, so an empty body needs two line feeds in the page; with one shared between them the
    // result is "<missing end>".
    if (to == std::string::npos || to < from + start.size()) return "<missing end>";
    return text.substr(from + start.size(), to - from - start.size());
}
std::string bodyOf(const std::string& document) { return between(document, "</head><body>\n", "\n</body></html>"); }
std::string stylesOf(const std::string& document) { return between(document, "<style>\n", "\n</style>"); }
std::string schemeOf(const std::string& document) {
    return between(document, "<meta name=\"color-scheme\" content=\"", "\">\n<style>");
}

// The muted colour and the link colour are fixed, so 777777 and 0055AA in an expected sheet show
// where those two roles are used.
PageTheme::Palette palette(std::uint32_t background, std::uint32_t text, double separatorOpacity) {
    return PageTheme::Palette{background, text, 0x777777, 0x0055AA, separatorOpacity};
}

// Fields not set here keep their defaults, and the conversation test relies on that: its second
// entry shows an empty snippet and date, no star and no recipients line.
MessageHTML::Entry entry(std::string sender, std::string body) {
    MessageHTML::Entry e;
    e.sender = std::move(sender);
    e.bodyHTML = std::move(body);
    return e;
}

TEST(ReaderDocument, SkeletonAndContentSecurityPolicy) {
    EXPECT_EQ(ReaderDocument::contentSecurityPolicy(false),
              "default-src 'none'; img-src data:; style-src 'unsafe-inline'; font-src data:; media-src 'none'; "
              "script-src 'none'; object-src 'none'; frame-src 'none'; child-src 'none'; connect-src 'none'; "
              "form-action 'none'; base-uri 'none'");
    // Allowing remote content widens images, styles and fonts only; scripts, frames, connections
    // and forms stay at 'none' in both policies.
    EXPECT_EQ(ReaderDocument::contentSecurityPolicy(true),
              "default-src 'none'; img-src data: https: http:; style-src 'unsafe-inline' https: http:; font-src "
              "data: https: http:; media-src 'none'; script-src 'none'; object-src 'none'; frame-src 'none'; "
              "child-src 'none'; connect-src 'none'; form-action 'none'; base-uri 'none'");

    // The prefix fixes the order of the head: charset, policy, referrer, colour scheme, styles. A
    // policy given in a meta element does not govern what stands before it, so nothing that loads
    // may be moved ahead of it.
    const std::string page = ReaderDocument::messagePage("<p>Hi</p>", Theme::light, false, std::nullopt, BodyFont::system);
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html><head>\n<meta charset=\"utf-8\">\n"
                                 "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                                 ReaderDocument::contentSecurityPolicy(false) +
                                 "\">\n<meta name=\"referrer\" content=\"no-referrer\">\n"
                                 "<meta name=\"color-scheme\" content=\"light\">\n<style>\nbody { font-family: "));
    EXPECT_TRUE(page.ends_with("\n</style>\n</head><body>\n<p>Hi</p>\n</body></html>"));
    // The base sheet ends with two line feeds, then the light sheet, then nothing.
    EXPECT_TRUE(stylesOf(page).ends_with(
        "  details.zq-quote > summary { color: #3A3A3C; box-shadow: inset 0 0 0 1px #8E8E93; }\n}\n\n"
        "html { background: #ffffff; color: #1d1d1f; }\nblockquote { border-left: 3px solid #d0d0d5; margin-left: 0; "
        "padding-left: 12px; color: #555; }"));
    // A card page declares both schemes, which lets the dark media queries in its sheet take
    // effect.
    EXPECT_EQ(schemeOf(ReaderDocument::messagePage("", Theme::card, true, std::nullopt, BodyFont::system)), "light dark");
}

TEST(ReaderDocument, ThemeFromModeAndDesign) {
    // Always light ignores the design. In the other two modes a simple message gets paper, and
    // only a designed one differs: inverted when always dark, a card when adapting.
    EXPECT_EQ(ReaderDocument::theme(DarkMailMode::alwaysLight, HTMLDesign::designed), Theme::light);
    EXPECT_EQ(ReaderDocument::theme(DarkMailMode::alwaysLight, HTMLDesign::simple), Theme::light);
    EXPECT_EQ(ReaderDocument::theme(DarkMailMode::alwaysDark, HTMLDesign::designed), Theme::inverted);
    EXPECT_EQ(ReaderDocument::theme(DarkMailMode::alwaysDark, HTMLDesign::simple), Theme::paper);
    EXPECT_EQ(ReaderDocument::theme(DarkMailMode::adapt, HTMLDesign::designed), Theme::card);
    EXPECT_EQ(ReaderDocument::theme(DarkMailMode::adapt, HTMLDesign::simple), Theme::paper);
    // Raw values match by exact case, so "Paper" gives no theme. An unknown font name falls back
    // to the system font instead of giving nothing.
    EXPECT_EQ(ReaderDocument::themeFromRawValue("inverted"), Theme::inverted);
    EXPECT_EQ(ReaderDocument::themeFromRawValue("Paper"), std::nullopt);
    EXPECT_EQ(ReaderDocument::bodyFontOrSystem("serif"), BodyFont::serif);
    EXPECT_EQ(ReaderDocument::bodyFontOrSystem("comic"), BodyFont::system);
    EXPECT_EQ(ReaderDocument::title(BodyFont::serif), "Serif");
}

TEST(ReaderDocument, PaletteSheets) {
    // Only the low 24 bits are colour: 0xFF102030 loses its top byte and gives 16, 32, 48. Opacity
    // is clamped to the range 0 to 1, rounded to two decimals and printed with at least one, so 2
    // becomes 1.0, 0.125 becomes 0.13 and -1 becomes 0.0.
    EXPECT_EQ(ReaderDocument::rgba(0x102030, 0.05), "rgba(16, 32, 48, 0.05)");
    EXPECT_EQ(ReaderDocument::rgba(0xFF102030, 2), "rgba(16, 32, 48, 1.0)");
    EXPECT_EQ(ReaderDocument::rgba(0x102030, 0.5), "rgba(16, 32, 48, 0.5)");
    EXPECT_EQ(ReaderDocument::rgba(0x102030, 0.125), "rgba(16, 32, 48, 0.13)");
    EXPECT_EQ(ReaderDocument::rgba(0x102030, -1), "rgba(16, 32, 48, 0.0)");

    // With no light palette no light block is written. The separator opacity of 0.05 comes out as
    // 0.14, so the sheet raises faint separators, which rgba alone does not do; the 0.3 used
    // further down passes through unchanged.
    const PageTheme darkOnly{"night", std::nullopt, palette(0xAB000102, 0x102030, 0.05)};
    EXPECT_EQ(darkOnly.css(PageTheme::Kind::page),
              "@media (prefers-color-scheme: dark) {\n"
              "html { background: #000102; color: #102030; }\na { color: #0055AA; }\n"
              "blockquote { border-left-color: rgba(16, 32, 48, 0.14); color: #777777; }\n"
              "hr { border-top-color: rgba(16, 32, 48, 0.14); }\n}\n");

    // A card sheet has a dark block only, even though this theme has a light palette too, and it
    // sets just the page background and the card's border. 0xEE is 238 in the expected border
    // colour.
    const PageTheme both{"sea", palette(0xFFFFFF, 0x000000, 2), palette(0x111111, 0xEEEEEE, 0.3)};
    EXPECT_EQ(both.css(PageTheme::Kind::card),
              "@media (prefers-color-scheme: dark) {\nhtml { background: #111111; }\n"
              "body { border-color: rgba(238, 238, 238, 0.3); }\n}\n");
    // A conversation sheet carries both blocks, light first, and adds rules for the rows and for
    // cards within the thread. The light separator opacity of 2 is clamped to 1.0.
    const std::string conversation = both.css(PageTheme::Kind::conversation);
    EXPECT_TRUE(conversation.starts_with("@media (prefers-color-scheme: light) {\nhtml { background: #FFFFFF; color: #000000; }"));
    EXPECT_NE(conversation.find("hr { border-top-color: rgba(0, 0, 0, 1.0); }\ndetails.zq-msg { border-bottom-color: "
                                "rgba(0, 0, 0, 1.0); }\n.zq-date, .zq-to, .zq-snip { color: #777777; }\n"
                                ".zq-card { border-color: rgba(0, 0, 0, 1.0); }\n}\n@media (prefers-color-scheme: dark) {\n"),
              std::string::npos);

    // Used by paper and card message pages only, and never on a light conversation page.
    const std::string paper = stylesOf(ReaderDocument::messagePage("", Theme::paper, false, both, BodyFont::system));
    // The palette has to come last: between rules of equal specificity the later one wins, so a
    // sheet placed before the base rules would lose to them.
    EXPECT_TRUE(paper.ends_with("}\n" + both.css(PageTheme::Kind::page)));
    const std::string card = stylesOf(ReaderDocument::messagePage("", Theme::card, false, both, BodyFont::system));
    EXPECT_TRUE(card.ends_with("\n" + both.css(PageTheme::Kind::card)));
    // Light and inverted pages drop the palette and the font together, so the whole page must be
    // byte for byte the one built without them. The conversation below is held to the same when
    // the mode is always light.
    for (Theme theme : {Theme::light, Theme::inverted})
        EXPECT_EQ(ReaderDocument::messagePage("x", theme, false, both, BodyFont::serif),
                  ReaderDocument::messagePage("x", theme, false, std::nullopt, BodyFont::system));
    EXPECT_EQ(ReaderDocument::threadPage({}, DarkMailMode::alwaysLight, false, both, BodyFont::serif),
              ReaderDocument::threadPage({}, DarkMailMode::alwaysLight, false, std::nullopt, BodyFont::system));
}

TEST(ReaderDocument, SerifFontOnlyOnPaperAndAdaptiveConversations) {
    const std::string serif = "body, .zq-plain { font-family: \"New York\", ui-serif, Georgia, serif; }";
    // The font rule also ends the sheet, for it overrides the font family that the base sheet sets
    // on the body.
    EXPECT_TRUE(stylesOf(ReaderDocument::messagePage("", Theme::paper, false, std::nullopt, BodyFont::serif))
                    .ends_with("}\n" + serif));
    EXPECT_EQ(ReaderDocument::messagePage("", Theme::card, false, std::nullopt, BodyFont::serif),
              ReaderDocument::messagePage("", Theme::card, false, std::nullopt, BodyFont::system));
    const std::string thread = ReaderDocument::threadPage({}, DarkMailMode::adapt, false, std::nullopt, BodyFont::serif);
    // One conversation can mix designs, so the selector leaves out card and inverted bodies and
    // keeps the serif font to simple messages and to plain text blocks.
    EXPECT_TRUE(stylesOf(thread).ends_with(
        "}\n.zq-body:not(.zq-card):not(.zq-invert), .zq-body .zq-plain { font-family: \"New York\", ui-serif, Georgia, serif; }"));
}

TEST(ReaderDocument, ConversationPage) {
    // An empty conversation still gets its wrapper element.
    EXPECT_EQ(bodyOf(ReaderDocument::threadPage({}, DarkMailMode::adapt, false, std::nullopt, BodyFont::system)),
              "<div class=\"zq-thread\">\n</div>");

    MessageHTML::Entry first = entry("Ann <Lee> & Co", "<p>Designed <b>body</b></p>");
    first.recipients = "Bob";
    first.date = "9:41";
    first.snippet = "a \"quote\"";
    // Initials are cut to two characters, not two bytes: the first letter takes two bytes in
    // UTF-8, and a cut by bytes would lose the B. The second entry gives none, and its "ZS" is
    // made from the sender's name in upper case.
    first.initials = "ÅBC";
    // The top byte is dropped, giving #12AB34 in the style attribute. An entry without a ring gets
    // no style attribute at all.
    first.ring = 0xFF12AB34;
    first.isFlagged = true;
    first.isUnread = true;
    MessageHTML::Entry second = entry("zoe smith", "<p>Simple</p>");
    second.expanded = true;
    const std::vector<ReaderDocument::ThreadEntry> entries{{first, HTMLDesign::designed}, {second, HTMLDesign::simple}};

    // Each entry's own design picks the class of its body. Always dark marks the designed body
    // with zq-invert and leaves the simple one plain; the same entries give zq-card when adapting
    // and no extra class when always light.
    const std::string body = bodyOf(ReaderDocument::threadPage(entries, DarkMailMode::alwaysDark, false, std::nullopt, BodyFont::system));
    EXPECT_EQ(body,
              "<div class=\"zq-thread\">\n"
              "<details class=\"zq-msg zq-unread\"><summary class=\"zq-row\"><span class=\"zq-avatar\" "
              "style=\"--zq-ring: #12AB34\" aria-hidden=\"true\">ÅB</span><span class=\"zq-line\"><span "
              "class=\"zq-head\"><span class=\"zq-from\">Ann &lt;Lee&gt; &amp; Co</span><span class=\"zq-snip\">a "
              "&quot;quote&quot;</span><span class=\"zq-date\">9:41</span><span class=\"zq-star\" "
              "title=\"Starred\">★</span></span><span class=\"zq-to\">to Bob</span></span></summary>"
              "<div class=\"zq-body zq-invert\"><p>Designed <b>body</b></p></div></details>\n"
              "<details class=\"zq-msg\" open><summary class=\"zq-row\"><span class=\"zq-avatar\" "
              "aria-hidden=\"true\">ZS</span><span class=\"zq-line\"><span class=\"zq-head\"><span "
              "class=\"zq-from\">zoe smith</span><span class=\"zq-snip\"></span><span "
              "class=\"zq-date\"></span></span></span></summary><div class=\"zq-body\"><p>Simple</p></div></details>\n"
              "</div>");

    EXPECT_NE(ReaderDocument::threadPage(entries, DarkMailMode::adapt, false, std::nullopt, BodyFont::system)
                  .find("<div class=\"zq-body zq-card\"><p>Designed"),
              std::string::npos);
    const std::string light = ReaderDocument::threadPage(entries, DarkMailMode::alwaysLight, false, std::nullopt, BodyFont::system);
    EXPECT_NE(light.find("<div class=\"zq-body\"><p>Designed"), std::string::npos);
    EXPECT_EQ(schemeOf(light), "light");
    EXPECT_NE(stylesOf(light).find("border-radius: 50%; background: #f2f2f5; color"), std::string::npos);
}

// Every field of a row is text, whatever it holds: the page never reads it as markup.
TEST(ReaderDocument, ConversationRowsEscapeEveryShownField) {
    MessageHTML::Entry shown = entry("Ann <a@x>", "<i>x</i>");
    shown.recipients = "Bob & <b@x>";
    shown.date = "'Today'";
    shown.snippet = "Hi & 'bye' \"now\"";
    const std::string body = bodyOf(ReaderDocument::threadPage(
        {{shown, HTMLDesign::simple}}, DarkMailMode::adapt, false, std::nullopt, BodyFont::system));
    // The brackets at both ends of each expected string belong to the surrounding tags, so a match
    // proves that the escaped value fills its whole element. The word "to" is put before the
    // recipients by the page.
    for (const std::string_view escaped : {">Ann &lt;a@x&gt;<", ">to Bob &amp; &lt;b@x&gt;<",
                                           ">&#39;Today&#39;<", ">Hi &amp; &#39;bye&#39; &quot;now&quot;<"})
        EXPECT_NE(body.find(escaped), std::string::npos) << escaped;
    // An escaped copy does not rule out a second, raw one elsewhere in the row, so the raw forms
    // are searched for as well.
    for (const std::string_view raw : {"<a@x>", "<b@x>", "'Today'", "'bye'"})
        EXPECT_EQ(body.find(raw), std::string::npos) << raw;
    // Unlike the row's fields, bodyHTML is not escaped here, so whatever cleans it has to run
    // before threadPage.
    EXPECT_NE(body.find("<div class=\"zq-body\"><i>x</i></div>"), std::string::npos)
        << "the body goes in as it is";
}

TEST(ReaderDocument, PrintPage) {
    EXPECT_EQ(bodyOf(ReaderDocument::printPage({}, false)), "");
    // The empty subject and empty To show two different rules: the heading falls back to "(no
    // subject)" and the Subject row stays with an empty cell, while the To row is left out.
    const ReaderDocument::PrintHeader header{"", "Ann <ann@example.org>", "", "Cc & co", "1 May"};
    const std::string page = ReaderDocument::printPage({{header, "<p>Body</p>"}, {header, "<p>Two</p>"}}, true);
    // Print pages are light whatever the reader's mode, and printPage takes no mode or theme to
    // change that.
    EXPECT_EQ(schemeOf(page), "light");
    EXPECT_NE(page.find("img-src data: https: http:"), std::string::npos);
    const std::string section =
        "<section class=\"zq-print\"><h1 class=\"zq-subject\">(no subject)</h1><table class=\"zq-headers\">"
        "<tr><th>From</th><td>Ann &lt;ann@example.org&gt;</td></tr><tr><th>Cc</th><td>Cc &amp; co</td></tr>"
        "<tr><th>Date</th><td>1 May</td></tr><tr><th>Subject</th><td></td></tr></table><hr class=\"zq-rule\">";
    // Every section ends with its own line feed, in addition to the one before the closing body
    // tag that bodyOf removes.
    EXPECT_EQ(bodyOf(page), section + "<p>Body</p></section>\n" + section + "<p>Two</p></section>\n");
    // The print rules follow the light sheet. The sibling selector starts a new page before each
    // message except the first, so a printout does not open with a blank page.
    EXPECT_TRUE(stylesOf(page).ends_with("color: #555; }\nbody { margin: 0; }\n.zq-print { page-break-inside: auto; }\n"
                                         ".zq-print + .zq-print { page-break-before: always; }\n.zq-subject { font-family: "
                                         "-apple-system, BlinkMacSystemFont, \"Helvetica Neue\", sans-serif; font-size: "
                                         "20px; font-weight: 600; margin: 0 0 8px; }\ntable.zq-headers { border-collapse: "
                                         "collapse; font-size: 12px; margin-bottom: 14px; }\ntable.zq-headers th { "
                                         "text-align: right; color: #6e6e73; font-weight: 500; padding: 1px 10px 1px 0; "
                                         "vertical-align: top; }\ntable.zq-headers td { padding: 1px 0; }\n.zq-rule { "
                                         "border: none; border-top: 1px solid #d0d0d5; margin: 0 0 14px; }"));
}

}  // namespace
}  // namespace corvane
