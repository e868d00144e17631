// Unsubscribing from the subscriptions page over the real HTTP client: a list whose message
// carries a believed DKIM pass over both list headers gets the one-click POST at a loopback HTTPS
// endpoint (trusted through the client's CA file, let through by the injected host check), with
// the marker and no more; a list without that pass is offered its web page, and nothing is posted.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "Kit/tests/QtTestApp.h"
#include "List/qt/SubscriptionsPageModel.h"
#include "MailStore/tests/StoreHarness.h"
#include "Platform/CurlHTTPClient.h"
#include "Support/tests/RunToEnd.h"
#include "Triage/Unsubscriber.h"
#include "https/TokenEndpointServer.h"

namespace corvane {
namespace {

using namespace testing;

class BrowserSystem final : public RecordingSystem {
public:
    std::vector<std::string> opened;
    void openURL(const std::string& url) override { opened.push_back(url); }
};

class SubscriptionsUnsubscribe : public StoreHarness {
protected:
    void SetUp() override {
        test::qtApp();
        system = browser;
        // A provider whose receiving servers' Authentication-Results are believed.
        account.imap.host = "imap.gmail.com";
    }

    MailStore& startWith(std::vector<MessageSummary> messages, std::map<std::uint32_t, std::string> raw) {
        writeAccounts({account});
        givePassword(account);
        writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
        prepareSession = [raw](FakeSession& session) { session.bodies = raw; };
        CurlHTTPClient::Options options;
        options.timeout = std::chrono::seconds(20);
        options.caFile = server.caFile();
        auto env = environment();
        // The list's public name stands for the endpoint on loopback, which the real check would
        // refuse: this check resolves the name to it (the certificate names it too).
        env.unsubscriber = std::make_shared<Unsubscriber>(
            std::make_shared<CurlHTTPClient>(options), context.get_executor(),
            [this](std::optional<std::string_view> host) {
                ++hostChecks;
                if (host != "lists.example.com") return PublicHost::Resolution{false, std::string(host.value_or("")), {}};
                return PublicHost::Resolution{true, "lists.example.com", {"127.0.0.1"}};
            });
        store = MailStore::create(std::move(env));
        settle();
        store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
        settle();
        store->setMessages(std::move(messages));
        settle();
        return *store;
    }

    // Runs the store's work, the real network's included, until `done` (a guard of 20 s against a
    // hang, not a timing); the store's clock moves on meanwhile, as its waits for the session need.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            advance(std::chrono::milliseconds(250));
            context.run_for(std::chrono::milliseconds(20));
            if (context.stopped()) context.restart();
        }
        return true;
    }

    // How many POSTs the endpoint had for this scenario, and the last one's body.
    std::pair<int, std::string> posted(const std::string& scenario) {
        CurlHTTPClient::Options options;
        options.caFile = server.caFile();
        CurlHTTPClient client(options);
        HTTPRequest request;
        request.method = "GET";
        request.url = server.url("/stats");
        asio::io_context asking;  // the store's context never runs out of work
        const auto response = run(asking, client.send(request));
        EXPECT_TRUE(response);
        if (!response) return {-1, ""};
        const auto json = nlohmann::json::parse(response->body);
        const int count = json["posts"].value(scenario, 0);
        const std::string body = json["last"].contains(scenario) ? json["last"][scenario].value("body", "") : "";
        return {count, body};
    }

    static MessageSummary listMail(MessageSummary summary, const std::string& name, const std::string& email,
                                   const std::string& listID, const std::string& url) {
        summary.from = {MailAddress(std::string_view(name), email)};
        summary.listInfo = ListHeaders({.listID = listID,
                                        .listUnsubscribe = "<" + url + ">",
                                        .listUnsubscribePost = "List-Unsubscribe=One-Click"});
        return summary;
    }

    static std::string raw(const std::string& from, const std::string& url, const std::string& signature) {
        return signature + "From: " + from + "\r\nTo: work@example.test\r\nSubject: News\r\nList-Unsubscribe: <" + url +
               ">\r\nList-Unsubscribe-Post: List-Unsubscribe=One-Click\r\nContent-Type: text/plain\r\n\r\nHello\r\n";
    }

    MailAccount account = makeAccount("work@example.test");
    std::shared_ptr<BrowserSystem> browser = std::make_shared<BrowserSystem>();
    TokenEndpointServer& server = TokenEndpointServer::shared();
    int hostChecks = 0;
};

TEST_F(SubscriptionsUnsubscribe, ASignedListIsLeftWithOneClickAndAnUnsignedOneOnlyOffersItsPage) {
    const std::string endpoint = "https://lists.example.com:" + std::to_string(server.port());
    const std::string signedURL = endpoint + "/token/ok";
    const std::string unsignedURL = endpoint + "/token/unsigned-list";
    const std::string believedPass =
        "Authentication-Results: mx.google.com; dkim=pass header.d=lists.example.com\r\n"
        "DKIM-Signature: v=1; a=rsa-sha256; d=lists.example.com; s=k1;\r\n"
        " h=From:To:Subject:List-Unsubscribe:List-Unsubscribe-Post; bh=x; b=y\r\n";
    // Signed over both list headers, but no Authentication-Results says the signature held.
    const std::string noPass =
        "DKIM-Signature: v=1; a=rsa-sha256; d=shop.example.com; s=k1;\r\n"
        " h=From:To:Subject:List-Unsubscribe:List-Unsubscribe-Post; bh=x; b=y\r\n";
    auto& store = startWith(
        {listMail(message(3, "INBOX", account.id, {}, "Weekly 3"), "Weekly News", "news@lists.example.com",
                  "Weekly <weekly.lists.example.com>", signedURL),
         listMail(message(2, "INBOX", account.id, {}, "Sale"), "Acme Shop", "deals@shop.example.com",
                  "Shop <shop.example.com>", unsignedURL)},
        {{3, raw("Weekly News <news@lists.example.com>", signedURL, believedPass)},
         {2, raw("Acme Shop <deals@shop.example.com>", unsignedURL, noPass)}});

    SubscriptionsPageModel page;
    page.setStore(&store);
    ASSERT_TRUE(runUntil([&] { return page.count() == 2; }));
    auto row = [&](const QString& name) {
        for (int i = 0; i < page.rowCount(); ++i)
            if (page.data(page.index(i), SubscriptionsPageModel::nameRole).toString() == name) return i;
        return -1;
    };

    // The unsigned list: its page opens in the browser, and the endpoint hears nothing.
    page.unsubscribe(row("Acme Shop"));
    ASSERT_TRUE(runUntil([&] { return store.unsubscribeRequest().has_value(); }));
    EXPECT_EQ(store.unsubscribeRequest()->method, (UnsubscribeMethod{UnsubscribeMethod::WebPage{unsignedURL}}));
    store.sendUnsubscribeMail(*store.unsubscribeRequest(), false);
    ASSERT_TRUE(runUntil([&] { return !browser->opened.empty(); }));
    EXPECT_EQ(browser->opened, std::vector<std::string>{unsignedURL});
    EXPECT_EQ(hostChecks, 0);

    // The signed list: confirmed, one POST of the marker through the check, and the toast.
    page.unsubscribe(row("Weekly News"));
    ASSERT_TRUE(runUntil([&] { return store.unsubscribeRequest().has_value(); }));
    EXPECT_EQ(store.unsubscribeRequest()->method, (UnsubscribeMethod{UnsubscribeMethod::OneClick{signedURL}}));
    store.sendUnsubscribeMail(*store.unsubscribeRequest(), false);
    ASSERT_TRUE(runUntil([&] { return store.toast().has_value() || store.errorMessage().has_value(); }));
    EXPECT_FALSE(store.errorMessage().has_value()) << store.errorMessage().value_or("");
    ASSERT_TRUE(store.toast().has_value());
    EXPECT_EQ(store.toast()->text, "Unsubscribed from Weekly News");
    EXPECT_EQ(hostChecks, 1);
    EXPECT_EQ(posted("ok"), (std::pair<int, std::string>{1, "List-Unsubscribe=One-Click"}));
    EXPECT_EQ(posted("unsigned-list").first, 0);
}

}  // namespace
}  // namespace corvane
