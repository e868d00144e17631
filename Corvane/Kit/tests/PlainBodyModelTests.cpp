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

// A message's text, shown from its parsed text and then again from its rendering once that is
// ready, keeps its rows (a selection being made in them stays); another text or another message
// starts them again.
TEST(PlainBodyModel, TheSameMessagesTextFromItsRenderingKeepsTheRows) {
    corvane::test::qtApp();
    PlainBodyModel model;
    const std::string parsed = plainBodyProse(20'000);
    const std::string rendered = parsed;  // another copy: the rendering's own
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    model.show("m1\x1Fparsed", nullptr, parsed, std::nullopt);
    ASSERT_EQ(resets, 1);
    model.show("m1\x1Frender", nullptr, rendered, std::nullopt);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.identity(), "m1\x1Frender");
    EXPECT_EQ(model.wholeText(), QString::fromStdString(rendered));
    model.show("m1\x1Frender", nullptr, "Another text.", std::nullopt);
    EXPECT_EQ(resets, 2);
    model.show("m2\x1Frender", nullptr, "Another text.", std::nullopt);
    EXPECT_EQ(resets, 3);
}

}  // namespace
}  // namespace corvane::testing
