/*
 * Checks what a click on a link in a message leads to: an address to open, a warning to confirm
 * first, or neither. The click time is passed in, so the double-click rule is tested without
 * waiting. One handler keeps state between clicks, namely the confirmed links and the last
 * opening, which is why the order of calls matters in the second test.
 */
#include <gtest/gtest.h>

#include "Reader/LinkGuard.h"
#include "Reading/core/ReaderLinkHandler.h"

namespace corvane {
namespace {

const Date kStart = std::chrono::sys_days{std::chrono::year{2026} / 12 / 17};

TEST(ReaderLinkHandler, OpensSafeLinksAndAsksFirstForDeceptiveOnes) {
    const struct {
        const char* url;
        bool opens;
        bool warns;
    } table[] = {
        {"https://example.test/news", true, false},
        {"mailto:ann@example.test", true, false},
        {"https://paypal-login.example.test/", true, false},  // a brand in an unrelated domain: no alert
        {"https://192.0.2.7/login", false, true},
        {"https://user@example.test/", false, true},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"about:blank#top", false, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.url);
        // A new handler for each row, so no confirmation or recent click carries over. A row with
        // both flags false expects the click to be dropped without a warning.
        ReaderLinkHandler links;
        const auto decision = links.click(row.url, kStart);
        EXPECT_EQ(decision.open.has_value(), row.opens);
        EXPECT_EQ(decision.warning.has_value(), row.warns);
    }
}

TEST(ReaderLinkHandler, AMismatchedLinkAsksOnceThenOpensAndADoubleClickOpensOnce) {
    ReaderLinkHandler links;
    const std::string url = "https://evil.example.test/bank";
    // The mismatch is filed under LinkGuard::key(url), the key the click must look up to find it.
    links.linkGuard[LinkGuard::key(url)] = LinkMismatch{"bank.test", "example.test"};

    const auto first = links.click(url, kStart);
    ASSERT_TRUE(first.warning);
    EXPECT_FALSE(first.open);
    EXPECT_EQ(first.warning->title, "The text says bank.test, but this link opens example.test.");
    EXPECT_EQ(first.warning->text,
              "Links that hide where they go are a common phishing trick.\n\nFull address: evil.example.test/bank"
              "\n\nOpen it anyway?");
    EXPECT_EQ(links.confirm(*first.warning), url);

    // Confirmed: the next click opens at once, a second click within a second does nothing.
    EXPECT_EQ(links.click(url, kStart + std::chrono::seconds(5)).open, url);
    // 5.5 s is 500 ms after the opening at 5 s, so nothing opens. 6.6 s is over a second after
    // both earlier clicks, so the link opens again.
    EXPECT_FALSE(links.click(url, kStart + std::chrono::milliseconds(5500)).open);
    EXPECT_EQ(links.click(url, kStart + std::chrono::milliseconds(6600)).open, url);
}

}  // namespace
}  // namespace corvane
