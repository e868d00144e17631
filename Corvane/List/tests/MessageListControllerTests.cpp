/*
 * Drives the message list controller and its row model against a store filled with made-up mail,
 * and checks what a view would see: lines, row signals, menus, toasts and selections. Data runs
 * from the store through the controller into the model's lines, while clicks, menu actions and
 * double-clicks go back through the controller to the store. The store's changes reach the lines
 * later, so a test usually calls flush() between a change and the reading of its result, in a
 * bounded loop where the work may take several rounds. Signal spies are attached after the first
 * fill, so that they count only the change under test. Some tests skip the controller and feed the
 * row model by hand, to fix exactly which signals a given change of lines may send.
 */
#include "List/qt/MessageListController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

#include <fmt/format.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "Kit/qt/MessageRouteMap.h"
#include "Kit/tests/QtTestApp.h"
#include "List/core/ListItems.h"
#include "Kit/core/ListStyleMetrics.h"
#include "List/qt/BulkSelectionController.h"
#include "List/qt/EmptyStateController.h"
#include "List/qt/JunkReaderModel.h"
#include "List/qt/ListViewMenuController.h"
#include "List/qt/ListRowsModel.h"
#include "List/qt/QuickFilterController.h"
#include "List/qt/SnoozeSheetController.h"
#include "List/qt/TabStripController.h"
#include "List/tests/ListControllerHarness.h"
#include "MailStore/core/MailOrganizer.h"
#include "Surfaces/TriageAction.h"

namespace corvane {
namespace {

using namespace testing;

// Mail made without flags counts as read, and an explicit empty flag list makes it unread, which
// is why some tests pass {} where others pass nothing. The accounts `work` and `home` and the
// running store come from the base class.
class MessageListControllerTest : public ListControllerHarness {
protected:
    // `count` messages of the work account's Inbox, "Subject 1" the newest.
    std::vector<MessageSummary> inboxOf(std::uint32_t count) {
        // The order of this vector is also the order on screen, since a lower uid is shown as
        // newer: inboxOf(3) gives Subject 1, Subject 2, Subject 3 from the top. Tests rely on that
        // when they erase vector entry 10 and expect row 10 to leave.
        std::vector<MessageSummary> inbox;
        for (std::uint32_t uid = 1; uid <= count; ++uid)
            inbox.push_back(mail(uid, "INBOX", work, "Subject " + std::to_string(uid)));
        return inbox;
    }
};

// A long list's lines are built in the background, and come as the same one-line change the
// list would have made at once; another mailbox never waits for that and never shows the old lines.
TEST_F(MessageListControllerTest, ALongListsLinesFollowFromTheBackgroundButAnotherMailboxShowsAtOnce) {
    auto& store = startWith({work});
    // 2100 conversations of one message each stand for a long list. The same count is used again
    // for the Archive below, so there the row count alone cannot tell old lines from new ones, and
    // a subject has to be compared.
    std::vector<MessageSummary> inbox = inboxOf(2100);
    store.setMessages(inbox);
    MessageListController list;
    list.setStore(&store);
    flush();
    auto& model = list.model();
    ASSERT_EQ(model.rowCount(), 2100);

    // Attached only after the first 2100 rows are in, so both counts start from a filled list and
    // the arrival alone can raise them.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    auto arrived = mail(9000, "INBOX", work, "Just arrived", {});
    // The start of the virtual clock is later than the date of the generated mail, which puts this
    // message on row 0. Without the date, its uid of 9000 would place it far down, as higher uids
    // are shown as older.
    arrived.date = VirtualClock::defaultStart();
    inbox.insert(inbox.begin(), arrived);
    store.setMessages(inbox);
    // Waits for both conditions, since a changed row count does not by itself mean that the
    // background build has ended. The limit of ten rounds turns a build that never finishes into a
    // failed assertion instead of a hang.
    for (int i = 0; i < 10 && (model.rowCount() == 2100 || list.building()); ++i) flush();
    ASSERT_EQ(model.rowCount(), 2101);
    EXPECT_FALSE(list.building());
    EXPECT_EQ(inserted.count(), 1);
    // The arguments of rowsInserted are parent, first and last, so at(1) is the first inserted
    // row: the new message must go in at row 0.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(resets.count(), 0);
    std::vector<std::string> built;
    // Builds the lines a second time, directly from the store's rows, and uses their ids as the
    // expected order. The background result must match this direct build line for line, not only
    // in length.
    for (const auto& line : ListItems::build(store.listRows(), false)) built.push_back(line.rowID);
    EXPECT_EQ(column(model, ListRowsModel::rowIDRole), built);

    std::vector<MessageSummary> archive;
    for (std::uint32_t uid = 1; uid <= 2100; ++uid)
        archive.push_back(mail(uid, "Archive", work, "Filed " + std::to_string(uid)));
    // The mailbox changes before its messages are set, so that the controller meets the new rows
    // as another mailbox's list and not as a change of the Inbox, which could be built in the
    // background.
    store.setSelectedMailbox(MailboxRef{work.id, "Archive"});
    store.setMessages(archive);
    // There is no flush() between this call and the checks on purpose. The lines must be there
    // when refresh() returns, even though 2100 rows are as many as the list that was built in the
    // background above.
    list.refresh();
    EXPECT_FALSE(list.building());
    ASSERT_EQ(model.rowCount(), 2100);
    EXPECT_EQ(column(model, ListRowsModel::subjectRole).front(), "Filed 1");
}

// A row of a megabytes-long subject shows, speaks and looks for a code in what a person reads of
// it, never the whole text: each read of the row copied and turned the whole of it into a label.
TEST_F(MessageListControllerTest, ARowOfAMegabytesLongSubjectShowsAndSpeaksItsStartOnly) {
    auto& store = startWith({work});
    // The subject is 12 characters of readable text followed by 2 << 20, that is 2,097,152,
    // letters x. The start is kept distinct so the checks can tell a shortened subject from an
    // empty or a replaced one.
    store.setMessages({mail(1, "INBOX", work, "Code 482913 " + std::string(std::size_t(2) << 20, 'x'))});
    MessageListController list;
    list.setStore(&store);
    flush();
    const auto& model = list.model();
    ASSERT_EQ(model.rowCount(), 1);
    const auto subject = model.data(model.index(0), ListRowsModel::subjectRole).toString();
    EXPECT_TRUE(subject.startsWith(QStringLiteral("Code 482913 xxx")));
    // The bound is on the text handed to the view, so a delegate or a tooltip never receives the
    // two million characters. The spoken name has a wider bound of its own, as it holds the sender
    // and other parts besides the subject.
    EXPECT_LE(subject.size(), 501);
    const auto spoken = model.data(model.index(0), ListRowsModel::accessibleNameRole).toString();
    EXPECT_TRUE(spoken.contains(QStringLiteral("subject Code 482913 xxx")));
    EXPECT_LT(spoken.size(), 1000);
}

// Follows one list through an arrival and a removal with the same four spies, so the checks for no
// reset and no move at the end cover both changes together.
TEST_F(MessageListControllerTest, NewMailIsOneInsertAndARemovalOneRemoveWithoutAReset) {
    auto& store = startWith({work});
    std::vector<MessageSummary> inbox = inboxOf(500);
    store.setMessages(inbox);
    MessageListController list;
    list.setStore(&store);
    flush();
    auto& model = list.model();
    ASSERT_EQ(model.rowCount(), 500);
    EXPECT_EQ(column(model, ListRowsModel::subjectRole).front(), "Subject 1");  // newest first

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    auto arrived = mail(9000, "INBOX", work, "Just arrived", {});
    arrived.date = VirtualClock::defaultStart();
    // Keeps the vector in step with the screen: the new message is entry 0 here and row 0 there.
    // The removal below depends on this, because entry 10 is then the same conversation as row 10.
    inbox.insert(inbox.begin(), arrived);
    store.setMessages(inbox);
    flush();
    // A large list is recomputed in the background first; the rows follow when it is ready.
    for (int i = 0; i < 5 && model.rowCount() == 500; ++i) flush();
    ASSERT_EQ(model.rowCount(), 501);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(model.data(model.index(0), ListRowsModel::subjectRole).toString(), "Just arrived");
    EXPECT_TRUE(model.data(model.index(0), ListRowsModel::unreadRole).toBool());

    // With the arrival at entry 0, entry 10 is the mail with uid 10, so exactly row 10 must be
    // reported as removed. Erasing from the middle shows that the rows below it are not taken out
    // and put back.
    inbox.erase(inbox.begin() + 10);
    store.setMessages(inbox);
    // The loop ends as soon as the count leaves 501, and the assertion after it reports the case
    // in which five rounds were not enough.
    for (int i = 0; i < 5 && model.rowCount() == 501; ++i) flush();
    ASSERT_EQ(model.rowCount(), 500);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 10);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(moved.count(), 0);
    // This is the model's own count since it was made, not the spy's, so it also covers the first
    // fill of 500 rows, which happened before any spy was attached.
    EXPECT_EQ(model.resets(), 0u);
}

// The lines' model turns one list into the next by the fewest row signals, wherever in a long list
// the change falls; when the change is wholesale, or no line stays, every line leaves and the new
// ones arrive in two signals and the view is told the lines were replaced (as a new list when the
// change is wholesale), never by a reset, which makes the view build every row afresh. The lines
// end in the new order.
TEST_F(MessageListControllerTest, TheLinesChangeByFewRowSignalsAnywhereAndRebuildWhenEverythingMoves) {
    auto& store = startWith({work});
    // Makes bare section headers that differ only in their key. The comparison goes by key, so no
    // mail is needed, and a list of numbers describes a whole list of lines.
    auto lines = [](std::vector<int> keys) {
        std::vector<ListItem> items;
        for (const int key : keys) {
            ListItem item;
            item.kind = ListItem::Kind::sectionHeader;
            item.key = std::to_string(key);
            items.push_back(item);
        }
        return items;
    };
    std::vector<int> base(300);
    // The keys are 0 to 299 in order, so in the base list a key equals its row. The new keys used
    // in the cases start at 1000, which keeps them from meeting an existing one.
    std::iota(base.begin(), base.end(), 0);
    // The three counts are numbers of signals, not of lines: five neighbouring lines that leave
    // together count as one remove.
    struct Case {
        const char* name;
        std::function<void(std::vector<int>&)> change;
        int inserts, removes, moves;
        // How the view is told: "" for row signals only, "new list" or "replaced".
        const char* replaced;
    };
    // Each case starts again from the base list, so the cases do not depend on one another. When
    // all lines leave and none arrive, a single remove is expected and no replacement is
    // announced, since there are no new lines to announce.
    const std::vector<Case> cases{
        {"new line on top", [](auto& keys) { keys.insert(keys.begin(), 1000); }, 1, 0, 0, ""},
        {"line 200 moves up to 10",
         [](auto& keys) {
             // The line is taken out before it is put back. Row 10 lies above row 200, so the
             // insertion point is not shifted by the removal: the line ends on row 10, the old
             // rows 10 to 199 each go down by one, and a single move tells it.
             const int line = keys[200];
             keys.erase(keys.begin() + 200);
             keys.insert(keys.begin() + 10, line);
         },
         0, 0, 1, ""},
        {"a run leaves the middle", [](auto& keys) { keys.erase(keys.begin() + 120, keys.begin() + 125); }, 0,
         1, 0, ""},
        {"every other line leaves",
         [](auto& keys) {
             // Keeps the keys 0, 2, 4 up to 298, which is 150 of 300. Told one by one this would
             // take 150 removes, so it counts as wholesale: one remove of all lines, one insert of
             // the 150, and the word that a new list has come.
             std::vector<int> kept;
             for (std::size_t i = 0; i < keys.size(); i += 2) kept.push_back(keys[i]);
             keys = kept;
         },
         1, 1, 0, "new list"},
        {"nothing changes", [](auto&) {}, 0, 0, 0, ""},
        {"the bottom line comes to the top",
         [](auto& keys) { std::rotate(keys.begin(), keys.end() - 1, keys.end()); }, 0, 0, 1, ""},
        {"the top line goes to the bottom",
         [](auto& keys) { std::rotate(keys.begin(), keys.begin() + 1, keys.end()); }, 0, 0, 1, ""},
        {"line 250 moves down to 280",
         [](auto& keys) {
             // After the removal 299 lines are left, and putting the line in at index 280 gives it
             // row 280 of the final list. The old rows 251 to 280 each go up by one, and again one
             // move is enough.
             const int line = keys[250];
             keys.erase(keys.begin() + 250);
             keys.insert(keys.begin() + 280, line);
         },
         0, 0, 1, ""},
        {"two lines swap far apart", [](auto& keys) { std::swap(keys[20], keys[220]); }, 0, 0, 2, ""},
        {"a line is replaced", [](auto& keys) { keys[40] = 5000; }, 1, 1, 0, ""},
        {"lines arrive at the bottom",
         [](auto& keys) {
             // Two lines go in next to each other, as rows 300 and 301, and must share one insert
             // signal.
             keys.insert(keys.end(), {3000, 3001});
         },
         1, 0, 0, ""},
        {"all lines leave", [](auto& keys) { keys.clear(); }, 0, 1, 0, ""},
        {"every line is new", [](auto& keys) { std::iota(keys.begin(), keys.end(), 1000); }, 1, 1, 0, "replaced"},
    };
    for (const auto& c : cases) {
        // A fresh model per case, filled before the spies exist, so neither the first fill nor the
        // case before it is counted.
        ListRowsModel model(store);
        model.update(lines(base));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        // Each replacement says, when told, how many lines the view holds.
        std::vector<std::string> told;
        // The row count is read inside the slot, so the text records the state at the moment the
        // view is told. "0 left" proves that the old lines are already gone and the new ones have
        // not yet come in.
        QObject::connect(&model, &ListRowsModel::allLinesRemoved, [&](bool newList) {
            told.push_back(fmt::format("removed, {} left{}", model.rowCount(), newList ? ", new list" : ""));
        });
        // Told last, once the new lines are in: for every other line leaving, the two entries are
        // "removed, 0 left, new list" and then "new list, 150 lines".
        QObject::connect(&model, &ListRowsModel::linesReplaced, [&](bool newList) {
            told.push_back(fmt::format("{}, {} lines", newList ? "new list" : "replaced", model.rowCount()));
        });
        // The change is applied to a copy, because `base` is shared by the cases that follow.
        auto next = base;
        c.change(next);
        model.update(lines(next));
        std::vector<std::string> expected;
        for (const int key : next) expected.push_back(std::to_string(key));
        // The order is checked besides the counts, since the right number of signals could still
        // leave the lines in a wrong order.
        EXPECT_EQ(column(model, ListRowsModel::keyRole), expected) << c.name;
        EXPECT_EQ(inserted.count(), c.inserts) << c.name;
        EXPECT_EQ(removed.count(), c.removes) << c.name;
        EXPECT_EQ(moved.count(), c.moves) << c.name;
        EXPECT_EQ(resets.count(), 0) << c.name;
        // The field is a C string, so it is wrapped in a string_view to compare the text and not
        // the pointers. An empty text expects no announcement at all. Every line being new expects
        // "removed, 0 left" and "replaced, 300 lines", without the mark of a new list.
        const std::vector<std::string> expectedTold =
            std::string_view(c.replaced).empty()
                ? std::vector<std::string>{}
                : std::vector<std::string>{std::string_view(c.replaced) == "new list" ? "removed, 0 left, new list" : "removed, 0 left",
                                           fmt::format("{}, {} lines", c.replaced, next.size())};
        EXPECT_EQ(told, expectedTold) << c.name;
    }
}

// Steps worked out ahead from the lines shown (as a long list's background build does) give the
// view the same signals and the same lines as the model's own comparison; a line whose key stays
// but whose conversation changed is re-read. Steps worked out from lines that are no longer shown
// are not trusted.
TEST_F(MessageListControllerTest, StepsWorkedOutAheadSignalAsTheModelsOwnComparison) {
    auto& store = startWith({work});
    // Unlike the bare headers of the test before, these lines hold real conversations of one
    // message, so a row has an unread mark that can change while its key stays the same. An empty
    // flag list makes the message unread.
    const auto lines = [&](const std::vector<std::pair<std::uint32_t, bool>>& rows) {
        ListRows list;
        for (const auto& [uid, unread] : rows) {
            MessageThread thread;
            thread.messages.push_back(
                mail(uid, "INBOX", work, "Subject " + std::to_string(uid),
                     unread ? std::vector<std::string>{} : std::vector<std::string>{"\\Seen"}));
            list.rows.push_back(ListRow::thread(std::make_shared<const MessageThread>(std::move(thread))));
        }
        return ListItems::build(list, false);
    };
    std::vector<std::pair<std::uint32_t, bool>> base;
    for (std::uint32_t uid = 1; uid <= 300; ++uid) base.emplace_back(uid, false);
    // Each signal as text, with the unread mark of the first row a change covers.
    const auto record = [](ListRowsModel& model, std::vector<std::string>& out) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [&out](const QModelIndex&, int first, int last) {
                             out.push_back(fmt::format("insert {}-{}", first, last));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [&out](const QModelIndex&, int first, int last) {
                             out.push_back(fmt::format("remove {}-{}", first, last));
                         });
        // The target of rowsMoved is counted in the rows as they were before the move, and names
        // the row the block goes in front of. A line that moves down therefore ends one row above
        // the number written here.
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [&out](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                             out.push_back(fmt::format("move {}-{} to {}", first, last, to));
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [&out] { out.push_back("reset"); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [&out, &model](const QModelIndex& from, const QModelIndex& to) {
                             out.push_back(fmt::format("changed {}-{} unread {}", from.row(), to.row(),
                                                       model.data(from, ListRowsModel::unreadRole).toBool()));
                         });
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<std::pair<std::uint32_t, bool>>&)> change;
        std::vector<std::string> signals;
    };
    // A swap of rows 20 and 220 shows the counting. The lower line first moves from 220 to 20,
    // which pushes the old row 20 down to 21. That line must end on row 220, and as it is taken
    // out from above, its target is given as 221. The final dataChanged covers all rows shown,
    // such as 0-300 once there are 301. A wholesale change ends with the insert and has none.
    const std::vector<Case> cases{
        {"new mail on top",
         [](auto& rows) {
             // The pair is the uid and the unread mark. The new row is the first one covered by
             // dataChanged, so its mark is the one that gets recorded, hence "unread true".
             rows.insert(rows.begin(), {9000, true});
         },
         {"insert 0-0", "changed 0-300 unread true"}},
        {"a message lands in the middle",
         [](auto& rows) {
             // Row 0 is still the first message of the base list here, which was made as read, so
             // the recorded mark is false although another row is new.
             rows.insert(rows.begin() + 150, {9001, false});
         },
         {"insert 150-150", "changed 0-300 unread false"}},
        {"the top message is read elsewhere: same keys",
         [](auto& rows) { rows.front().second = true; },
         {"changed 0-299 unread true"}},
        {"a run is removed",
         [](auto& rows) { rows.erase(rows.begin() + 40, rows.begin() + 43); },
         {"remove 40-42", "changed 0-296 unread false"}},
        {"a reply lifts line 200 to the top",
         [](auto& rows) { std::rotate(rows.begin(), rows.begin() + 200, rows.begin() + 201); },
         {"move 200-200 to 0", "changed 0-299 unread false"}},
        {"two lines swap far apart",
         [](auto& rows) { std::swap(rows[20], rows[220]); },
         {"move 220-220 to 20", "move 21-21 to 221", "changed 0-299 unread false"}},
        {"everything reversed", [](auto& rows) { std::ranges::reverse(rows); }, {"remove 0-299", "insert 0-299"}},
    };
    for (const auto& c : cases) {
        auto next = base;
        c.change(next);
        // Two models get the same change by two ways: `compared` works out the steps itself, and
        // `ahead` is handed them. Both are filled before recording begins, so their first inserts
        // do not appear among the signals.
        ListRowsModel compared(store), ahead(store);
        compared.update(lines(base));
        ahead.update(lines(base));
        std::vector<std::string> comparedSignals, aheadSignals;
        record(compared, comparedSignals);
        record(ahead, aheadSignals);
        compared.update(lines(next));
        // Steps are only valid for the lines they were worked out from, so those lines go along
        // with them as the basis, and the model can tell whether they are still the ones it shows.
        const auto basis = ahead.lines();
        auto nextLines = lines(next);
        // The steps must be worked out before the next line moves `nextLines` away, since they are
        // read from it.
        auto steps = ListItems::changes(*basis, nextLines);
        ahead.update(std::move(nextLines), basis, std::move(steps));
        // Each model is checked against the written signals and not only against the other, so a
        // mistake shared by both would still be found.
        EXPECT_EQ(aheadSignals, c.signals) << c.name;
        EXPECT_EQ(comparedSignals, c.signals) << c.name;
        EXPECT_EQ(column(ahead, ListRowsModel::keyRole), column(compared, ListRowsModel::keyRole)) << c.name;
        EXPECT_EQ(column(ahead, ListRowsModel::unreadRole), column(compared, ListRowsModel::unreadRole))
            << c.name;
    }

    // The lines changed after the steps were worked out: they are compared again.
    ListRowsModel model(store);
    model.update(lines(base));
    // Holds on to the 300 lines shown now. The model goes on to show other lines, while this
    // pointer keeps the old ones as the basis of the steps.
    const auto basis = model.lines();
    auto withNew = base;
    withNew.insert(withNew.begin(), {9000, true});
    // These steps say only that one line goes in on top of the 300. They fit neither the number
    // nor the order of the lines that the model shows after the next update.
    auto stale = ListItems::changes(*basis, lines(withNew));
    auto removed = base;
    // Takes out uid 6, the sixth line, and leaves 299. The recording starts after this update, so
    // the removal itself does not appear among the signals.
    removed.erase(removed.begin() + 5);
    model.update(lines(removed));
    std::vector<std::string> signals;
    record(model, signals);
    model.update(lines(withNew), basis, std::move(stale));
    // From the 299 lines shown, the model must add the new mail at row 0 and bring uid 6 back. Its
    // old row was 5, and the line on top makes that 6. Had the old steps been carried out, a
    // single insert would have given 300 rows instead of 301.
    EXPECT_EQ(signals, (std::vector<std::string>{"insert 0-0", "insert 6-6", "changed 0-300 unread true"}));
    EXPECT_EQ(model.rowCount(), 301);
}

// Walks through one selection step by step. Each click builds on the state left by the one before,
// so the order of the clicks is part of the test.
TEST_F(MessageListControllerTest, ClicksSelectOneRowControlTogglesAndShiftSelectsTheRange) {
    auto& store = startWith({work});
    store.setMessages({mail(5, "INBOX", work, "e"), mail(4, "INBOX", work, "d"), mail(3, "INBOX", work, "c"),
                       mail(2, "INBOX", work, "b"), mail(1, "INBOX", work, "a")});
    MessageListController list;
    list.setStore(&store);
    flush();
    auto& model = list.model();
    // Looks the id up by row at each call. Selecting does not reorder the list, so id(1) names the
    // same conversation throughout.
    auto id = [&](int row) { return model.data(model.index(row), ListRowsModel::rowIDRole).toString().toStdString(); };

    // A modifier value of 0 is a plain click. It also fixes row 1 as the start from which the
    // click with Shift on row 3 counts, giving rows 1, 2 and 3.
    list.click(1, 0);
    flush();
    EXPECT_EQ(store.selectedMessageID(), id(1));
    EXPECT_TRUE(model.data(model.index(1), ListRowsModel::selectedRole).toBool());
    list.click(3, Qt::ShiftModifier);
    flush();
    EXPECT_EQ(store.bulkSelection(), (std::set<std::string>{id(1), id(2), id(3)}));
    EXPECT_EQ(list.bulkSelection().count(), 3);
    EXPECT_EQ(list.bulkSelection().title(), "3 conversations selected");
    // The three conversations hold one message each, and the text about messages stays empty for
    // them.
    EXPECT_EQ(list.bulkSelection().messages(), "");
    // Row 2 is inside the range, so Control takes it out and leaves 1 and 3. Row 4 is not selected
    // yet, so the same key adds it in the next step.
    list.click(2, Qt::ControlModifier);
    flush();
    EXPECT_EQ(store.bulkSelection(), (std::set<std::string>{id(1), id(3)}));
    list.click(4, Qt::ControlModifier);
    flush();
    EXPECT_EQ(store.bulkSelection(), (std::set<std::string>{id(1), id(3), id(4)}));
    EXPECT_EQ(column(model, ListRowsModel::selectedRole), (std::vector<std::string>{"false", "true", "false", "true", "true"}));
    // A plain click ends the selection of several rows: the set becomes empty, and row 0 is held
    // only as the single selected message.
    list.click(0, 0);
    flush();
    EXPECT_TRUE(store.bulkSelection().empty());
    EXPECT_EQ(store.selectedMessageID(), id(0));
    // Steps one row down while extending. The single selected row 0 counts as the start, so the
    // set becomes rows 0 and 1 although it was empty before the step.
    list.step(1, true);
    flush();
    EXPECT_EQ(store.bulkSelection(), (std::set<std::string>{id(0), id(1)}));
}

// The row the selection moves to by J and K (through the store, not the list's own keys) is the
// one the list brings into view; new mail arriving while the same row stays selected moves nothing.
TEST_F(MessageListControllerTest, TheRowJAndKSelectComesIntoViewAndArrivingMailLeavesTheListBe) {
    auto& store = startWith({work});
    std::vector<MessageSummary> inbox = inboxOf(40);
    store.setMessages(inbox);
    MessageListController list;
    list.setStore(&store);
    flush();
    QSignalSpy reached(&list, &MessageListController::reached);
    // Hands over the rows reached since the last call and empties the spy, so each check below
    // sees only what its own step caused.
    auto shown = [&] {
        std::vector<int> rows;
        for (const auto& args : reached) rows.push_back(args.at(0).toInt());
        reached.clear();
        return rows;
    };
    // Nothing is selected at first, so the first step lands on row 0 and thirty steps end on row
    // 29. They run without a flush() in between, and still each row must be reported, not just the
    // last one.
    for (int i = 0; i < 30; ++i) store.performTriage(TriageAction::next);
    flush();
    EXPECT_EQ(shown(), [] { std::vector<int> rows(30); std::iota(rows.begin(), rows.end(), 0); return rows; }());
    store.performTriage(TriageAction::previous);
    flush();
    EXPECT_EQ(shown(), std::vector<int>{28});

    auto arrived = mail(9000, "INBOX", work, "Just arrived", {});
    arrived.date = VirtualClock::defaultStart();
    // The new mail goes in above the selection, so the selected conversation slides from row 28 to
    // row 29 without being chosen anew. No row may be reported for that, or the view would scroll
    // whenever mail comes in.
    inbox.insert(inbox.begin(), arrived);
    store.setMessages(inbox);
    flush();
    EXPECT_EQ(shown(), std::vector<int>{});
    store.performTriage(TriageAction::next);
    flush();
    // The step starts from where the conversation stands now: 29 and one more is 30. A row
    // remembered from before the arrival would have given 29.
    EXPECT_EQ(shown(), std::vector<int>{30});
}

// Another search's rows take the list's place at once, as another tab's do: the last search's rows
// all leave, and the view is told so before the new ones arrive (so none of them is still fading
// out where the new first row is drawn, and their items take the new rows), and then that a new
// list arrived. New mail within the same search still arrives as a row of its own.
TEST_F(MessageListControllerTest, AnotherSearchReplacesTheRowsAtOnceAndNewMailWithinItIsOneInsert) {
    auto& store = startWith({work});
    std::vector<MessageSummary> inbox{mail(3, "INBOX", work, "Budget notes"), mail(2, "INBOX", work, "Lunch plans"),
                                      mail(1, "INBOX", work, "Budget review")};
    store.setMessages(inbox);
    MessageListController list;
    list.setStore(&store);
    flush();
    auto& model = list.model();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // One shared list for four signals, because the test is about the order between them, which
    // separate spies would not show.
    std::vector<std::string> told;
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { told.push_back("removed"); });
    QObject::connect(&model, &ListRowsModel::allLinesRemoved, [&](bool newList) { told.push_back(newList ? "all removed, new list" : "all removed"); });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { told.push_back("inserted"); });
    QObject::connect(&model, &ListRowsModel::linesReplaced,
                     [&](bool newList) { told.push_back(newList ? "new list" : "replaced"); });
    struct Step {
        const char* text;
        std::vector<std::string> subjects;
    };
    // Clearing the text is the third step and counts as another list as well: the three inbox rows
    // replace the single result in the same four stages.
    const Step steps[] = {{"budget", {"Budget review", "Budget notes"}},
                          {"lunch", {"Lunch plans"}},
                          {"", {"Budget review", "Lunch plans", "Budget notes"}}};
    for (const auto& step : steps) {
        told.clear();
        store.setSearchText(step.text);
        // Waits for the subjects and not for a count, as the results may take more than one round
        // to reach the model. The loop ends early once they match.
        for (int i = 0; i < 5 && column(model, ListRowsModel::subjectRole) != step.subjects; ++i) flush();
        EXPECT_EQ(column(model, ListRowsModel::subjectRole), step.subjects) << step.text;
        EXPECT_EQ(told, (std::vector<std::string>{"removed", "all removed, new list", "inserted", "new list"})) << step.text;
        EXPECT_EQ(resets.count(), 0) << step.text;
    }
    store.setSearchText("budget");
    for (int i = 0; i < 5 && model.rowCount() != 2; ++i) flush();
    // Cleared only after the two results are in, since bringing them in was itself an insert and
    // would otherwise be counted with the new mail.
    resets.clear();
    inserted.clear();
    // The subject matches the search that is still active, so the message joins the two results as
    // a third row. Its date puts it on top.
    auto arrived = mail(9, "INBOX", work, "Budget update", {});
    arrived.date = VirtualClock::defaultStart();
    inbox.insert(inbox.begin(), arrived);
    store.setMessages(inbox);
    for (int i = 0; i < 5 && model.rowCount() != 3; ++i) flush();
    EXPECT_EQ(column(model, ListRowsModel::subjectRole).front(), "Budget update");
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
}

// The selection and the clicked row are set apart on purpose: the selected conversation lies in
// Trash, the clicked one in the Inbox. A menu that looked at the selection would offer the
// permanent deletion for mail that is not in Trash.
TEST_F(MessageListControllerTest, TheTrashItemIsNamedAfterTheRightClickedConversation) {
    auto& store = startWith({work});
    // A list holding one message of the inbox and one of Trash (as a search or a unified folder).
    store.setMessages({mail(2, "INBOX", work, "Keep"), mail(1, "Trash", work, "Binned")});
    MessageListController list;
    list.setStore(&store);
    flush();
    const auto& model = list.model();
    ASSERT_EQ(column(model, ListRowsModel::subjectRole), (std::vector<std::string>{"Binned", "Keep"}));
    list.click(0, 0);  // the message in Trash is the selection
    flush();
    ASSERT_TRUE(store.selectionIsInTrash());
    const auto inboxMenu = titles(list.menu(1));
    EXPECT_TRUE(has(inboxMenu, "Move to Trash"));
    EXPECT_FALSE(has(inboxMenu, "Delete Permanently…"));
    EXPECT_TRUE(has(titles(list.menu(0)), "Delete Permanently…"));
    // Choosing it acts on the right-clicked conversation: it becomes the selection first.
    list.trigger(1, "trash");
    flush();
    EXPECT_EQ(column(list.model(), ListRowsModel::subjectRole), (std::vector<std::string>{"Binned"}));
}

// A double-click opens the row's newest message by the one window route every opener builds, so
// a window already open for it (from Ctrl+O or the reader) comes forward instead of a second.
// With several rows selected (Return on the focus row) nothing opens and the selection stays.
TEST_F(MessageListControllerTest, ADoubleClickedRowNamesItsNewestMessageByItsOneWindowRoute) {
    auto& store = startWith({work});
    store.setMessages({mail(1, "INBOX", work, "Plans"), mail(2, "Junk", work, "Spam")});
    MessageListController list;
    list.setStore(&store);
    flush();
    ASSERT_EQ(column(list.model(), ListRowsModel::subjectRole), (std::vector<std::string>{"Plans", "Spam"}));
    // The route is made of plain values, the account as text and the uid as a number, so it can be
    // compared as a whole map with the one built from the message itself.
    const QString account = QString::fromStdString(work.id.string());
    EXPECT_EQ(list.activate(0), (QVariantMap{{"accountID", account},
                                             {"mailbox", "INBOX"},
                                             {"uid", 1u},
                                             {"messageID", "<work@example.test-INBOX-1@example.test>"}}));
    EXPECT_EQ(list.activate(0), MessageRouteMap::forSummary(store.messages().front(), store));
    // Mail in Junk has the same route; the window itself keeps it inert.
    EXPECT_EQ(list.activate(1).value("mailbox"), QStringLiteral("Junk"));
    // The same four entries as for Inbox mail, so no extra entry marks the route of a message in
    // Junk.
    EXPECT_EQ(list.activate(1).size(), 4);

    // Selects two rows the way the keyboard does, then activates the row in focus. An empty map
    // means that no window opens, and the count after it shows that activating did not shrink the
    // selection to one row.
    list.click(0, 0);
    list.step(1, true);
    flush();
    ASSERT_EQ(store.selectionIDs().size(), 2u);
    EXPECT_TRUE(list.activate(list.currentRow()).isEmpty());
    EXPECT_EQ(store.selectionIDs().size(), 2u);
}

// The unified Junk folder can list messages from several mailboxes, so the folder shown cannot
// decide which of the two entries fits. The choice has to come from the mailbox of each selected
// message.
TEST_F(MessageListControllerTest, JunkAndNotJunkFollowEachMessagesOwnMailbox) {
    auto& store = startWith({work, home});
    store.setSelectedMailbox(MailStore::unifiedFolderRef(UnifiedFolder::junk));
    settle();
    store.setMessages({mail(3, "Junk", work, "Spam one"), mail(2, "Junk", home, "Spam two"), mail(1, "INBOX", home, "Fine")});
    MessageListController list;
    list.setStore(&store);
    flush();
    const auto& model = list.model();
    ASSERT_EQ(column(model, ListRowsModel::subjectRole), (std::vector<std::string>{"Fine", "Spam two", "Spam one"}));
    struct Case {
        std::vector<int> rows;
        const char* offered;
        const char* notOffered;
    };
    // Row 0 is Inbox mail, and rows 1 and 2 lie in the Junk of two accounts. "Not Junk" needs all
    // selected rows to be in Junk: rows 1 and 2 together offer it, while rows 0 and 1 offer "Move
    // to Junk" because of the one Inbox message.
    const std::vector<Case> cases{
        {{2}, "Not Junk", "Move to Junk"},
        {{1}, "Not Junk", "Move to Junk"},
        {{0}, "Move to Junk", "Not Junk"},
        {{1, 2}, "Not Junk", "Move to Junk"},
        {{0, 1}, "Move to Junk", "Not Junk"},
    };
    for (const auto& c : cases) {
        // The plain click on the first row drops the selection of the case before, and the clicks
        // with Control add the others. The menu is then asked for on a selected row, so it speaks
        // for all of them.
        list.click(c.rows.front(), 0);
        for (std::size_t i = 1; i < c.rows.size(); ++i) list.click(c.rows[i], Qt::ControlModifier);
        flush();
        const auto menu = titles(list.menu(c.rows.front()));
        EXPECT_TRUE(has(menu, c.offered)) << c.rows.size() << " rows from " << c.rows.front();
        EXPECT_FALSE(has(menu, c.notOffered)) << c.rows.size() << " rows from " << c.rows.front();
    }
}

// The menu action opens an editor through the store and does nothing to the mail. The test
// therefore looks at the rule draft the store holds, not at the list.
TEST_F(MessageListControllerTest, AConversationsMenuEndsWithARuleFromItWhichFillsTheRuleEditor) {
    auto& store = startWith({work});
    store.setMessages({mail(1, "INBOX", work, "Lunch on Friday")});
    MessageListController list;
    list.setStore(&store);
    flush();
    ASSERT_EQ(column(list.model(), ListRowsModel::subjectRole), std::vector<std::string>{"Lunch on Friday"});
    const auto menu = titles(list.menu(0));
    ASSERT_GE(menu.size(), 2u);
    EXPECT_EQ(menu.back(), "Create Rule from Selection…");
    EXPECT_EQ(menu[menu.size() - 2], "") << "a divider before the organizing part";

    int announced = 0;
    // The observers must be called while the old value still stands, so this slot checks that no
    // rule is being edited yet. The count proves that the slot ran at all; otherwise the check
    // inside it could be skipped unseen.
    store.changed(StoreGroup::books).connect([&] {
        ++announced;
        EXPECT_FALSE(store.organizer().editingRule) << "announced before the slot changes";
    });
    // No flush() follows, so the announcement and the filled draft must both have come about
    // within this call.
    list.trigger(0, "createRule");
    EXPECT_EQ(announced, 1);
    const auto& rule = store.organizer().editingRule;
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->name, "Mail from Sender With A Long Name");
    ASSERT_EQ(rule->conditions.conditions.size(), 1u);
    EXPECT_EQ(rule->conditions.conditions[0].value, "sender@example.test");
    // The draft has a name and a condition from the sender but no action, so what the rule does is
    // still left to be chosen.
    EXPECT_TRUE(rule->actions.empty());
}

// Separates two reasons for an empty list: older pages that may still hold a match, and a mailbox
// loaded to its end. Only the second may be told as none.
TEST_F(MessageListControllerTest, AFilterHidingEveryLoadedRowStillLoadsOlderPagesBeforeSayingNone) {
    // Set before the store starts, so the session already has its older page when the list asks
    // for one. The message is dated 100 hours before the clock's start to rank as older, and has
    // no flags, so the unread filter lets it through.
    prepareSession = [](FakeSession& session) {
        OlderMessagesResult page{1, {}, false};  // the UIDVALIDITY the fake sync reported
        auto older = message(1, "INBOX", std::nullopt, {}, "Old and unread");
        older.date = VirtualClock::defaultStart() - std::chrono::hours(100);
        page.messages.push_back(older);
        session.olderAnswers["INBOX"] = page;
    };
    auto& store = startWith({work});
    store.setMessages({mail(3, "INBOX", work, "Read"), mail(2, "INBOX", work, "Also read")});
    MessageListController list;
    list.setStore(&store);
    flush();
    ASSERT_TRUE(store.canLoadOlder());
    store.setQuickFilter(QuickFilter::unread);
    // Runs the pending events only once, where flush() could carry the loading to its end. The
    // state in between, with the page asked for and not yet arrived, is what the next three checks
    // need.
    QCoreApplication::processEvents();
    // The filter leaves nothing, but older mail remains: the list pages back instead of "none".
    EXPECT_EQ(list.emptyState().title(), "Loading older messages…");
    EXPECT_TRUE(list.emptyState().loading());
    EXPECT_TRUE(store.isLoadingOlder());
    for (int i = 0; i < 5 && list.model().rowCount() == 0; ++i) flush();
    EXPECT_EQ(column(list.model(), ListRowsModel::subjectRole), (std::vector<std::string>{"Old and unread"}));
    EXPECT_EQ(list.emptyState().title(), "");

    // Once nothing older remains, an empty filter says so.
    store.setQuickFilter(QuickFilter::flagged);
    flush();
    for (int i = 0; i < 10 && list.emptyState().loading(); ++i) flush();
    EXPECT_FALSE(store.canLoadOlder());
    EXPECT_EQ(list.emptyState().title(), "No Flagged Messages");
    EXPECT_TRUE(list.emptyState().showsAll());
}

// One list is shaped step by step by pinning, folding, muting and grouping. The row numbers in
// each step hold only for the lines checked just before it.
TEST_F(MessageListControllerTest, PinMuteAndSenderGroupsShapeTheLines) {
    auto& store = startWith({work});
    // Read by default. "Two" is given no flags and is the one unread message of the sender, which
    // the counts of new mail further down rest on.
    auto fromAnn = [&](std::uint32_t uid, std::string subject, std::vector<std::string> flags = {"\\Seen"}) {
        auto summary = mail(uid, "INBOX", work, std::move(subject), std::move(flags));
        summary.from = {MailAddress(std::string_view("Ann"), "ann@example.test")};
        return summary;
    };
    store.setMessages({mail(4, "INBOX", work, "Alone"), fromAnn(3, "One"), fromAnn(2, "Two", {}),
                       mail(1, "INBOX", work, "Last")});
    MessageListController list;
    list.setStore(&store);
    flush();
    const auto& model = list.model();
    // Writes each row as one text so whole lists can be compared: a conversation by its subject,
    // any other line by its kind and title, with > in front when indented and a note when muted.
    auto lines = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < model.rowCount(); ++i) {
            const auto index = model.index(i);
            const auto kind = model.data(index, ListRowsModel::kindRole).toString().toStdString();
            auto text = kind == "thread" ? model.data(index, ListRowsModel::subjectRole).toString().toStdString()
                                         : kind + " " + model.data(index, ListRowsModel::titleRole).toString().toStdString();
            if (model.data(index, ListRowsModel::indentedRole).toBool()) text = ">" + text;
            if (model.data(index, ListRowsModel::mutedRole).toBool()) text += " (muted)";
            out.push_back(text);
        }
        return out;
    };
    ASSERT_EQ(lines(), (std::vector<std::string>{"Last", "Two", "One", "Alone"}));

    // Row 3 is "Alone". Pinning moves it up under a new header line, so the other rows slide down
    // and the list has five lines instead of four.
    list.trigger(3, "pin");
    flush();
    EXPECT_EQ(lines(), (std::vector<std::string>{"pinnedHeader Pinned", "Alone", "Last", "Two", "One"}));
    // A screen reader hears how many are pinned and whether they are shown.
    auto spokenHeader = [&] { return model.data(model.index(0), ListRowsModel::accessibleNameRole).toString(); };
    EXPECT_EQ(spokenHeader(), "Pinned, 1 conversation, expanded");
    // A header answers the conversations' texts too, with the empty one: the rows hold their
    // texts untyped, and nothing there would read as a text.
    for (const int role : {ListRowsModel::senderRole, ListRowsModel::snippetRole, ListRowsModel::codeRole}) {
        const auto text = model.data(model.index(0), role);
        EXPECT_EQ(text.typeId(), QMetaType::QString) << role;
        EXPECT_TRUE(text.toString().isEmpty()) << role;
    }
    list.togglePinnedFold();
    flush();
    EXPECT_EQ(lines(), (std::vector<std::string>{"pinnedHeader Pinned", "Last", "Two", "One"}));
    EXPECT_EQ(spokenHeader(), "Pinned, 1 conversation, collapsed");
    // Unfolds the section again, because the mute below counts its rows with the pinned
    // conversation shown: header 0, "Alone" 1, "Last" 2.
    list.togglePinnedFold();
    flush();

    // Muting from an inbox also takes the conversation out of it, with the mute's toast.
    list.trigger(2, "mute");
    flush();
    EXPECT_EQ(lines(), (std::vector<std::string>{"pinnedHeader Pinned", "Alone", "Two", "One"}));
    EXPECT_TRUE(list.toastText().startsWith("Muted")) << list.toastText().toStdString();

    // (A group holding the selected conversation stays open; with nothing selected it folds.)
    store.updateSelection({});
    list.viewMenu().setGroupBySender(true);
    flush();
    const auto grouped = lines();
    const auto group = std::ranges::find_if(grouped, [](const std::string& line) { return line.starts_with("group "); });
    ASSERT_NE(group, grouped.end());
    const int groupRow = static_cast<int>(group - grouped.begin());
    const auto title = [&] { return list.menu(groupRow).front().toMap().value("title").toString().toStdString(); };
    // Open, its conversations follow it indented; the group may be the list's last line.
    const auto afterGroup = static_cast<std::size_t>(groupRow) + 1;
    // The test does not fix whether a new group starts open. It reads the state from the line
    // after the group and derives its expectations from that; the bounds check is for a group on
    // the last row, which has no line after it.
    const bool wasOpen = afterGroup < grouped.size() && grouped[afterGroup].starts_with(">");
    EXPECT_EQ(title(), wasOpen ? "Collapse" : "Expand");
    // One toggle adds or takes away exactly the group's two conversations, so the list changes by
    // two lines, and the first menu entry switches to the opposite action.
    list.toggleGroup(groupRow);
    flush();
    const auto toggled = lines();
    // Open, the group's two conversations follow it indented; closed, it is one line.
    EXPECT_EQ(toggled.size(), wasOpen ? grouped.size() - 2 : grouped.size() + 2);
    EXPECT_EQ(title(), wasOpen ? "Expand" : "Collapse");

    // The row says how many of its conversations are new, and what the chevron does.
    const auto groupIndex = model.index(groupRow);
    EXPECT_EQ(model.data(groupIndex, ListRowsModel::newTextRole).toString(), QStringLiteral("1 new"));
    // `wasOpen` is the state before the toggle, so a group that was open is closed by now and
    // offers to show its two conversations.
    EXPECT_EQ(model.data(groupIndex, ListRowsModel::hintRole).toString(),
              wasOpen ? QStringLiteral("Show all 2") : QStringLiteral("Collapse"));
    EXPECT_EQ(model.data(groupIndex, ListRowsModel::accessibleNameRole).toString(),
              QStringLiteral("2 conversations from Ann, 1 new of 2, newest Two, ") +
                  (wasOpen ? QStringLiteral("collapsed") : QStringLiteral("expanded")));

    // The group row's hover buttons act on all of its mail: read, then archived with undo.
    const auto actions = list.groupActions(groupRow);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0].toMap().value("title").toString(), QStringLiteral("Mark all 2 as read"));
    EXPECT_EQ(actions[1].toMap().value("title").toString(), QStringLiteral("Archive all 2"));
    // Asks for the actions of some row that is not the group: row 0, or row 1 when the group
    // itself stands on row 0. Such a row must have none.
    EXPECT_TRUE(list.groupActions(groupRow == 0 ? 1 : 0).isEmpty());
    list.groupAction(groupRow, QStringLiteral("read"));
    flush();
    EXPECT_EQ(list.toastText(), QStringLiteral("Marked Ann as read"));
    // Checks the messages in the store besides the toast, since the toast alone would not prove
    // that the unread one was marked.
    for (const auto& message : store.messages())
        if (message.subject == "One" || message.subject == "Two") {
            EXPECT_TRUE(message.isSeen()) << message.subject;
        }
    list.groupAction(groupRow, QStringLiteral("archive"));
    flush();
    EXPECT_EQ(list.toastText(), QStringLiteral("Archived Ann \u00B7 2"));
    // The test for "One" looks at the end of the line, so it finds the conversation whether it is
    // indented under a group or stands alone.
    EXPECT_TRUE(std::ranges::none_of(lines(), [](const std::string& line) {
        return line.starts_with("group ") || line.ends_with("One");
    }));
}

// The group's menu runs the group's own operations, as its hover buttons do: each announces
// itself, and none but "Move All to Folder…" touches the selection.
TEST_F(MessageListControllerTest, TheSenderGroupMenuActsThroughTheGroupsOwnOperations) {
    auto& store = startWith({work});
    auto fromAnn = [&](std::uint32_t uid, std::string subject, std::vector<std::string> flags) {
        auto summary = mail(uid, "INBOX", work, std::move(subject), std::move(flags));
        summary.from = {MailAddress(std::string_view("Ann"), "ann@example.test")};
        return summary;
    };
    store.setMessages({mail(4, "INBOX", work, "Alone"), fromAnn(3, "One", {}), fromAnn(2, "Two", {})});
    MessageListController list;
    list.setStore(&store);
    list.viewMenu().setGroupBySender(true);
    flush();
    // Finds a row by kind, and for conversations only the one called "Alone", which is outside the
    // group. Rows move with each action, so it is asked again before each use; -1 means that no
    // such line is left.
    const auto rowOf = [&](const std::string& kind) {
        for (int i = 0; i < list.model().rowCount(); ++i)
            if (list.model().data(list.model().index(i), ListRowsModel::kindRole).toString().toStdString() ==
                    kind &&
                (kind != "thread" ||
                 list.model().data(list.model().index(i), ListRowsModel::subjectRole).toString() ==
                     QStringLiteral("Alone")))
                return i;
        return -1;
    };
    ASSERT_GE(rowOf("group"), 0);
    // Selects a conversation outside the group. Each group action after this must leave exactly
    // this selection in place.
    list.click(rowOf("thread"), 0);
    flush();
    const auto selected = store.selectionIDs();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(titles(list.menu(rowOf("group"))),
              (std::vector<std::string>{"Expand", "", "Mark All as Read", "Archive All (2)",
                                        "Move All to Folder…", "", "Don't Group Primary by Sender"}));

    list.trigger(rowOf("group"), "markAllRead");
    flush();
    EXPECT_EQ(list.toastText(), QStringLiteral("Marked Ann as read"));
    EXPECT_EQ(store.selectionIDs(), selected);
    // Entry 2 is "Mark All as Read", counted with the divider at index 1. It stays in the menu but
    // is disabled once both messages are read.
    EXPECT_FALSE(list.menu(rowOf("group")).at(2).toMap().value("enabled").toBool()) << "nothing left unread";

    list.trigger(rowOf("group"), "archiveAll");
    flush();
    EXPECT_EQ(list.toastText(), QStringLiteral("Archived Ann \u00B7 2"));
    EXPECT_EQ(store.selectionIDs(), selected);
    EXPECT_EQ(rowOf("group"), -1);

    // Brings the archived group back, because the last action needs a group row to be called on.
    list.undo();
    flush();
    ASSERT_GE(rowOf("group"), 0);
    list.trigger(rowOf("group"), "ungroup");
    flush();
    EXPECT_EQ(rowOf("group"), -1);
    EXPECT_FALSE(list.viewMenu().groupBySender());
    // The saved list of grouping tabs is back at its default once Primary has been switched on and
    // off again, so the round trip left the other tabs as they were.
    EXPECT_EQ(store.environment().defaults->texts("groupBySenderTabs"), SenderGroup::defaultTabNames())
        << "only the tab shown stops grouping";
}

// Only the changes the list runs inside its spring move the lines they insert in: grouping by
// sender, unfolding a group or the pinned section, an archive that leaves a group of one, another
// tab chosen in the list's header. Lines inserted any other way (new mail, a pin, an undo, a tab
// chosen elsewhere, a search's results) are told as plain insertions, and stand in their places
// at once.
TEST_F(MessageListControllerTest, OnlyChangesInsideTheListsSpringMoveTheirNewLinesIn) {
    auto& store = startWith({work});
    auto from = [&](std::uint32_t uid, std::string subject, std::string_view name) {
        auto summary = mail(uid, "INBOX", work, std::move(subject));
        summary.from = {MailAddress(name, std::string(name) + "@example.test")};
        return summary;
    };
    std::vector<MessageSummary> inbox{from(4, "Alone", "cleo"), from(3, "One", "ann"), from(2, "Two", "ann"),
                                      from(1, "Last", "dan")};
    store.setMessages(inbox);
    MessageListController list;
    list.setStore(&store);
    flush();
    auto& model = list.model();
    // An empty subject matches any row of the kind. The functions in the table call this when
    // their change runs, not when the table is built, so they get the row as it is at that time.
    const auto rowOf = [&](const QString& kind, const QString& subject = {}) {
        for (int i = 0; i < model.rowCount(); ++i)
            if (model.data(model.index(i), ListRowsModel::kindRole).toString() == kind &&
                (subject.isEmpty() || model.data(model.index(i), ListRowsModel::subjectRole).toString() == subject))
                return i;
        return -1;
    };
    // The entries run in order on one list, and later ones need what earlier ones did: "One" can
    // be archived from its own row only because the group was unfolded before, and the undo takes
    // back that archive.
    const struct {
        const char* change;
        std::function<void()> make;
        bool moves;
    } changes[] = {
        {"grouping by sender", [&] { list.viewMenu().setGroupBySender(true); }, true},
        {"unfolding the group", [&] { list.toggleGroup(rowOf("group")); }, true},
        {"new mail",
         [&] {
             auto arrived = from(9, "Just arrived", "cleo");
             arrived.date = VirtualClock::defaultStart();
             inbox.insert(inbox.begin(), arrived);
             store.setMessages(inbox);
         },
         false},
        {"a pin from the row's menu", [&] { list.trigger(rowOf("thread", "Last"), "pin"); }, false},
        {"unfolding the pinned section",
         [&] {
             // The section has to be folded and flushed first, for there to be a line that the
             // second call can bring in. Both calls lie within one entry, so together they may
             // announce the motion only once.
             list.togglePinnedFold();
             flush();
             list.togglePinnedFold();
         },
         true},
        {"an archive from the menu that leaves the group one conversation",
         [&] { list.trigger(rowOf("thread", "One"), "archive"); }, true},
        {"its undo", [&] { list.undo(); }, false},
        {"another tab from the list's tabs, and back",
         [&] {
             list.tabStrip().selectTab("updates");
             flush();
             list.tabStrip().selectTab("primary");
         },
         true},
        {"another tab chosen elsewhere, and back",
         [&] {
             // The same two tabs as in the entry before, but chosen through the store and not
             // through the list's tabs. The lines come in either way, and only the place where the
             // tab was chosen decides whether they move.
             store.selectInboxTab(InboxTab::updates);
             flush();
             store.selectInboxTab(InboxTab::primary);
         },
         false},
        {"a search's results", [&] { store.setSearchText("alone"); }, false},
    };
    for (const auto& change : changes) {
        // New spies for each entry, so their counts start at zero. They are made before the change
        // runs, as some changes may insert their lines at once.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy moving(&model, &ListRowsModel::insertedInMotion);
        change.make();
        for (int i = 0; i < 5 && inserted.isEmpty(); ++i) flush();
        // Without this check an entry that expects no motion would also pass if nothing had been
        // inserted at all.
        EXPECT_FALSE(inserted.isEmpty()) << change.change << " inserted no line";
        EXPECT_EQ(moving.count(), change.moves ? 1 : 0) << change.change;
    }
}

// Every way to snooze that needs a moment opens the snooze sheet: "Custom…" of a conversation's
// Snooze submenu for that conversation, the selection menu's "Snooze…" for the selection.
TEST_F(MessageListControllerTest, TheSnoozeSubmenuSnoozesAtOnceAndCustomAndTheSelectionOpenTheSheet) {
    auto& store = startWith({work});
    store.setMessages(
        {mail(1, "INBOX", work, "Plans"), mail(2, "INBOX", work, "Trip"), mail(3, "INBOX", work, "")});
    MessageListController list;
    list.setStore(&store);
    flush();
    // Returns the first entry titled "Snooze" of the row's menu, or an empty map when there is
    // none, which the assertion below reports before the map is used.
    const auto submenu = [&](int row) {
        for (const auto& item : list.menu(row))
            if (item.toMap().value("title") == QStringLiteral("Snooze")) return item.toMap();
        return QVariantMap{};
    };
    const auto snooze = submenu(0);
    ASSERT_FALSE(snooze.isEmpty());
    EXPECT_TRUE(snooze.value("enabled").toBool());
    const auto items = snooze.value("submenu").toList();
    ASSERT_GE(items.size(), 3);
    EXPECT_TRUE(items.front().toMap().value("title").toString().endsWith(u')'))
        << items.front().toMap().value("title").toString().toStdString();
    EXPECT_EQ(items.back().toMap().value("title"), QStringLiteral("Custom…"));
    EXPECT_EQ(list.snoozeSheet().picker(), nullptr);

    // A preset snoozes the conversation at once.
    const auto before = column(list.model(), ListRowsModel::subjectRole);
    ASSERT_EQ(before.size(), 3u);
    // Takes the action from the menu entry itself, so the test follows whatever the menu offers
    // first instead of a fixed name.
    list.trigger(0, items.front().toMap().value("action").toString());
    flush();
    // What must remain is the earlier list without its first row. It serves twice: after the
    // preset, and again after the cancelled sheet, which must not take away a row.
    const std::vector<std::string> left(before.begin() + 1, before.end());
    EXPECT_EQ(column(list.model(), ListRowsModel::subjectRole), left);
    EXPECT_EQ(list.snoozeSheet().picker(), nullptr);

    // "Custom…" opens the sheet for that conversation; cancelling closes it and snoozes nothing.
    QSignalSpy sheet(&list.snoozeSheet(), &SnoozeSheetController::changed);
    const int untitled =
        static_cast<int>(std::ranges::find(left, std::string("(no subject)")) - left.begin());
    ASSERT_LT(untitled, 2) << "the conversation without a subject is still listed";
    list.trigger(untitled, items.back().toMap().value("action").toString());
    flush();
    ASSERT_NE(list.snoozeSheet().picker(), nullptr);
    EXPECT_EQ(list.snoozeSheet().subject(), QStringLiteral("(no subject)"));
    EXPECT_EQ(list.snoozeSheet().note(),
              QStringLiteral("Hidden on this computer only; it comes back on top with a notification."));
    // The picker is reached as a plain QObject, so its method is called by name through the
    // meta-object, as a view would do.
    QMetaObject::invokeMethod(list.snoozeSheet().picker(), "cancel");
    flush();
    EXPECT_EQ(list.snoozeSheet().picker(), nullptr);
    // No request may be left behind, or the sheet would still count as asked for after it closed.
    EXPECT_FALSE(store.requests().snoozeRequest);
    EXPECT_EQ(column(list.model(), ListRowsModel::subjectRole), left);

    // The selection's sheet names how many it snoozes; a preset closes it, then snoozes them all.
    list.click(0, 0);
    list.click(1, Qt::ShiftModifier);
    flush();
    list.trigger(0, "snooze");
    flush();
    ASSERT_NE(list.snoozeSheet().picker(), nullptr);
    EXPECT_EQ(list.snoozeSheet().subject(), QStringLiteral("2 conversations"));
    QMetaObject::invokeMethod(list.snoozeSheet().picker(), "pickPreset", Q_ARG(int, 0));
    flush();
    EXPECT_EQ(list.snoozeSheet().picker(), nullptr);
    EXPECT_FALSE(store.listUI().bulkSnoozeOpen);
    EXPECT_TRUE(column(list.model(), ListRowsModel::subjectRole).empty());
    // The sheet opened and closed twice in this test, which makes at least four changes for a view
    // to follow.
    EXPECT_GE(sheet.count(), 4);
}

// "Label…" is offered for Gmail mail only, and its picker holds only the first Gmail account's
// messages while its title counts the whole selection.
TEST_F(MessageListControllerTest, LabelIsOfferedForGmailMailAndPicksTheFirstGmailAccountsMessages) {
    // The preset name counts only when spelled exactly "gmail", while the host is compared without
    // regard to case. A host fits when it is gmail.com or googlemail.com, or ends in one of them
    // after a dot: "eu.imap.gmail.com" does, but "notgmail.com" lacks the dot, and
    // "gmail.com.example.test" has the name only at its start.
    const struct {
        std::optional<std::string> preset;
        const char* host;
        bool gmail;
    } accounts[] = {
        {"gmail", "mail.example.test", true},
        {"Gmail", "mail.example.test", false},
        {std::nullopt, "IMAP.GMAIL.COM", true},
        {std::nullopt, "eu.imap.gmail.com", true},
        {std::nullopt, "gmail.com.example.test", false},
        {std::nullopt, "notgmail.com", false},
        {std::nullopt, "imap.googlemail.com", true},
        {std::nullopt, "googlemail.com", true},
        {std::nullopt, "notgooglemail.com", false},
        {std::nullopt, "mail.notgooglemail.com", false},
    };
    for (const auto& c : accounts) {
        auto account = makeAccount("someone@example.test");
        account.presetID = c.preset;
        account.imap.host = c.host;
        EXPECT_EQ(MailStore::isGmailAccount(account), c.gmail) << c.host << " " << c.preset.value_or("-");
    }

    auto google = makeAccount("me@gmail.com");
    google.presetID = "gmail";
    auto& store = startWith({google, work});
    store.setSelectedMailbox(MailboxRef::allInboxes());
    flush();
    auto fromGoogle = mail(2, "INBOX", google, "Gmail mail");
    // Ties the message to its account, which is what lets the menu and the label request tell
    // Gmail mail from the other in a list of all inboxes.
    fromGoogle.accountID = google.id;
    auto fromWork = mail(1, "INBOX", work, "Work mail");
    fromWork.accountID = work.id;
    store.setMessages({fromGoogle, fromWork});
    MessageListController list;
    list.setStore(&store);
    flush();
    // Gives the number of rows when the subject is missing, so the assertion that follows checks
    // that the row exists before its menu is asked for.
    const auto rowOf = [&](const char* subject) {
        const auto subjects = column(list.model(), ListRowsModel::subjectRole);
        return static_cast<int>(std::ranges::find(subjects, std::string(subject)) - subjects.begin());
    };
    ASSERT_LT(rowOf("Gmail mail"), list.model().rowCount());
    EXPECT_TRUE(has(titles(list.menu(rowOf("Gmail mail"))), "Label…"));
    EXPECT_FALSE(has(titles(list.menu(rowOf("Work mail"))), "Label…"));

    list.click(0, 0);
    list.click(1, Qt::ShiftModifier);
    flush();
    ASSERT_TRUE(has(titles(list.menu(0)), "Label…"));
    list.trigger(0, "label");
    flush();
    // Two conversations are selected but only one lies in the Gmail account. The request carries
    // that single message, while its title still says two.
    const auto& request = store.listUI().labelRequest;
    ASSERT_TRUE(request);
    EXPECT_EQ(request->accountID, google.id);
    ASSERT_EQ(request->messages.size(), 1u);
    EXPECT_EQ(request->messages.front().subject, "Gmail mail");
    EXPECT_EQ(request->title, "2 conversations");
}

// In the unified inbox a row's avatar wears its account's colour; in one account's mailbox it
// wears none.
TEST_F(MessageListControllerTest, AvatarsWearTheAccountsRingOnlyWhereSeveralAccountsShow) {
    // This account hides the fixture's member of the same name within the test, so each `home`
    // below means the one made here.
    auto home = makeAccount("home@example.test");
    auto& store = startWith({home, work});
    auto fromHome = mail(2, "INBOX", home, "Home mail");
    fromHome.accountID = home.id;
    auto fromWork = mail(1, "INBOX", work, "Work mail");
    fromWork.accountID = work.id;
    MessageListController list;
    list.setStore(&store);
    // Maps each subject to its colour index, so the check does not depend on the order of the
    // rows. A row without a ring gives -1.
    const auto rings = [&] {
        std::map<std::string, int> out;
        for (int i = 0; i < list.model().rowCount(); ++i) {
            const auto index = list.model().index(i);
            out[list.model().data(index, ListRowsModel::subjectRole).toString().toStdString()] =
                list.model().data(index, ListRowsModel::accountColorIndexRole).toInt();
        }
        return out;
    };
    store.setSelectedMailbox(MailboxRef::allInboxes());
    flush();
    store.setMessages({fromHome, fromWork});
    flush();
    // The two colours must differ, or rows that wore each other's colour would pass the next
    // check.
    ASSERT_NE(store.colorIndex(home.id), store.colorIndex(work.id));
    EXPECT_EQ(rings(), (std::map<std::string, int>{{"Home mail", store.colorIndex(home.id)},
                                                   {"Work mail", store.colorIndex(work.id)}}));
    store.setSelectedMailbox(MailboxRef{work.id, "INBOX"});
    flush();
    store.setMessages({fromWork});
    flush();
    EXPECT_EQ(rings(), (std::map<std::string, int>{{"Work mail", -1}}));
}

// While the servers are still searched, the local results are followed by a line that says so;
// with no local result the empty state covers the list instead.
TEST_F(MessageListControllerTest, TheSearchingLineFollowsLocalResultsWhileTheServersAreSearched) {
    auto& store = startWith({work});
    store.setMessages({mail(2, "INBOX", work, "Plans"), mail(1, "INBOX", work, "Trip")});
    MessageListController list;
    list.setStore(&store);
    // The mark is set without any search text here, to show that it does not bring up the line by
    // itself.
    store.changeRequests([](StoreRequests& requests) { requests.isServerSearching = true; });
    flush();
    EXPECT_FALSE(list.searchingServers()) << "no search";
    const struct {
        const char* text;
        bool line;
    } cases[] = {{"plans", true}, {"nothingmatches", false}};
    // Both conditions are needed. "plans" finds "Plans" regardless of case and shows the line,
    // while a text without a local result does not, though the servers are searched in both cases.
    // The mark is set again in each round because the round before ended by clearing it.
    for (const auto& c : cases) {
        store.setSearchText(c.text);
        store.changeRequests([](StoreRequests& requests) { requests.isServerSearching = true; });
        flush();
        EXPECT_EQ(list.searchingServers(), c.line) << c.text;
        store.changeRequests([](StoreRequests& requests) { requests.isServerSearching = false; });
        flush();
        EXPECT_FALSE(list.searchingServers()) << c.text;
    }
}

// Rows picked in one mailbox are no selection in the next.
TEST_F(MessageListControllerTest, SelectingAnotherMailboxEmptiesTheBulkSelection) {
    auto& store = startWith({work});
    store.setMessages({mail(2, "INBOX", work, "Plans"), mail(1, "INBOX", work, "Trip")});
    MessageListController list;
    list.setStore(&store);
    flush();
    list.click(0, 0);
    list.click(1, Qt::ShiftModifier);
    flush();
    ASSERT_EQ(store.bulkSelection().size(), 2u);
    // The ids picked belong to the Inbox. Keeping them would let an action on several rows reach
    // conversations that the new mailbox does not show.
    store.setSelectedMailbox(MailboxRef{work.id, "Archive"});
    flush();
    EXPECT_TRUE(store.bulkSelection().empty());
}

// A draft reopens for writing: a double-click selects it and opens no message window.
TEST_F(MessageListControllerTest, ADoubleClickedDraftBecomesTheSelectionAndOpensNoMessageWindow) {
    auto& store = startWith({work});
    // Gives the account a folder whose special use is drafts, so the third case can count as a
    // draft by its folder alone, without the flag.
    store.setMailboxes(work.id, {folder("INBOX", SpecialUse::inbox), folder("Drafts", SpecialUse::drafts)});
    const struct {
        const char* mailbox;
        std::vector<std::string> flags;
        bool draft;
    } cases[] = {
        {"INBOX", {"\\Seen"}, false},
        {"INBOX", {"\\Seen", "\\draft"}, true},
        {"Drafts", {"\\Seen"}, true},
    };
    for (const auto& c : cases) {
        store.setSelectedMailbox(MailboxRef{work.id, c.mailbox});
        flush();
        store.setMessages({mail(1, c.mailbox, work, "Notes", c.flags)});
        MessageListController list;
        list.setStore(&store);
        // Empties the selection beforehand, so one that exists after the double-click can only
        // come from it.
        store.updateSelection({});
        flush();
        ASSERT_EQ(list.model().rowCount(), 1) << c.mailbox;
        ASSERT_EQ(store.selectedMailboxInfo().has_value(), true) << c.mailbox;
        const auto route = list.activate(0);
        // The two results exclude each other: ordinary mail gives a route and selects nothing,
        // while a draft gives an empty route and becomes the selection.
        EXPECT_EQ(route.isEmpty(), c.draft) << c.mailbox << " " << c.flags.size();
        EXPECT_EQ(store.selectedMessageID().has_value(), c.draft) << c.mailbox << " " << c.flags.size();
    }
}

// A row's attachment chips name the attachments of its first message that has any, and choosing
// one previews that message's attachment, not the newest message's.
TEST_F(MessageListControllerTest, AnAttachmentChipOpensTheAttachmentOfTheMessageItNames) {
    auto& store = startWith({work});
    auto report = mail(1, "INBOX", work, "Report");
    report.hasAttachments = true;
    report.attachmentNames = TextList{"report.pdf"};
    auto reply = mail(2, "INBOX", work, "Re: Report");
    // The reply names the report's message id, which joins both into one conversation. Without it
    // there would be two rows, and the chip's row would hold only the report.
    reply.inReplyTo = *report.messageID;
    reply.references = TextList{*report.messageID};
    store.setMessages({report, reply});
    MessageListController list;
    list.setStore(&store);
    flush();
    ASSERT_EQ(list.model().rowCount(), 1);
    ASSERT_EQ(list.model().data(list.model().index(0), ListRowsModel::countRole).toInt(), 2);
    auto session = sessionOf(work.id);
    ASSERT_TRUE(session);
    // Empties the record of calls, so a fetch found afterwards was caused by the chip.
    session->calls.clear();
    list.openAttachment(0, 0);
    flush();
    // Opening the chip must fetch uid 1, the report that has the attachment, and leave uid 2,
    // which has none, alone.
    EXPECT_TRUE(has(session->calls, "fetch INBOX 1"));
    EXPECT_FALSE(has(session->calls, "fetch INBOX 2"));
}

// Tab corrections and screener decisions are records about a sender, not actions on the selection.
// The test checks after each group of them that no conversation became selected.
TEST_F(MessageListControllerTest, TheSenderSubmenusCorrectTheTabAndRecordTheScreenerWithoutSelecting) {
    auto& store = startWith({work});
    auto fromShop = mail(2, "INBOX", work, "Sale");
    fromShop.from = {MailAddress(std::nullopt, "deals@Shop.example")};
    auto anonymous = mail(1, "INBOX", work, "No sender");
    anonymous.from.clear();
    // Without tabs, so the conversation stays in view whichever tab it is sent to.
    store.setSplitInbox(false);
    store.setMessages({anonymous, fromShop});
    MessageListController list;
    list.setStore(&store);
    flush();
    const auto rowOf = [&](const QString& subject) {
        for (int i = 0; i < list.model().rowCount(); ++i)
            if (list.model().data(list.model().index(i), ListRowsModel::subjectRole).toString() == subject) return i;
        return -1;
    };
    // Flattens the submenu of the given title into texts. Headings get a # so that the two
    // identical runs of tab names, one for the address and one for its domain, can be told apart,
    // and a divider appears as an empty text.
    const auto submenu = [&](const std::string& title) {
        std::vector<std::string> out;
        for (const auto& item : list.menu(rowOf("Sale"))) {
            const auto map = item.toMap();
            if (map.value("title").toString().toStdString() != title) continue;
            for (const auto& inner : map.value("submenu").toList()) {
                const auto entry = inner.toMap();
                out.push_back((entry.value("heading").toBool() ? "# " : "") + entry.value("title").toString().toStdString());
            }
        }
        return out;
    };
    // Without a display name the address stands in; the domain is lower-cased.
    EXPECT_EQ(submenu("Move to Tab"),
              (std::vector<std::string>{"# Mail from deals@Shop.example", "Primary", "Updates", "Promotions", "Paper Trail",
                                        "# Everyone at shop.example", "Primary", "Updates", "Promotions", "Paper Trail", "",
                                        "Reset to Automatic"}));
    EXPECT_EQ(submenu("Screener"), (std::vector<std::string>{"Allow deals@Shop.example", "Block deals@Shop.example",
                                                             "Always Promotions deals@Shop.example"}));
    // Without a sender there is nobody to keep a record about, so both submenus are missing, while
    // entries that concern the mail itself remain.
    const auto noSender = titles(list.menu(rowOf("No sender")));
    EXPECT_FALSE(has(noSender, "Move to Tab"));
    EXPECT_FALSE(has(noSender, "Screener"));
    EXPECT_TRUE(has(noSender, "Move to Junk"));

    // Looks the address up in lower case, although the message spells the domain with a capital,
    // so the record must have been kept without regard to case.
    const auto tab = [&] { return store.books().tabOverrides.tab("deals@shop.example"); };
    list.trigger(rowOf("Sale"), "tab:promotions");
    flush();
    EXPECT_EQ(tab(), InboxTab(InboxTab::promotions));
    // The domain's correction replaces the address's own, and a reset leaves the domain's.
    list.trigger(rowOf("Sale"), "domainTab:updates");
    flush();
    list.trigger(rowOf("Sale"), "tabReset");
    flush();
    EXPECT_EQ(tab(), InboxTab(InboxTab::updates));
    EXPECT_FALSE(store.selectedMessageID());
    EXPECT_TRUE(store.bulkSelection().empty());

    list.trigger(rowOf("Sale"), "screener:promotions");
    flush();
    EXPECT_EQ(store.books().screenerBook.decision("deals@shop.example"), ScreenerDecision(ScreenerDecision::promotions));
    // Once there is a decision, the submenu gets a divider and an entry to forget it. The three
    // choices before it stay the same.
    EXPECT_EQ(submenu("Screener"), (std::vector<std::string>{"Allow deals@Shop.example", "Block deals@Shop.example",
                                                             "Always Promotions deals@Shop.example", "", "Forget Decision"}));
    list.trigger(rowOf("Sale"), "screenerForget");
    flush();
    EXPECT_FALSE(store.books().screenerBook.decision("deals@shop.example"));
    EXPECT_FALSE(store.selectedMessageID());
}

// Pills are short and few, and speech is complete: the row shows two labels and a count, while a
// screen reader hears all three by their full names.
TEST_F(MessageListControllerTest, ARowCarriesItsPileAndLabelsForPillsAndSpeaksThem) {
    auto& store = startWith({work});
    auto labelled = mail(1, "INBOX", work, "Trip");
    // Five labels, of which two are dropped: the system label with the backslash, and INBOX, the
    // folder shown. Of the other three, "Work/Projects" and "Travel" become pills, and "Receipts"
    // is the one counted as more.
    labelled.labels = std::vector<std::string>{"\\Important", "Work/Projects", "Travel", "Receipts", "INBOX"};
    auto plain = mail(2, "INBOX", work, "Plain");
    store.setMessages({labelled, plain});
    MessageListController list;
    list.setStore(&store);
    flush();
    const auto& model = list.model();
    store.togglePile(PileKind::replyLater, MessageThread{{labelled}});
    flush();
    ASSERT_EQ(model.data(model.index(0), ListRowsModel::subjectRole).toString(), "Trip");
    const auto decor = model.data(model.index(0), ListRowsModel::decorRole).toMap();
    EXPECT_EQ(decor.value("pile").toString(), "replyLater");
    // Two label pills by their last level, the rest counted, the shown folder and system labels left out.
    std::vector<std::string> pills;
    for (const auto& pill : decor.value("labels").toList()) pills.push_back(pill.toMap().value("text").toString().toStdString());
    EXPECT_EQ(pills, (std::vector<std::string>{"Projects", "Travel"}));
    EXPECT_EQ(decor.value("moreLabels").toInt(), 1);
    EXPECT_EQ(decor.value("moreTooltip").toString(), "Receipts");
    const auto spoken = model.data(model.index(0), ListRowsModel::accessibleNameRole).toString().toStdString();
    // Here "Work/Projects" keeps its full path, where the pill says only "Projects".
    EXPECT_NE(spoken.find(", in Reply Later, labels Work/Projects, Travel, Receipts"), std::string::npos) << spoken;

    // A row without a pile or labels gives empty values and not missing keys' leftovers, so
    // nothing of the row above may show up in it.
    const auto bare = model.data(model.index(1), ListRowsModel::decorRole).toMap();
    EXPECT_EQ(bare.value("pile").toString(), "");
    EXPECT_TRUE(bare.value("labels").toList().isEmpty());
    EXPECT_FALSE(bare.value("snoozed").toBool());
}

// A row's roles are read one by one as it is shown: a row read before a change reads the change
// afterwards, every role of it, even with no other row read in between.
TEST_F(MessageListControllerTest, ARowReadBeforeItsPileChangesReadsTheNewPile) {
    auto& store = startWith({work});
    auto report = mail(1, "INBOX", work, "Report");
    report.attachmentNames = TextList{"report.pdf"};
    store.setMessages({report});
    MessageListController list;
    list.setStore(&store);
    flush();
    const auto& model = list.model();
    // Both helpers read the model anew at each call. The first reads come before the pile changes,
    // so that anything the model keeps for this row is already filled with the old state.
    const auto decor = [&] { return model.data(model.index(0), ListRowsModel::decorRole).toMap(); };
    const auto spoken = [&] {
        return model.data(model.index(0), ListRowsModel::accessibleNameRole).toString().toStdString();
    };
    ASSERT_EQ(decor().value("attachmentNames").toStringList(), QStringList{"report.pdf"});
    EXPECT_EQ(decor().value("pile").toString(), "");
    EXPECT_EQ(spoken().find("Reply Later"), std::string::npos);

    store.togglePile(PileKind::replyLater, MessageThread{{report}});
    flush();
    EXPECT_EQ(decor().value("pile").toString(), "replyLater");
    // The attachment names come in the same map as the pile and must survive the change, so the
    // row is read again as a whole and loses nothing.
    EXPECT_EQ(decor().value("attachmentNames").toStringList(), QStringList{"report.pdf"});
    EXPECT_NE(spoken().find("in Reply Later"), std::string::npos) << spoken();
}

// The store only counts the flights, so the controller must compare the count with the last one it
// saw and fly when it has risen.
TEST_F(MessageListControllerTest, EachSnoozeFliesTheClockOnceAndNeverWithReduceMotion) {
    auto& store = startWith({work});
    // Raised before the controller gets the store. This earlier count is its starting point and
    // must not be flown when the list opens.
    store.changeRequests([](StoreRequests& requests) { ++requests.snoozeFlight; });  // before the list opened
    MessageListController list;
    list.setDesktop(false, false);
    list.setStore(&store);
    QSignalSpy flights(&list, &MessageListController::snoozeFlew);
    flush();
    EXPECT_EQ(flights.count(), 0);
    store.changeRequests([](StoreRequests& requests) { ++requests.snoozeFlight; });
    // A second change that leaves the count alone, announced in the same round. Only one flight
    // may follow, so the signal goes by the count and not by the number of announcements.
    store.changeRequests([](StoreRequests& requests) { requests.bulkSelection.clear(); });
    flush();
    EXPECT_EQ(flights.count(), 1);
    // The first argument turns reduced motion on. The count rises again after this, but the number
    // of flights stays at one.
    list.setDesktop(true, false);
    store.changeRequests([](StoreRequests& requests) { ++requests.snoozeFlight; });
    flush();
    EXPECT_EQ(flights.count(), 1);
}

// Loading older mail hangs on the last row that is visible. If it hung on the last row loaded, a
// filter that hides that row would end the paging for good.
TEST_F(MessageListControllerTest, UnderAFilterHidingTheLastRowTheLastVisibleRowLoadsOlderPages) {
    // The page holds one unread message older than the rest, so it passes the filter and its
    // arrival shows as a third row at the bottom.
    prepareSession = [](FakeSession& session) {
        OlderMessagesResult page{1, {}, false};
        auto older = message(1, "INBOX", std::nullopt, {}, "Old and unread");
        older.date = VirtualClock::defaultStart() - std::chrono::hours(100);
        page.messages.push_back(older);
        session.olderAnswers["INBOX"] = page;
    };
    auto& store = startWith({work});
    // The list's last conversation is read: the Unread filter hides it.
    store.setMessages({mail(2, "INBOX", work, "New", {}), mail(3, "INBOX", work, "Middle", {}), mail(4, "INBOX", work, "Oldest")});
    MessageListController list;
    list.setStore(&store);
    flush();
    ASSERT_TRUE(store.canLoadOlder());
    list.quickFilters().choose("unread");
    flush();
    ASSERT_EQ(column(list.model(), ListRowsModel::subjectRole), (std::vector<std::string>{"New", "Middle"}));
    // During a search nothing pages; a row that is not the last one never does.
    store.setSearchText("New");
    flush();
    // The search leaves a single row, which is both first and last, so only the running search can
    // be what holds the loading back.
    list.rowShown(0);
    EXPECT_FALSE(store.isLoadingOlder());
    store.setSearchText("");
    flush();
    // With the search gone there are two rows again, and row 0 is no longer the last one. Row 1
    // is, and showing it starts the loading at once, without a flush().
    list.rowShown(0);
    EXPECT_FALSE(store.isLoadingOlder());
    list.rowShown(1);
    EXPECT_TRUE(store.isLoadingOlder());
    for (int i = 0; i < 5 && list.model().rowCount() == 2; ++i) flush();
    EXPECT_EQ(column(list.model(), ListRowsModel::subjectRole), (std::vector<std::string>{"New", "Middle", "Old and unread"}));
    EXPECT_EQ(list.emptyState().title(), "");
}

// A page whose messages all join the conversation already last in the list brings no new row
// into view: with that row still shown, the next page is asked for all the same.
TEST_F(MessageListControllerTest, APageThatLeavesTheShownLastRowLastLoadsTheNextOne) {
    prepareSession = [](FakeSession& session) {
        OlderMessagesResult page{1, {}, false};
        auto older = message(1, "INBOX", std::nullopt, {"\\Seen"}, "Plans");
        older.messageID = "<plans-root@example.test>";
        older.date = VirtualClock::defaultStart() - std::chrono::hours(100);
        page.messages.push_back(older);
        session.olderAnswers["INBOX"] = page;
    };
    auto& store = startWith({work});
    auto reply = mail(4, "INBOX", work, "Re: Plans");
    // The reply points to a message that is not loaded yet. The older page brings it, and the two
    // then join into the row that is already last.
    reply.inReplyTo = "<plans-root@example.test>";
    reply.references = std::vector<std::string>{"<plans-root@example.test>"};
    store.setMessages({mail(3, "INBOX", work, "New"), reply});
    MessageListController list;
    list.setStore(&store);
    flush();
    ASSERT_EQ(column(list.model(), ListRowsModel::subjectRole), (std::vector<std::string>{"New", "Re: Plans"}));
    const auto session = std::dynamic_pointer_cast<FakeSession>(store.session(work.id));
    // The session may have asked for older mail before, so the test counts from here: one request
    // for the row shown, and one that follows by itself.
    const auto asked = callsStarting(*session, "older ").size();
    list.rowShown(1);
    for (int i = 0; i < 5 && callsStarting(*session, "older ").size() < asked + 2; ++i) flush();
    // The first page joined the last conversation; the second was asked for without a scroll.
    EXPECT_EQ(list.model().rowCount(), 2);
    // Three messages but still two rows show that the page did arrive and joined the last
    // conversation. An empty page would leave the row count the same.
    EXPECT_EQ(store.messages().size(), 3u);
    EXPECT_EQ(callsStarting(*session, "older ").size(), asked + 2);
    // The second found the end.
    for (int i = 0; i < 5; ++i) flush();
    // More rounds must not bring a third request. Without an end, a last row that stays in view
    // would keep on asking.
    EXPECT_EQ(callsStarting(*session, "older ").size(), asked + 2);
}

// The reader and the list share nothing but the store, so a click in the list reaches the reader
// through the selection held there.
TEST_F(MessageListControllerTest, TheJunkReaderTakesOverForOneMessageInItsOwnJunkOnly) {
    auto& store = startWith({work, home});
    store.setSelectedMailbox(MailStore::unifiedFolderRef(UnifiedFolder::junk));
    settle();
    auto spam = mail(3, "Junk", work, "");
    spam.from = {MailAddress(std::nullopt, "win@spam.test")};
    store.setMessages({spam, mail(2, "Junk", home, "Spam two"), mail(1, "INBOX", home, "Fine")});
    MessageListController list;
    list.setStore(&store);
    JunkReaderModel junk;
    junk.setStore(&store);
    flush();
    ASSERT_EQ(column(list.model(), ListRowsModel::subjectRole), (std::vector<std::string>{"Fine", "Spam two", "(no subject)"}));
    EXPECT_FALSE(junk.applies());
    EXPECT_FALSE(junk.hasMessage());

    list.click(2, 0);
    flush();
    EXPECT_TRUE(junk.applies());
    EXPECT_EQ(junk.subject(), "(no subject)");
    EXPECT_EQ(junk.senderName(), "win@spam.test");
    EXPECT_EQ(junk.senderAddress(), "win@spam.test");
    EXPECT_EQ(junk.deleteTooltip(), "Move to Trash");
    // The unified Junk folder also shows mail that isn't in its account's Junk.
    list.click(0, 0);
    flush();
    // The two answers differ here: there is a message to show, but it lies in the Inbox, so the
    // junk reader leaves it to others.
    EXPECT_TRUE(junk.hasMessage());
    EXPECT_FALSE(junk.applies());
    // Several rows selected: the bulk panel, not the junk reader.
    list.click(1, 0);
    // Rows 1 and 2 are both in their accounts' Junk, so the mailbox is no reason to refuse. It is
    // the number of selected rows that makes the answer false.
    list.click(2, Qt::ControlModifier);
    flush();
    EXPECT_FALSE(junk.applies());
}

// What a conversation row says about its senders, its account and its labels: a VIP anywhere in
// the conversation, the account pill by the account's short name in its colour, an unknown
// sender's address beside a display name, and the shown folder's label left out by its decoded name.
TEST_F(MessageListControllerTest, ARowsVIPAccountPillInlineAddressAndLabelsFollowTheConversation) {
    auto homeAccount = makeAccount("home@example.test");
    // The spaces around the name must not reach the pill, which is expected to say just "Home".
    homeAccount.name = "  Home  ";
    auto workAccount = makeAccount("work.mail@example.test");
    workAccount.name = "Northwind Traders Ltd";  // 21 characters: too long for a pill
    auto otherAccount = makeAccount("other@example.test");
    // Accounts, passwords and folder lists are written before start(), so the store finds them
    // when it comes up. The other tests hand their accounts to startWith() instead.
    writeAccounts({homeAccount, workAccount, otherAccount});
    for (const auto& account : {homeAccount, workAccount, otherAccount}) {
        givePassword(account);
        writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Sent", SpecialUse::sent),
                                          folder("Caf&AOk-", std::nullopt)});
    }
    auto& store = start();
    store.setVIP("boss@example.test", true);
    // A message sent to this address makes it known. Its sender then gets no address beside the
    // name, unlike a stranger with a display name.
    auto written = mail(90, "Sent", homeAccount, "Thanks");
    written.to = {MailAddress(std::string_view("Known Person"), "known@example.test")};
    store.setSentList(homeAccount.id, {written});
    settle();

    const auto from = [](std::optional<std::string_view> name, std::string_view address) {
        return AddressList{MailAddress(name, address)};
    };
    const auto letter = [&](std::uint32_t uid, const MailAccount& account, AddressList sender) {
        auto summary = mail(uid, "INBOX", account, "Subject " + std::to_string(uid));
        summary.accountID = account.id;
        summary.from = std::move(sender);
        return summary;
    };
    // The folder goes by its encoded name, while the message carries the label "Café" as people
    // read it. Only after decoding the folder's name do the two match, which leaves "Travel" as
    // the single pill.
    const auto inCafe = [&](std::uint32_t uid) {
        auto summary = mail(uid, "Caf&AOk-", workAccount, "Filed");
        summary.accountID = workAccount.id;
        summary.from = {MailAddress(std::nullopt, "someone@example.test")};
        summary.labels = std::vector<std::string>{"Café", "Travel"};
        return summary;
    };
    const MailboxRef cafe{workAccount.id, "Caf&AOk-"};
    struct Case {
        const char* name;
        std::vector<MessageSummary> messages;  // oldest first
        MailboxRef shown;
        bool vip;
        std::string pill, pillTip;
        const MailAccount* pillAccount;  // whose colour the pill wears; none without a pill
        std::string inlineAddress;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases{
        {"a VIP's older message makes the conversation a VIP's",
         {letter(3, homeAccount, from("Boss", "Boss@Example.test")), letter(2, homeAccount, from("Ann", "ann@example.test"))},
         MailboxRef::allInboxes(), true, "Home", "home@example.test", &homeAccount, "", {}},
        {"no VIP among the senders",
         {letter(3, homeAccount, from("Ann", "ann@example.test")), letter(2, homeAccount, from("Bo", "bo@example.test"))},
         MailboxRef::allInboxes(), false, "Home", "home@example.test", &homeAccount, "", {}},
        {"an unknown sender with a name shows the address; a long account name gives the local part",
         {letter(4, workAccount, from("Dana Stranger", "Dana@Example.test"))}, MailboxRef::allInboxes(), false,
         "work.mail", "work.mail@example.test", &workAccount, "dana@example.test", {}},
        {"an account without a name gives the local part",
         {letter(5, otherAccount, from("Dana Stranger", "dana@example.test"))}, MailboxRef::allInboxes(), false,
         "other", "other@example.test", &otherAccount, "dana@example.test", {}},
        {"someone the user wrote to is known", {letter(6, homeAccount, from("Known Person", "known@example.test"))},
         MailboxRef::allInboxes(), false, "Home", "home@example.test", &homeAccount, "", {}},
        {"a VIP is known", {letter(7, homeAccount, from("Boss", "boss@example.test"))}, MailboxRef::allInboxes(), true,
         "Home", "home@example.test", &homeAccount, "", {}},
        {"no display name", {letter(8, homeAccount, from(std::nullopt, "nameless@example.test"))},
         MailboxRef::allInboxes(), false, "Home", "home@example.test", &homeAccount, "", {}},
        {"a name that holds the address", {letter(9, homeAccount, from("Pat@Example.test (work)", "pat@example.test"))},
         MailboxRef::allInboxes(), false, "Home", "home@example.test", &homeAccount, "", {}},
        {"one account's folder: no pill, and its own label left out by its decoded name", {inCafe(10)}, cafe, false, "",
         "", nullptr, "", {"Travel"}},
    };
    for (const auto& c : cases) {
        store.setSelectedMailbox(c.shown);
        settle();
        // The lists of all inboxes belong to a virtual account, so comparing the account id tells
        // whether the case shows several accounts or one folder.
        const bool unified = c.shown.accountID == MailboxRef::virtualAccountID();
        // There is no controller in this part, so the test itself sets the two switches that make
        // a row show its account.
        ListRowsModel model(store);
        model.setShowsAccounts(unified);
        model.setUnified(unified);
        ListItem line;
        // The key and the id only have to be present and the same, so the case's name serves for
        // both. The row's contents come from the conversation.
        line.key = line.rowID = c.name;
        line.thread = std::make_shared<const MessageThread>(MessageThread{c.messages});
        model.update({line});
        const auto index = model.index(0);
        EXPECT_EQ(model.data(index, ListRowsModel::vipRole).toBool(), c.vip) << c.name;
        EXPECT_EQ(model.data(index, ListRowsModel::accountRole).toString().toStdString(), c.pill) << c.name;
        EXPECT_EQ(model.data(index, ListRowsModel::accountTipRole).toString().toStdString(), c.pillTip) << c.name;
        // Without a pill there is no account to take a colour from, so the colour is compared only
        // where the case names one.
        if (c.pillAccount) {
            EXPECT_EQ(model.data(index, ListRowsModel::accountColorIndexRole).toInt(), store.colorIndex(c.pillAccount->id))
                << c.name;
        }
        EXPECT_EQ(model.data(index, ListRowsModel::inlineAddressRole).toString().toStdString(), c.inlineAddress)
            << c.name;
        std::vector<std::string> labels;
        for (const auto& pill : model.data(index, ListRowsModel::decorRole).toMap().value("labels").toList())
            labels.push_back(pill.toMap().value("text").toString().toStdString());
        EXPECT_EQ(labels, c.labels) << c.name;
    }
}

}  // namespace
}  // namespace corvane
