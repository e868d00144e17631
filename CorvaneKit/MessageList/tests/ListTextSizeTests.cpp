// The three stored list settings: raw values, titles and their JSON form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageList/ListDensity.h"
#include "MessageList/ListTextSize.h"
#include "MessageList/PreviewLines.h"

namespace corvane {
namespace {

TEST(ListTextSize, RawValuesTitlesAndJson) {
    // Joining raw value, titles and scale into one string per size also tests the order of
    // allCases(). std::to_string prints six decimals, hence 0.920000.
    std::vector<std::string> seen;
    for (const ListTextSize size : ListTextSize::allCases())
        seen.push_back(std::string(size.rawValue()) + "|" + std::string(size.title()) + "|" +
                       std::string(size.shortTitle()) + "|" + std::to_string(size.scale()));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"small|Small|S|0.920000", "medium|Medium|M|1.000000",
                                        "large|Large|L|1.120000", "extraLarge|Extra Large|XL|1.260000"}));
    // Lookup is exact about letter case: "Large" is a title, and the raw value is "large".
    EXPECT_EQ(ListTextSize::fromRawValue("Large"), std::nullopt);
    EXPECT_EQ(encodeJson(ListTextSize(ListTextSize::extraLarge)).value(), "\"extraLarge\"");
    EXPECT_FALSE(decodeJson<ListTextSize>("\"huge\""));

    // The raw value is an integer here, and 3 and -1 are out of range. The JSON form is a bare
    // number, so the string "1" fails to decode, and so does the number 7.
    EXPECT_EQ(PreviewLines::fromRawValue(2), PreviewLines::two);
    EXPECT_EQ(PreviewLines::fromRawValue(3), std::nullopt);
    EXPECT_EQ(PreviewLines::fromRawValue(-1), std::nullopt);
    EXPECT_EQ(PreviewLines(PreviewLines::one).title(), "1 Line");
    EXPECT_EQ(encodeJson(PreviewLines(PreviewLines::two)).value(), "2");
    EXPECT_EQ(decodeJson<PreviewLines>("0").value(), PreviewLines::none);
    EXPECT_FALSE(decodeJson<PreviewLines>("\"1\""));
    EXPECT_FALSE(decodeJson<PreviewLines>("7"));

    // Density is stored as a string again, and its title "Compact" is not accepted as a raw value.
    EXPECT_EQ(ListDensity::allCases().size(), 2U);
    EXPECT_EQ(ListDensity(ListDensity::compact).title(), "Compact");
    EXPECT_EQ(decodeJson<ListDensity>("\"comfortable\"").value(), ListDensity::comfortable);
    EXPECT_EQ(ListDensity::fromRawValue("Compact"), std::nullopt);
}

}  // namespace
}  // namespace corvane
