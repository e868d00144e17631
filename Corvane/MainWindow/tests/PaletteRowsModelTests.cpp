// The palette's row slots: an entry that comes back keeps its slot and texts and only moves, the
// rows in sight settle with the ranking and the rest just after, in the ranking's order, each row
// placed by its height, and no rows at all removes every slot.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Kit/tests/QtTestApp.h"
#include "MainWindow/qt/PaletteRowsModel.h"

namespace corvane {
namespace {

std::vector<PaletteRow> paletteRanking(const std::string& prefix, int count) {
    std::vector<PaletteRow> rows;
    for (int i = 0; i < count; ++i) {
        const auto name = QString::fromStdString(prefix) + QString::number(i);
        rows.push_back({name, name, {}, name, {}, {}, QStringLiteral("tray"), i == 0 ? QStringLiteral("Message") : QString()});
    }
    return rows;
}

// The titles the view shows, top to bottom: the present slots by where they stand.
std::vector<QString> shownTopToBottom(const PaletteRowsModel& model) {
    std::vector<std::pair<double, QString>> shown;
    for (int slot = 0; slot < model.rowCount(); ++slot) {
        const auto index = model.index(slot);
        if (model.data(index, PaletteRowsModel::rankRole).toInt() >= 0)
            shown.emplace_back(model.data(index, PaletteRowsModel::topRole).toDouble(),
                               model.data(index, PaletteRowsModel::titleRole).toString());
    }
    std::ranges::sort(shown);
    std::vector<QString> titles;
    for (const auto& [top, title] : shown) titles.push_back(title);
    return titles;
}

std::vector<QString> titles(const std::vector<PaletteRow>& rows) {
    std::vector<QString> out;
    for (const auto& row : rows) out.push_back(row.title);
    return out;
}

PaletteRowsModel& sized(PaletteRowsModel& model) {
    // Rows 30 high (44 with a second line), a heading 20 over a row (16 over the first), 100 of
    // the list in sight.
    model.setRowHeights(30, 44, 20, 16);
    model.setSight(0, 100);
    return model;
}

TEST(PaletteRowsModel, AnEntryThatComesBackKeepsItsSlotAndOnlyMoves) {
    PaletteRowsModel model;
    sized(model);
    model.setRows(paletteRanking("a", 10));
    model.settle();
    model.setRows(paletteRanking("b", 3));
    model.settle();
    EXPECT_EQ(shownTopToBottom(model), titles(paletteRanking("b", 3)));
    EXPECT_GE(model.rowCount(), 10) << "the slots stay built";

    // a3..a9 come back, a little higher up: their slots move, none is bound anew.
    auto again = paletteRanking("a", 10);
    again.erase(again.begin(), again.begin() + 3);
    again.front().header = QStringLiteral("Message");
    std::set<int> textChanges;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& index, const QModelIndex&, const QList<int>& roles) {
        for (const int role : roles)
            if (role != PaletteRowsModel::topRole && role != PaletteRowsModel::rankRole && role != PaletteRowsModel::headingHeightRole &&
                role != PaletteRowsModel::lineHeightRole && role != PaletteRowsModel::headerRole)
                textChanges.insert(index.row());
    });
    model.setRows(again);
    model.settle();
    EXPECT_TRUE(textChanges.empty()) << textChanges.size() << " slots had their texts rebound";
    EXPECT_EQ(shownTopToBottom(model), titles(again));

    model.setRows({});
    EXPECT_EQ(model.rowCount(), 0) << "the palette closed";
    EXPECT_EQ(model.count(), 0);
}

TEST(PaletteRowsModel, TheRowsInSightSettleWithTheRankingAndTheRestInOrderJustAfter) {
    test::qtApp();
    PaletteRowsModel model;
    sized(model);
    model.setRows(paletteRanking("a", 40));
    model.settle();
    const auto b = paletteRanking("b", 40);
    model.setRows(b);
    // The three rows in sight (to 106) show the new ranking at once; past them, the old rows stand
    // a while.
    const auto shown = shownTopToBottom(model);
    ASSERT_GE(shown.size(), 3u);
    const auto wanted = titles(b);
    EXPECT_EQ(std::vector<QString>(shown.begin(), shown.begin() + 3), std::vector<QString>(wanted.begin(), wanted.begin() + 3));
    EXPECT_NE(shown, titles(b));

    // Scrolled, the rows that come in sight are settled then.
    model.setSight(300, 100);
    bool eleventh = false;
    for (int slot = 0; slot < model.rowCount(); ++slot)
        if (model.data(model.index(slot), PaletteRowsModel::rankRole).toInt() == 11)
            eleventh = model.data(model.index(slot), PaletteRowsModel::titleRole).toString() == "b11";
    EXPECT_TRUE(eleventh) << "the row at 300 to 400 is b11's";

    // The rest follow on the event loop's next turns, and the slots end in the ranking's order, as
    // a screen reader reads the list's rows.
    QDeadlineTimer limit(5000);
    while (shownTopToBottom(model) != titles(b) && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(shownTopToBottom(model), titles(b));
    while (model.data(model.index(39), PaletteRowsModel::rankRole).toInt() != 39 && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    for (int slot = 0; slot < 40; ++slot) EXPECT_EQ(model.data(model.index(slot), PaletteRowsModel::rankRole).toInt(), slot);

    // A ranking that changes nothing changes no slot.
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    model.setRows(b);
    model.settle();
    EXPECT_EQ(changes, 0);
}

TEST(PaletteRowsModel, EachRowStandsUnderTheOneBeforeItByItsHeight) {
    PaletteRowsModel model;
    sized(model);
    auto rows = paletteRanking("c", 4);
    rows[1].subtitle = QStringLiteral("ann@work.example");
    rows[2].header = QStringLiteral("Go to");
    model.setRows(rows);
    model.settle();
    // 16 + 30, then 44 with a second line, then 20 + 30 under a heading, then 30.
    for (const auto& [rank, top, height] : std::vector<std::tuple<int, double, double>>{{0, 0, 46}, {1, 46, 44}, {2, 90, 50}, {3, 140, 30}}) {
        EXPECT_EQ(model.topOf(rank), top) << rank;
        EXPECT_EQ(model.heightOf(rank), height) << rank;
    }
    EXPECT_EQ(model.contentHeight(), 170);
    // Other fonts, other heights: every row moves to its new place.
    model.setRowHeights(20, 34, 10, 8);
    model.settle();
    EXPECT_EQ(model.topOf(3), 28 + 34 + 30);
    EXPECT_EQ(model.contentHeight(), 28 + 34 + 30 + 20);
}

}  // namespace
}  // namespace corvane
