// A one-time code as shown: long all-number codes in two halves, everything else as found.
#include <gtest/gtest.h>

#include "Kit/core/CodeGrouping.h"

namespace corvane {
namespace {

TEST(CodeGrouping, SplitsLongNumberCodesInTwoAndLeavesTheRestAlone) {
    const std::pair<const char*, const char*> cases[] = {
        {"123456", "123 456"},
        {"1234567", "123 4567"},
        {"12345678", "1234 5678"},
        {"123456789", "1234 56789"},
        {"12345", "12345"},    // too short
        {"12A456", "12A456"},  // a letter
        {"AB12CD34", "AB12CD34"},
        {"\u0661\u0662\u0663\u0664\u0665\u0666",
         "\u0661\u0662\u0663 \u0664\u0665\u0666"},  // Arabic-Indic digits
        {"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17",
         "\uFF11\uFF12\uFF13 \uFF14\uFF15\uFF16\uFF17"},  // full width
        {"", ""},
    };
    for (const auto& [code, shown] : cases) EXPECT_EQ(CodeGrouping::groupedCode(code), shown) << code;
}

}  // namespace
}  // namespace corvane
