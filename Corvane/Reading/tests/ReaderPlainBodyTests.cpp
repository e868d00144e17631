// The reader hands a large plain message to its rows once, a block at a time, and Select All's
// copy is the whole text.
#include <gtest/gtest.h>

#include <string>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include "Kit/core/PlainBodyBlocks.h"
#include "Kit/qt/PlainBodyModel.h"
#include "Kit/tests/PlainBodyRows.h"
#include "Reading/qt/ReaderModel.h"
#include "Reading/tests/ReaderInboxTest.h"

namespace corvane::testing {
namespace {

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
