// Shared texts: copies and texts made one after another hold one block, an assignment gives the
// value a text of its own, and every copy reads its own text whatever the others do.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Support/SharedText.h"

namespace corvane {
namespace {

TEST(SharedText, CopiesAndEqualTextsMadeInARowShareOneBlock) {
    const SharedText path(std::string("Archive/2024/Projects/Corvane"));
    SharedText copy = path;
    EXPECT_TRUE(copy.sharesWith(path));
    EXPECT_EQ(copy.data(), path.data()) << "no byte was copied";
    EXPECT_TRUE(SharedText("Archive/2024/Projects/Corvane").sharesWith(path)) << "the same text again";

    copy = "INBOX";
    EXPECT_FALSE(copy.sharesWith(path));
    EXPECT_EQ(path, "Archive/2024/Projects/Corvane");
    EXPECT_EQ(copy, "INBOX");

    // Another text in between, as a summary's mailbox and subject take turns: still one block.
    EXPECT_TRUE(SharedText("Archive/2024/Projects/Corvane").sharesWith(path)) << "after one other text";
    // Many others in between: the earlier one is made anew, and each reads its own.
    for (const char* other : {"Sent", "Drafts", "Trash", "Junk", "Lists"}) (void)SharedText(other);
    const SharedText again("Archive/2024/Projects/Corvane");
    EXPECT_FALSE(again.sharesWith(path));
    EXPECT_EQ(again, path) << "equal by content";

    EXPECT_TRUE(SharedText().empty());
    EXPECT_TRUE(SharedText("").empty());
    EXPECT_EQ(SharedText(), SharedText(std::string()));
    EXPECT_FALSE(SharedText().sharesWith(SharedText())) << "nothing is not shared";
}

TEST(SharedText, ReadsAsAString) {
    const SharedText path("Lists/dev");
    const std::string& text = path;
    EXPECT_EQ(text, "Lists/dev");
    EXPECT_EQ(std::string("Lists/dev"), path);
    EXPECT_EQ(std::string_view("Lists/dev"), path);
    EXPECT_EQ("/" + path + "\x1F" + "7",
              "/Lists/dev\x1F"
              "7");
    EXPECT_EQ(std::string("a/") + path, "a/Lists/dev");
    EXPECT_TRUE(path.starts_with("Lists/"));
    EXPECT_EQ(path.find('/'), 5u);
    EXPECT_EQ(path.substr(6), "dev");
    EXPECT_LT(SharedText("Archive"), path);
    EXPECT_LT(path, std::string("Zeta"));

    std::map<std::string, int> counts;
    ++counts[path];
    EXPECT_EQ(counts.at("Lists/dev"), 1);
    EXPECT_EQ(std::hash<SharedText>{}(path), std::hash<std::string>{}("Lists/dev"));
}

// Copies made and dropped on several threads at once: the last one out frees the block once, and
// every reader sees its text all along (the sanitizer build checks the freeing).
TEST(SharedText, CopiesCanBeMadeAndDroppedOnSeveralThreads) {
    const SharedText path(std::string(100, 'p'));
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&path, &wrong, t] {
            for (int round = 0; round < 20000; ++round) {
                std::vector<SharedText> copies(4, path);
                SharedText made(std::string(100, 'p'));
                if (copies.back() != made) ++wrong[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
    EXPECT_EQ(path, std::string(100, 'p'));
}

}  // namespace
}  // namespace corvane
