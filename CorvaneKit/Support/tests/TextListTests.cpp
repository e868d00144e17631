#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Support/TextList.h"

using namespace corvane;

// The list gives back what went in: empty texts, UTF-8, texts longer than one length byte counts;
// by index, from either end, by iteration and as a vector. Equal lists hash alike however built.
TEST(TextList, KeepsTheTextsAsGiven) {
    const std::vector<std::string> texts = {"<a@x.test>", "", "Grüße", std::string(300, 'r'), "<z@x.test>"};
    const TextList lists[] = {TextList(texts),
                              {"<a@x.test>", "", "Grüße", std::string(300, 'r'), "<z@x.test>"}};
    for (const TextList& list : lists) {
        EXPECT_EQ(list.size(), texts.size());
        EXPECT_FALSE(list.empty());
        EXPECT_EQ(list, texts);
        EXPECT_EQ(list, lists[0]);
        EXPECT_EQ(list.vector(), texts);
        EXPECT_EQ(std::vector<std::string>(list), texts);
        EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), texts);
        EXPECT_EQ(list.front(), "<a@x.test>");
        EXPECT_EQ(list.back(), "<z@x.test>");
        EXPECT_EQ(list[3], texts[3]);
        EXPECT_THROW((void)list.at(5), std::out_of_range);
        EXPECT_EQ(std::hash<TextList>{}(list), std::hash<TextList>{}(lists[0]));
    }
    // One empty text is a list of one, not an empty list.
    EXPECT_EQ(TextList({""}).size(), 1u);
    EXPECT_NE(TextList({""}), TextList());
    EXPECT_NE(TextList({"a", "b"}), TextList({"ab"}));
    EXPECT_NE(lists[0], std::vector<std::string>(texts.begin(), texts.end() - 1));
    EXPECT_TRUE(TextList().empty());
    EXPECT_EQ(TextList().size(), 0u);
    EXPECT_EQ(TextList(), std::vector<std::string>{});

    TextList copy = lists[0];
    copy = TextList({"other"});
    EXPECT_EQ(lists[0], texts);  // copies hold bytes of their own
}

// Written and read as an array of strings; a member that isn't one fails.
TEST(TextList, JsonAsAnArrayOfStrings) {
    const std::vector<std::string> texts = {"<a@x.test>", "", "a/b"};
    EXPECT_EQ(encodeJson(TextList(texts)).value(), encodeJson(texts).value());
    EXPECT_EQ(decodeJson<TextList>(R"(["<a@x.test>","","a/b"])").value(), TextList(texts));
    EXPECT_EQ(encodeJson(TextList()).value(), "[]");
    EXPECT_FALSE(decodeJson<TextList>(R"(["a",1])").has_value());
    EXPECT_FALSE(decodeJson<TextList>(R"("a")").has_value());
}
