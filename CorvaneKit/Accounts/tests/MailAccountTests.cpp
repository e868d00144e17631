#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Accounts/MailAccount.h"

using namespace corvane;

namespace {

const Uuid kAccountID = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const Uuid kIdentityID = *Uuid::parse("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");

MailAccount minimalAccount() {
    return MailAccount(kAccountID, "ann@example.com", "Ann", "ann",
                       ServerSettings{"imap.example.com", 993, ConnectionSecurity::tls},
                       ServerSettings{"smtp.example.com", 587, ConnectionSecurity::startTLS}, false);
}

constexpr const char* kMinimalJson =
    R"({"email":"ann@example.com","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
    R"("imap":{"host":"imap.example.com","port":993,"security":"tls"},"name":"Ann",)"
    R"("smtp":{"host":"smtp.example.com","port":587,"security":"startTLS"},"smtpSavesSentCopy":false,"username":"ann"})";

MailAccount fullAccount() {
    MailAccount account(kAccountID, "bob@example.org", "", "bob@example.org",
                        ServerSettings{"127.0.0.1", 1143, ConnectionSecurity::none},
                        ServerSettings{"smtp.example.org", 465, ConnectionSecurity::tls}, true, std::string("outlook"),
                        std::string("-- \nBob"), 30, AccountAuth::oauth(OAuthProvider::microsoft));
    account.identities = std::vector<MailIdentity>{
        MailIdentity(kIdentityID, "Bob Sales", "sales@example.org", std::nullopt, "", "", true)};
    return account;
}

constexpr const char* kFullJson =
    R"({"auth":"oauth:microsoft","colorIndex":30,"email":"bob@example.org","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
    R"("identities":[{"alwaysBcc":"","catchAll":true,"email":"sales@example.org","id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","name":"Bob Sales","replyTo":""}],)"
    R"("imap":{"host":"127.0.0.1","port":1143,"security":"none"},"name":"","presetID":"outlook",)"
    R"("signature":"-- \nBob","smtp":{"host":"smtp.example.org","port":465,"security":"tls"},)"
    R"("smtpSavesSentCopy":true,"username":"bob@example.org"})";

// The minimal JSON with one member replaced (value given as JSON) or removed (value empty).
std::string withMember(const std::string& key, const std::string& value) {
    nlohmann::json json = nlohmann::json::parse(kMinimalJson);
    if (value.empty())
        json.erase(key);
    else
        json[key] = nlohmann::json::parse(value);
    return json.dump();
}

}  // namespace

TEST(MailAccount, JsonShapesRoundTrip) {
    struct Case {
        MailAccount account;
        std::string json;
    };
    const Case cases[] = {{minimalAccount(), kMinimalJson}, {fullAccount(), kFullJson}};
    for (const Case& c : cases) {
        EXPECT_EQ(encodeJson(c.account).value(), c.json);
        EXPECT_EQ(decodeJson<MailAccount>(c.json).value(), c.account);
    }
}

TEST(MailAccount, AccountFileFormIsPrettyWithSortedKeys) {
    const std::string expected = R"({
  "email": "ann@example.com",
  "id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
  "imap": {
    "host": "imap.example.com",
    "port": 993,
    "security": "tls"
  },
  "name": "Ann",
  "smtp": {
    "host": "smtp.example.com",
    "port": 587,
    "security": "startTLS"
  },
  "smtpSavesSentCopy": false,
  "username": "ann"
})";
    EXPECT_EQ(encodeJson(minimalAccount(), JsonOptions{.pretty = true}).value(), expected);
}

TEST(MailAccount, OptionalFieldsReadAbsentAndStayOut) {
    // Nulls and unknown keys are tolerated; a new account never has an identities key.
    nlohmann::json raw = nlohmann::json::parse(kMinimalJson);
    raw["presetID"] = nullptr;
    raw["identities"] = nullptr;
    raw["futureField"] = {{"x", 1}};
    const std::string json = raw.dump();
    const MailAccount read = decodeJson<MailAccount>(json).value();
    EXPECT_EQ(read, minimalAccount());
    EXPECT_FALSE(read.auth || read.presetID || read.signature || read.colorIndex || read.identities);
    EXPECT_EQ(encodeJson(read).value(), kMinimalJson);
}

TEST(MailAccount, UnreadableRecords) {
    struct Case {
        std::string key;
        std::string value;  // empty: key removed
    };
    const Case cases[] = {
        {"smtpSavesSentCopy", ""},
        {"name", ""},
        {"name", "null"},
        {"id", R"("not-a-uuid")"},
        {"id", "7"},
        {"imap", R"({"host":"imap.example.com","port":993,"security":"TLS"})"},
        {"imap", R"({"host":"imap.example.com","port":993,"security":"ssl"})"},
        {"imap", R"({"host":"imap.example.com","port":993})"},
        {"imap", R"({"host":"imap.example.com","port":"993","security":"tls"})"},
        {"imap", R"({"host":"imap.example.com","port":993.5,"security":"tls"})"},
        {"smtpSavesSentCopy", "1"},
        {"colorIndex", "2.5"},
        {"identities", R"([{"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9"}])"},
    };
    for (const Case& c : cases) {
        const std::string json = withMember(c.key, c.value);
        EXPECT_FALSE(decodeJson<MailAccount>(json).has_value()) << json;
    }
}

TEST(MailAccount, AuthReadingNeverFailsTheRecord) {
    struct Case {
        std::string value;
        std::optional<AccountAuth> expected;
    };
    const Case cases[] = {
        {R"("oauth:microsoft")", AccountAuth::oauth(OAuthProvider::microsoft)},
        {R"("oauth:google")", AccountAuth::password()},
        {R"("token")", AccountAuth::password()},
        {"42", AccountAuth::password()},
        {"null", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto read = decodeJson<MailAccount>(withMember("auth", c.value));
        ASSERT_TRUE(read.has_value()) << c.value;
        EXPECT_EQ(read->auth, c.expected) << c.value;
        EXPECT_EQ(read->usesOAuth(), c.expected && !c.expected->isPassword());
        EXPECT_EQ(read->authMethod(), c.expected.value_or(AccountAuth::password()));
    }
}

TEST(MailAccount, EqualityCoversEveryFieldAndAbsentDiffersFromPassword) {
    MailAccount a = minimalAccount();
    MailAccount b = minimalAccount();
    EXPECT_EQ(std::hash<MailAccount>{}(a), std::hash<MailAccount>{}(b));
    b.colorIndex = 3;
    EXPECT_NE(a, b);
    b = minimalAccount();
    b.auth = AccountAuth::password();
    EXPECT_NE(a, b);  // absent is not the same value as password, though both sign in with one
    b = minimalAccount();
    b.identities = std::vector<MailIdentity>{};
    EXPECT_NE(a, b);
}

TEST(ServerSettings, RequireSecureAllowsNoneOnlyForThisComputer) {
    struct Case {
        std::string host;
        ConnectionSecurity security;
        bool passes;
    };
    const Case cases[] = {
        {" LOCALHOST. ", ConnectionSecurity::none, true},
        {"[::1]", ConnectionSecurity::none, true},
        {"127.0.0.1", ConnectionSecurity::none, true},
        {"127.0.0.2", ConnectionSecurity::none, false},
        {"10.0.0.5", ConnectionSecurity::none, false},
        {" Mail.Example.COM ", ConnectionSecurity::none, false},
        {"mail.example.com", ConnectionSecurity::tls, true},
        {"mail.example.com", ConnectionSecurity::startTLS, true},
    };
    for (const Case& c : cases) {
        const ServerSettings settings{c.host, 25, c.security};
        const auto result = settings.requireSecure();
        EXPECT_EQ(result.has_value(), c.passes) << c.host;
        EXPECT_EQ(settings.isInsecureForRemoteHost(), !c.passes) << c.host;
        if (!result) {
            // The stored host, untouched, in the error and its text.
            EXPECT_EQ(result.error(), MailError::insecureConnection(c.host));
            EXPECT_EQ(result.error().errorDescription(),
                      "The connection to " + c.host +
                          " is set to “None (insecure)”, which would send your password unencrypted. Edit the "
                          "account and choose SSL/TLS or STARTTLS.");
        }
    }
}

TEST(MailAccount, InsecureServerAndAddress) {
    MailAccount account = minimalAccount();
    EXPECT_FALSE(account.hasInsecureServer());
    account.smtp = ServerSettings{"smtp.example.com", 25, ConnectionSecurity::none};
    EXPECT_TRUE(account.hasInsecureServer());
    account.smtp.host = "localhost";
    EXPECT_FALSE(account.hasInsecureServer());
    account.imap.security = ConnectionSecurity::none;
    EXPECT_TRUE(account.hasInsecureServer());

    for (const char* name : {"", "   "}) {
        account.name = name;
        account.email = " ann@example.com ";
        const MailAddress address = account.address();
        EXPECT_EQ(address.name, std::nullopt) << '"' << name << '"';
        EXPECT_EQ(address.email, "ann@example.com");
    }
    account.name = " Ann Lee ";
    EXPECT_EQ(account.address().name, "Ann Lee");
}
