#include "MIME/NormalizedAddress.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(NormalizedAddress, KeysAndRefusals) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Alice@Example.COM", "alice@example.com"},
        {"  <Bob@Example.org>\r\n", "bob@example.org"},
        {"\u2003carol@example.net\u2028", "carol@example.net"},
        {"<< a@b >>", "< a@b >"},  // one pair only, the inside not trimmed again
        {"Dana <dana@example.com>", "dana <dana@example.com>"},  // no header parsing
        {"a@b@c", "a@b@c"},
        {"<a@\r\n>", "a@\r\n"},  // the line break is one character after the at sign
        {"<>", std::nullopt},
        {"@example.com", std::nullopt},
        {"alice@", std::nullopt},
        {"no-at-sign", std::nullopt},
        {"a@\u0301", std::nullopt},  // the combining mark makes "@\u0301" one character, not an at sign
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(normalizedAddress(text), expected) << text;
}

}  // namespace
}  // namespace corvane
