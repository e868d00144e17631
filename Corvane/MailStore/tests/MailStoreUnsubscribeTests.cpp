// Leaving a mailing list from the store: the request the sheet shows, and what confirming it
// sends (a pinned one-click POST, an e-mail from the account, or the list's page in the browser).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MIME/ParsedMessage.h"
#include "Platform/HTTPClient.h"
#include "StoreHarness.h"
#include "Support/Text.h"
#include "Triage/Unsubscriber.h"

namespace corvane::testing {
namespace {

// The reader's form of a message, loaded when `parsed` is given.
OpenMessage opened(MessageSummary summary, std::shared_ptr<const ParsedMessage> parsed) {
    // The summary goes through the loading form first and the flag is then cleared by hand, so a
    // null `parsed` gives a message that has finished loading without a parsed form. The last test
    // uses that to leave the summary's headers as the only source.
    OpenMessage message = OpenMessage::loading(std::move(summary));
    message.isLoading = false;
    message.parsed = std::move(parsed);
    return message;
}

// Answers every request with `status` and records it.
class ListServer final : public HTTPClient {
public:
    std::vector<HTTPRequest> requests;
    // Read when the answer is made, so a test can change it after the store has started, as the
    // 302 and 500 cases do.
    int status = 200;
    asio::awaitable<std::expected<HTTPResponse, std::error_code>> send(HTTPRequest request) override {
        // An asio awaitable starts suspended, so the request is recorded when the coroutine is
        // awaited, not when `send` is called. Tests therefore settle before they count requests.
        requests.push_back(std::move(request));
        co_return HTTPResponse{status, ""};
    }
};

// Records the addresses that would open in the browser, in order, so a test can tell a page that
// was opened from a request that was posted.
class BrowserSystem final : public RecordingSystem {
public:
    std::vector<std::string> opened;
    void openURL(const std::string& url) override { opened.push_back(url); }
};

class MailStoreUnsubscribeTest : public StoreHarness {
protected:
    // The member initializers at the end of the class have run before this body, so `browser` and
    // `account` exist here. The changes must be made before `startStore`, which writes the account
    // and builds the environment.
    MailStoreUnsubscribeTest() {
        system = browser;
        account.name = "Pat Doe";
        // A provider whose receiving servers' Authentication-Results are believed.
        account.imap.host = "imap.gmail.com";
    }

    // Each test calls this before it uses the store. Without the password the account has no way
    // to sign in, which is the state the session test needs.
    void startStore(bool withPassword = true) {
        writeAccounts({account});
        if (withPassword) givePassword(account);
        auto env = environment();
        // The lambda captures `this` and reads `resolution` on each call, so a test can change the
        // answer after the store is built. It ignores the name it is asked about. The unsubscriber
        // has to be set before the environment is moved into the store.
        env.unsubscriber = std::make_shared<Unsubscriber>(
            server, context.get_executor(), [this](std::optional<std::string_view>) { return resolution; });
        store = MailStore::create(std::move(env));
        settle();
    }

    // A list message whose raw headers offer `listHeaders`.
    std::shared_ptr<const ParsedMessage> parsed(const std::string& listHeaders, const std::string& from) {
        // `listHeaders` is spliced in between two other headers, so each header in it must end
        // with its own CRLF; otherwise Content-Type would run into the last one. An empty string
        // is fine. The DKIM pass for lists.example.com is in every message, so only the
        // DKIM-Signature passed in decides whether one-click is offered.
        const std::string raw = "Authentication-Results: mx.google.com; dkim=pass header.d=lists.example.com\r\n"
                                "From: " + from + "\r\nTo: pat@example.test\r\nSubject: News\r\n" + listHeaders +
                                "Content-Type: text/plain\r\n\r\nHello\r\n";
        return std::make_shared<const ParsedMessage>(std::string_view(raw));
    }

    // Its subject differs from the "News" in the raw headers, which lets a test see that the
    // request takes the subject from the summary.
    MessageSummary listMessage() { return message(4, "INBOX", account.id, {}, "Weekly news"); }

    // Prepares a request and hands back the one the store now holds. Tests that still compare it
    // after confirming keep a copy, because confirming clears the store's own. The default sender
    // has a display name, which the toast shows.
    const UnsubscribeRequest& request(const std::string& listHeaders,
                                      const std::string& from = "Weekly News <news@lists.example.com>") {
        store->requestUnsubscribe(listMessage(), parsed(listHeaders, from));
        EXPECT_TRUE(store->unsubscribeRequest().has_value());
        return *store->unsubscribeRequest();
    }

    MailAccount account = makeAccount("pat@example.test");
    std::shared_ptr<BrowserSystem> browser = std::make_shared<BrowserSystem>();
    std::shared_ptr<ListServer> server = std::make_shared<ListServer>();
    // A public answer with one address by default. The one-click test expects exactly this address
    // list to be pinned on the request.
    PublicHost::Resolution resolution{true, "lists.example.com", {"93.184.216.34"}};
};

// The mailto link comes first, yet one-click is the expected method, so the order in the header
// does not decide. The signature's d= matches the domain of the DKIM pass and its h= names both
// list headers; one-click needs both.
const std::string bothMethods =
    "DKIM-Signature: v=1; a=rsa-sha256; d=lists.example.com; s=k1;\r\n"
    " h=From:To:Subject:List-Unsubscribe:List-Unsubscribe-Post; bh=x; b=y\r\n"
    "List-Unsubscribe: <mailto:leave@lists.example.com?subject=stop>, <https://lists.example.com/u?id=7>\r\n"
    "List-Unsubscribe-Post: List-Unsubscribe=One-Click\r\n";

// One-click is offered only on a believed DKIM pass whose signature covers both list headers;
// otherwise the same address opens in the browser and nothing is posted.
TEST_F(MailStoreUnsubscribeTest, OneClickNeedsASignatureOverBothListHeaders) {
    startStore();
    const std::string lists =
        "List-Unsubscribe: <https://lists.example.com/u?id=7>\r\nList-Unsubscribe-Post: List-Unsubscribe=One-Click\r\n";
    const std::string unsignedPost = "DKIM-Signature: v=1; d=lists.example.com; h=From:List-Unsubscribe; b=y\r\n";
    const std::string otherDomain = "DKIM-Signature: v=1; d=elsewhere.example; h=List-Unsubscribe:List-Unsubscribe-Post; b=y\r\n";
    const UnsubscribeMethod web{UnsubscribeMethod::WebPage{"https://lists.example.com/u?id=7"}};
    // Three ways to fall short: no signature at all, one whose h= leaves out
    // List-Unsubscribe-Post, and one by elsewhere.example while the pass is for lists.example.com.
    for (const std::string& signature : {std::string(), unsignedPost, otherDomain}) {
        const UnsubscribeRequest shown = request(signature + lists);
        EXPECT_EQ(shown.method, web) << signature;
    }
    store->sendUnsubscribeMail(request(lists), false);
    settle();
    EXPECT_TRUE(server->requests.empty());
    EXPECT_EQ(browser->opened, std::vector<std::string>{"https://lists.example.com/u?id=7"});
}

TEST_F(MailStoreUnsubscribeTest, OneClickPostsToTheCheckedAddressAndConfirms) {
    startStore();
    const UnsubscribeRequest shown = request(bothMethods);
    EXPECT_EQ(shown.method, (UnsubscribeMethod{UnsubscribeMethod::OneClick{"https://lists.example.com/u?id=7"}}));
    EXPECT_EQ(shown.sender.email, "news@lists.example.com");
    EXPECT_EQ(shown.accountID, account.id);
    EXPECT_EQ(shown.subject, "Weekly news");
    EXPECT_TRUE(server->requests.empty());

    store->sendUnsubscribeMail(shown, false);
    // The sheet's request is gone as soon as the call returns, before the POST has been answered;
    // the toast is checked only after settling.
    EXPECT_FALSE(store->unsubscribeRequest().has_value());
    settle();
    ASSERT_EQ(server->requests.size(), 1u);
    EXPECT_EQ(server->requests[0].body, "List-Unsubscribe=One-Click");
    // The request carries the addresses that were checked, so connecting needs no second lookup
    // that could give a different answer.
    EXPECT_EQ(server->requests[0].pinnedAddresses, resolution.addresses);
    ASSERT_TRUE(store->toast().has_value());
    EXPECT_EQ(store->toast()->text, "Unsubscribed from Weekly News");
    EXPECT_EQ(store->toast()->symbol, "envelope.badge.shield.half.filled");
    EXPECT_FALSE(store->toast()->canUndo);
    EXPECT_FALSE(store->errorMessage().has_value());
}

TEST_F(MailStoreUnsubscribeTest, ARedirectOrAPrivateResolutionIsAFailure) {
    startStore();
    server->status = 302;
    store->sendUnsubscribeMail(request(bothMethods), false);
    settle();
    // A single request shows that the redirect was reported and not followed.
    EXPECT_EQ(server->requests.size(), 1u);
    EXPECT_FALSE(store->toast().has_value());
    EXPECT_EQ(store->errorMessage(), "The unsubscribe request to lists.example.com failed: The server answered with "
                                     "a redirect (HTTP 302), which Corvane does not follow.");

    // The name now resolves to a private address: nothing is sent.
    store->setErrorMessage(std::nullopt);
    resolution = PublicHost::Resolution{false, "lists.example.com", {}};
    store->sendUnsubscribeMail(request(bothMethods), false);
    settle();
    // Still the one POST from the 302 case: the refusal came before the HTTP client was used.
    EXPECT_EQ(server->requests.size(), 1u);
    EXPECT_EQ(store->errorMessage(), "The unsubscribe request to lists.example.com failed: The address belongs to "
                                     "this computer or a local network, so Corvane did not contact it.");
}

TEST_F(MailStoreUnsubscribeTest, PlainHTTPAndPrivateLinksAreNeverPosted) {
    startStore();
    // With the one-click marker, an http link or a private host is no one-click method: the
    // http page opens in the browser, the private one is not offered at all.
    store->sendUnsubscribeMail(request("List-Unsubscribe: <http://lists.example.com/u>\r\n"
                                       "List-Unsubscribe-Post: List-Unsubscribe=One-Click\r\n"),
                               false);
    settle();
    EXPECT_EQ(browser->opened, std::vector<std::string>{"http://lists.example.com/u"});
    // Opening a page does not show that the list was left, so no success is announced.
    EXPECT_FALSE(store->toast().has_value());

    // Called directly because the `request` helper expects a request to exist, and here there must
    // be none.
    store->requestUnsubscribe(listMessage(), parsed("List-Unsubscribe: <https://192.168.0.10/u>\r\n"
                                                    "List-Unsubscribe-Post: List-Unsubscribe=One-Click\r\n",
                                                    "news@lists.example.com"));
    EXPECT_FALSE(store->unsubscribeRequest().has_value());
    settle();
    EXPECT_TRUE(server->requests.empty());
}

TEST_F(MailStoreUnsubscribeTest, TheUnsubscribeEmailIsShownBeforeItIsSent) {
    startStore();
    const UnsubscribeRequest shown =
        request("List-Unsubscribe: <mailto:leave@lists.example.com?subject=stop%20please&body=remove%20me>\r\n",
                "news@lists.example.com");
    // The link's parameters arrive percent-decoded: "stop%20please" becomes "stop please" and
    // "remove%20me" becomes "remove me".
    EXPECT_EQ(shown.method, (UnsubscribeMethod{UnsubscribeMethod::Mailto{"leave@lists.example.com", "stop please",
                                                                         "remove me"}}));
    settle();
    // The fake session records the sending of this e-mail as an "invite" call. Looking through all
    // created sessions catches a send from any of them.
    for (const auto& session : createdSessions) EXPECT_TRUE(callsStarting(*session, "invite").empty());

    // A confirmation of anything but the request on the sheet sends nothing.
    UnsubscribeRequest altered = shown;
    // This one keeps the id but changes the recipient; the next keeps the recipient but changes
    // the id. Both are refused, so id and content must match what the sheet shows.
    altered.method = UnsubscribeMethod{UnsubscribeMethod::Mailto{"other@evil.example", "stop please", "remove me"}};
    store->sendUnsubscribeMail(altered, false);
    UnsubscribeRequest other = shown;
    other.id = Uuid::random();
    store->sendUnsubscribeMail(other, false);
    settle();
    // A refused confirmation leaves the request in place, so the real one can still be confirmed
    // below.
    EXPECT_EQ(store->unsubscribeRequest(), shown);
    for (const auto& session : createdSessions) EXPECT_TRUE(callsStarting(*session, "invite").empty());

    store->sendUnsubscribeMail(shown, false);
    settle();
    auto session = sessionOf(account.id);
    ASSERT_TRUE(session);
    // To the list's address only, at once, and no copy is filed anywhere.
    EXPECT_EQ(callsStarting(*session, "invite"), std::vector<std::string>{"invite leave@lists.example.com"});
    EXPECT_TRUE(callsStarting(*session, "append").empty());
    ASSERT_EQ(session->sentInvitationReplies.size(), 1u);
    // Parsing the sent text again checks the headers and body as a recipient would read them.
    const ParsedMessage sent(session->sentInvitationReplies[0]);
    EXPECT_EQ(sent.subject, "stop please");
    ASSERT_EQ(sent.from.size(), 1u);
    EXPECT_EQ(sent.from[0], MailAddress(std::string_view("Pat Doe"), "pat@example.test"));
    ASSERT_EQ(sent.to.size(), 1u);
    EXPECT_EQ(sent.to[0].email, "leave@lists.example.com");
    EXPECT_EQ(text::trimWhitespaceAndNewlines(sent.plainText()), "remove me");
    // A sender without a display name is named by its address.
    ASSERT_TRUE(store->toast().has_value());
    // The wording differs from one-click's "Unsubscribed from": only the sending is known, not
    // whether the list acted on it.
    EXPECT_EQ(store->toast()->text, "Unsubscribe email sent to news@lists.example.com");
    EXPECT_TRUE(server->requests.empty());
}

TEST_F(MailStoreUnsubscribeTest, TheEmailNeedsTheAccountsSession) {
    startStore(false);
    store->sendUnsubscribeMail(request("List-Unsubscribe: <mailto:leave@lists.example.com>\r\n"), false);
    settle();
    EXPECT_EQ(store->errorMessage(),
              "Corvane can't send the unsubscribe email right now (account locked or password needed).");
    for (const auto& session : createdSessions) EXPECT_TRUE(session->sentInvitationReplies.empty());
}

TEST_F(MailStoreUnsubscribeTest, BlockingStaysWhenTheRequestFails) {
    startStore();
    server->status = 500;
    // The second argument asks for the sender to be blocked as well. The decision is stored under
    // the sender's address and does not depend on the list server's answer, so the 500 leaves it
    // in place.
    store->sendUnsubscribeMail(request(bothMethods), true);
    settle();
    EXPECT_EQ(store->books().screenerBook.decision("news@lists.example.com"),
              ScreenerDecision(ScreenerDecision::blocked));
    EXPECT_EQ(store->errorMessage(),
              "The unsubscribe request to lists.example.com failed: The server answered with HTTP 500.");
}

TEST_F(MailStoreUnsubscribeTest, TheSummarysListHeadersDecideWhenTheParsedOnesOfferNothing) {
    startStore();
    MessageSummary stored = listMessage();
    stored.listInfo = ListHeaders{};
    stored.listInfo->setListUnsubscribe("<https://lists.example.com/u?id=9>");
    stored.listInfo->setListUnsubscribePost("List-Unsubscribe=One-Click");
    const auto plain = parsed("", "news@lists.example.com");
    const UnsubscribeMethod expected{UnsubscribeMethod::OneClick{"https://lists.example.com/u?id=9"}};
    // The reader's check yields one-click from the summary's headers alone, without asking for a
    // signature. The request prepared below from the same headers is stricter and falls back to
    // the web page.
    EXPECT_EQ(store->unsubscribeMethod(opened(stored, plain)), expected);
    EXPECT_EQ(store->unsubscribeMethod(opened(stored, nullptr)), expected);
    EXPECT_FALSE(store->unsubscribeMethod(opened(listMessage(), plain)).has_value());

    // The message carries no signature over the list headers: the request opens the page.
    store->requestUnsubscribe(stored, plain);
    ASSERT_TRUE(store->unsubscribeRequest().has_value());
    EXPECT_EQ(store->unsubscribeRequest()->method,
              (UnsubscribeMethod{UnsubscribeMethod::WebPage{"https://lists.example.com/u?id=9"}}));

    // No sender, or no mailbox: nothing is prepared.
    store->changeRequests([](StoreRequests& requests) { requests.unsubscribeRequest.reset(); });
    // Copied from a message that does offer a method, so the missing sender is the only reason
    // left for preparing nothing.
    MessageSummary anonymous = stored;
    anonymous.from.clear();
    store->requestUnsubscribe(anonymous, nullptr);
    // Without an account id the message counts as the selected mailbox's: with none selected it
    // has no mailbox.
    store->setSelectedMailbox(std::nullopt);
    MessageSummary homeless = stored;
    homeless.accountID.reset();
    store->requestUnsubscribe(homeless, nullptr);
    // One check covers both attempts, which is why the earlier request was reset first.
    EXPECT_FALSE(store->unsubscribeRequest().has_value());
}

}  // namespace
}  // namespace corvane::testing
