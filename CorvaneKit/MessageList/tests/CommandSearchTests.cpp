/*
 * Ranks commands against typed text. The score is that of the best matching field, with no value
 * when nothing matches; search then sorts by it, keeps catalogue order between equals and cuts the
 * list at the limit. Query and fields are compared without regard to case or accents, and blanks
 * around the query don't count.
 */
#include "MessageList/CommandSearch.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

CommandItem item(std::string id, std::string title, std::vector<std::string> keywords = {},
                 std::optional<std::string> subtitle = std::nullopt) {
    return CommandItem{
        std::move(id), std::move(title), std::move(subtitle), std::move(keywords), std::nullopt, "symbol",
        "Go"};
}

TEST(CommandSearch, ScoresTheBestField) {
    struct Case {
        std::string_view query;
        CommandItem item;
        std::optional<int> expected;
    };
    // The scores fall with the looseness of the match: 100 for the whole title, 90 for its start,
    // 75 for the start of a later word, 55 for text inside a word, 50 for initials (sam in Show
    // All Mail) and 30 for letters merely in order. A blank query scores 0, which is a match,
    // unlike nullopt.
    const Case cases[] = {
        {"  ", item("a", "Archive"), 0},
        {"ARCH\xC3\x8D"
         "VE",
         item("a", "Archive"), 100},
        {" archive\t", item("a", "Arch\xC3\xADve"), 100},
        {"arch", item("a", "Archive"), 90},
        {"arch", item("a", "Move", {"arch"}), 95},
        {"arch", item("a", "Archive", {"arch"}), 95},  // the keyword's 95 beats the title's 90
        {"all", item("m", "Show All Mail"), 75},
        {"ow", item("m", "Show All Mail"), 55},
        {"sam", item("m", "Show All Mail"), 50},
        {"sa", item("i", "Sample"), 90},
        {"sml", item("i", "Sample"), 30},
        {"spm", item("i", "Sample"), std::nullopt},
        {"spl", item("i", "Spellcheck"), 30},
        {"shml", item("m", "Show All Mail"), 30},
        {"sh ml", item("m", "Show All Mail"), 30},  // spaces count only for the letters-in-order test
        {"smx", item("m", "Show All Mail"), std::nullopt},
        {"inbox", item("g", "Go", {}, "Jump to the inbox"), 70},
        {"x", item("g", "Go", {""}, ""), std::nullopt},  // empty fields never match
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandSearch::score(c.query, c.item), c.expected) << c.query << " / " << c.item.title;
}

TEST(CommandSearch, OrdersByScoreThenCatalogueOrder) {
    const std::vector<CommandItem> catalogue{item("1", "Archive All"), item("2", "Archive"),
                                             item("3", "Trash"), item("4", "Archived Mail")};
    const auto ids = [](const std::vector<CommandItem>& found) {
        std::string out;
        for (const auto& i : found) out += i.id;
        return out;
    };
    // Item 2 is the whole title and scores 100; items 1 and 4 both start with the query, score 90
    // and stay in catalogue order; Trash drops out.
    EXPECT_EQ(ids(CommandSearch::search("archive", CommandCatalogue(catalogue), 40)), "214");
    EXPECT_EQ(ids(CommandSearch::search("archive", CommandCatalogue(catalogue), 2)), "21");
    // A blank query gives every item the same 0, so the catalogue's first three come back
    // unchanged.
    EXPECT_EQ(ids(CommandSearch::search(" ", CommandCatalogue(catalogue), 3)), "123");
    EXPECT_EQ(ids(CommandSearch::search("", CommandCatalogue(catalogue), 0)), "");
}

}  // namespace
}  // namespace corvane
