/*
 * Parses URL texts and checks that the parts come out both as written and percent-decoded, that
 * replacing the query items rewrites the text, and which texts are refused. A parse gives an
 * optional, so the tests assert it holds a URL before reading parts from it. The round trip
 * through string() is the common thread: what was parsed must come back byte for byte.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Support/URLComponents.h"

namespace corvane {
namespace {

TEST(URLComponents, SplitsEveryComponentAndSerialisesBackUnchanged) {
    // Mixed letter case and a needless escape (%65 is a plain "e") are here so that any
    // normalising would show when string() is compared with the text.
    const std::string text = "HTTPS://Us%65r:pw@Shop.Example.com:8443/a/b%20c;p?q=1&utm_source=x&flag#top";
    const auto url = URLComponents::parse(text);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "HTTPS");
    EXPECT_EQ(url->percentEncodedUser(), "Us%65r");
    EXPECT_EQ(url->user(), "User");
    EXPECT_EQ(url->host(), "Shop.Example.com");
    EXPECT_EQ(url->percentEncodedPath(), "/a/b%20c;p");
    EXPECT_EQ(url->percentEncodedQuery(), "q=1&utm_source=x&flag");
    EXPECT_EQ(url->percentEncodedFragment(), "top");
    EXPECT_EQ(url->string(), text);

    const auto items = url->queryItems();
    ASSERT_TRUE(items);
    // "flag" has no "=", so its value is nullopt rather than an empty string.
    EXPECT_EQ(*items, (std::vector<URLComponents::QueryItem>{{"q", "1"}, {"utm_source", "x"}, {"flag", std::nullopt}}));
}

TEST(URLComponents, QueryItemsDecodeAndReplace) {
    auto url = URLComponents::parse("https://www.google.com/url?sa=t&q=https%3A%2F%2Fa.example%2F%3Fx%3D1&bad=%FF");
    ASSERT_TRUE(url);
    const auto items = url->queryItems();
    ASSERT_TRUE(items);
    EXPECT_EQ((*items)[1].value, "https://a.example/?x=1");
    EXPECT_EQ((*items)[2].value, std::nullopt);  // not UTF-8 once decoded
    EXPECT_EQ((*url->percentEncodedQueryItems())[1].value, "https%3A%2F%2Fa.example%2F%3Fx%3D1");

    url->setPercentEncodedQueryItems({{"sa", "t"}});
    EXPECT_EQ(url->string(), "https://www.google.com/url?sa=t");
    // An empty list takes the "?" away too, and the items then read as nullopt, not as an empty
    // list.
    url->setPercentEncodedQueryItems({});
    EXPECT_EQ(url->string(), "https://www.google.com/url");
    EXPECT_EQ(url->percentEncodedQueryItems(), std::nullopt);

    const auto empties = URLComponents::parse("http://a.example/?a=1&&b=");
    ASSERT_TRUE(empties);
    // The nothing between the two ampersands counts as an item: "a=1", "" and "b=".
    EXPECT_EQ(empties->percentEncodedQueryItems()->size(), 3u);
}

TEST(URLComponents, StrictAboutWhatAURLMayHold) {
    const std::vector<std::string> refused = {
        "http://a.example/with space",
        "http://a.example/%zz",
        "http://a.example/%4",
        "http://a.example/\"quoted\"",
        "http://a.example/<tag>",
        "http://a.example/a\\b",
        "http://a.example/{x}",
        "http://a.example:80x/",
        "http://[::1/",
        "http://a@b@c.example/",
        "1http://a.example/",
        "ht tp://a.example/",
        "a:b/c:d",  // fine as a scheme...
    };
    // Stops before the last entry, which does parse and is checked on its own below; a new refused
    // text must go above it.
    for (std::size_t k = 0; k + 1 < refused.size(); ++k) EXPECT_FALSE(URLComponents::parse(refused[k])) << refused[k];
    EXPECT_TRUE(URLComponents::parse("a:b/c:d"));

    const std::vector<std::string> accepted = {
        "mailto:someone@example.com?subject=Hi",
        "http://[2001:db8::1]:8080/x",
        "//cdn.example.com/pixel.gif",
        "/relative/path?x=1",
        "file:///etc/hosts",
        "https://b\xC3\xBC" "cher.example/caf\xC3\xA9",  // international host and path (RFC 3987)
    };
    for (const auto& text : accepted) {
        const auto url = URLComponents::parse(text);
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(url->string(), text);
    }
    // Without "//" there is no host, even though the path holds an "@".
    EXPECT_EQ(URLComponents::parse("mailto:someone@example.com")->percentEncodedHost(), std::nullopt);
    EXPECT_EQ(URLComponents::parse("http://[2001:db8::1]:8080/x")->host(), "[2001:db8::1]");
    EXPECT_EQ(URLComponents::parse("//cdn.example.com/p")->scheme(), std::nullopt);
    EXPECT_FALSE(URLComponents::parse("foo:bar/x:y")->percentEncodedHost());
    // A colon after the first slash belongs to the path, so "x/y" is not taken for a scheme.
    EXPECT_FALSE(URLComponents::parse("x/y:z:w").value().scheme());
}

}  // namespace
}  // namespace corvane
