// What a request handed in from outside keeps before it becomes a draft: refused addresses left out
// and said once in the banner, the other fields cleaned.
#include "MailStore/core/ScreenedRequest.h"

#include <gtest/gtest.h>

#include "MailStore/core/RejectedAddresses.h"
#include "StoreHarness.h"

namespace corvane::testing {
namespace {

// The count and the list are cut separately: seven items still read "7 addresses", but only a to e
// are written out and an ellipsis stands for f and g. One item takes the singular sentence with a
// colon instead of a count.
TEST(RejectedAddresses, OneIsNamedAndManyAreCountedWithTheFirstFive) {
    const std::string bad = RejectedAddresses::item("bad@", RecipientGuard::Rejection::malformed);
    EXPECT_EQ(bad, "bad@ \u2014 " + std::string(RecipientGuard::message(RecipientGuard::Rejection::malformed)));
    EXPECT_EQ(RejectedAddresses{{bad}}.description(),
              "Corvane left out an address from the link because it isn't safe: " + bad);
    EXPECT_EQ((RejectedAddresses{{"a", "b"}}.description()),
              "Corvane left out 2 addresses from the link because they aren't safe: a; b");
    EXPECT_EQ((RejectedAddresses{{"a", "b", "c", "d", "e", "f", "g"}}.description()),
              "Corvane left out 7 addresses from the link because they aren't safe: a; b; c; d; e; \u2026");
}

TEST(ScreenedRequest, RefusesUnsafeAddressesAndCleansTheOtherFields) {
    MailtoRequest request;
    // One entry can hold a list. The second splits at its comma, so Bo stays in `to` and only the
    // rest is refused.
    request.to = {"ann@example.test", "Bo <bo@example.test>, not an address"};
    request.cc = {"x@example.test\r\nBcc: spy@example.test"};
    request.bcc = {"\u202Eevil@example.test"};
    // The 600 letters push the cleaned subject over the limit, so its size must come out at
    // exactly subjectLimit.
    request.subject = "  Hello\u0007 there  " + std::string(600, 'x');
    request.inReplyTo = "abc@host.example";
    // The body loses its direction controls (U+202E, U+202C) but keeps its line break.
    request.body = "Line one\nRead \u202Ethis\u202C backwards";
    const auto screened = ScreenedRequest::screen(request);
    EXPECT_EQ(screened.request.to, (std::vector<std::string>{"ann@example.test", "Bo <bo@example.test>"}));
    EXPECT_TRUE(screened.request.cc.empty());
    EXPECT_TRUE(screened.request.bcc.empty());
    // One refusal comes from each field. This has to be an ASSERT, since the next check indexes
    // the list.
    ASSERT_EQ(screened.rejected.size(), 3u);  // to, then cc, then bcc
    EXPECT_TRUE(screened.rejected[0].starts_with("not an address \u2014 ")) << screened.rejected[0];
    EXPECT_TRUE(screened.request.subject.starts_with("Hello")) << screened.request.subject;
    EXPECT_EQ(screened.request.subject.find('\a'), std::string::npos);
    EXPECT_EQ(screened.request.subject.size(), ScreenedRequest::subjectLimit);
    EXPECT_EQ(screened.request.inReplyTo, "<abc@host.example>");
    EXPECT_EQ(screened.request.body, "Line one\nRead this backwards");
}

class ScreenedDraft : public StoreHarness {};

TEST_F(ScreenedDraft, ALinksRefusedAddressesStayOutOfTheDraftAndShowInTheBanner) {
    MailAccount account = makeAccount("ann@example.test");
    writeAccounts({account});
    start();
    MailtoRequest request;
    request.to = {"bo@example.test", "bad@@example.test"};
    request.body = "Hi";
    const ComposeDraft draft = store->screenedDraft(request);
    EXPECT_EQ(draft.to, "bo@example.test");
    ASSERT_TRUE(store->errorMessage().has_value());
    EXPECT_TRUE(store->errorMessage()->starts_with("Corvane left out an address from the link because it isn't safe: bad@@example.test")) << *store->errorMessage();

    // A clean request shows nothing.
    store->setErrorMessage(std::nullopt);
    // The banner was emptied first, so a message found below could only come from this second
    // call.
    request.to = {"bo@example.test"};
    (void)store->screenedDraft(request);
    EXPECT_FALSE(store->errorMessage().has_value());
}

}  // namespace
}  // namespace corvane::testing
