// A plain body cut into blocks: together they are the text, none runs much past a block's length,
// each ends after a line break where the text has one in reach, and no cut splits a UTF-8 scalar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kit/core/PlainBodyBlocks.h"

namespace corvane::testing {
namespace {

using PlainBodyBlocks::longest;
using PlainBodyBlocks::target;

// The starts are byte offsets: each block runs to the next start and the last one to the end of
// the text. Starts 0 and 5 in an 8-byte text give blocks of 5 and 3 bytes; no starts give no
// blocks.
std::vector<std::string> plainBlocksOf(const std::string& text) {
    const auto starts = PlainBodyBlocks::starts(text);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < starts.size(); ++i)
        out.push_back(text.substr(starts[i], (i + 1 < starts.size() ? starts[i + 1] : text.size()) - starts[i]));
    return out;
}

// Adds whole pieces only, so the result can run past the asked size by less than one piece: "€" is
// 3 bytes, and 100'000 gives 33,334 of them, 100,002 bytes. The piece must not be empty, or the
// loop would not end.
std::string repeatedPlainPiece(const std::string& piece, std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += piece;
    return out;
}

TEST(PlainBodyBlocks, CutsEveryShapeOfTextIntoBlocksThatMakeItUp) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t blocks;  // 0: more than one, however many
        // How every block but the last ends: "\n", " " or "" (anywhere on a scalar's start).
        std::string ending;
    };
    const std::vector<Case> cases{
        {"empty", "", 0, ""},
        {"a short note", "Lunch on Friday?\n\nAnn", 1, ""},
        {"exactly one block", std::string(target, 'a'), 1, ""},
        {"lines of mail", repeatedPlainPiece("The figures for the quarter are attached, please review them.\r\n", 200'000), 0,
         "\n"},
        {"paragraphs", repeatedPlainPiece("One line of a paragraph.\nAnother line of it.\n\n", 100'000), 0, "\n"},
        {"one long line of words", repeatedPlainPiece("word ", 100'000), 0, " "},
        {"one long line without spaces", repeatedPlainPiece("€", 100'000), 0, ""},
        {"a line break just past a block's reach", std::string(longest, 'x') + "\nrest", 2, "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto blocks = plainBlocksOf(c.text);
        std::string joined;
        for (const auto& block : blocks) joined += block;
        EXPECT_EQ(joined, c.text);
        // An empty text has no blocks at all, so this row leaves before its block count of 0 could
        // be read as "more than one".
        if (c.text.empty()) {
            EXPECT_TRUE(blocks.empty());
            continue;
        }
        if (c.blocks > 0) {
            EXPECT_EQ(blocks.size(), c.blocks);
        } else {
            // Integer division rounds down, so a text of 3.5 times the longest block needs at
            // least 4 blocks.
            EXPECT_GT(blocks.size(), c.text.size() / longest);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const auto& block = blocks[i];
            // The one extra byte is for a line break just past the limit: in the last row the
            // first block takes all of the x's and the break, leaving "rest".
            EXPECT_LE(block.size(), longest + 1) << i;
            // A UTF-8 continuation byte has the form 10xxxxxx. "€" is E2 82 AC, so a block
            // starting at 82 gives 82 & C0 = 80 and fails.
            EXPECT_NE(static_cast<unsigned char>(block.front()) & 0xC0, 0x80) << "block " << i << " starts mid-scalar";
            // The last block takes what remains, so it may be short and end anywhere.
            if (i + 1 == blocks.size()) continue;
            EXPECT_GE(block.size(), target) << i;
            if (!c.ending.empty()) {
                EXPECT_TRUE(block.ends_with(c.ending)) << i;
            }
        }
    }
}

// One line break at most is dropped, with "\r\n" counting as one: "para\n\n" keeps its first
// break. A lone "\r" or a final space is text and stays.
TEST(PlainBodyBlocks, ABlockShowsWithoutTheLineBreakItEndsWith) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"line\n", "line"},   {"line\r\n", "line"}, {"para\n\n", "para\n"},
        {"no break", "no break"}, {"cut at a space ", "cut at a space "}, {"ends in\r", "ends in\r"},
    };
    for (const auto& [block, shown] : cases) EXPECT_EQ(PlainBodyBlocks::shown(block), shown) << block;
}

}  // namespace
}  // namespace corvane::testing
