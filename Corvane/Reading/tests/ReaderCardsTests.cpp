/*
 * Checks the rules that turn a finished render into the reader's cards. ReaderCards::make picks
 * the code, the link or neither, linkTitle and linkHelp word the link card, and opensOutside
 * decides which addresses may be handed out. The entries are built by hand and passed as plain
 * values, so no store or renderer takes part.
 */
#include <gtest/gtest.h>

#include "Reading/core/ReaderCards.h"

namespace corvane {
namespace {

// The parse result is dereferenced unchecked, so a url given here has to parse, even one the cards
// must then refuse.
SignInLink cardLink(const std::string& url) { return SignInLink{*URLComponents::parse(url), "Sign in"}; }

TEST(ReaderCards, ShowTheCodeOrElseTheLinkOnceTheRenderIsThereAndNothingLoads) {
    ReaderRenderer::Entry both;
    both.render.code = "482913";
    both.render.signInLink = cardLink("https://accounts.example.test/magic?t=1");
    ReaderRenderer::Entry link;
    link.render.signInLink = cardLink("https://accounts.example.test/magic?t=1");
    // This link parses and sits in the render like a good one, so only make's own look at the
    // address can keep it off the card.
    ReaderRenderer::Entry unsafeLink;
    unsafeLink.render.signInLink = cardLink("javascript:alert(1)");
    const ReaderRenderer::Entry plain;
    const struct {
        const char* name;
        const ReaderRenderer::Entry* entry;
        bool loading;
        std::optional<std::string> code;
        bool link;
    } table[] = {
        {"no render yet", nullptr, false, std::nullopt, false},
        {"code and link: the code only", &both, false, "482913", false},
        {"link only", &link, false, std::nullopt, true},
        {"a conversation still loading", &both, true, std::nullopt, false},
        {"a link that is no web address", &unsafeLink, false, std::nullopt, false},
        {"neither", &plain, false, std::nullopt, false},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        const auto cards = ReaderCards::make(c.entry, c.loading);
        EXPECT_EQ(cards.code, c.code);
        EXPECT_EQ(cards.signInLink.has_value(), c.link);
    }
}

TEST(ReaderCards, TheLinkCardNamesItsHostOrTheWholeLink) {
    const auto hosted = cardLink("https://accounts.example.test/magic?t=1");
    EXPECT_EQ(ReaderCards::linkTitle(hosted), "accounts.example.test");
    EXPECT_EQ(ReaderCards::linkHelp(hosted), "Open accounts.example.test in your browser");
    // A mailto address has no host, so the title falls back to the full link and the help to a
    // general wording.
    const auto hostless = cardLink("mailto:confirm@example.test");
    EXPECT_EQ(ReaderCards::linkTitle(hostless), "mailto:confirm@example.test");
    EXPECT_EQ(ReaderCards::linkHelp(hostless), "Open the link in your browser");
}

TEST(ReaderCards, HandOutOnlyWebAndMailLinks) {
    const struct {
        const char* url;
        bool opens;
    } table[] = {
        {"https://example.test/a", true},  {"HTTP://example.test/", true},    {"mailto:ann@example.test", true},
        {"file:///etc/passwd", false},     {"javascript:alert(1)", false},    {"data:text/html,x", false},
        {"corvane://message/1", false},    {"https:///no-host", false},       {"/relative", false},
        {"not a url at all", false},
    };
    for (const auto& c : table) EXPECT_EQ(ReaderCards::opensOutside(c.url), c.opens) << c.url;
}

}  // namespace
}  // namespace corvane
