// The palette's row slots: a shorter ranking hides the slots past it rather than removing them, a
// longer one adds slots at the end, no rows at all removes every slot, and only the leading slots
// change with the ranking itself; the rest follow a turn later.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <string>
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

// What slot `row` shows: its title when present, "-" when hidden.
QString slotShows(const PaletteRowsModel& model, int row) {
    const auto index = model.index(row);
    return model.data(index, PaletteRowsModel::presentRole).toBool()
               ? model.data(index, PaletteRowsModel::titleRole).toString()
               : QStringLiteral("-");
}

TEST(PaletteRowsModel, SlotsStandHiddenPastAShorterRankingAndAllGoWithNoRows) {
    PaletteRowsModel model;
    int removals = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removals; });
    model.setRows(paletteRanking("a", 10));
    model.settle();
    ASSERT_EQ(model.rowCount(), 10);

    model.setRows(paletteRanking("b", 3));
    model.settle();
    EXPECT_EQ(model.rowCount(), 10) << "the row items stay built";
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(slotShows(model, 2), "b2");
    EXPECT_EQ(slotShows(model, 3), "-");
    EXPECT_EQ(model.data(model.index(3), PaletteRowsModel::titleRole).toString(), "a3") << "a hidden slot keeps its texts";
    EXPECT_EQ(removals, 0);
    ASSERT_EQ(model.rows().size(), 3u);
    EXPECT_EQ(model.rowMaps().size(), 3);

    model.setRows(paletteRanking("c", 12));
    model.settle();
    EXPECT_EQ(model.rowCount(), 12);
    for (const int row : {0, 9, 11}) EXPECT_EQ(slotShows(model, row), QStringLiteral("c%1").arg(row));

    model.setRows({});
    EXPECT_EQ(model.rowCount(), 0) << "the palette closed";
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(removals, 1);
}

TEST(PaletteRowsModel, TheLeadingSlotsChangeWithTheRankingAndTheRestATurnLater) {
    test::qtApp();
    PaletteRowsModel model;
    model.setRows(paletteRanking("a", 40));
    model.settle();
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    model.setRows(paletteRanking("b", 40));
    const int atOnce = int(PaletteRowsModel::slotsAtOnce);
    EXPECT_EQ(changes, atOnce) << "one change per slot, and only for the leading ones";
    EXPECT_EQ(slotShows(model, atOnce - 1), QStringLiteral("b%1").arg(atOnce - 1));
    EXPECT_EQ(slotShows(model, atOnce), QStringLiteral("a%1").arg(atOnce)) << "past them, not yet";
    EXPECT_EQ(model.rows()[std::size_t(atOnce)].title, QStringLiteral("b%1").arg(atOnce)) << "the ranking itself is whole";

    // The view reaches the rows it finds in sight at once.
    model.reach(atOnce + 2);
    EXPECT_EQ(slotShows(model, atOnce + 1), QStringLiteral("b%1").arg(atOnce + 1));
    EXPECT_EQ(slotShows(model, atOnce + 2), QStringLiteral("a%1").arg(atOnce + 2));

    // The rest follow on the event loop's next turns, a few at a time.
    QDeadlineTimer limit(5000);
    while (slotShows(model, 39) != "b39" && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    for (int row = 0; row < 40; ++row) EXPECT_EQ(slotShows(model, row), QStringLiteral("b%1").arg(row));

    // A ranking that changes nothing changes no slot.
    changes = 0;
    model.setRows(paletteRanking("b", 40));
    model.settle();
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace corvane
