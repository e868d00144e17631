// The reader's plain body as rows: the visible text's blocks, the fold, the quoted text's blocks
// while unfolded; the reader hands a message's text over once, and Select All's copy is the whole
// text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include "Reading/core/PlainBodyBlocks.h"
#include "Reading/qt/PlainBodyModel.h"
#include "Reading/qt/ReaderModel.h"
#include "Reading/tests/ReaderInboxTest.h"

namespace corvane::testing {
namespace {

std::string plainBodyProse(std::size_t bytes) {
    std::string out;
    for (int line = 0; out.size() < bytes; ++line)
        out += "Line " + std::to_string(line) + " of the report, with its figures and notes.\n";
    return out;
}

struct PlainRow {
    QString kind;
    bool opens;
    QString text;
};

std::vector<PlainRow> plainRowsOf(const PlainBodyModel& model) {
    std::vector<PlainRow> out;
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto index = model.index(row);
        out.push_back({model.data(index, PlainBodyModel::kindRole).toString(),
                       model.data(index, PlainBodyModel::opensRole).toBool(),
                       model.data(index, PlainBodyModel::textRole).toString()});
    }
    return out;
}

// The rows' texts of one kind, each block on its own line again.
QString plainRowsText(const std::vector<PlainRow>& rows, const QString& kind) {
    QStringList texts;
    for (const auto& row : rows)
        if (row.kind == kind) texts << row.text;
    return texts.join(QStringLiteral("\n"));
}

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

class PlainBodyReaderTest : public ReaderInboxTest {
protected:
    void SetUp() override {
        body = plainBodyProse(300'000);
        startInbox({{1, readerRaw("Friday", body)}, {2, readerRaw("Report", "The report is attached.")}},
                   [](MessageSummary& summary) { summary.messageID = "<" + Uuid::random().string() + "@example.test>"; });
    }
    std::string body;
};

// Through the reader's own wiring: a large plain message reaches the rows a block at a time, its
// text handed over once (not again at each redraw), and Select All's copy is the whole text.
TEST_F(PlainBodyReaderTest, ALargeBodyComesAsBlocksHandedOverOnce) {
    ReaderModel reader;
    reader.setStore(object.get());
    auto* rows = qobject_cast<PlainBodyModel*>(reader.plainBody());
    ASSERT_NE(rows, nullptr);
    int resets = 0;
    QObject::connect(rows, &QAbstractItemModel::modelReset, [&] { ++resets; });
    store->setSelectedMessageID(first.id());
    ASSERT_TRUE(runUntil([&] {
        QCoreApplication::processEvents();
        return ReaderModel::renderer().entry(reader.messages().front()) != nullptr &&
               rows->identity().ends_with("render");
    }));
    const auto shown = plainRowsOf(*rows);
    EXPECT_GT(shown.size(), body.size() / PlainBodyBlocks::longest);
    const auto text = reader.bodyText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Line 0 of the report")));
    // Line breaks aside (a block shows without its own), the rows show the text.
    const auto lines = [](QString text) { return text.remove(QLatin1Char('\r')).trimmed().toStdString(); };
    EXPECT_EQ(lines(plainRowsText(shown, QStringLiteral("body"))), lines(text));
    EXPECT_EQ(rows->wholeText(), text);

    const int handed = resets;
    for (int redraw = 0; redraw < 3; ++redraw) ReaderModel::reloadAll();
    EXPECT_EQ(resets, handed) << "the same text handed over again";

    rows->copyAll();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
}

}  // namespace
}  // namespace corvane::testing
