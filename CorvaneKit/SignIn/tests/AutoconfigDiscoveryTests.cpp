/*
 * Checks how Autoconfig finds the mail servers for an address: it asks for settings documents by
 * URL, then uses the domain's mail exchanger for one more database lookup, then falls back to SRV
 * records, and stops at the first usable answer. FakeNetwork supplies the three operations as
 * functions with canned answers and logs each request, so a test can compare the result and also
 * which questions were asked and in what order. The last test instead runs the live fetch function
 * on a canned HTTP client.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/DNSResolver.h"
#include "Platform/HTTPClient.h"
#include "SignIn/Autoconfig.h"
#include "SignIn/AutoconfigLookups.h"
#include "Support/tests/RunToEnd.h"

using namespace corvane;
using Source = AutoconfigResult::Source;

namespace {

// The value is taken by copy so that it lives in the coroutine frame. The coroutine starts only
// when awaited, and a reference to a temporary would be dangling by then.
template <typename T>
asio::awaitable<T> ready(T value) {
    co_return value;
}

// Builds a complete settings document. %EMAILLOCALPART% is a placeholder that discovery fills from
// the address, and passing "OAuth2" as `imapAuth` makes a document that is well formed but offers
// no usable IMAP server.
std::string settingsDocument(const std::string& imapHost,
                             const std::string& imapAuth = "password-cleartext") {
    return "<clientConfig version='1.1'><emailProvider id='p'><displayName>Provider</displayName>"
           "<incomingServer type='imap'><hostname>" +
           imapHost +
           "</hostname><port>993</port>"
           "<socketType>SSL</socketType><authentication>" +
           imapAuth +
           "</authentication>"
           "<username>%EMAILLOCALPART%</username></incomingServer>"
           "<outgoingServer type='smtp'><hostname>smtp.p.test</hostname><port>587</port>"
           "<socketType>STARTTLS</socketType></outgoingServer></emailProvider></clientConfig>";
}

// Stand-ins for the three network operations: canned answers, and a log of every request in order.
struct FakeNetwork {
    std::map<std::string, std::string> documents;                // url -> body
    std::map<std::string, std::vector<MXRecords::MXRecord>> mx;  // domain -> records
    std::map<std::string, std::vector<SRVRecord>> srv;           // service name -> records
    std::vector<std::string> log;

    // The functions capture `this`, so the object must outlive the run. The request is logged when
    // the function is called, before its answer is awaited.
    Autoconfig::Fetch fetch() {
        return [this](std::string url) {
            log.push_back("fetch " + url);
            const auto found = documents.find(url);
            // Both branches must have the type std::optional<std::string>, or ready() would return
            // the wrong awaitable. An unknown URL looks like a failed fetch.
            return ready(found == documents.end() ? std::optional<std::string>() : found->second);
        };
    }
    Autoconfig::LookupMX lookupMX() {
        return [this](std::string domain) {
            log.push_back("mx " + domain);
            // contains() and at() are used because operator[] would add an empty entry for each
            // domain asked.
            return ready(mx.contains(domain) ? mx.at(domain) : std::vector<MXRecords::MXRecord>{});
        };
    }
    Autoconfig::LookupSRV lookupSRV() {
        return [this](std::string name) {
            log.push_back("srv " + name);
            return ready(srv.contains(name) ? srv.at(name) : std::vector<SRVRecord>{});
        };
    }

    // The log is not cleared between runs, so a test that compares it needs a new FakeNetwork for
    // each address.
    std::optional<AutoconfigResult> discover(const std::string& email) {
        asio::io_context context;
        return corvane::testing::run(context,
                                        Autoconfig::discover(email, fetch(), lookupMX(), lookupSRV()));
    }
};

std::string autoconfigURL(const std::string& domain) {
    return "https://autoconfig." + domain + "/mail/config-v1.1.xml";
}
std::string wellKnownURL(const std::string& domain) {
    return "https://" + domain + "/.well-known/autoconfig/mail/config-v1.1.xml";
}
// The database is given the bare domain, never the whole address.
std::string databaseURL(const std::string& domain) {
    return "https://autoconfig.thunderbird.net/v1.1/" + domain;
}

}  // namespace

TEST(AutoconfigDiscovery, UnusableDomainsMakeNoLookup) {
    const std::string addresses[] = {
        "",
        "nobody",
        "a@localhost",
        "a@shop.test.",
        "a@.shop.test",
        "a@under_score.test",
        "a@sp ace.test",
        "a@shop.test/x",
        "a@" + std::string(250, 'x') + ".com",
    };
    // The domain is judged before the first request. The "/" in one row would otherwise end up in
    // the path of a URL, and the last row has 250 + 4 = 254 bytes, one too many.
    for (const std::string& address : addresses) {
        FakeNetwork network;
        EXPECT_FALSE(network.discover(address)) << address;
        EXPECT_TRUE(network.log.empty()) << address;
    }
}

TEST(AutoconfigDiscovery, DomainTest) {
    // A valid domain has a dot that is neither first nor last, valid UTF-8, no signs such as "_"
    // or "!", and at most 253 bytes. Letters beyond ASCII are allowed. The literal is split
    // because the "c" after \xBC would be read as another hex digit.
    const std::pair<std::string, bool> cases[] = {
        {"shop.test", true},
        {"a..b", true},  // empty labels are not refused
        {"b\xC3\xBC"
         "cher.example",
         true},
        {"\xE4\xBE\x8B\xE3\x81\x88.\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88", true},
        {"xn--bcher-kva.example", true},
        {"shop", false},
        {".shop.test", false},
        {"shop.test.", false},
        {"shop_1.test", false},
        {"shop!.test", false},
        {"shop\xFF.test", false},
        {std::string(249, 'a') + ".com", true},   // 253 bytes
        {std::string(250, 'a') + ".com", false},  // 254 bytes
    };
    for (const auto& [domain, valid] : cases) EXPECT_EQ(Autoconfig::isValidDomain(domain), valid) << domain;
}

TEST(AutoconfigDiscovery, AsksEverySourceInOrder) {
    FakeNetwork network;
    // mx1.mailhost.example. is reduced to mailhost.example. That differs from the address's
    // domain, so the database is asked a second time with the new name.
    network.mx["shop.example"] = {{10, "mx1.mailhost.example."}};
    // The address is trimmed and its domain put in lower case before the first request, as the log
    // shows.
    EXPECT_FALSE(network.discover(" Jane@Shop.EXAMPLE "));
    EXPECT_EQ(network.log, (std::vector<std::string>{
                               "fetch " + autoconfigURL("shop.example"),
                               "fetch " + wellKnownURL("shop.example"),
                               "fetch " + databaseURL("shop.example"),
                               "mx shop.example",
                               "fetch " + databaseURL("mailhost.example"),
                               "srv _imaps._tcp.shop.example",
                               "srv _imap._tcp.shop.example",
                               "srv _submissions._tcp.shop.example",
                               "srv _submission._tcp.shop.example",
                           }));
}

TEST(AutoconfigDiscovery, FirstUsableDocumentWins) {
    // The provider's file on the autoconfig host lists only OAuth servers: the well-known address
    // is asked next, and its file counts as the provider's too.
    FakeNetwork network;
    network.documents[autoconfigURL("shop.example")] = settingsDocument("oauth.p.test", "OAuth2");
    network.documents[wellKnownURL("shop.example")] = settingsDocument("imap.p.test");
    network.documents[databaseURL("shop.example")] = settingsDocument("db.p.test");
    // The user name keeps its capital letter while the domain is lowered: "Jane" comes back as
    // typed, and the URLs still match the lower-case keys above.
    const auto result = network.discover(" Jane@Shop.Example ");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (AutoconfigResult{{"imap.p.test", 993, ConnectionSecurity::tls},
                                         {"smtp.p.test", 587, ConnectionSecurity::startTLS},
                                         "Jane",
                                         "Provider",
                                         Source::provider}));
    // Only the two provider addresses were asked. The database had an answer as well, but a usable
    // provider document ends the search.
    EXPECT_EQ(network.log.size(), 2u);

    // A body that is not a settings document leads on to the database.
    FakeNetwork database;
    database.documents[autoconfigURL("a.b.example")] = "<html>Not found</html>";
    database.documents[databaseURL("a.b.example")] = settingsDocument("db.p.test");
    const auto fromDatabase = database.discover("x@user@a.b.example");  // the last "@" counts
    ASSERT_TRUE(fromDatabase);
    EXPECT_EQ(fromDatabase->imap.host, "db.p.test");
    EXPECT_EQ(fromDatabase->source, Source::ispdb);
    EXPECT_EQ(fromDatabase->username, "x");
    // Three fetches: the HTML page, the well-known address without an answer, and the database.
    // Neither MX nor SRV is needed.
    EXPECT_EQ(database.log.size(), 3u);
}

TEST(AutoconfigDiscovery, MailExchangerStep) {
    // Lowest preference first; the lookup's order among equals.
    FakeNetwork network;
    // The record with preference 20 comes first in the list but loses. The two with 10 must keep
    // their order, so mx1.mail.shop.co.xy. is taken and reduced to shop.co.xy.
    network.mx["shop.example"] = {
        {20, "mx.first.example"}, {10, "mx1.mail.shop.co.xy."}, {10, "mx.other.example"}};
    network.documents[databaseURL("shop.co.xy")] = settingsDocument("imap.hosted.test");
    const auto result = network.discover("jane@shop.example");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->source, Source::mxISPDB);
    EXPECT_EQ(result->imap.host, "imap.hosted.test");
    // The database answer is the last request, so no SRV name is asked after a success.
    EXPECT_EQ(network.log.back(), "fetch " + databaseURL("shop.co.xy"));

    // The exchanger in the address's own domain: the database was already asked, SRV is next.
    FakeNetwork own;
    // Letter case and the trailing dot must not hide that this is the address's own domain.
    own.mx["shop.example"] = {{10, "MX.Shop.Example."}};
    EXPECT_FALSE(own.discover("jane@shop.example"));
    // Entries 0 to 2 are the three document fetches, so the MX query is at 3 and the next step at
    // 4.
    EXPECT_EQ(own.log[3], "mx shop.example");
    EXPECT_EQ(own.log[4], "srv _imaps._tcp.shop.example");

    // Names from DNS that are no domain never reach a database address; nor does a null MX.
    for (const std::string& host : {std::string("mx.evil/../x?y"), std::string("."), std::string("localhost"),
                                    std::string("mx.a_b.example")}) {
        FakeNetwork odd;
        odd.mx["shop.example"] = {{0, host}};
        EXPECT_FALSE(odd.discover("jane@shop.example"));
        // Three fetches, one MX query and four SRV names make 8. A ninth entry would mean that the
        // odd name had reached the database.
        EXPECT_EQ(odd.log.size(), 8u) << host;
        EXPECT_EQ(odd.log[4], "srv _imaps._tcp.shop.example") << host;
    }
}

TEST(AutoconfigDiscovery, RegistrableDomains) {
    // Normally the last two labels are kept. Three are kept when the last label has two characters
    // and the one before it is a usual second-level label such as "co", "com" or "gov":
    // mx.shop.com.xy gives shop.com.xy. With only two labels, as in co.uk, there is nothing to
    // add. Empty labels are dropped, and fewer than two labels give nothing.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"mx1.mail.shop.co.xy.", "shop.co.xy"},
        {"mx.shop.com.xy", "shop.com.xy"},
        {"mail.shop.test", "shop.test"},
        {"mx.shop.com.test", "com.test"},  // the last label is not two characters
        {"mx.shop.xy", "shop.xy"},         // "shop" is not a second-level label
        {"MX.Shop.GOV.UK", "shop.gov.uk"},
        {"co.uk", "co.uk"},
        {"a..b.", "a.b"},
        {"localhost", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [host, domain] : cases) EXPECT_EQ(Autoconfig::registrableDomain(host), domain) << host;
}

TEST(AutoconfigDiscovery, LookupAddresses) {
    const auto addresses = Autoconfig::lookupAddresses("Shop.Example");
    ASSERT_EQ(addresses.size(), 3u);
    // The order matters, because discovery asks the addresses as listed: the provider's own two
    // come before the shared database.
    EXPECT_EQ(addresses[0], std::make_pair(autoconfigURL("shop.example"), Source::provider));
    EXPECT_EQ(addresses[1], std::make_pair(wellKnownURL("shop.example"), Source::provider));
    EXPECT_EQ(addresses[2], std::make_pair(databaseURL("shop.example"), Source::ispdb));

    // Letters beyond ASCII travel in their IDNA form.
    const auto idna = Autoconfig::lookupAddresses(
        "B\xC3\x9C"
        "CHER.example");
    ASSERT_EQ(idna.size(), 3u);
    // The capital letter is folded to lower case before encoding, so both spellings of the name
    // lead to the same address.
    EXPECT_EQ(idna[0].first, autoconfigURL("xn--bcher-kva.example"));
    EXPECT_EQ(idna[2].first, databaseURL("xn--bcher-kva.example"));
    // A name IDNA refuses still gives addresses (its other bytes percent-encoded).
    const auto refused = Autoconfig::lookupAddresses("\xC3\xA9..example");
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[1].first, wellKnownURL("%C3%A9..example"));

    // A domain that fails the validity test gives an empty list, not an error.
    EXPECT_TRUE(Autoconfig::lookupAddresses("localhost").empty());
    EXPECT_TRUE(Autoconfig::lookupAddresses("a/b.example").empty());
}

TEST(AutoconfigDiscovery, ServiceRecords) {
    // Runs the SRV step alone. The network is taken by reference so that the test can read its log
    // afterwards.
    const auto discover = [](FakeNetwork& network) {
        asio::io_context context;
        return corvane::testing::run(
            context, Autoconfig::discoverFromServiceRecords("shop.example", network.lookupSRV()));
    };

    // Records that offer no service ("." target, port 0) count as none, so the next name is asked.
    FakeNetwork network;
    network.srv["_imaps._tcp.shop.example"] = {{0, 0, 993, "."}, {0, 0, 0, "imap.shop.example"}};
    // The fields are priority, weight, port and target. Priority 5 beats 10, and among the two
    // with 5 the greater weight wins, so imap0 is chosen although it is listed last.
    network.srv["_imap._tcp.shop.example"] = {{10, 0, 143, "imap2.shop.example."},
                                              {5, 1, 143, "imap1.shop.example."},
                                              {5, 9, 143, "imap0.shop.example."}};
    network.srv["_submissions._tcp.shop.example"] = {{0, 0, 465, "smtp.shop.example."}};
    auto result = discover(network);
    ASSERT_TRUE(result);
    // The security follows from the service name: "_imap" means STARTTLS and "_submissions" means
    // TLS from the start. The final dot of the target is removed, and SRV records give neither a
    // user name nor a display name.
    EXPECT_EQ(*result, (AutoconfigResult{{"imap0.shop.example", 143, ConnectionSecurity::startTLS},
                                         {"smtp.shop.example", 465, ConnectionSecurity::tls},
                                         std::nullopt,
                                         std::nullopt,
                                         Source::srv}));
    // "_submissions" had an answer, so "_submission" is not asked.
    EXPECT_EQ(network.log,
              (std::vector<std::string>{"srv _imaps._tcp.shop.example", "srv _imap._tcp.shop.example",
                                        "srv _submissions._tcp.shop.example"}));

    FakeNetwork mixed;
    mixed.srv["_imaps._tcp.shop.example"] = {{0, 0, 993, "imap.shop.example"}};
    mixed.srv["_submission._tcp.shop.example"] = {{0, 0, 587, "smtp.shop.example"}};
    result = discover(mixed);
    ASSERT_TRUE(result);
    // Each server gets its security from its own service name, so the two can differ.
    EXPECT_EQ(result->imap.security, ConnectionSecurity::tls);
    EXPECT_EQ(result->smtp, (ServerSettings{"smtp.shop.example", 587, ConnectionSecurity::startTLS}));

    // IMAP without submission gives nothing; the SMTP names are asked even without IMAP.
    FakeNetwork imapOnly;
    imapOnly.srv["_imaps._tcp.shop.example"] = {{0, 0, 993, "imap.shop.example"}};
    EXPECT_FALSE(discover(imapOnly));
    FakeNetwork smtpOnly;
    smtpOnly.srv["_submissions._tcp.shop.example"] = {{0, 0, 465, "smtp.shop.example"}};
    EXPECT_FALSE(discover(smtpOnly));
    // Both IMAP names are asked in vain, then "_submissions" answers: three requests.
    EXPECT_EQ(smtpOnly.log.size(), 3u);
}

namespace {

// An HTTP client that answers every request the same way and remembers the last one.
class CannedHTTPClient final : public HTTPClient {
public:
    explicit CannedHTTPClient(std::expected<HTTPResponse, std::error_code> answer)
        : answer_(std::move(answer)) {}
    // Keeps a copy of the request for the test to inspect and returns a copy of the answer, so one
    // client can serve repeated requests.
    asio::awaitable<std::expected<HTTPResponse, std::error_code>> send(HTTPRequest request) override {
        last = request;
        co_return answer_;
    }
    HTTPRequest last;

private:
    std::expected<HTTPResponse, std::error_code> answer_;
};

}  // namespace

TEST(AutoconfigLookups, FetchKeepsOnlySuccessfulBodies) {
    struct Case {
        std::expected<HTTPResponse, std::error_code> answer;
        std::optional<std::string> body;
    };
    // An empty body with status 200 is still a success and differs from no body at all. A refusal,
    // a redirect and a transport error all become "nothing", so discovery can treat them alike and
    // go on to the next source.
    const Case cases[] = {
        {HTTPResponse{200, "<clientConfig/>"}, "<clientConfig/>"},
        {HTTPResponse{200, ""}, ""},
        {HTTPResponse{404, "not here"}, std::nullopt},
        {HTTPResponse{301, ""}, std::nullopt},
        {std::unexpected(std::make_error_code(std::errc::timed_out)), std::nullopt},
    };
    for (const Case& c : cases) {
        auto client = std::make_shared<CannedHTTPClient>(c.answer);
        // The resolver is only there to complete the set. The test runs `fetch` alone, so no DNS
        // query is made.
        const AutoconfigLookups lookups = AutoconfigLookups::live(client, std::make_shared<DNSResolver>());
        asio::io_context context;
        EXPECT_EQ(corvane::testing::run(context, lookups.fetch("https://autoconfig.shop.example/x")),
                  c.body);
        // The URL must reach the client unchanged, in a plain GET without a body.
        EXPECT_EQ(client->last.method, "GET");
        EXPECT_EQ(client->last.url, "https://autoconfig.shop.example/x");
        EXPECT_TRUE(client->last.body.empty());
    }
}
