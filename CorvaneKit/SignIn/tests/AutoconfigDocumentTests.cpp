/*
 * Pins down how a settings document in the clientConfig XML format becomes a sign-in suggestion.
 * Most tests take the same two steps: AutoconfigDocument::parse turns text into domains, a display
 * name and server lists, and result() then picks one incoming and one outgoing server for an email
 * address. The steps fail separately, so a document may parse and still give no result.
 * Server::parse and expandPlaceholders are also driven directly by tables of cases, and the last
 * test covers the source texts, equality and hash of AutoconfigResult. The tests share only
 * constants, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SignIn/AutoconfigDocument.h"
#include "SignIn/AutoconfigResult.h"

using namespace corvane;
using Source = AutoconfigResult::Source;

namespace {

// A large provider's entry in the public format: several servers of each kind, POP3, OAuth
// alongside passwords, and the elements the reader has no use for.
constexpr const char* kLargeProvider = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- Provider entry, hand-written for the tests. -->
<clientConfig version="1.1">
  <emailProvider id="mail.example">
    <domain>mail.example</domain>
    <domain> Mail-Example.NET </domain>
    <displayName>Example Mail &amp; Co</displayName>
    <displayShortName>Example</displayShortName>
    <incomingServer type="imap">
      <hostname>IMAP.mail.example</hostname>
      <port>143</port>
      <socketType>STARTTLS</socketType>
      <authentication>OAuth2</authentication>
      <authentication>password-cleartext</authentication>
      <username>%EMAILADDRESS%</username>
    </incomingServer>
    <incomingServer type="imap">
      <hostname>imap.mail.example</hostname>
      <port>993</port>
      <socketType>SSL</socketType>
      <authentication>OAuth2</authentication>
      <authentication>password-cleartext</authentication>
      <username>%EMAILADDRESS%</username>
    </incomingServer>
    <incomingServer type="pop3">
      <hostname>pop.mail.example</hostname>
      <port>995</port>
      <socketType>SSL</socketType>
      <username>%EMAILLOCALPART%</username>
    </incomingServer>
    <outgoingServer type="smtp">
      <hostname>smtp.mail.example</hostname>
      <port>587</port>
      <socketType>STARTTLS</socketType>
      <authentication>password-cleartext</authentication>
      <username>%EMAILLOCALPART%</username>
    </outgoingServer>
    <outgoingServer type="smtp">
      <hostname>smtp.mail.example</hostname>
      <port>465</port>
      <socketType>SSL</socketType>
      <authentication>password-cleartext</authentication>
      <username>%EMAILLOCALPART%</username>
    </outgoingServer>
    <documentation url="https://mail.example/help">
      <descr lang="en">Settings</descr>
    </documentation>
  </emailProvider>
  <oAuth2>
    <issuer>accounts.mail.example</issuer>
    <scope>mail</scope>
  </oAuth2>
</clientConfig>
)";

// A document with one incoming and one outgoing server, each given as the inside of its element.
std::string document(const std::string& incoming, const std::string& outgoing,
                     const std::string& incomingType = "imap") {
    // Both arguments go in as raw markup, so each has to be well-formed on its own. A stray tag
    // would make parse() fail, and a case meant to show "parsed but unusable" would stop for the
    // wrong reason.
    return "<clientConfig><emailProvider id='x'><displayName>X</displayName>"
           "<incomingServer type='" +
           incomingType + "'>" + incoming +
           "</incomingServer>"
           "<outgoingServer type='smtp'>" +
           outgoing + "</outgoingServer></emailProvider></clientConfig>";
}

// The outgoing half for cases about the incoming server. It lists no authentication and is
// accepted as it stands, so a missing result can only come from the incoming side.
const std::string kGoodSMTP = "<hostname>smtp.x.test</hostname><port>465</port><socketType>SSL</socketType>";

}  // namespace

TEST(AutoconfigDocument, ReadsAProviderEntry) {
    const auto parsed = AutoconfigDocument::parse(kLargeProvider);
    ASSERT_TRUE(parsed);
    // Domains are trimmed and lower-cased, " Mail-Example.NET " becoming "mail-example.net", while
    // the display name below keeps its case and only has its entity decoded.
    EXPECT_EQ(parsed->domains, (std::vector<std::string>{"mail.example", "mail-example.net"}));
    EXPECT_EQ(parsed->displayName, "Example Mail & Co");
    // ASSERT rather than EXPECT: it ends the test on a wrong size, so the indexing below cannot
    // read past the end.
    ASSERT_EQ(parsed->incoming.size(), 3u);
    // Parsing lower-cases the host but leaves the socket type and the user name template as
    // written. The placeholder is filled in only by result(), which is where the email address is
    // known.
    EXPECT_EQ(parsed->incoming[0], (AutoconfigDocument::Server{"imap",
                                                               "imap.mail.example",
                                                               143,
                                                               "STARTTLS",
                                                               "%EMAILADDRESS%",
                                                               {"OAuth2", "password-cleartext"}}));
    // POP3 entries are kept in the parsed list; it is result() that passes over them.
    EXPECT_EQ(parsed->incoming[2].type, "pop3");
    EXPECT_EQ(parsed->outgoing.size(), 2u);

    // Implicit TLS is preferred for both; the user name is the IMAP server's, filled in.
    const auto result = parsed->result("  Jane.Doe@Mail.Example ", Source::ispdb);
    ASSERT_TRUE(result);
    // Both chosen servers are the second of their kind, 993 over 143 and 465 over 587, so taking
    // the first entry would fail here. The SMTP template would give "Jane.Doe"; the full address
    // shows that the IMAP one was used. The address is trimmed but keeps its case.
    EXPECT_EQ(*result, (AutoconfigResult{{"imap.mail.example", 993, ConnectionSecurity::tls},
                                         {"smtp.mail.example", 465, ConnectionSecurity::tls},
                                         "Jane.Doe@Mail.Example",
                                         "Example Mail & Co",
                                         Source::ispdb}));
}

TEST(AutoconfigDocument, DocumentsThatGiveNothing) {
    // For each of these parse() itself has to return nothing. The 400-character cut ends inside
    // the first incomingServer, with several elements still open, so a partly downloaded file is
    // refused rather than read as far as it goes.
    const std::string broken[] = {
        "",
        "not xml at all",
        std::string(kLargeProvider).substr(0, 400),                           // cut off
        "<ClientConfig><emailProvider/></ClientConfig>",                      // root name differs in case
        "<clientConfig><provider/></clientConfig>",                           // no provider entry
        "<clientConfig><emailProvider></clientConfig>",                       // mismatched tags
        "<clientConfig><emailProvider id=x></emailProvider></clientConfig>",  // unquoted attribute
    };
    for (const std::string& text : broken) EXPECT_FALSE(AutoconfigDocument::parse(text)) << text;

    // Readable documents without a usable pair of servers.
    const std::string unusable[] = {
        document("<hostname>pop.x.test</hostname><port>995</port><socketType>SSL</socketType>", kGoodSMTP,
                 "pop3"),
        document("<hostname>imap.x.test</hostname><port>993</port><socketType>SSL</socketType>"
                 "<authentication>OAuth2</authentication>",
                 kGoodSMTP),
        document("<hostname>imap.x.test</hostname><port>993</port><socketType>SSL</socketType>",
                 "<hostname>smtp.x.test</hostname><port>465</port><socketType>SSL</socketType>"
                 "<authentication>OAuth2</authentication><authentication>client-IP-address</authentication>"),
        document("<hostname>imap.x.test</hostname><port>993</port><socketType>SSL</socketType>",
                 "<port>465</port>"),
        "<clientConfig><emailProvider id='x'/></clientConfig>",
    };
    // The parse must succeed here, which is what sets these apart from the list above. In order:
    // only POP3 is offered, the incoming server takes only OAuth2, the outgoing one lists no
    // password method, the outgoing one has no hostname, and there are no servers at all.
    for (const std::string& text : unusable) {
        const auto parsed = AutoconfigDocument::parse(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_FALSE(parsed->result("a@x.test", Source::provider)) << text;
    }
}

TEST(AutoconfigDocument, ServerEntries) {
    struct Case {
        std::string inside;
        std::optional<std::int64_t> port;  // nothing: the entry is dropped
        // Nothing here means the entry is kept but no usable security follows from it. That
        // differs from ConnectionSecurity::none, which is a known, accepted plain connection.
        std::optional<ConnectionSecurity> security = std::nullopt;
        // The text as read, trimmed but with its case kept. A missing element reads as "plain",
        // whereas an empty one stays empty, and the two cases below keep them apart.
        std::string socketType = "";
    };
    // A port has to be a whole number in range: " 993 " is trimmed and read, while 0, 70000 and
    // "993a" drop the entry. Socket types match in any case. Plain connections count as usable
    // only for the loopback hosts: LOCALHOST without a socketType gives none, imap.x.test without
    // one gives nothing.
    const Case cases[] = {
        {"<hostname>imap.x.test</hostname><port> 993 </port><socketType>SSL</socketType>", 993,
         ConnectionSecurity::tls, "SSL"},
        {"<hostname>imap.x.test</hostname><port>0</port>", std::nullopt},
        {"<hostname>imap.x.test</hostname><port>70000</port>", std::nullopt},
        {"<hostname>imap.x.test</hostname><port>993a</port>", std::nullopt},
        {"<hostname>imap.x.test</hostname><port></port>", std::nullopt},
        {"<hostname>imap.x.test</hostname>", std::nullopt},
        {"<hostname> </hostname><port>993</port>", std::nullopt},
        {"<server><hostname>imap.x.test</hostname></server><port>993</port>",
         std::nullopt},  // not a direct child
        {"<hostname>imap.x.test</hostname><port>143</port><socketType>ssl</socketType>", 143,
         ConnectionSecurity::tls, "ssl"},
        {"<hostname>imap.x.test</hostname><port>143</port><socketType>Tls</socketType>", 143,
         ConnectionSecurity::tls, "Tls"},
        {"<hostname>imap.x.test</hostname><port>143</port><socketType> starttls </socketType>", 143,
         ConnectionSecurity::startTLS, "starttls"},
        {"<hostname>imap.x.test</hostname><port>143</port><socketType>SSL/TLS</socketType>", 143,
         std::nullopt, "SSL/TLS"},
        {"<hostname>imap.x.test</hostname><port>143</port>", 143, std::nullopt, "plain"},
        {"<hostname>imap.x.test</hostname><port>143</port><socketType/>", 143, std::nullopt, ""},
        {"<hostname>LOCALHOST</hostname><port>143</port>", 143, ConnectionSecurity::none, "plain"},
        {"<hostname>127.0.0.1</hostname><port>143</port><socketType>plain</socketType>", 143,
         ConnectionSecurity::none, "plain"},
    };
    for (const Case& c : cases) {
        // The type is written in upper case so that the check for "imap" below also proves it is
        // lower-cased. Parsing the bare element tests one entry without a provider around it.
        const auto root = MiniXML::parse("<incomingServer type='IMAP'>" + c.inside + "</incomingServer>");
        ASSERT_TRUE(root) << c.inside;
        const auto server = AutoconfigDocument::Server::parse(*root);
        // A dropped entry leaves no server to look at, so the loop moves on before the
        // dereferences below.
        if (!c.port) {
            EXPECT_FALSE(server) << c.inside;
            continue;
        }
        ASSERT_TRUE(server) << c.inside;
        EXPECT_EQ(server->type, "imap");
        EXPECT_EQ(server->port, *c.port) << c.inside;
        EXPECT_EQ(server->socketType, c.socketType) << c.inside;
        EXPECT_EQ(server->security(), c.security) << c.inside;
        // No case has a username element, so the field must be absent, not an empty string.
        EXPECT_FALSE(server->username);
    }
}

TEST(AutoconfigDocument, PasswordSignInAndServerOrder) {
    struct Case {
        std::string incoming;  // one or more incomingServer elements
        // Nothing: the document must give no result.
        std::optional<std::string> chosenHost;
    };
    // The port is 993 whatever the socket type, so a choice between two servers can rest only on
    // socket type, authentication and order. The auth argument is raw markup and may be empty.
    const auto imap = [](const std::string& host, const std::string& socketType,
                         const std::string& auth = "") {
        return "<incomingServer type='imap'><hostname>" + host + "</hostname><port>993</port><socketType>" +
               socketType + "</socketType>" + auth + "</incomingServer>";
    };
    // No authentication list counts as accepting a password, and so do "plain", "secure" and
    // "password-cleartext" in any case; NTLM, GSSAPI or OAuth2 alone do not. Only implicit TLS
    // jumps the queue: plain localhost stays ahead of a later STARTTLS server, while a plain
    // remote host has no usable security and is passed over.
    const Case cases[] = {
        {imap("oauth.test", "SSL", "<authentication>OAuth2</authentication>"), std::nullopt},
        {imap("both.test", "SSL",
              "<authentication>OAuth2</authentication><authentication>Password-Cleartext</authentication>"),
         "both.test"},
        {imap("none.test", "SSL"), "none.test"},
        {imap("plain.test", "SSL", "<authentication>plain</authentication>"), "plain.test"},
        {imap("secure.test", "SSL", "<authentication>secure</authentication>"), "secure.test"},
        {imap("ntlm.test", "SSL",
              "<authentication>NTLM</authentication><authentication>GSSAPI</authentication>"),
         std::nullopt},
        // Implicit TLS is moved in front; otherwise document order.
        {imap("first.test", "STARTTLS") + imap("second.test", "SSL"), "second.test"},
        {imap("localhost", "plain") + imap("upgrade.test", "STARTTLS"), "localhost"},
        // An OAuth-only server is skipped in favour of the next usable one.
        {imap("oauth.test", "SSL", "<authentication>OAuth2</authentication>") + imap("next.test", "STARTTLS"),
         "next.test"},
        {imap("remote-plain.test", "plain") + imap("later.test", "STARTTLS"), "later.test"},
    };
    for (const Case& c : cases) {
        const std::string text = "<clientConfig><emailProvider>" + c.incoming +
                                 "<outgoingServer type='smtp'>" + kGoodSMTP +
                                 "</outgoingServer></emailProvider></clientConfig>";
        const auto parsed = AutoconfigDocument::parse(text);
        ASSERT_TRUE(parsed);
        const auto result = parsed->result("a@x.test", Source::provider);
        if (!c.chosenHost) {
            EXPECT_FALSE(result) << c.incoming;
            continue;
        }
        ASSERT_TRUE(result) << c.incoming;
        // Each host name occurs once per document, so it alone tells which entry was chosen.
        EXPECT_EQ(result->imap.host, *c.chosenHost);
        EXPECT_FALSE(result->displayName);  // no displayName element
        EXPECT_FALSE(result->username);     // no username element
    }
}

TEST(AutoconfigDocument, Placeholders) {
    struct Case {
        const char* templateText;
        const char* email;
        const char* expanded;
    };
    const Case cases[] = {
        {"%EMAILADDRESS%", "  Jane.Doe@Example.COM \n", "Jane.Doe@Example.COM"},
        {"%EMAILLOCALPART%", "  Jane.Doe@Example.COM \n", "Jane.Doe"},
        {"%EMAILDOMAIN%", "  Jane.Doe@Example.COM \n", "example.com"},
        {"mail\\%EMAILLOCALPART%@%EMAILDOMAIN%", "x@Y.test", "mail\\x@y.test"},
        {"%EMAILLOCALPART%", "@lead@Example.test", "lead"},  // empty pieces are skipped
        {"%EMAILLOCALPART%|%EMAILDOMAIN%", "no-at-sign", "no-at-sign|"},
        {"%EMAILLOCALPART%", "@@", "@@"},
        {"%emailaddress% %REALNAME% %EMAILADDRESS", "a@b.test", "%emailaddress% %REALNAME% %EMAILADDRESS"},
        {"fixed-name", "a@b.test", "fixed-name"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutoconfigDocument::expandPlaceholders(c.templateText, c.email), c.expanded)
            << c.templateText;
    }
}

TEST(AutoconfigDocument, TextIsReadAsUTF8Only) {
    // The declared encoding is ignored; bytes that are not UTF-8 are repaired, not refused.
    const std::string text =
        "<?xml version='1.0' encoding='ISO-8859-1'?><clientConfig><emailProvider>"
        "<displayName>Caf\xE9 Mail</displayName>"
        "<domain>caf\xC3\xA9.test</domain></emailProvider></clientConfig>";
    const auto parsed = AutoconfigDocument::parse(text);
    ASSERT_TRUE(parsed);
    // The lone byte E9 would be an accented letter in the declared encoding. Read as UTF-8 it is
    // incomplete and becomes U+FFFD, the bytes EF BF BD. When editing these literals, note that a
    // hex escape swallows any hex digit that follows it.
    EXPECT_EQ(parsed->displayName, "Caf\xEF\xBF\xBD Mail");
    // C3 A9 is valid UTF-8 and has to survive unchanged; honouring the declared encoding would
    // turn it into two characters.
    EXPECT_EQ(parsed->domains, std::vector<std::string>{"caf\xC3\xA9.test"});
}

TEST(AutoconfigResult, SourcesAndTheirTexts) {
    const std::pair<Source, const char*> texts[] = {
        {Source::provider, "your provider's settings file"},
        {Source::ispdb, "Thunderbird's provider database"},
        {Source::mxISPDB, "Thunderbird's provider database (via your domain's mail servers)"},
        {Source::srv, "your domain's DNS"},
    };
    // Checks both directions, so each text must lead back to the source it came from and no two
    // sources may share one.
    for (const auto& [source, text] : texts) {
        EXPECT_EQ(AutoconfigResult::rawValue(source), text);
        EXPECT_EQ(AutoconfigResult::sourceFromRawValue(text), source);
    }
    // The match is exact: a capital "Y" is enough to find no source.
    EXPECT_FALSE(AutoconfigResult::sourceFromRawValue("Your domain's DNS"));
    EXPECT_FALSE(AutoconfigResult::sourceFromRawValue(""));

    const AutoconfigResult a{
        {"i", 993, ConnectionSecurity::tls}, {"s", 465, ConnectionSecurity::tls}, "u", "n", Source::srv};
    AutoconfigResult b = a;
    // Equal values must hash alike. After the change below only inequality is checked, because
    // different values are allowed to share a hash.
    EXPECT_EQ(std::hash<AutoconfigResult>{}(a), std::hash<AutoconfigResult>{}(b));
    b.source = Source::mxISPDB;
    EXPECT_NE(a, b);
}
