#include <gtest/gtest.h>

#include <string>

#include "Accounts/ListHeaders.h"

using namespace corvane;

TEST(ListHeaders, JsonWritesOnlyPresentValues) {
    struct Case {
        ListHeaders headers;
        std::string json;
    };
    const Case cases[] = {
        {ListHeaders{.listID = "<news.example.com>"}, R"({"listID":"<news.example.com>"})"},
        {ListHeaders{.listID = "a", .listUnsubscribe = "<https://x.example/u>", .listUnsubscribePost = "List-Unsubscribe=One-Click",
                     .precedence = "bulk", .autoSubmitted = "auto-generated"},
         R"({"autoSubmitted":"auto-generated","listID":"a","listUnsubscribe":"<https://x.example/u>","listUnsubscribePost":"List-Unsubscribe=One-Click","precedence":"bulk"})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeJson(c.headers).value(), c.json);
        EXPECT_EQ(decodeJson<ListHeaders>(c.json).value(), c.headers);
    }
    // Null and missing keys read as absent; a value of another type fails.
    EXPECT_EQ(decodeJson<ListHeaders>(R"({"precedence":null,"other":3})").value(), ListHeaders{});
    EXPECT_FALSE(decodeJson<ListHeaders>(R"({"precedence":5})").has_value());
}

TEST(ListHeaders, EqualRecordsHashEqually) {
    const ListHeaders a{.precedence = "list"};
    ListHeaders b;
    b.precedence = "list";
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ListHeaders>{}(a), std::hash<ListHeaders>{}(b));
    EXPECT_NE(a, (ListHeaders{.autoSubmitted = "list"}));
}

TEST(ListHeaders, BulkPrecedenceInAnyLetterCase) {
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, false}, {"bulk", true},  {"List", true},      {"JUNK", true},
        {"first-class", false}, {"", false}, {"mailing-list", true},
    };
    for (const auto& [precedence, bulk] : cases) {
        ListHeaders headers;
        headers.precedence = precedence;
        EXPECT_EQ(headers.isBulkPrecedence(), bulk) << precedence.value_or("(absent)");
    }
}
