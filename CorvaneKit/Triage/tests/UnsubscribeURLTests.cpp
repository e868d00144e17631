/*
 * Checks which texts UnsubscribeURL::parse accepts and what the parsed value gives back. A table
 * pairs each address with whether it parses and which host results, and a mailto address with
 * escapes then exercises the decoding of path and query items.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Triage/UnsubscribeURL.h"

namespace corvane {
namespace {

TEST(UnsubscribeURL, StrictParsing) {
    const struct {
        const char* text;
        bool parses;
        std::optional<std::string> host;
    } cases[] = {
        {"https://list.example/u?id=7#top", true, "list.example"},
        {"https://user:pw@list.example:8443/u", true, "list.example"},
        {"https://%6Cist.example/u", true, "list.example"},
        {"https://[2001:db8::1]/u", true, "[2001:db8::1]"},
        {"https:///u", true, std::nullopt},
        {"mailto:leave@list.example?subject=x", true, std::nullopt},
        {"https://list.example:port/u", false, std::nullopt},
        {"https://list.example/a b", false, std::nullopt},
        {"https://list.example/%zz", false, std::nullopt},
        {"https://list.example/%4", false, std::nullopt},
        {"https://list.example/\xC3\xA9", false, std::nullopt},
        {"https://list.example/u?x=<script>", false, std::nullopt},
        {"https://[::1/u", false, std::nullopt},
        {"//list.example/u", false, std::nullopt},
        {"1https://list.example", false, std::nullopt},
        {"no scheme", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto url = UnsubscribeURL::parse(c.text);
        EXPECT_EQ(url.has_value(), c.parses) << c.text;
        // Host is compared only for rows that parsed, so the nullopt in a rejected row is not
        // looked at. In accepted rows it leaves out user info and port, and %6Cist.example comes
        // out as list.example.
        if (url) {
            EXPECT_EQ(url->host, c.host) << c.text;
        }
    }
}

TEST(UnsubscribeURL, PathAndQueryItemsDecoded) {
    const auto url =
        UnsubscribeURL::parse("mailto:l%65ave@list.example?Subject=a%20b&body&x=1=2&subject=c+d");
    // An assertion rather than an expectation, because the lines below dereference the optional.
    ASSERT_TRUE(url);
    EXPECT_EQ(url->decodedPath(), "leave@list.example");
    using Item = std::pair<std::string, std::optional<std::string>>;
    // Items keep their written order, and Subject and subject stay two items. The text x=1=2
    // splits at its first equals sign only, body has no value rather than an empty one, and the
    // plus in c+d is not turned into a space.
    EXPECT_EQ(
        url->queryItems(),
        (std::vector<Item>{{"Subject", "a b"}, {"body", std::nullopt}, {"x", "1=2"}, {"subject", "c+d"}}));
    // An escape that is not UTF-8 leaves the path as written.
    EXPECT_EQ(UnsubscribeURL::parse("mailto:a%FF@list.example")->decodedPath(), "a%FF@list.example");
}

}  // namespace
}  // namespace corvane
