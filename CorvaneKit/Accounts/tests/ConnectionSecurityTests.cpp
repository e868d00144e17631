#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Accounts/ConnectionSecurity.h"

using namespace corvane;

TEST(ConnectionSecurity, LoopbackHosts) {
    struct Case {
        std::string host;
        bool loopback;
    };
    const Case cases[] = {
        {"localhost", true},
        {" \tLocalHost. ", true},
        {"127.0.0.1", true},
        {"::1", true},
        {"[::1]", true},
        {"[0:0:0:0:0:0:0:1]", true},
        {"[::1].", false},  // brackets are tested first, and fail on the dot
        {"localhost..", false},
        {"localhost\n", false},  // line breaks are not trimmed
        {"127.0.0.2", false},
        {"0000::1", false},
        {"localhost.localdomain", false},
        {"192.168.1.10", false},
        {"", false},
        {"[]", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ConnectionSecurity::isLoopbackHost(c.host), c.loopback) << '"' << c.host << '"';
}

TEST(ConnectionSecurity, ChoicesOfferNoneOnlyForThisComputer) {
    using V = std::vector<ConnectionSecurity>;
    EXPECT_EQ(ConnectionSecurity::choices("LOCALHOST"),
              (V{ConnectionSecurity::tls, ConnectionSecurity::startTLS, ConnectionSecurity::none}));
    EXPECT_EQ(ConnectionSecurity::choices("mail.example.com"), (V{ConnectionSecurity::tls, ConnectionSecurity::startTLS}));
}

TEST(ConnectionSecurity, TextsAndJson) {
    struct Case {
        ConnectionSecurity security;
        std::string raw;
        std::string display;
    };
    const Case cases[] = {
        {ConnectionSecurity::tls, "tls", "SSL/TLS"},
        {ConnectionSecurity::startTLS, "startTLS", "STARTTLS"},
        {ConnectionSecurity::none, "none", "None (insecure)"},
    };
    ASSERT_EQ(ConnectionSecurity::allCases().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(ConnectionSecurity::allCases()[i], c.security);
        EXPECT_EQ(c.security.rawValue(), c.raw);
        EXPECT_EQ(c.security.displayName(), c.display);
        EXPECT_EQ(encodeJson(c.security).value(), "\"" + c.raw + "\"");
        EXPECT_EQ(decodeJson<ConnectionSecurity>("\"" + c.raw + "\"").value(), c.security);
    }
    for (const char* json : {"\"TLS\"", "\"starttls\"", "\"ssl\"", "\"\"", "0", "null"})
        EXPECT_FALSE(decodeJson<ConnectionSecurity>(json).has_value()) << json;
}
