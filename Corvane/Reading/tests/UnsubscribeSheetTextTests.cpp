/*
 * Checks the wording of the unsubscribe sheet for the three ways to unsubscribe: a one-click
 * request, an email and a web page. Each case compares the title, the detail row and the button
 * with fixed texts, and the explanation with the method's own.
 */
#include "Reading/core/UnsubscribeSheetText.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(UnsubscribeSheetText, SaysWhatGoesOutForEachWay) {
    struct Case {
        UnsubscribeMethod method;
        const char* label;
        const char* value;
        const char* confirm;
    };
    // For the one-click request only the host is shown: user, port, path and query all drop out. A
    // web page keeps its full address.
    const std::vector<Case> cases = {
        {{UnsubscribeMethod::OneClick{"https://user@lists.example.test:8443/u?id=1"}}, "Request",
         "POST lists.example.test — no cookies, redirects not followed", "Unsubscribe"},
        {{UnsubscribeMethod::Mailto{"leave@example.test", "unsubscribe", ""}}, "Email",
         "To leave@example.test, subject “unsubscribe”, from your own account", "Send Unsubscribe Email"},
        {{UnsubscribeMethod::WebPage{"https://example.test/prefs?x=1"}}, "Page", "https://example.test/prefs?x=1", "Open Page"},
    };
    for (const auto& c : cases) {
        const auto text = UnsubscribeSheetText::make(c.method, MailAddress("News Team", "news@example.test"));
        EXPECT_EQ(text.title, "Unsubscribe from News Team?");
        EXPECT_EQ(text.detailLabel, c.label);
        EXPECT_EQ(text.detailValue, c.value);
        EXPECT_EQ(text.confirmTitle, c.confirm);
        EXPECT_EQ(text.explanation, c.method.explanation());
    }
    // A sender without a display name is called by the address.
    const auto bare = UnsubscribeSheetText::make(cases[2].method, MailAddress(std::nullopt, "news@example.test"));
    EXPECT_EQ(bare.title, "Unsubscribe from news@example.test?");
    // A mailto link has no host, so the result is empty.
    EXPECT_EQ(UnsubscribeSheetText::host("mailto:x@y"), "");
}

}  // namespace
}  // namespace corvane
