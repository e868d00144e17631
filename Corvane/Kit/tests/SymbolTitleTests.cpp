/*
 * Runs SymbolTitle::of over a table of symbol names and expected titles, printing the symbol when
 * a pair fails.
 */
#include "Kit/core/SymbolTitle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace corvane {
namespace {

// Empty pieces must leave no stray spaces: ".music..note." holds two words and three empty pieces,
// and has to give "Music Note".
TEST(SymbolTitle, EachPieceBetweenDotsStartsUpperCaseAndEmptyPiecesGo) {
    const std::pair<std::string, std::string> cases[] = {{"building.2", "Building 2"},
                                                         {"graduationcap", "Graduationcap"},
                                                         {"dollarsign.circle", "Dollarsign Circle"},
                                                         {"a.b.c", "A B C"},
                                                         {".music..note.", "Music Note"},
                                                         {"", ""}};
    for (const auto& [symbol, title] : cases) EXPECT_EQ(SymbolTitle::of(symbol), title) << symbol;
}

}  // namespace
}  // namespace corvane
