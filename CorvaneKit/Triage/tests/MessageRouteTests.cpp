/*
 * Checks the two JSON forms of a message route: the user-info payload, whose account key is
 * account, and the encoded form, whose key is accountID. Both must read back into an equal route,
 * and both refuse a missing mailbox or a negative uid. They differ over a messageID of the wrong
 * type: the payload reader ignores it and keeps the route, while the decoder rejects the whole
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "Triage/MessageRoute.h"

namespace corvane {
namespace {

const Uuid kAccount = *Uuid::parse("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");

// The text must be well-formed JSON; what varies is whether its content makes a route.
std::optional<MessageRoute> fromPayload(const std::string& json) {
    auto document = JsonDocument::parse(json);
    EXPECT_TRUE(document) << json;
    return MessageRoute::fromUserInfo(document->reader());
}

TEST(MessageRoute, PayloadsAndTheirRoutes) {
    // Written in lower case while kAccount is parsed from capitals, so the rows also show that the
    // letter case of a UUID doesn't matter.
    const std::string account = R"("account":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee")";
    struct Case {
        std::string payload;
        std::optional<MessageRoute> route;
    };
    // The uid must fit an unsigned 32-bit number: 0 and 4294967295 are the ends of the range,
    // while -1, 4294967296, 4.5 and a string give no route.
    const Case cases[] = {
        {"{" + account + R"(,"mailbox":"INBOX","uid":0})", MessageRoute(kAccount, "INBOX", 0)},
        {"{" + account + R"(,"mailbox":"INBOX","uid":4294967295,"messageID":"<a@b>","code":"x"})",
         MessageRoute(kAccount, "INBOX", 4294967295U, "<a@b>")},
        {"{" + account + R"(,"mailbox":"INBOX","uid":7,"messageID":12})", MessageRoute(kAccount, "INBOX", 7)},
        {"{" + account + R"(,"mailbox":"INBOX","uid":-1})", std::nullopt},
        {"{" + account + R"(,"mailbox":"INBOX","uid":4294967296})", std::nullopt},
        {"{" + account + R"(,"mailbox":"INBOX","uid":"42"})", std::nullopt},
        {"{" + account + R"(,"mailbox":"INBOX","uid":4.5})", std::nullopt},
        {"{" + account + R"(,"uid":42})", std::nullopt},
        {"{" + account + R"(,"mailbox":3,"uid":42})", std::nullopt},
        {R"({"account":"not-a-uuid","mailbox":"INBOX","uid":42})", std::nullopt},
        {R"({"account":7,"mailbox":"INBOX","uid":42})", std::nullopt},
        {R"({"mailbox":"INBOX","uid":42})", std::nullopt},
        {R"([1,2])", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(fromPayload(c.payload), c.route) << c.payload;
}

TEST(MessageRoute, BothFormsRoundTrip) {
    for (const MessageRoute& route :
         {MessageRoute(kAccount, "Archive/2025", 42, "<a@b>"), MessageRoute(kAccount, "INBOX", 1)}) {
        const JsonDocument payload = route.userInfo();
        EXPECT_EQ(MessageRoute::fromUserInfo(payload.reader()), route);
        const auto text = encodeJson(route);
        ASSERT_TRUE(text);
        EXPECT_EQ(decodeJson<MessageRoute>(*text), route) << *text;
        // The key is written only when there is an ID; the second route has none.
        EXPECT_EQ(text->find("messageID") != std::string::npos, route.messageID.has_value()) << *text;
    }
    // Keys come out sorted and the UUID in capitals, so the text can be compared whole.
    EXPECT_EQ(
        *MessageRoute(kAccount, "INBOX", 5, "<a@b>").userInfo().text(),
        R"({"account":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","mailbox":"INBOX","messageID":"<a@b>","uid":5})");

    // A null messageID counts as absent, unlike the number 2 in the list below, which makes
    // decoding fail.
    EXPECT_EQ(decodeJson<MessageRoute>(
                  R"({"accountID":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","mailbox":"M","uid":1,)"
                  R"("messageID":null})"),
              MessageRoute(kAccount, "M", 1));
    for (const char* bad :
         {R"({"accountID":"x","mailbox":"M","uid":1})",
          R"({"accountID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","uid":1})",
          R"({"accountID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","mailbox":"M","uid":-1})",
          R"({"accountID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","mailbox":"M","uid":1,"messageID":2})"})
        EXPECT_FALSE(decodeJson<MessageRoute>(bad)) << bad;
}

TEST(MessageRoute, TheMessageIDTakesPartInEquality) {
    const MessageRoute without(kAccount, "INBOX", 1);
    const MessageRoute with(kAccount, "INBOX", 1, "<a@b>");
    EXPECT_NE(without, with);
    EXPECT_NE(with, MessageRoute(kAccount, "INBOX", 1, ""));
    // The third route equals the first, so the set keeps two. That works only if equal routes also
    // hash equally.
    const std::unordered_set<MessageRoute> routes{without, with, MessageRoute(kAccount, "INBOX", 1)};
    EXPECT_EQ(routes.size(), 2U);
}

}  // namespace
}  // namespace corvane
