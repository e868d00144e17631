#include <gtest/gtest.h>

#include <string>

#include "Accounts/MailIdentity.h"

using namespace corvane;

namespace {
const Uuid kID = *Uuid::parse("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");
}

TEST(MailIdentity, InitialiserTrimsOnlyTheAddress) {
    const MailIdentity identity(kID, " Ann ", " \tann@example.com\r\n", std::string(" -- \nAnn "), " a@x.com ", "", true);
    EXPECT_EQ(identity.email, "ann@example.com");
    EXPECT_EQ(identity.name, " Ann ");
    EXPECT_EQ(identity.signature, " -- \nAnn ");
    EXPECT_EQ(identity.replyTo, " a@x.com ");
}

TEST(MailIdentity, JsonShapes) {
    struct Case {
        MailIdentity identity;
        std::string json;
    };
    const Case cases[] = {
        {MailIdentity(kID, "Ann", "ann@example.com", std::nullopt, "", "", false),
         R"({"alwaysBcc":"","catchAll":false,"email":"ann@example.com","id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","name":"Ann","replyTo":""})"},
        {MailIdentity(kID, "", "sales@example.com", std::string("Sales"), "Desk <desk@example.com>", "log@example.com", true),
         R"({"alwaysBcc":"log@example.com","catchAll":true,"email":"sales@example.com","id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","name":"","replyTo":"Desk <desk@example.com>","signature":"Sales"})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeJson(c.identity).value(), c.json);
        EXPECT_EQ(decodeJson<MailIdentity>(c.json).value(), c.identity);
    }
}

TEST(MailIdentity, ReadingRequiresEveryKeyButSignature) {
    const std::string full =
        R"({"alwaysBcc":"","catchAll":false,"email":" ann@example.com ","id":"0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9","name":"Ann","replyTo":"","extra":1})";
    const auto read = decodeJson<MailIdentity>(full);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->id, kID);
    EXPECT_EQ(read->email, " ann@example.com ");  // stored as written
    EXPECT_EQ(read->signature, std::nullopt);

    for (const char* key : {"alwaysBcc", "catchAll", "email", "id", "name", "replyTo"}) {
        std::string json = full;
        const std::size_t at = json.find(std::string("\"") + key + "\"");
        const std::size_t comma = json.find(',', at);
        json.erase(at, comma - at + 1);
        EXPECT_FALSE(decodeJson<MailIdentity>(json).has_value()) << key;
    }
    EXPECT_FALSE(decodeJson<MailIdentity>(
                     R"({"alwaysBcc":"","catchAll":"yes","email":"a@b.c","id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","name":"","replyTo":""})")
                     .has_value());
}

TEST(MailIdentity, DerivedAddressesAndDomain) {
    const MailIdentity identity(kID, "", "Sales@Example.COM", std::nullopt,
                                "Desk <desk@example.com>, not-an-address, b@nodot", "log@example.com", true);
    EXPECT_EQ(identity.address(), MailAddress(std::nullopt, "Sales@Example.COM"));
    EXPECT_EQ(identity.domain(), "example.com");
    EXPECT_EQ(identity.replyToAddresses(),
              (std::vector<MailAddress>{MailAddress("Desk", "desk@example.com")}));
    EXPECT_EQ(identity.alwaysBccAddresses(),
              (std::vector<MailAddress>{MailAddress(std::nullopt, "log@example.com")}));
    EXPECT_EQ(MailIdentity(kID, "", "no-at-sign", std::nullopt, "", "", false).domain(), "");

    const MailIdentity tagged = identity.withAddress(" sales+x@example.com");
    EXPECT_EQ(tagged.email, " sales+x@example.com");
    EXPECT_FALSE(tagged.catchAll);
    EXPECT_EQ(tagged.id, identity.id);
}
