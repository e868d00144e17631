#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MessageList/ListRowText.h"

namespace corvane {
namespace {

TEST(ListRowText, SenderSummary) {
    const struct {
        std::vector<std::string> names;
        std::int64_t limit;
        std::string expected;
    } cases[] = {
        // Addresses shorten to their local part; repeats of a short name go.
        {{"  Ann Lee ", "ann.lee@example.com", "Ann"}, 3, "Ann, ann.lee"},
        {{"Ann", "Bob", "Cy", "Dee"}, 3, "Ann, Bob \u2026 Dee"},
        {{"Ann", "Bob", "Cy", "Dee"}, 4, "Ann, Bob, Cy, Dee"},
        {{"Ann", "Bob", "Cy", "Dee"}, 9, "Ann, Bob, Cy, Dee"},
        {{"Ann", "Bob", "Cy", "Dee"}, 2, "Ann \u2026 Dee"},
        // A single name (after blanks go) stays whole; all blank gives nothing.
        {{" \tJ\u00FCrgen M\u00FCller  "}, 3, "J\u00FCrgen M\u00FCller"},
        {{"", " \t ", "Zo\u00EB Martin"}, 3, "Zo\u00EB Martin"},
        {{" ", "\t", ""}, 3, ""},
        {{}, 3, ""},
        // Nothing but separators: the name is its own short name.
        {{"@@", "Bob Stone"}, 3, "@@, Bob"},
        // Two people with one first name collapse to one short name.
        {{"Zo\u00EB Martin", "Zo\u00EB Other", "\u674E \u96F7"}, 3, "Zo\u00EB, \u674E"},
        // The comparison is exact: letter case keeps them apart.
        {{"ann x", "Ann y"}, 3, "ann, Ann"},
    };
    for (const auto& c : cases) EXPECT_EQ(ListRowText::senderSummary(c.names, c.limit), c.expected) << c.expected;
}

TEST(ListRowText, AddressHint) {
    const std::set<std::string> own{"me@example.com"};
    const struct {
        std::optional<std::string> name, address, expected;
    } cases[] = {
        {"Ann", "Ann@Example.COM", "ann@example.com"},
        {"Ann", " <ann@example.com> ", "ann@example.com"},
        {"\u00C9lise Dupont", "elise@example.fr", "elise@example.fr"},
        // The name already shows the address, in any letter case.
        {"ANN@EXAMPLE.COM", "ann@example.com", std::nullopt},
        {"\u00C9LISE <ELISE@EXAMPLE.FR>", "elise@example.fr", std::nullopt},
        {std::nullopt, "ann@example.com", std::nullopt},
        {" \t ", "ann@example.com", std::nullopt},
        {"Me", "ME@example.com", std::nullopt},
        {"Ann", "not-an-address", std::nullopt},
        {"Ann", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListRowText::addressHint(c.name, c.address, own), c.expected) << c.address.value_or("-");
        EXPECT_EQ(ListRowText::addressHint(c.name, c.address,
                                           [&](std::string_view a) { return own.contains(std::string(a)); }),
                  c.expected);
    }
}

}  // namespace
}  // namespace corvane
