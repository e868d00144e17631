/*
 * Checks the models behind the main window, from plain value types for the toolbar, column widths
 * and window frame up to the palettes, folder menus and front page. The plain types are tested
 * with tables of saved input and expected result. The others share fixtures: a test changes the
 * store, lets its work finish with settle, and reads what the model now shows. Palettes open
 * through a request kept in the store and close by clearing it, and palette commands run later
 * from Qt's event queue, so those tests also call drainQt.
 */
#include <gtest/gtest.h>

#include <map>

#include <QCoreApplication>

#include "Kit/qt/ComposeDraftOpener.h"
#include "MainWindow/core/ColumnWidths.h"
#include "MainWindow/core/ToolbarArrangement.h"
#include "MainWindow/core/WindowFrame.h"
#include "MainWindow/qt/CommandPalette.h"
#include "MainWindow/qt/FolderRowActions.h"
#include "MainWindow/qt/FrequentPeopleModel.h"
#include "MainWindow/qt/FrontPageModel.h"
#include "MainWindow/qt/KeymapStore.h"
#include "MainWindow/qt/LabelPalette.h"
#include "MainWindow/qt/MainColumns.h"
#include "MainWindow/qt/MainToolbar.h"
#include "MainWindow/qt/MovePalette.h"
#include "MainWindow/qt/OutboxModel.h"
#include "MainWindow/qt/ToolbarLayout.h"
#include "MainWindow/qt/WindowAlerts.h"
#include "MainWindow/tests/MainWindowHarness.h"

namespace corvane::testing {
namespace {

using Strings = std::vector<std::string>;

// A missing setting and an empty one differ: nullopt gives the nine defaults, while an empty list
// is a toolbar someone has emptied. In the last case "fly" is no known item and the second "star"
// repeats the first, so star and pin remain in their saved order.
TEST(ToolbarArrangement, SavedArrangementsLoadWithUnknownAndRepeatedItemsDropped) {
    struct Case {
        const char* name;
        std::optional<Strings> saved;
        Strings shown;
    };
    const Strings defaults{"archive", "delete", "move", "label", "snooze", "read", "reply", "replyAll", "forward"};
    const std::vector<Case> cases{
        {"nothing saved", std::nullopt, defaults},
        {"an empty toolbar stays empty", Strings{}, {}},
        {"order kept", Strings{"commands", "archive"}, {"commands", "archive"}},
        {"unknown and repeated dropped", Strings{"star", "fly", "star", "", "pin"}, {"star", "pin"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ToolbarArrangement::restored(c.saved).shown(), c.shown) << c.name;
}

// The calls build on one arrangement. From nine defaults, "commands" goes to the front and "star"
// to the end, star then moves first and "reply" leaves, which makes ten. Each call returns whether
// it changed anything, so a refused one must leave the order alone.
TEST(ToolbarArrangement, ItemsAreAddedRemovedAndMovedByIdentifier) {
    ToolbarArrangement arrangement;
    // The items not shown by default, in the catalogue's order; together with the nine defaults
    // they make all fifteen.
    EXPECT_EQ(arrangement.available(), (Strings{"junk", "star", "pin", "replyLater", "refresh", "commands"}));
    EXPECT_TRUE(arrangement.add("commands", 0));
    EXPECT_FALSE(arrangement.add("commands", 3)) << "shown once";
    EXPECT_FALSE(arrangement.add("teleport", 0));
    EXPECT_TRUE(arrangement.add("star", 99)) << "past the end appends";
    EXPECT_EQ(arrangement.shown().front(), "commands");
    EXPECT_EQ(arrangement.shown().back(), "star");
    // A place below zero is held to the first one, so -4 lands on 0 and the next move to 0 has
    // nothing to change.
    EXPECT_TRUE(arrangement.move("star", -4));
    EXPECT_FALSE(arrangement.move("star", 0)) << "already first";
    EXPECT_TRUE(arrangement.remove("reply"));
    EXPECT_FALSE(arrangement.remove("reply"));
    EXPECT_EQ(arrangement.shown(), (Strings{"star", "commands", "archive", "delete", "move", "label", "snooze", "read",
                                            "replyAll", "forward"}));
    EXPECT_FALSE(arrangement.isDefault());
    arrangement.reset();
    EXPECT_TRUE(arrangement.isDefault());
}

// The two widths are read as a pair: if one is missing or is not wholly a number, both fall back
// to 232 and 368, so a good 250 beside "wide" is dropped too. Numbers that do parse are clamped
// one by one: 100 rises to the sidebar's least, 200, and 900 falls to the middle column's most,
// 540.
TEST(ColumnWidths, SavedWidthsAreHeldToTheColumnsLimits) {
    struct Case {
        std::optional<Strings> saved;
        ColumnWidths widths;
    };
    const std::vector<Case> cases{
        {std::nullopt, {232, 368}},
        {Strings{"250", "400"}, {250, 400}},
        {Strings{"100", "900"}, {200, 540}},
        {Strings{"250"}, {232, 368}},
        {Strings{"250", "wide"}, {232, 368}},
        {Strings{"250px", "400"}, {232, 368}},
    };
    for (const auto& c : cases) EXPECT_EQ(ColumnWidths::decoded(c.saved), c.widths) << ::testing::PrintToString(c.saved);
    // Saving and reading back rounds to whole points. Both widths lie inside the limits, so
    // rounding is the only change: 260.4 gives 260 and 301.6 gives 302.
    EXPECT_EQ(ColumnWidths::decoded((ColumnWidths{260.4, 301.6}).encoded()), (ColumnWidths{260, 302}));
}

// The columns' limits keep the three inside the window from 900 points up, where the sidebar
// still shows: the middle column gives way first, then the sidebar, then the reader's minimum.
TEST(ColumnWidths, TheColumnsLimitsKeepThemInsideTheWindow) {
    using Limits = ColumnWidths::Limits;
    // The limits are, in order, the sidebar's most, the middle column's most and the reader's
    // least. Both depend on the window's total width and the sidebar's present width, where 0
    // means it is hidden.
    struct Case {
        double total, sidebar;
        Limits limits;
    };
    // Each middle limit is what the others leave: 1100 - 232 - 2 dividers - 440 = 426. The
    // sidebar's leaves room for the middle's least, 288: 1000 - 2 - 288 - 440 = 270. At 900 with a
    // sidebar of 200 both are at their floors, so the reader gives way: 900 - 200 - 2 - 288 = 410.
    // A hidden sidebar takes its divider along: 900 - 1 - 440 = 459.
    const std::vector<Case> cases{
        {1400, 232, {320, 540, 440}},
        {1100, 232, {320, 426, 440}},
        {1000, 232, {270, 326, 440}},
        {1000, 270, {270, 288, 440}},
        {930, 200, {200, 288, 440}},
        {900, 200, {200, 288, 410}},
        {900, 0, {200, 459, 440}},
        {760, 0, {200, 319, 440}},
    };
    for (const auto& c : cases) {
        const auto limits = ColumnWidths::limits(c.total, c.sidebar);
        EXPECT_EQ(limits, c.limits) << c.total << " " << c.sidebar;
        // The sidebar at its width, the middle and the reader at their least: nothing past the edge.
        const double dividers = c.sidebar > 0 ? 2 : 1;
        // Equality has to pass, since a narrow window is filled exactly: 200 + 2 + 288 + 440 =
        // 930, and 200 + 2 + 288 + 410 = 900.
        EXPECT_LE(c.sidebar + dividers + ColumnWidths::middleMinimum + limits.readerMinimum, c.total);
    }
}

// Fitting raises the size to the minimum, picks the screen that holds most of the frame, shrinks
// the frame to that screen if it is larger, and then shifts it inside. The maximized flag passes
// through unchanged.
TEST(WindowFrame, ASavedFrameComesBackOnTheScreensThereAreNow) {
    using Area = WindowFrame::Area;
    const Area minimum{0, 0, 760, 480};
    // Two screens side by side; the second is smaller and its panel takes its top 30 points.
    const std::vector<Area> screens{{0, 0, 1920, 1080}, {1920, 30, 1280, 770}};
    struct Case {
        std::string what;
        WindowFrame saved;
        WindowFrame shown;
    };
    // The frame off the right edge covers 420 by 580 points of the first screen and 580 by 300 of
    // the second. The first area is larger, so it stays there, at x 1920 - 1000 = 920 and y 1080 -
    // 700 = 380. A frame that touches no screen goes to the first one, pushed into its nearest
    // corner: 1920 - 900 = 1020 and 1080 - 600 = 480.
    const std::vector<Case> cases{
        {"fits where it was", {{100, 80, 1200, 800}, false}, {{100, 80, 1200, 800}, false}},
        {"on the second screen", {{2000, 100, 1000, 600}, true}, {{2000, 100, 1000, 600}, true}},
        {"hanging off the right edge", {{1500, 500, 1000, 700}, false}, {{920, 380, 1000, 700}, false}},
        {"mostly on the smaller screen, larger than it", {{1800, 0, 1400, 900}, false}, {{1920, 30, 1280, 770}, false}},
        {"where no screen is now", {{5000, 3000, 900, 600}, false}, {{1020, 480, 900, 600}, false}},
        {"above and left of every screen", {{-400, -300, 900, 600}, false}, {{0, 0, 900, 600}, false}},
        {"smaller than the window's minimum", {{10, 10, 300, 200}, false}, {{10, 10, 760, 480}, false}},
    };
    for (const auto& c : cases) {
        const auto fit = c.saved.fitted(screens, minimum);
        EXPECT_EQ(fit, c.shown) << c.what << ": " << ::testing::PrintToString(fit.encoded());
    }
    // With no screens to fit to, the frame comes back untouched, and even the minimum size is not
    // applied to 3 by 4.
    EXPECT_EQ(WindowFrame({{1, 2, 3, 4}, false}).fitted({}, minimum), WindowFrame({{1, 2, 3, 4}, false}));
}

// A saved frame is five texts: x, y, width, height, and "maximized" or "normal". The position may
// be negative, as on a screen to the left, but a width or height of zero or less is refused. One
// bad part drops the whole frame, so no half-read position is ever used: a missing or unknown
// state, a unit after a number, or a number too large.
TEST(WindowFrame, OnlyAWholeSavedFrameIsRead) {
    const WindowFrame frame{{-20, 40, 1100, 700}, true};
    EXPECT_EQ(WindowFrame::decoded(frame.encoded()), frame);
    EXPECT_EQ(frame.encoded(), (Strings{"-20", "40", "1100", "700", "maximized"}));
    for (const auto& saved : {Strings{}, Strings{"1", "2", "3", "4"}, Strings{"1", "2", "3", "4", "zoomed"},
                              Strings{"1", "2", "0", "4", "normal"}, Strings{"1", "2", "-3", "4", "normal"},
                              Strings{"1", "2", "3px", "4", "normal"}, Strings{"1", "2", "3", "99999999999", "normal"}})
        EXPECT_FALSE(WindowFrame::decoded(saved)) << ::testing::PrintToString(saved);
    EXPECT_FALSE(WindowFrame::decoded(std::nullopt));
}

// Adds the key map and the toolbar that the palettes and columns are tested with. Both are built
// after the harness, because the toolbar takes the store's Qt object and the key map is read from
// the harness's defaults.
class MainWindowPartsTest : public MainWindowHarness {
protected:
    void SetUp() override {
        MainWindowHarness::SetUp();
        keymaps = std::make_unique<KeymapStore>(defaults);
        toolbar = std::make_unique<MainToolbar>(*object, *keymaps, [](const QVariantMap&) {});
    }
    // The toolbar was built from the store's Qt object, so it is released before the harness drops
    // that object.
    void TearDown() override {
        toolbar.reset();
        MainWindowHarness::TearDown();
    }
    // Runs what is waiting in Qt's event queue. A palette command is queued behind the closing of
    // the palette, so a test that skips this sees the state from before the command.
    static void drainQt() { QCoreApplication::processEvents(); }
    // Reads one field from each row as text, so a whole column can be compared at once. A row
    // without the field gives an empty text rather than being skipped, which keeps positions in
    // step with the rows.
    static QStringList column(const QVariantList& rows, const char* field) {
        QStringList values;
        for (const auto& row : rows) values << row.toMap().value(field).toString();
        return values;
    }

    std::unique_ptr<KeymapStore> keymaps;
    std::unique_ptr<MainToolbar> toolbar;
};

TEST_F(MainWindowPartsTest, ToolbarArrangementIsSavedAndRestoredForTheNextWindow) {
    {
        // The first layout is gone before the next one is built, so the arrangement can only
        // travel through the saved defaults. Its edits give commands first, forward second, and
        // the remaining defaults without snooze.
        ToolbarLayout layout(defaults);
        EXPECT_TRUE(layout.isDefault());
        layout.add("commands", 0);
        layout.remove("snooze");
        layout.move("forward", 1);
    }
    ToolbarLayout next(defaults);
    EXPECT_EQ(next.shown(), (QStringList{"commands", "forward", "archive", "delete", "move", "label", "read", "reply",
                                         "replyAll"}));
    EXPECT_TRUE(next.available().contains("snooze"));
    // Resetting removes the saved value instead of writing the nine default items. A missing value
    // loads whatever the defaults are, so someone who has reset follows a later change of the
    // default set.
    next.reset();
    EXPECT_FALSE(defaults->texts(ToolbarLayout::key)) << "the default set is not pinned";
    EXPECT_TRUE(ToolbarLayout(defaults).isDefault());
}

// One MainColumns follows the store through a chain of states: the selected mailbox decides the
// middle column, while ticked rows and the open message decide the reader.
TEST_F(MainWindowPartsTest, ColumnsFollowTheOutboxTheScreenerBulkTicksAndJunk) {
    MainColumns columns(*object, defaults);
    EXPECT_EQ(columns.middle(), "list");
    EXPECT_EQ(columns.reader(), "reader");
    // The handler captures this counter by reference, so it has to outlive the last change
    // signalled by the columns.
    int changes = 0;
    QObject::connect(&columns, &MainColumns::changed, [&] { ++changes; });
    store->setSelectedMailbox(MailboxRef::outbox());
    EXPECT_EQ(columns.middle(), "outbox");
    EXPECT_GT(changes, 0) << "a new selection re-reads the columns";
    store->setSelectedMailbox(MailboxRef::screener());
    EXPECT_EQ(columns.middle(), "screener");
    // The mapping is static and needs no store. The combined inbox is not a real folder either,
    // yet unlike the outbox and the screener it shows an ordinary message list.
    EXPECT_EQ(MainColumns::middleFor(MailboxRef::allInboxes()), "list");
    store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    EXPECT_EQ(columns.middle(), "list");
    // Reselecting the inbox does not bring a known list back by itself, so the messages are put in
    // again; the ticks below only count when they name listed rows.
    store->setMessages({message(1, "INBOX", std::nullopt, {}, "First"), message(2, "INBOX", std::nullopt, {}, "Second")});

    store->changeRequests([&](StoreRequests& r) { r.bulkSelection = {idOf(1), idOf(2)}; });
    EXPECT_EQ(columns.reader(), "bulk");
    // Ticks can outlive the rows they were made on. They are checked against the list, so an id
    // that is not there leaves the reader on its normal view instead of a bulk view of nothing.
    store->changeRequests([&](StoreRequests& r) { r.bulkSelection = {"no-such-row"}; });
    EXPECT_EQ(columns.reader(), "reader") << "ticks that name no listed conversation";
    store->changeRequests([&](StoreRequests& r) { r.bulkSelection.clear(); });

    // The harness has no junk folder, so one is added before it is selected. Its message must then
    // be both listed and selected, because the reader shows the junk view for an open message
    // there.
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive),
                                     folder("Trash", SpecialUse::trash), folder("Spam", SpecialUse::junk)});
    store->setSelectedMailbox(MailboxRef{account.id, "Spam"});
    settle();
    const auto junk = message(9, "Spam", std::nullopt, {}, "Prize");
    store->setMessages({junk});
    store->setSelectedMessageID(junk.id());
    EXPECT_EQ(columns.reader(), "junk");
}

// Widths are clamped when they are saved, not only when read: 900 is stored as "540", so the
// columns in use and the next window agree.
TEST_F(MainWindowPartsTest, ColumnWidthsAreSavedAndRestored) {
    {
        MainColumns columns(*object, defaults);
        EXPECT_EQ(columns.sidebarWidth(), 232);
        columns.saveWidths(280, 900);
        EXPECT_EQ(columns.middleWidth(), 540);
    }
    MainColumns next(*object, defaults);
    EXPECT_EQ(next.sidebarWidth(), 280);
    EXPECT_EQ(next.middleWidth(), 540);
    EXPECT_EQ(defaults->texts(MainColumns::widthsKey), (Strings{"280", "540"}));
}

// The store's move request is what shows the palette: requestMove(false) opens it for a move and
// requestMove(true) for a copy, and closing clears the request. The rows are the account's folders
// without the one the message is in.
TEST_F(MainWindowPartsTest, MovePaletteNarrowsTheFoldersAndMovesToTheHighlightedOne) {
    MovePalette palette(*object);
    EXPECT_FALSE(palette.shown());
    store->setSelectedMessageID(idOf(2));
    store->requestMove(false);
    ASSERT_TRUE(palette.shown());
    EXPECT_EQ(palette.symbol(), "folder");
    EXPECT_EQ(palette.placeholder(), "Move “Second” to…");
    const auto rows = palette.rows();
    EXPECT_EQ(column(rows, "name"), (QStringList{"Archive", "Trash"})) << "not the folder the message is in";
    // An account's address heads only its first row; the rows after it carry an empty header so
    // the section title appears once.
    EXPECT_EQ(column(rows, "header"), (QStringList{"one@example.test", ""}));
    EXPECT_EQ(column(rows, "symbol"), (QStringList{"archivebox", "trash"}));

    // Each move of the highlight says the folder it lands on; a move held at the last row says nothing.
    QStringList said;
    QObject::connect(&palette, &KeyboardPalette::moved, [&](const QString& spoken) { said << spoken; });
    palette.move(1);
    palette.move(1);
    EXPECT_EQ(palette.index(), 1) << "no wrap past the last row";
    palette.move(-1);
    EXPECT_EQ(said, (QStringList{"Trash", "Archive"}));
    // The highlight goes back to 0 even when nothing matches, so the index alone does not prove
    // there is a row. Submitting has to check the rows first, which is why the palette stays open
    // here.
    palette.setQuery("zzz");
    EXPECT_EQ(palette.index(), 0) << "typing goes back to the first row";
    EXPECT_TRUE(palette.rows().isEmpty());
    EXPECT_EQ(palette.emptyText(), "No folder matches “zzz”.");
    palette.submit();
    EXPECT_TRUE(palette.shown()) << "nothing to move to: the palette stays";

    // "arch" leaves Archive as the only row, at index 0, so submitting moves the message there.
    // The palette closes at once, and the move itself is complete only after settle.
    palette.setQuery("arch");
    EXPECT_EQ(column(palette.rows(), "header"), QStringList{""}) << "no sections while typing";
    palette.submit();
    EXPECT_FALSE(palette.shown());
    settle();
    EXPECT_FALSE(listed(2));
    ASSERT_TRUE(store->toast());

    // The query was still "arch" when the palette closed, so an empty one here shows that it is
    // cleared for each request.
    store->requestMove(true);
    EXPECT_EQ(palette.query(), "") << "a new request starts fresh";
    EXPECT_EQ(palette.symbol(), "plus.square.on.square");
    palette.close();
    // The request has to be cleared along with the palette, since a request left behind would keep
    // it shown.
    EXPECT_FALSE(store->listUI().moveRequest);
}

// Follows one label request through its toggles. The palette works on its own copy of the
// request's messages, so a second toggle starts from the result of the first, while the request in
// the store stays as it was made.
TEST_F(MainWindowPartsTest, LabelPaletteTogglesLabelsOnAllMessagesAndCreatesNewOnes) {
    LabelPalette palette(*object);
    auto first = message(1, "INBOX", std::nullopt, {}, "First");
    // "\Important" is a system label and gets no row of its own, unlike Work and Travel.
    first.labels = Strings{"Work", "\\Important"};
    auto second = message(2, "INBOX", std::nullopt, {}, "Second");
    second.labels = Strings{"Travel"};
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Projects", std::nullopt),
                                     folder("Clients/Acme", std::nullopt)});
    store->changeListUI([&](ListUIState& ui) {
        // The request holds both messages and the text the placeholder names them by. The footer
        // counts the messages themselves, which is where its "all 2" comes from.
        ui.labelRequest = GmailLabelRequest{Uuid::random(), account.id, {first, second}, "2 conversations"};
    });
    ASSERT_TRUE(palette.shown());
    EXPECT_EQ(palette.placeholder(), "Label 2 conversations…");
    EXPECT_EQ(palette.footer(), "Return adds or removes the label on all 2 messages · esc");
    auto rows = palette.rows();
    // There are two groups, each sorted by name: labels already on a message, then folders that
    // could become labels. The inbox is in neither.
    EXPECT_EQ(column(rows, "name"), (QStringList{"Travel", "Work", "Clients/Acme", "Projects"}))
        << "labels on the messages lead";
    // Travel and Work are each on one of the two messages, hence "some". The folder names are on
    // neither, hence "none".
    EXPECT_EQ(column(rows, "state"), (QStringList{"some", "some", "none", "none"}));
    EXPECT_EQ(column(rows, "leaf")[2], "Acme");
    EXPECT_EQ(column(rows, "parent")[2], "Clients");

    // Reads the rows anew on each call, since a toggle changes them. An empty result means there
    // is no such row, which is not the same as "none", the state of a known label that no message
    // has.
    const auto stateOf = [&](const QString& name) {
        for (const auto& row : palette.rows())
            if (row.toMap().value("name") == name) return row.toMap().value("state").toString();
        return QString();
    };
    palette.submit();  // Travel: on one of two, so it goes on both
    EXPECT_EQ(stateOf("Travel"), "all");
    EXPECT_EQ(store->listUI().labelRequest->messages, (std::vector<MessageSummary>{first, second}))
        << "the picker changes its own copy";
    // Travel is on both messages now, so the same key takes it off both. No folder has that name,
    // so its row disappears as well.
    palette.submit();  // and off both again
    EXPECT_EQ(stateOf("Travel"), "") << "a label on no message and no folder is no longer known";
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Removed label “Travel”");

    palette.setQuery("work");
    // Matching ignores case, so "work" finds Work and counts as an existing name. Offering to
    // create it would lead to two labels that differ only in case.
    EXPECT_EQ(column(palette.rows(), "name"), QStringList{"Work"}) << "a name that exists offers no create row";
    palette.setQuery("Later");
    rows = palette.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toMap().value("title").toString(), "Create label “Later”");
    // The create row adds the label and clears the query, so the full list returns with Later in
    // it.
    palette.submit();
    EXPECT_EQ(palette.query(), "");
    EXPECT_TRUE(column(palette.rows(), "name").contains("Later"));
    EXPECT_TRUE(palette.shown()) << "the picker stays open for more";
    // The inbox is not a label, and its name is not offered as a new one either, so the palette
    // reports that nothing matches.
    palette.setQuery("inbox");
    EXPECT_EQ(palette.emptyText(), "No label matches “inbox”.");
    palette.close();
    EXPECT_FALSE(store->listUI().labelRequest);
}

// Names beyond ASCII sort where the language puts them, not after "z".
TEST_F(MainWindowPartsTest, LabelPaletteSortsNamesByTheLocalesCollation) {
    LabelPalette palette(*object);
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Zebra", std::nullopt),
                                     folder("Éclair", std::nullopt), folder("banana", std::nullopt),
                                     folder("Äpfel", std::nullopt)});
    // The message is given no labels, so no row leads the others and the sort alone decides the
    // order.
    store->changeListUI([&](ListUIState& ui) {
        ui.labelRequest = GmailLabelRequest{Uuid::random(), account.id, {message(1, "INBOX", std::nullopt, {}, "One")},
                                            "“One”"};
    });
    ASSERT_TRUE(palette.shown());
    // Plain byte order would give Zebra, banana, Äpfel, Éclair, because capitals come before small
    // letters and accented letters after both. Collation places each name by its base letter.
    EXPECT_EQ(column(palette.rows(), "name"), (QStringList{"Äpfel", "banana", "Éclair", "Zebra"}));
    palette.close();
}

// A folder row's menu offers what the folder allows, and its prompts say what they act on.
// Of the main window's questions only "Move to Trash" can be undone: it alone answers Return and
// takes the keys first. The others start on Cancel, and an alert with only OK starts there.
TEST(AlertChoices, OnlyAQuestionThatCanBeUndoneAnswersReturn) {
    // The default index points into the buttons, and -1 stands for the closing button, which has
    // its own text and is not in that list. An alert that only reports an error therefore has no
    // buttons at all.
    struct Case {
        const char* name;
        QVariantMap choices;
        QStringList buttons;
        int defaultIndex;
        QString cancelText;
    };
    const std::vector<Case> cases{
        {"trash", WindowAlerts::trashChoices(), {"Move to Trash"}, 0, "Cancel"},
        {"bulk delete", WindowAlerts::bulkChoices(), {"Delete Permanently"}, -1, "Cancel"},
        {"error", WindowAlerts::errorChoices(), {}, -1, "OK"},
        {"delete folder", FolderRowActions::deleteChoices(), {"Delete Folder"}, -1, "Cancel"},
        {"empty junk", FolderRowActions::emptyJunkChoices(), {"Empty Junk"}, -1, "Cancel"},
        {"folder error", FolderRowActions::errorChoices(), {}, -1, "OK"},
        {"outbox discard", OutboxModel::discardChoices(), {"Discard Message", "Edit Instead"}, -1, "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.choices.value("buttons").toStringList(), c.buttons);
        EXPECT_EQ(c.choices.value("defaultIndex").toInt(), c.defaultIndex);
        // The keys start on the default, else on the closing button (-1).
        EXPECT_EQ(c.choices.value("focusIndex").toInt(), c.defaultIndex);
        EXPECT_EQ(c.choices.value("cancelText").toString(), c.cancelText);
    }
    EXPECT_EQ(OutboxModel::discardChoices().value("destructiveCount").toInt(), 1) << "Edit Instead deletes nothing";
}

// What a row offers depends on the kind of folder. The inbox takes no folder inside it, folders
// with a special use cannot be renamed or deleted, and Junk adds emptying while it holds messages.
// A folder marked \Noselect cannot hold messages, so it offers only a new folder and refuses
// drops.
TEST_F(MainWindowPartsTest, FolderRowMenusOfferWhatEachFolderAllows) {
    auto junk = folder("Junk", SpecialUse::junk);
    // The count goes into the text of the empty question, and there has to be something to empty
    // for the item to be offered.
    junk.totalCount = 1;
    auto closed = folder("Shared", std::nullopt);
    closed.attributes = {"\\Noselect"};
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive), junk,
                                     folder("Projects", std::nullopt), closed});
    FolderRowActions actions;
    actions.setMailStore(store.get());
    // A folder row's key is "mailbox:", the account's id and the folder's path. The same key is
    // used to choose the target and to ask about a drop.
    const auto key = [&](const char* path) { return QString::fromStdString("mailbox:" + account.id.string() + ":" + path); };
    // Writes the menu as a list of titles, with "| " before an item that starts a new group, so
    // one comparison covers both the items and their separators.
    const auto menu = [&] {
        QStringList titles;
        for (const auto& item : actions.menuItems()) {
            const auto entry = item.toMap();
            titles << (entry.value("separator").toBool() ? "| " : "") + entry.value("title").toString();
        }
        return titles;
    };
    const struct {
        const char* path;
        QStringList titles;
    } cases[] = {
        {"INBOX", {"| New Folder…"}},
        {"Junk", {"| Empty Junk…", "| New Folder…", "New Folder Inside “Junk”…"}},
        {"Archive", {"| New Folder…", "New Folder Inside “Archive”…"}},
        {"Projects", {"| New Folder…", "New Folder Inside “Projects”…", "| Rename…", "Delete…"}},
        {"Shared", {"New Folder…"}},
    };
    for (const auto& c : cases) {
        // The menu describes the target chosen last, so the target is set before the menu is read.
        // The drop test takes the key itself and does not depend on the target.
        ASSERT_TRUE(actions.target(key(c.path))) << c.path;
        EXPECT_EQ(menu(), c.titles) << c.path;
        EXPECT_EQ(actions.acceptsDrop(key(c.path)), std::string_view(c.path) != "Shared") << c.path;
    }
    // An account's row and a folder that does not exist are refused, so no action can start
    // without a folder to act on.
    EXPECT_FALSE(actions.target("account:" + QString::fromStdString(account.id.string())));
    EXPECT_FALSE(actions.target(key("Gone")));

    ASSERT_TRUE(actions.target(key("Junk")));
    EXPECT_EQ(actions.emptyJunkMessage(), "The 1 message in Junk are deleted from the server for good.");
    // Acting only opens the question; nothing is deleted until it is confirmed, and cancelling
    // leaves the folder as it was.
    actions.act("emptyJunk");
    EXPECT_TRUE(actions.emptyJunkOpen());
    actions.cancelConfirm();
    actions.act("newInside");
    EXPECT_EQ(actions.promptTitle(), "New Folder in “Junk”");
    EXPECT_EQ(actions.promptButton(), "Create");
    EXPECT_EQ(actions.promptMessage(), QString::fromStdString("On " + account.email));
    actions.cancelPrompt();
    EXPECT_FALSE(actions.promptOpen());

    ASSERT_TRUE(actions.target(key("Projects")));
    actions.act("rename");
    EXPECT_EQ(actions.promptTitle(), "Rename “Projects”");
    EXPECT_EQ(actions.name(), "Projects");
    EXPECT_EQ(actions.promptButton(), "Rename");
    // The cast is unchecked and relies on the harness giving each account a FakeSession. Its
    // record is cleared so that the checks below see only the calls made from here on.
    auto& server = static_cast<FakeSession&>(*store->session(account.id));
    server.calls.clear();
    // A name changed only by spaces around it renames nothing: no error, no server call.
    actions.setName(" Projects\t");
    actions.commit();
    EXPECT_FALSE(actions.promptOpen());
    settle();
    EXPECT_EQ(actions.errorText(), "");
    EXPECT_TRUE(server.calls.empty());
    // The prompt closed without a rename, so the target is still Projects and can be renamed again
    // without choosing it anew.
    actions.act("rename");
    actions.setName("Clients");
    actions.commit();
    settle();
    EXPECT_EQ(server.calls.at(0), "rename Projects Clients");
    // The target is not chosen again after the rename, so the question still names Projects.
    actions.act("delete");
    EXPECT_TRUE(actions.deleteOpen());
    EXPECT_EQ(actions.deleteTitle(), "Delete “Projects”?");
    // The server's refusal shows in the alert.
    server.folderFailure = refusal("Mailbox in use");
    // Confirming closes the question right away. The refusal arrives only once the request has
    // run, so the error is read after settle.
    actions.confirmDelete();
    settle();
    EXPECT_FALSE(actions.deleteOpen());
    EXPECT_EQ(actions.errorText(), "The server said: Mailbox in use");
    actions.dismissError();
    EXPECT_EQ(actions.errorText(), "");
    actions.act("newFolder");
    EXPECT_EQ(actions.promptTitle(), "New Folder");
    // The name is trimmed before it is checked, so three spaces count as no name and the commit
    // ends in a message instead of a folder.
    actions.setName("   ");
    actions.commit();
    settle();
    EXPECT_EQ(actions.errorText(), "Enter a folder name.");
}

// The front page counts what waits, and "Write to" hands the compose window an address its
// recipient field reads back as that one person.
TEST_F(MainWindowPartsTest, TheFrontPageCountsWhatWaitsAndWritesToTheSentFoldersPeople) {
    // People are gathered from the folder marked as sent, so the account needs one before the page
    // can suggest anybody.
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Sent", SpecialUse::sent)});
    auto sent = [&](std::uint32_t uid, const std::string& to) {
        auto summary = message(uid, "Sent", account.id, {}, "Sent " + std::to_string(uid));
        summary.to = AddressList(MailAddress::parseList(to));
        return summary;
    };
    // Ann is in two messages and Bo in one, so Ann is suggested first. The third goes to the
    // account's own address, which is never a person to write to. The comma in "Lee, Ann" is
    // deliberate: without its quotes an address list would split the name there.
    store->cache().saveMessages(CachedMailbox{1, {sent(1, "\"Lee, Ann\" <ann@example.test>"),
                                                 sent(2, "\"Lee, Ann\" <ann@example.test>, bo@example.test"),
                                                 sent(3, "one@example.test")}, {}},
                                account.id, "Sent");
    // Five entries against three rows on the page leave "2 more". They are dated an hour apart,
    // and the last one, the oldest, has no subject; it must be among the three shown for the
    // untitled check below.
    store->changePiles([&](PileBook& book) {
        for (int i = 0; i < 5; ++i) {
            PileEntry entry;
            entry.messageID = "<p" + std::to_string(i) + "@example.test>";
            entry.accountID = account.id;
            entry.mailbox = "INBOX";
            entry.subject = i == 4 ? "" : "Pile " + std::to_string(i);
            entry.sender = "Ann";
            entry.added = VirtualClock::defaultStart() - std::chrono::hours(i);
            book.entries[entry.messageID] = entry;
        }
    });
    settle();
    FrontPageModel page;
    page.setMailStore(store.get());
    EXPECT_TRUE(page.hasAccounts());
    EXPECT_TRUE(page.waiting());
    EXPECT_EQ(page.replyLater().size(), 3);
    EXPECT_EQ(page.replyLaterMore(), "2 more in Reply Later");
    // Sections with nothing in them give an empty text, so the page can leave them out instead of
    // showing a count of zero.
    EXPECT_EQ(page.followUpsMore(), "");
    EXPECT_EQ(page.snoozeChip(), "");
    EXPECT_EQ(page.scheduledChip(), "");
    EXPECT_FALSE(page.nothingWaiting());
    bool untitled = false;
    for (const auto& row : page.replyLater()) untitled = untitled || row.toMap().value("title") == "(no subject)";
    EXPECT_TRUE(untitled) << "an entry without a subject";

    // The sent folder is read in the background after the page appears, so the test waits for the
    // first suggestion instead of checking at once.
    page.appeared();
    ASSERT_TRUE(runUntil([&] { return !page.writeTo().isEmpty(); }));
    const auto first = page.writeTo().at(0).toMap();
    // The tile shows only the given name, taken from after the comma, while the name read aloud
    // stays whole.
    EXPECT_EQ(first.value("caption"), "Ann");
    EXPECT_EQ(first.value("accessibleName"), "Write to Lee, Ann");
    EXPECT_EQ(page.writeToFields(0).value("to"), "\"Lee, Ann\" <ann@example.test>")
        << "the name is quoted, so the field reads one person, not two";
    // Bo was written to without a name, so the field gets the bare address with no quotes around
    // it.
    EXPECT_EQ(page.writeToFields(1).value("to"), "bo@example.test");
    EXPECT_EQ(page.writeTo().size(), 2) << "the own address is left out";

    // Nothing new to read: no second load, unless forced.
    EXPECT_EQ(page.people().started(), 1);
    page.appeared();
    EXPECT_EQ(page.people().started(), 1);
    page.people().load(*store, true);
    EXPECT_EQ(page.people().started(), 2);
    // The key names the account and its sent folder. It leaves the inbox out, since mail arriving
    // there changes nobody in the suggestions.
    EXPECT_EQ(FrequentPeopleModel::keyOf(*store),
              (Strings{account.id.string(), account.id.string() + "/Sent"}));
}

// Opens a command palette over the toolbar and key map by setting the store's flag. Each run
// closes it again, so a test that runs several commands sets the flag before each one.
class CommandPaletteTest : public MainWindowPartsTest {
protected:
    void SetUp() override {
        MainWindowPartsTest::SetUp();
        palette = std::make_unique<CommandPalette>(*object, *keymaps, *toolbar,
                                                   CommandPalette::Services{.openSettings = [this] { ++settingsOpened; },
                                                                            .showShortcuts = {}});
        store->changeRequests([](StoreRequests& r) { r.showCommandBar = true; });
    }
    // The palette was built from the toolbar, the key map and the store's object, so it goes
    // before any of them.
    void TearDown() override {
        palette.reset();
        MainWindowPartsTest::TearDown();
    }
    std::unique_ptr<CommandPalette> palette;
    int settingsOpened = 0;
};

// A blank query lists the catalogue as it stands. With a real query the first row searches mail
// and the ranked commands follow, so the first command sits at index 1.
TEST_F(CommandPaletteTest, RanksCommandsUnderTheSearchRowAndKeepsCatalogueOrderWhenBlank) {
    std::vector<std::string> catalogue;
    for (const auto& entry : palette->entries()) catalogue.push_back(entry.item.id);
    std::vector<std::string> blank;
    for (const auto& item : palette->results()) blank.push_back(item.id);
    EXPECT_EQ(blank, catalogue) << "a blank query lists the catalogue in order";
    palette->setQuery("  \t");
    EXPECT_EQ(palette->results().front().id, catalogue.front()) << "only spaces is blank: no search row";

    palette->setQuery(" arch ");
    const auto ranked = palette->results();
    ASSERT_GE(ranked.size(), 2u);
    EXPECT_EQ(ranked[0].id, "search-mail");
    // The query is trimmed for the title and for matching, so the spaces around "arch" neither
    // show nor keep Archive from being found.
    EXPECT_EQ(ranked[0].title, "Search Mail for “arch”");
    EXPECT_EQ(ranked[1].title, "Archive") << "the folder called Archive ranks first";
    EXPECT_EQ(column(palette->rows(), "header").mid(0, 2), (QStringList{"Search", "Mailboxes"}));
    EXPECT_EQ(palette->footer(), keymaps->presetName() + " keys");

    store->setSelectedMessageID(idOf(1));
    std::vector<std::string> titles;
    for (const auto& item : palette->results()) titles.push_back(item.title);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Archive"), titles.end());
    // The limit counts ranked commands only, and the search row on top is the one extra.
    EXPECT_LE(palette->results().size(), CommandPalette::rankedLimit + 1);
}

TEST_F(CommandPaletteTest, RunningClosesThePaletteFirstAndThenActs) {
    // Index 0 is the search row, so one step down reaches the first command.
    palette->setQuery("outbox");
    palette->move(1);
    EXPECT_EQ(palette->rows()[palette->index()].toMap().value("id").toString(), "go-outbox");
    palette->submit();
    EXPECT_FALSE(store->requests().showCommandBar);
    EXPECT_NE(store->selectedMailbox(), MailboxRef::outbox()) << "the command waits for the close";
    drainQt();
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::outbox());

    store->changeRequests([](StoreRequests& r) { r.showCommandBar = true; });
    EXPECT_EQ(palette->query(), "") << "each opening starts empty";
    // Here the highlight stays on the search row, so submitting searches. Spaces before the text
    // are dropped, but the one after it is kept: "  inbox " becomes "inbox ".
    palette->setQuery("  inbox ");
    palette->submit();
    drainQt();
    EXPECT_EQ(store->searchText(), "inbox ");

    store->changeRequests([](StoreRequests& r) { r.showCommandBar = true; });
    palette->setQuery("settings");
    palette->choose(1);
    drainQt();
    EXPECT_EQ(settingsOpened, 1);
    // The index is checked against the rows, so 99 is ignored instead of reading past the end.
    palette->choose(99);
    EXPECT_EQ(settingsOpened, 1) << "a row that is not there runs nothing";
}

// Typing what one wants to add offers the account sheet under the search row, and running it opens
// the sheet for a new account once the palette has closed.
TEST_F(CommandPaletteTest, AddAccountIsOfferedForItsWordsAndOpensTheSheetForANewAccount) {
    // Each wording has to put the command directly under the search row, ahead of other commands
    // that match more loosely.
    for (const char* typed : {"add account", "new account", "account"}) {
        SCOPED_TRACE(typed);
        palette->setQuery(typed);
        const auto rows = palette->rows();
        ASSERT_GE(rows.size(), 2);
        EXPECT_EQ(rows[1].toMap().value("id").toString(), "addAccount");
        EXPECT_EQ(rows[1].toMap().value("title").toString(), "Add Account…");
    }
    // Leaves an account from an earlier edit in the requests. If the command did not clear it, the
    // sheet would open on that account instead of an empty one.
    store->changeRequests([&](StoreRequests& r) { r.editingAccount = account; });
    palette->setQuery("add account");
    palette->choose(1);
    EXPECT_FALSE(store->showAccountSetup()) << "the sheet waits for the palette to close";
    drainQt();
    EXPECT_TRUE(store->showAccountSetup());
    EXPECT_FALSE(store->requests().editingAccount) << "a new account, not the one edited before";
}

// The whole catalogue in the order and with the ids and sections it is built in: the toast's undo
// first, the selection's commands under "Message" or "N Selected", then writing, places, folders
// and the app's switches, for each state of the selection.
TEST_F(CommandPaletteTest, TheCatalogueFollowsTheSelectionWithItsSectionsAndIds) {
    // The three helpers build the catalogue anew at each call because it follows the store's
    // current state; a list kept from before a selection would be out of date.
    const auto ids = [&] {
        std::vector<std::string> list;
        for (const auto& entry : palette->entries()) list.push_back(entry.item.id);
        return list;
    };
    const auto item = [&](const std::string& id) -> std::optional<CommandItem> {
        for (const auto& entry : palette->entries())
            if (entry.item.id == id) return entry.item;
        return std::nullopt;
    };
    const auto has = [&](const std::string& id) { return item(id).has_value(); };
    // A folder's id carries the account as well as the path, so two accounts that both have an
    // INBOX get different commands.
    const auto inbox = "box-" + account.id.string() + "-INBOX";

    // Nothing selected: only the commands that never depend on it.
    EXPECT_FALSE(has("archive"));
    EXPECT_FALSE(has("undo"));
    for (const auto& id : {"compose", "go-inbox", "go-toReply", "go-flagged", "go-screener", "go-blocked", "go-outbox",
                           "show-primary", "show-paperTrail", "unreadOnly", "refresh", "cheatSheet", "bubbles", "split"})
        EXPECT_TRUE(has(id)) << id;
    ASSERT_TRUE(item(inbox));
    EXPECT_EQ(item(inbox)->section, "Mailboxes");
    EXPECT_FALSE(item(inbox)->subtitle) << "one account: no address under its folders";
    EXPECT_EQ(item("go-inbox")->title, "Inbox");
    EXPECT_EQ(item("go-outbox")->section, "Go to");
    EXPECT_EQ(item("unreadOnly")->title, "Show Unread Only");

    // One message: its commands come first, under "Message", in their order.
    store->setSelectedMessageID(idOf(1));
    const auto single = ids();
    const std::vector<std::string> selectionOrder{"archive", "snooze", "move", "copy", "pin", "mute", "star",
                                                  "replyLater", "setAside", "trash", "read"};
    std::vector<std::string> seen;
    // Only the ids under test are kept before comparing, so other commands may stand between these
    // without upsetting the check of their order.
    for (const auto& id : single)
        if (std::ranges::find(selectionOrder, id) != selectionOrder.end()) seen.push_back(id);
    EXPECT_EQ(seen, selectionOrder);
    EXPECT_EQ(single.front(), "archive");
    EXPECT_EQ(item("archive")->section, "Message");
    EXPECT_EQ(item("trash")->title, "Move to Trash…");
    EXPECT_TRUE(has("block") && has("allow") && has("tab-primary") && has("tab-paperTrail"));
    EXPECT_EQ(item("block")->section, "Screener");

    // Two rows picked: "2 Selected", no single-message commands.
    store->changeRequests([&](StoreRequests& r) { r.bulkSelection = {idOf(1), idOf(2)}; });
    EXPECT_EQ(item("archive")->section, "2 Selected");
    EXPECT_EQ(item("trash")->title, "Move to Trash");
    for (const auto& id : {"replyLater", "setAside", "block", "allow", "tab-primary", "reply"}) EXPECT_FALSE(has(id)) << id;

    // A toast that can be undone puts its undo first, named after its action.
    store->clearBulkSelection();
    store->showUndoToast("Archived 1 message", "archivebox", [] {});
    ASSERT_FALSE(ids().empty());
    EXPECT_EQ(ids().front(), "undo");
    // The name comes from the toast's symbol, "archivebox", and not from its text, which becomes
    // the second line.
    EXPECT_EQ(item("undo")->title, "Undo Archive");
    EXPECT_EQ(item("undo")->subtitle, "Archived 1 message");

    // Each row carries its keys spoken, and the search row says what it searches for.
    palette->setQuery("from:ann");
    const auto rows = palette->rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.front().toMap().value("id").toString(), "search-mail");
    EXPECT_FALSE(rows.front().toMap().value("subtitle").toString().isEmpty());
    // The folder called Archive matches this query too, so rows are picked by id; only the command
    // with the id "archive" has keys to speak.
    palette->setQuery("Archive");
    for (const auto& row : palette->rows()) {
        const auto map = row.toMap();
        if (map.value("id") != "archive") continue;
        EXPECT_TRUE(map.value("spokenShortcut").toString().startsWith("Shortcut: ")) << map.value("shortcut").toString().toStdString();
    }

    // Each move of the highlight says the row it lands on, as the row itself is named (its
    // second line after a comma); a move held at the first row says nothing.
    palette->setQuery("outbox");
    const auto outboxRows = palette->rows();
    ASSERT_GE(outboxRows.size(), 2);
    QStringList said;
    QObject::connect(palette.get(), &KeyboardPalette::moved, [&](const QString& spoken) { said << spoken; });
    // Down to row 1, back to row 0, then held at row 0: three calls but only two texts.
    palette->move(1);
    palette->move(-1);
    palette->move(-1);
    const auto first = outboxRows[0].toMap();
    EXPECT_EQ(first.value("spoken").toString(), first.value("title").toString() + ", " + first.value("subtitle").toString());
    EXPECT_EQ(said, (QStringList{outboxRows[1].toMap().value("spoken").toString(), first.value("spoken").toString()}));
}

// Places belong to the app and not to an account, so they must stay usable when the last account
// goes. No folder commands are needed for them.
TEST_F(CommandPaletteTest, WithNoAccountThePlacesAreStillOffered) {
    store->removeAccount(account);
    settle();
    drainQt();
    ASSERT_TRUE(store->accounts().empty());
    std::map<std::string, CommandItem> items;
    // Keyed by id, so each place can be looked up whatever its position in the catalogue.
    for (const auto& entry : palette->entries()) items.emplace(entry.item.id, entry.item);
    for (const auto* id : {"go-inbox", "go-toReply", "go-flagged", "go-screener", "go-blocked", "go-outbox",
                           "show-primary", "show-updates", "show-promotions", "show-paperTrail"}) {
        ASSERT_TRUE(items.contains(id)) << id;
        EXPECT_EQ(items.at(id).section, "Go to") << id;
    }
    EXPECT_EQ(items.at("go-inbox").title, "Inbox");
    palette->setQuery("outbox");
    palette->move(1);
    palette->submit();
    drainQt();
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::outbox());
}

// Each saved template follows New Message and starts its own compose window; Open in New Window
// follows the reader's commands while the app's hook is there, and runs it.
TEST_F(CommandPaletteTest, TemplatesStartAMessageAndOpenInNewWindowRunsTheAppsHook) {
    // The opener and the hooks are shared by the whole process, and the functions set here refer
    // to this test's local variables. Both are put back at the end, since a later call would
    // otherwise reach variables that are gone.
    std::vector<ComposeDraft> opened;
    ComposeDraftOpener::set([&](const ComposeDraft& draft) { opened.push_back(draft); });
    auto& hooks = MailStore::navigationHooks();
    const auto savedOpen = hooks.openInNewWindow;
    const MailTemplate thanks{Uuid::random(), "Quick thanks", "Thanks!", "Thank you so much."};
    const MailTemplate decline{Uuid::random(), "Polite decline", "", "Not this time."};
    store->saveTemplate(thanks);
    store->saveTemplate(decline);
    settle();

    std::vector<std::string> ids;
    for (const auto& entry : palette->entries()) ids.push_back(entry.item.id);
    // The starting templates, then the two saved here, in the book's order, right after New Message.
    Strings expected{"compose"};
    for (const auto& saved : store->books().templates) expected.push_back("template-" + saved.id.string());
    // New Message and the two templates saved here make at least three, which the index size - 2
    // below depends on.
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(expected[expected.size() - 2], "template-" + thanks.id.string());
    EXPECT_EQ(expected.back(), "template-" + decline.id.string());
    const auto compose = std::ranges::find(ids, "compose");
    ASSERT_LE(std::distance(compose, ids.end()), std::ptrdiff_t(ids.size()));
    // The slice compared next starts at New Message and is as long as the expected list, so that
    // many ids must remain or it would run past the end.
    ASSERT_GE(std::distance(compose, ids.end()), std::ptrdiff_t(expected.size()));
    EXPECT_EQ(Strings(compose, compose + std::ptrdiff_t(expected.size())), expected);
    for (const auto& entry : palette->entries())
        if (entry.item.id == "template-" + thanks.id.string()) {
            EXPECT_EQ(entry.item.title, "New from Template: Quick thanks");
            EXPECT_EQ(entry.item.section, "Write");
            EXPECT_EQ(entry.item.keywords, (Strings{"template", "Quick thanks"}));
            EXPECT_FALSE(entry.item.subtitle);
        }

    palette->setQuery("decline");
    const auto rows = palette->rows();
    // The row's position depends on the ranking, so it is found by the template's id; -1 means it
    // was not offered.
    int row = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].toMap().value("id").toString().toStdString() == "template-" + decline.id.string()) row = i;
    ASSERT_GE(row, 0);
    palette->choose(row);
    drainQt();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].templateID, decline.id);
    // Only the start is compared, because a draft's body may go on after the template's text.
    EXPECT_TRUE(opened[0].body.starts_with("Not this time.")) << opened[0].body;
    EXPECT_EQ(opened[0].accountID, account.id);

    // A loaded message offers its own window only while the hook is installed.
    std::dynamic_pointer_cast<FakeSession>(store->session(account.id))->bodies[2] = rawMessage("Second", "Body line");
    // Selecting the message starts loading its body, and settle finishes it. The reader's commands
    // need a parsed message, so this is checked before the hook is tried.
    store->setSelectedMessageID(idOf(2));
    settle();
    ASSERT_TRUE(store->openMessage() && store->openMessage()->parsed);
    // With no hook there is nothing to run, so the command must be missing from the catalogue and
    // not merely do nothing.
    hooks.openInNewWindow = nullptr;
    ids.clear();
    for (const auto& entry : palette->entries()) ids.push_back(entry.item.id);
    EXPECT_EQ(std::ranges::find(ids, "openWindow"), ids.end());
    int windowsOpened = 0;
    // The hook is handed the store that asked, so one hook can serve several windows and knows
    // whose message to open.
    hooks.openInNewWindow = [&](MailStore& asked) {
        EXPECT_EQ(&asked, store.get());
        ++windowsOpened;
    };
    ids.clear();
    for (const auto& entry : palette->entries()) ids.push_back(entry.item.id);
    const auto collapseAll = std::ranges::find(ids, "reader-collapseAll");
    // Both positions are checked before they are read: the command itself must exist, and
    // something must follow it.
    ASSERT_NE(collapseAll, ids.end());
    ASSERT_NE(collapseAll + 1, ids.end());
    EXPECT_EQ(*(collapseAll + 1), "openWindow");
    // Choosing the template closed the palette, so it is opened again, which also clears the old
    // query.
    store->changeRequests([](StoreRequests& r) { r.showCommandBar = true; });
    palette->setQuery("new window");
    for (int i = 0; i < palette->rows().size(); ++i)
        if (palette->rows()[i].toMap().value("id") == "openWindow") palette->choose(i);
    drainQt();
    EXPECT_EQ(windowsOpened, 1);

    hooks.openInNewWindow = savedOpen;
    ComposeDraftOpener::set({});
}

// The name each toast's undo goes by in the palette and the window's Undo item.
TEST(UndoActionName, NamesTheActionFromTheToastsSymbol) {
    // Each toast below has the same text, so the name can come only from the symbol. A symbol with
    // no name of its own, such as "checkmark.circle", gives "Last Action", which keeps the menu
    // item readable for any toast.
    const struct {
        const char* symbol;
        const char* name;
    } cases[] = {{"archivebox", "Archive"}, {"trash", "Move to Trash"}, {"moon.zzz", "Snooze"},
                 {"star.slash", "Unstar"}, {"envelope.badge", "Mark as Unread"}, {"folder", "Move"},
                 {"checkmark.bubble", "Doesn’t Need a Reply"}, {"checkmark.circle", "Last Action"},
                 {"", "Last Action"}};
    for (const auto& c : cases)
        EXPECT_EQ(undoActionName(TriageToast{Uuid::random(), "text", c.symbol, true}), c.name) << c.symbol;
}

}  // namespace
}  // namespace corvane::testing
