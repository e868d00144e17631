/*
 * Feeds byte chunks to a LineFramer and compares the items that come back: finished lines, or an
 * oversized marker once a line passes the cap. A framer keeps its unfinished line between append
 * calls, so the table cases start with a new one and the order of chunks matters. The last test
 * cuts one stream two ways and expects equal items, which ties the rules to the bytes and not to
 * the chunk borders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MCP/LineFramer.h"

using corvane::LineFramer;
using Item = LineFramer::Item;
using Items = std::vector<Item>;

namespace {

Items feed(LineFramer& framer, const std::vector<std::string>& chunks) {
    Items all;
    for (const auto& chunk : chunks) {
        for (auto& item : framer.append(chunk)) all.push_back(std::move(item));
    }
    return all;
}

}  // namespace

TEST(LineFramer, CutsLinesAcrossCalls) {
    LineFramer framer;
    EXPECT_EQ(framer.append("a\nb"), Items{Item::line("a")});
    EXPECT_EQ(framer.append("\n"), Items{Item::line("b")});
    EXPECT_TRUE(framer.append("never ended").empty());
}

TEST(LineFramer, LineEndsBlanksAndSpaces) {
    struct Case {
        std::string bytes;
        Items expected;
    };
    // The literal with \xFF is split because a hex escape swallows any hex digit after it, and b
    // is one. The lone FF byte is not valid UTF-8 and comes out as EF BF BD, which is U+FFFD.
    const Case cases[] = {
        {"x\r\n", {Item::line("x")}},
        {"x\r\r\n", {Item::line("x\r")}},
        {"\n", {}},
        {"   \n", {}},
        {"\t\r\n", {}},
        {"\xC2\xA0\xE2\x80\x83\n", {}},  // Unicode space separators are blank too
        {"\r\r\n", {Item::line("\r")}},  // only one carriage return is dropped
        {"  {}  \n", {Item::line("  {}  ")}},
        {"a\xFF"
         "b\n",
         {Item::line("a\xEF\xBF\xBD"
                     "b")}},
        {"one\ntwo\n\nthree\n", {Item::line("one"), Item::line("two"), Item::line("three")}},
    };
    for (const auto& c : cases) {
        LineFramer framer;
        EXPECT_EQ(framer.append(c.bytes), c.expected) << c.bytes;
    }
}

TEST(LineFramer, CapCountsCarriageReturnAndDropsTheRestOfTheLine) {
    struct Case {
        std::vector<std::string> chunks;
        Items expected;
    };
    // In the chunked case 2 + 2 bytes just fit the cap of 4 and "e" passes it; "fgh" and "ijk"
    // then add no second marker.
    const Case cases[] = {
        {{"abcd\n"}, {Item::line("abcd")}},
        {{"abcd\r\n"}, {Item::oversized()}},
        {{"abcdefgh\nok\n"}, {Item::oversized(), Item::line("ok")}},
        {{"abcdefgh"}, {Item::oversized()}},  // reported before the line ends
        {{"ab", "cd", "e", "fgh", "ijk\n", "ok\n"}, {Item::oversized(), Item::line("ok")}},
        {{"abcde", "\nabcde\n"}, {Item::oversized(), Item::oversized()}},
    };
    for (const auto& c : cases) {
        LineFramer framer(4);
        EXPECT_EQ(feed(framer, c.chunks), c.expected);
    }

    // After the cap nothing more of the line is kept, however long it runs.
    LineFramer framer(4);
    EXPECT_EQ(framer.append("abcdef"), Items{Item::oversized()});
    EXPECT_TRUE(framer.discarding());
    EXPECT_TRUE(framer.append(std::string(1 << 20, 'x')).empty());
    EXPECT_TRUE(framer.buffer().empty());
    // The first line feed only ends the dropped line, which was already reported.
    EXPECT_EQ(framer.append("\nok\n"), Items{Item::line("ok")});
    EXPECT_FALSE(framer.discarding());
}

TEST(LineFramer, ByteByByteMatchesOneCall) {
    const std::string stream = "{\"a\":1}\r\n\n  x  \ntoo long for the cap\nend\r\n";
    // The JSON line takes 8 bytes with its carriage return and fits into 12; the long line has 20.
    LineFramer whole(12);
    const Items expected = whole.append(stream);
    LineFramer bytes(12);
    Items got;
    for (char c : stream) {
        for (auto& item : bytes.append(std::string(1, c))) got.push_back(std::move(item));
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(expected,
              (Items{Item::line("{\"a\":1}"), Item::line("  x  "), Item::oversized(), Item::line("end")}));
}
