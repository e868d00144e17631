// A long plain text as rows: the visible text's blocks, the fold, the quoted text's blocks while
// unfolded; Select All's copy is the whole text shown.
#include <gtest/gtest.h>

#include <string>

#include "Kit/core/PlainBodyBlocks.h"
#include "Kit/qt/PlainBodyModel.h"
#include "Kit/tests/PlainBodyRows.h"
#include "Kit/tests/QtTestApp.h"

namespace corvane::testing {
namespace {

TEST(PlainBodyModel, ShowsTheBlocksThenTheFoldThenTheQuotedBlocksWhileUnfolded) {
    corvane::test::qtApp();
    PlainBodyModel model;
    const std::string visible = plainBodyProse(20'000);
    const std::string quoted = plainBodyProse(9'000);
    model.show("a", nullptr, visible, quoted);
    auto rows = plainRowsOf(model);
    const auto bodyRows = PlainBodyBlocks::starts(visible).size();
    ASSERT_GT(bodyRows, 1u);
    ASSERT_EQ(rows.size(), bodyRows + 1);
    EXPECT_EQ(rows.back().kind, QStringLiteral("fold"));
    EXPECT_TRUE(rows.back().opens);
    // The blocks end at line breaks: plainRowsText by line breaks again they are the text.
    EXPECT_EQ(plainRowsText(rows, QStringLiteral("body")) + QStringLiteral("\n"), QString::fromStdString(visible));
    EXPECT_FALSE(rows.front().opens);

    model.setQuotesShown(true);
    rows = plainRowsOf(model);
    ASSERT_EQ(rows.size(), bodyRows + 1 + PlainBodyBlocks::starts(quoted).size());
    EXPECT_EQ(rows[bodyRows + 1].kind, QStringLiteral("quoted"));
    EXPECT_TRUE(rows[bodyRows + 1].opens);
    EXPECT_FALSE(rows.back().opens);
    EXPECT_EQ(plainRowsText(rows, QStringLiteral("quoted")) + QStringLiteral("\n"), QString::fromStdString(quoted));
    EXPECT_EQ(model.wholeText(), QString::fromStdString(visible + "\n" + quoted));

    model.setQuotesShown(false);
    EXPECT_EQ(model.rowCount(), int(bodyRows + 1));
    EXPECT_EQ(model.wholeText(), QString::fromStdString(visible));

    model.show("b", nullptr, "Short.", std::nullopt);
    rows = plainRowsOf(model);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().text, QStringLiteral("Short."));
}

}  // namespace
}  // namespace corvane::testing
