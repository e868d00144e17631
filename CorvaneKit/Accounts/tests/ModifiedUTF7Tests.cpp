#include <gtest/gtest.h>

#include <string>

#include "Accounts/ModifiedUTF7.h"

using namespace corvane;

TEST(ModifiedUTF7, EncodesAndDecodesKnownNames) {
    struct Case {
        std::string text;
        std::string wire;
    };
    const Case cases[] = {
        {"INBOX", "INBOX"},
        {"A&B", "A&-B"},
        {"Entwürfe", "Entw&APw-rfe"},                                 // one letter, one run
        {"äö", "&AOQA9g-"},                                           // neighbours share a run
        {"Wysłane", "Wys&AUI-ane"},
        {"~peter/mail/台北/日本語", "~peter/mail/&U,BTFw-/&ZeVnLIqe-"},  // "," for "/", no "=" padding
        {"a😀b", "a&2D3eAA-b"},                                       // a surrogate pair in one run
        {"a\tb", "a&AAk-b"},                                          // control characters are encoded too
        {"Корзина", "&BBoEPgRABDcEOAQ9BDA-"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModifiedUTF7::encode(c.text), c.wire) << c.text;
        EXPECT_EQ(ModifiedUTF7::decode(c.wire), c.text) << c.wire;
    }
}

TEST(ModifiedUTF7, DecodingMalformedNamesNeverFails) {
    struct Case {
        std::string wire;
        std::string text;
    };
    const Case cases[] = {
        {"Entwürfe", "Entwürfe"},      // raw UTF-8 without "&" passes through
        {"a&-b&-", "a&b&"},
        {"a&Jjo", "a&Jjo"},            // unterminated run kept as it stands
        {"Ent&APw-w&APw", "Entüw&APw"},  // the rest after an unterminated "&" is kept
        {"a&AA-b", "ab"},              // one byte gives no code unit
        {"x&2D0-y", "x\uFFFDy"},       // a lone high surrogate
        {"x&3gA-y", "x\uFFFDy"},       // a lone low surrogate
        {"x&!!!-y", "xy"},             // nothing decodable
    };
    for (const Case& c : cases) EXPECT_EQ(ModifiedUTF7::decode(c.wire), c.text) << c.wire;
}
