#include <gtest/gtest.h>

#include <string>

#include "Codes/SignInLink.h"

namespace corvane {
namespace {

std::optional<std::string> foundURL(std::string_view subject, std::string_view body,
                                    std::optional<std::string_view> html = std::nullopt) {
    const auto link = SignInLink::find(subject, body, html);
    if (!link) return std::nullopt;
    return link->url.string();
}

TEST(SignInLinkAddress, NeedsAMarkerAndNoUnsubscribe) {
    struct Case {
        const char* url;
        bool signIn;
    };
    const Case cases[] = {
        {"https://a.com/login", true},          {"https://a.com/oauth/authorize", true},
        {"https://a.com/x?token=abc", true},    {"https://a.com/tokens", true},
        {"https://a.com/unsubscribe/login", false}, {"https://a.com/login?preferences=1", false},
        {"https://a.com/about", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SignInLink::looksLikeSignInURL(*URLComponents::parse(c.url)), c.signIn) << c.url;
}

TEST(SignInLinkFind, HTMLAnchors) {
    const std::string signIn = "<p><a href=\"https://app.example.com/login\"> Sign in to your account </a></p>";
    auto link = SignInLink::find("Hello", "", signIn);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->label, "Sign in to your account");

    const std::string clickHere = "<a href='https://app.example.com/m?token=abc&amp;u=1'>Click here</a>";
    EXPECT_EQ(foundURL("Hello", "", clickHere), std::nullopt);
    EXPECT_EQ(foundURL("Confirm your email", "", clickHere), "https://app.example.com/m?token=abc&u=1");
    const std::string longText = "<a href='https://app.example.com/m?token=abc'>" + std::string(60, 'x') + "</a>";
    EXPECT_EQ(foundURL("Confirm your email", "", longText), std::nullopt);

    EXPECT_EQ(foundURL("Hi", "", "<a href=\"https://a.com/unsubscribe\">Sign in</a>"), std::nullopt);
    EXPECT_EQ(foundURL("Hi", "", "<a href=\"http://a.com/login\">Sign in</a>"), std::nullopt);

    link = SignInLink::find("Log in to Example", "", "<a href=\"https://a.com/login\">   </a>");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->label, std::nullopt);
}

TEST(SignInLinkFind, PlainTextAddresses) {
    EXPECT_EQ(foundURL("Hi", "To log in, open (https://a.com/login?t=1).", std::nullopt), "https://a.com/login?t=1");
    EXPECT_EQ(foundURL("Hi", "Log in: HTTPS://a.com/login"), "HTTPS://a.com/login");
    const std::string far = "log in" + std::string(155, ' ') + "https://a.com/login";  // 161 before
    EXPECT_EQ(foundURL("Hi", far), std::nullopt);
    const std::string near = "log in" + std::string(154, ' ') + "https://a.com/login";  // 160 before
    EXPECT_EQ(foundURL("Hi", near), "https://a.com/login");
    // HTML links that all fail fall back to the plain text.
    EXPECT_EQ(foundURL("Your magic link", "https://a.com/magic/xyz", "<a href=\"https://a.com/about\">About</a>"),
              "https://a.com/magic/xyz");
}

TEST(SignInLinkCandidates, KeepsTheFirst200Anchors) {
    std::string html;
    for (int i = 0; i < 250; ++i) html += "<A HREF=\"https://a.com/" + std::to_string(i) + "\">x</a>";
    const auto anchors = SignInLink::candidates(html);
    ASSERT_EQ(anchors.size(), 200u);
    EXPECT_EQ(anchors.back().href, "https://a.com/199");
    EXPECT_TRUE(SignInLink::candidates("<a name=x>no href</a><abbr href='https://a.com'>").empty());
}

}  // namespace
}  // namespace corvane
