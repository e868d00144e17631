/*
 * Drives a StoreObject over a real MailStore and reads back what a view would see: titles, counts,
 * list models and signals. A test writes accounts and cached mailboxes, starts the store, wraps it
 * in the object, then changes the store or selects rows and compares. The object holds the store
 * without owning it, so the harness's store has to outlive it. Work that finishes later is awaited
 * with settle() or by running the Qt event loop, and what is checked before that call is the state
 * in between.
 */
#include "Kit/qt/StoreObject.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "Kit/qt/MailboxListModel.h"
#include "Kit/qt/MessageListModel.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

// GoogleTest builds a new fixture for each test, so the accounts below are made afresh, while
// their ids stay the same within one test and can be used in both set-up and expectations.
class StoreObjectTest : public StoreHarness {
protected:
    MailAccount work = makeAccount("work@example.test");
    MailAccount home = makeAccount("home@example.test");

    struct SidebarRow {
        std::string title;
        qint64 unread;
        int depth;
        std::string kind;
        // Compares all four fields, so a row with the right title but the wrong depth or count
        // fails. The stream operator below makes GoogleTest print such a row as, for example,
        // "mailbox:Inbox(3,d1)".
        friend bool operator==(const SidebarRow&, const SidebarRow&) = default;
        friend std::ostream& operator<<(std::ostream& out, const SidebarRow& r) {
            return out << r.kind << ":" << r.title << "(" << r.unread << ",d" << r.depth << ")";
        }
    };
    // Reads through the model's roles, as a view does, and keeps the model's order, so comparing
    // the result also checks how the rows are sorted.
    std::vector<SidebarRow> sidebar(StoreObject& object) {
        std::vector<SidebarRow> rows;
        auto& model = object.mailboxModel();
        for (int i = 0; i < model.rowCount(); ++i) {
            const auto index = model.index(i);
            rows.push_back({model.data(index, MailboxListModel::titleRole).toString().toStdString(),
                            model.data(index, MailboxListModel::unreadRole).toLongLong(),
                            model.data(index, MailboxListModel::depthRole).toInt(),
                            model.data(index, MailboxListModel::kindRole).toString().toStdString()});
        }
        return rows;
    }
    int selectedSidebarRows(StoreObject& object) {
        int selected = 0;
        auto& model = object.mailboxModel();
        // Adds each flag as 0 or 1. A sum above 1 would mean that an old row kept its mark after
        // the selection moved.
        for (int i = 0; i < model.rowCount(); ++i) selected += model.data(model.index(i), MailboxListModel::selectedRole).toBool();
        return selected;
    }
};

TEST_F(StoreObjectTest, WithoutAccountsTheListSaysSoAndTheSidebarIsEmpty) {
    // This shared_ptr constructor takes an empty owner and a plain pointer: the result points at
    // the harness's store but never deletes it. An ordinary shared_ptr made from that address
    // would destroy the store a second time.
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &start()));
    EXPECT_EQ(object.accountCount(), 0);
    EXPECT_EQ(object.listStatus(), "No Accounts");
    EXPECT_EQ(object.mailboxModel().rowCount(), 0);
    EXPECT_EQ(object.windowTitle(), "Corvane");
    EXPECT_FALSE(object.hasOpenMessage());
}

TEST_F(StoreObjectTest, SidebarListsTheUnifiedInboxThenEachAccountsMailboxesWithCountsAndTheSelection) {
    writeAccounts({work, home});
    writeCachedMailboxes(work.id, {folder("INBOX", SpecialUse::inbox, 3), folder("Projects", std::nullopt),
                                   folder("Projects/2026", std::nullopt, 2), folder("Archive", SpecialUse::archive)});
    writeCachedMailboxes(home.id, {folder("INBOX", SpecialUse::inbox, 4)});
    auto& store = start();
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    // Connected after the object is built, so signals sent during construction are not counted.
    QSignalSpy counts(&object, &StoreObject::countsChanged);

    // The unified row adds up the inboxes, 3 + 4 = 7; the 2 unread in "Projects/2026" count
    // neither there nor in "Projects". A nested mailbox shows the last part of its path, one level
    // deeper than its parent.
    const std::vector<SidebarRow> expected{
        {"All Inboxes", 7, 0, "unified"},       {"work@example.test", 0, 0, "account"},
        {"Inbox", 3, 1, "mailbox"},              {"Archive", 0, 1, "mailbox"},  // roles first
        {"Projects", 0, 1, "mailbox"},           {"2026", 2, 2, "mailbox"},
        {"home@example.test", 0, 0, "account"}, {"Inbox", 4, 1, "mailbox"},
    };
    EXPECT_EQ(sidebar(object), expected);
    EXPECT_EQ(object.totalUnread(), 7);

    object.selectMailboxRow(1);  // a heading selects nothing
    object.selectMailboxRow(5);
    // The selection keeps the full path, although the sidebar and the title show just "2026".
    EXPECT_EQ(store.selectedMailbox(), (MailboxRef{work.id, "Projects/2026"}));
    EXPECT_EQ(object.selectedMailboxTitle(), "2026");
    EXPECT_EQ(object.windowTitle(), "2026 — Corvane");
    EXPECT_EQ(selectedSidebarRows(object), 1);
    object.selectMailboxRow(0);
    EXPECT_EQ(object.windowTitle(), "All Inboxes — Corvane");
    // With a profile selected, as the list header reads.
    store.profileCenter().update([&](ProfileBook& book) { book.profiles.push_back(book.makeProfile("Work", {work.id})); });
    // The new profile was pushed last, so back() is the one to select.
    store.profileCenter().select(store.profileCenter().book().profiles.back().id);
    store.setSelectedMailbox(MailboxRef::allInboxes());
    EXPECT_EQ(object.windowTitle(), "Work Inboxes — Corvane");
    store.profileCenter().select(std::nullopt);
    EXPECT_TRUE(object.mailboxModel().data(object.mailboxModel().index(0), MailboxListModel::selectedRole).toBool());

    // New counts from the server reach the sidebar and the total.
    store.setMailboxes(home.id, {folder("INBOX", SpecialUse::inbox, 10)});
    // At least one, because how often one update is announced is left open; the total and the rows
    // are what must be right.
    EXPECT_GE(counts.count(), 1);
    // The new count replaces the old 4: 3 + 10 = 13.
    EXPECT_EQ(object.totalUnread(), 13);
    EXPECT_EQ(sidebar(object).back(), (SidebarRow{"Inbox", 10, 1, "mailbox"}));

    // A mailbox the account has not listed (a refused sign-in, say) is still named as listed.
    store.setMailboxes(work.id, {});
    store.setSelectedMailbox(MailboxRef{work.id, "INBOX"});
    EXPECT_EQ(object.windowTitle(), "Inbox — Corvane");
    store.setSelectedMailbox(MailboxRef{work.id, "Lists/Debian"});
    EXPECT_EQ(object.selectedMailboxTitle(), "Lists/Debian") << "no delimiter is known, so the path stays whole";

    // Virtual sources go by their names, never by their internal paths.
    const struct {
        MailboxRef selected;
        const char* title;
    } sources[] = {
        {MailStore::unifiedFolderRef(UnifiedFolder::flagged), "Flagged — Corvane"},
        {MailStore::unifiedFolderRef(UnifiedFolder::sent), "Sent — Corvane"},
        {MailStore::toReply(), "To Reply — Corvane"},
        {MailStore::smartMailboxRef(Uuid::random()), "Filter — Corvane"},
    };
    // The filter's id is random and matches no saved one, so that case checks the general name. A
    // failure prints the path to tell the cases apart.
    for (const auto& source : sources) {
        store.setSelectedMailbox(source.selected);
        EXPECT_EQ(object.windowTitle(), source.title) << source.selected.path;
    }
}

TEST_F(StoreObjectTest, SidebarRowsSayWhichCountShowsAndWhichRowsAreDimmed) {
    writeAccounts({work});
    // "\Noselect" is the IMAP mark of a name that holds other mailboxes but can't be opened
    // itself. Both "Lists" and "Lists/Dev" have no unread mail, so a difference in dimming must
    // come from the mark and not from the count.
    writeCachedMailboxes(work.id, {folder("INBOX", SpecialUse::inbox, 1234), folder("Lists", std::nullopt, 0, 0, {"\\Noselect"}),
                                   folder("Lists/Dev", std::nullopt, 0)});
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &start()));
    auto& model = object.mailboxModel();
    struct Shown {
        std::string title;
        std::string unreadText;
        bool dimmed;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
    for (int i = 0; i < model.rowCount(); ++i) {
        const auto index = model.index(i);
        shown.push_back({model.data(index, MailboxListModel::titleRole).toString().toStdString(),
                         model.data(index, MailboxListModel::unreadTextRole).toString().toStdString(),
                         model.data(index, MailboxListModel::dimmedRole).toBool()});
    }
    // A count of zero shows as empty text, not "0", and 1234 is written without a separator.
    const std::vector<Shown> expected{
        {"All Inboxes", "1234", false}, {"work@example.test", "", false}, {"Inbox", "1234", false},
        {"Lists", "", true},             {"Dev", "", false},
    };
    EXPECT_EQ(shown, expected);
    // QML delegates reach a role by this name, so renaming it would break their bindings without a
    // compile error.
    EXPECT_EQ(model.roleNames().value(MailboxListModel::dimmedRole), "dimmed");
}

TEST_F(StoreObjectTest, MessageRowsFollowTheListAndSelectingOneOpensItsText) {
    writeAccounts({work});
    givePassword(work);
    writeCachedMailboxes(work.id, {folder("INBOX", SpecialUse::inbox, 1)});
    // Set before start(), so that sessions made from then on can serve the text. The key 2 matches
    // the number of the "Plans" message below.
    prepareSession = [](FakeSession& session) { session.bodies[2] = rawMessage("Plans", "See you at nine."); };
    auto& store = start();
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    store.setSelectedMailbox(MailboxRef{work.id, "INBOX"});
    settle();
    EXPECT_EQ(object.listStatus(), "No Messages");
    // Without flags the first message is unread; "\Seen" makes the second one read. Its empty
    // subject checks the replacement text.
    store.setMessages({message(2, "INBOX", work.id, {}, "Plans"), message(1, "INBOX", work.id, {"\\Seen"}, "")});
    auto& rows = object.messageModel();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(object.listStatus(), "");
    EXPECT_EQ(rows.data(rows.index(0), MessageListModel::subjectRole).toString(), "Plans");
    EXPECT_EQ(rows.data(rows.index(1), MessageListModel::subjectRole).toString(), "(no subject)");
    EXPECT_TRUE(rows.data(rows.index(0), MessageListModel::unreadRole).toBool());
    EXPECT_FALSE(rows.data(rows.index(1), MessageListModel::unreadRole).toBool());

    QSignalSpy reader(&object, &StoreObject::readerChanged);
    object.selectMessageRow(0);
    EXPECT_TRUE(rows.data(rows.index(0), MessageListModel::selectedRole).toBool());
    EXPECT_FALSE(rows.data(rows.index(1), MessageListModel::selectedRole).toBool());
    // Read before settle(), while the body is still being fetched.
    EXPECT_EQ(object.openMessageBody(), "Loading…");
    settle();
    // One change for the loading state and one for the text; more are allowed.
    EXPECT_GE(reader.count(), 2);
    EXPECT_EQ(object.openMessageSubject(), "Plans");
    // Trimmed because line ends around the body are not what is tested.
    EXPECT_EQ(object.openMessageBody().trimmed(), "See you at nine.");
    object.selectMessageRow(7);  // outside the list: nothing changes
    EXPECT_EQ(store.selectedMessageID(), store.messages()[0].id());
}

TEST_F(StoreObjectTest, RevealActsOnlyOnAMailboxTheAccountHas) {
    writeAccounts({work});
    writeCachedMailboxes(work.id, {folder("INBOX", SpecialUse::inbox), folder("Sent", SpecialUse::sent)});
    auto& store = start();
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    const auto account = QString::fromStdString(work.id.string());
    // Three calls that must be ignored: a path the account lacks, a well-formed id of no account,
    // and a text that is no id at all.
    object.reveal(account, "Secret/../Elsewhere", 4);
    object.reveal(QString::fromStdString(Uuid::random().string()), "INBOX", 4);
    object.reveal("not a uuid", "INBOX", 4);
    EXPECT_FALSE(store.selectedMailbox() == (MailboxRef{work.id, "Secret/../Elsewhere"}));
    // The same account and number with a listed mailbox do act, so the refusals above come from
    // the bad arguments.
    object.reveal(account, "Sent", 4);
    EXPECT_EQ(store.selectedMailbox(), (MailboxRef{work.id, "Sent"}));
}

// The organiser's writers announce first and change after; the views hear of it once, on the
// loop's next turn, and then read the change.
TEST_F(StoreObjectTest, OrganizerChangesReachTheViewsOnceTheyAreMade) {
    // processEvents() delivers nothing without an application object, so it has to exist first.
    test::qtApp();
    auto& store = start();
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    std::vector<bool> slotFilled;
    // Notes at each signal whether the tab was already set, so the list records both how often
    // views were told and what they could read then.
    QObject::connect(&object, &StoreObject::organizerChanged,
                     [&] { slotFilled.push_back(store.organizer().editingTab.has_value()); });
    store.changed(StoreGroup::settings).emit();
    store.changed(StoreGroup::books).emit();
    store.organizer().editingTab = CustomTab(Uuid::random(), "Receipts", "tag", {});
    // Both groups were announced before the tab was set. Direct delivery would have recorded false
    // twice by now.
    EXPECT_TRUE(slotFilled.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(slotFilled, std::vector<bool>{true});
    // A second turn would bring out a late repeat for the second group.
    QCoreApplication::processEvents();
    EXPECT_EQ(slotFilled.size(), 1u);
}

}  // namespace
}  // namespace corvane
