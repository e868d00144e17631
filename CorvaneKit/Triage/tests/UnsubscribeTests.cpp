#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "MIME/MessageHeaders.h"
#include "Triage/Unsubscribe.h"

namespace corvane {
namespace {

using Method = UnsubscribeMethod;

Method oneClick(std::string url) { return Method{Method::OneClick{std::move(url)}}; }
Method webPage(std::string url) { return Method{Method::WebPage{std::move(url)}}; }
Method mailto(std::string address, std::string subject = "unsubscribe", std::string body = "unsubscribe") {
    return Method{Method::Mailto{std::move(address), std::move(subject), std::move(body)}};
}

// The header block of a raw message in tests/fixtures/lists.
MessageHeaders fixtureHeaders(const std::string& name) {
    std::ifstream in(std::string(CORVANE_FIXTURES_DIR) + "/lists/" + name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string raw = buffer.str();
    EXPECT_FALSE(raw.empty()) << name;
    return MessageHeaders::parse(raw.substr(0, raw.find("\r\n\r\n")));
}

TEST(Unsubscribe, RealListMessages) {
    EXPECT_EQ(Unsubscribe::method(fixtureHeaders("newsletter.eml")),
              oneClick("https://shop.example.com/u/4f2a?l=offers&t=Zm9v"));
    EXPECT_EQ(Unsubscribe::method(fixtureHeaders("github.eml")), mailto("unsub+ABCDEF@reply.github.com"));
    EXPECT_EQ(Unsubscribe::method(fixtureHeaders("mailman.eml")), mailto("dev-leave@lists.example.net"));
    EXPECT_EQ(Unsubscribe::method(fixtureHeaders("personal.eml")), std::nullopt);
}

TEST(Unsubscribe, PreferenceBetweenTheThreeWays) {
    const std::string both = "<mailto:leave@list.example>, <https://list.example/u?id=7>";
    const struct {
        const char* name;
        std::optional<std::string> header;
        std::optional<std::string> post;
        std::optional<Method> method;
    } cases[] = {
        {"one-click beats mailto whatever the order", both, "List-Unsubscribe=One-Click",
         oneClick("https://list.example/u?id=7")},
        {"no marker: mailto", both, std::nullopt, mailto("leave@list.example")},
        {"only https: web page", "<https://list.example/u?id=7>", std::nullopt,
         webPage("https://list.example/u?id=7")},
        {"marker with blanks and in lower case", "<https://list.example/u>", " list-unsubscribe = one-click ",
         oneClick("https://list.example/u")},
        {"marker with a tab", "<https://list.example/u>", "List-Unsubscribe=\tOne-Click",
         webPage("https://list.example/u")},
        {"one-click needs https", "<http://list.example/u>, <mailto:leave@list.example>",
         "List-Unsubscribe=One-Click", mailto("leave@list.example")},
        {"plain http page last", "<http://list.example/u>", "List-Unsubscribe=One-Click",
         webPage("http://list.example/u")},
        {"first public https entry wins",
         "<https://127.0.0.1/u>, <https://10.0.0.8/u>, <https://intranet/u>, <https://unsub.corp/u>, "
         "<https://a.example/u>, <https://b.example/u>",
         "List-Unsubscribe=One-Click", oneClick("https://a.example/u")},
        {"private hosts are never used",
         "<https://192.168.1.1/u>, <http://localhost/u>, <https://[::1]/u>, <https://[fe80::1]/u>",
         "List-Unsubscribe=One-Click", std::nullopt},
        // A user-info part names one host to the eye and sends to another; no client follows it.
        {"a user-info part is refused",
         "<https://list.test@127.0.0.1/u>, <https://list.example@list.example/u>, <http://a:b@list.example/u>",
         "List-Unsubscribe=One-Click", std::nullopt},
        {"no brackets, no entries", "https://list.example/u, mailto:leave@list.example", std::nullopt,
         std::nullopt},
        {"folded white space inside brackets", "<https://list.example/\r\n u?x=1>", std::nullopt,
         webPage("https://list.example/u?x=1")},
        {"other schemes ignored", "<ftp://list.example/u>, <javascript:alert(1)>", std::nullopt,
         std::nullopt},
        {"URL that does not parse is skipped", "<https://list.example/a b\">, <https://list.example/ok>",
         std::nullopt, webPage("https://list.example/ok")},
        {"empty header", "", "List-Unsubscribe=One-Click", std::nullopt},
        {"absent header", std::nullopt, "List-Unsubscribe=One-Click", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto header = c.header ? std::optional<std::string_view>(*c.header) : std::nullopt;
        const auto post = c.post ? std::optional<std::string_view>(*c.post) : std::nullopt;
        EXPECT_EQ(Unsubscribe::method(header, post), c.method) << c.name;
    }
}

TEST(Unsubscribe, BracketedEntries) {
    EXPECT_EQ(Unsubscribe::bracketedEntries("junk <a> , <b\tc> <> x> <d"),
              (std::vector<std::string>{"a", "bc", ""}));
    EXPECT_EQ(Unsubscribe::bracketedEntries("<lost <kept>"), (std::vector<std::string>{"kept"}));
}

TEST(Unsubscribe, MailtoEntries) {
    const struct {
        const char* entry;
        std::optional<Method> method;
    } cases[] = {
        {"mailto:leave@list.example", mailto("leave@list.example")},
        {"mailto:leave@list.example?Subject=&BODY=bye%20now&subject=later",
         mailto("leave@list.example", "", "bye now")},
        {"mailto:leave@list.example?subject", mailto("leave@list.example")},
        {"mailto:l%65ave@list.example?subject=stop+it", mailto("leave@list.example", "stop+it")},
        {"mailto:a@list.example,b@list.example", std::nullopt},
        {"mailto:not-an-address", std::nullopt},
        {"mailto:", std::nullopt},
        // Decoded path characters that may not stand in an envelope.
        {"mailto:leave%0D%0ARCPT@list.example", std::nullopt},
        {"mailto:le%20ave@list.example", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Unsubscribe::mailtoMethod(c.entry), c.method) << c.entry;
    // Plausible but longer than an envelope address may be.
    EXPECT_EQ(Unsubscribe::mailtoMethod("mailto:" + std::string(250, 'a') + "@list.example"), std::nullopt);

    // A bad mailto entry is skipped for a later good one.
    EXPECT_EQ(Unsubscribe::method("<mailto:nobody>, <mailto:leave@list.example>", std::nullopt),
              mailto("leave@list.example"));
}

TEST(Unsubscribe, MailtoSubjectStaysOnOneLineAndTextsAreCut) {
    // Line breaks from the list's header never reach the outgoing message's header.
    EXPECT_EQ(
        Unsubscribe::mailtoMethod("mailto:leave@list.example?subject=stop%0D%0ABcc:%20all@victim.example"
                                  "&body=line%20one%0D%0Aline%20two"),
        mailto("leave@list.example", "stopBcc: all@victim.example", "line one\r\nline two"));

    const auto cut = Unsubscribe::mailtoMethod("mailto:leave@list.example?subject=" + std::string(300, 's') +
                                               "&body=" + std::string(5000, 'b'));
    ASSERT_TRUE(cut);
    const auto& payload = std::get<Method::Mailto>(cut->value);
    EXPECT_EQ(payload.subject.size(), 200u);
    EXPECT_EQ(payload.body.size(), 2000u);
}

TEST(Unsubscribe, Explanations) {
    EXPECT_EQ(oneClick("https://list.example/u").explanation(),
              "Corvane will send a one-click unsubscribe request to list.example.");
    EXPECT_EQ(oneClick("not a url").explanation(),
              "Corvane will send a one-click unsubscribe request to the sender.");
    EXPECT_EQ(mailto("leave@list.example").explanation(),
              "Corvane will send an unsubscribe email to leave@list.example from your account.");
    EXPECT_EQ(webPage("http://news.example/u").explanation(),
              "The sender only offers a web page (news.example). It opens in your browser.");
    EXPECT_EQ(std::hash<Method>{}(webPage("https://a.example")),
              std::hash<Method>{}(webPage("https://a.example")));
    EXPECT_NE(oneClick("https://a.example"), webPage("https://a.example"));
}

}  // namespace
}  // namespace corvane
