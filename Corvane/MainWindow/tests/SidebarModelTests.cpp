// The sidebar model's account menu: the sign-in items by password state, profile membership,
// moving within the shown accounts and the removal question; the Favorites section's switches
// and row menus, and what they do to the selection.
#include "MainWindow/qt/SidebarModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

// Builds a store with test accounts, hands it to a SidebarModel and checks what the model shows
// and what its actions write back. Accounts, passwords and cached folders are put in place before
// the store starts; a StoreObject then wraps the store and setStore() attaches the model to it.
// Tests read rows through the model's roles and act by row number, then check both the rows and
// the store's own state. A row number holds only until rows above it come or go, so rows are
// mostly looked up again by title or key after a change. The favourites tests share this fixture
// through a subclass that attaches the model in SetUp().
class SidebarModelTest : public StoreHarness {
protected:
    // The base constructor runs before the members of a derived fixture are built, so qtApp() is
    // called before the SidebarModel that SidebarFavoritesTest holds as a member exists.
    SidebarModelTest() { corvane::test::qtApp(); }
    // Matches on kind and title together, because a title alone could also belong to a folder or
    // favourite row. The title is the one the store gives the account, and the first match wins,
    // so two accounts with the same title would both resolve to the upper row.
    int accountRow(const SidebarModel& model, const MailAccount& account) {
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.data(model.index(row), SidebarModel::kindRole) == "account" &&
                model.data(model.index(row), SidebarModel::titleRole) == QString::fromStdString(store->accountTitle(account)))
                return row;
        // No such row. Passed on to model.index(), -1 gives an invalid index, so tests that depend
        // on a row being there compare rows or assert on it first.
        return -1;
    }
};

// The three accounts cover three sign-in states and three places in the list: a password account
// with its password at the top, an OAuth account without a sign-in in the middle, and a password
// account without a password at the bottom.
TEST_F(SidebarModelTest, AccountMenuFollowsPasswordProfilesAndPlace) {
    auto first = makeAccount("one@example.test");
    auto second = makeAccount("two@example.test");
    second.auth = AccountAuth::oauth(OAuthProvider::microsoft);
    auto third = makeAccount("three@example.test");
    writeAccounts({first, second, third});
    // Only the first account gets a password, which is why its sign-in title is empty while the
    // other two offer one. Giving the others theirs would empty the titles checked below.
    givePassword(first);
    start();
    StoreObject object(store);
    SidebarModel model;
    model.setStore(&object);

    auto menu = model.accountMenu(accountRow(model, first));
    EXPECT_EQ(menu.value("signIn").toString(), "");
    // Moving is judged by place among the shown accounts: the first of three can go down but not
    // up, and the third can't go down.
    EXPECT_FALSE(menu.value("canMoveUp").toBool());
    EXPECT_TRUE(menu.value("canMoveDown").toBool());
    EXPECT_EQ(menu.value("removeQuestion").toString(), "Remove \u201Cone@example.test\u201D from Corvane?");
    EXPECT_EQ(model.accountMenu(accountRow(model, second)).value("signIn").toString(), "Sign In Again\u2026");
    menu = model.accountMenu(accountRow(model, third));
    EXPECT_EQ(menu.value("signIn").toString(), "Enter Password\u2026");
    EXPECT_FALSE(menu.value("canMoveDown").toBool());

    // makeProfile() only returns the profile; it is in the book once save() has run inside
    // update(). The copy kept here supplies the id that the menu action takes as its argument.
    const auto home = store->profileCenter().book().makeProfile("Home", {});
    store->profileCenter().update([&](ProfileBook& book) { book.save(home); });
    const QString homeID = QString::fromStdString(home.id.string());
    // The "profile" action is a toggle on one account and one profile. This call adds the third
    // account, so the list holds just its id; the same call further down takes it out again and
    // leaves the list empty.
    model.accountAction(accountRow(model, third), "profile", homeID);
    EXPECT_EQ(store->profileCenter().book().profiles[0].accountIDs, std::vector<Uuid>{third.id});
    const auto profiles = model.accountMenu(accountRow(model, third)).value("profiles").toList();
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_TRUE(profiles[0].toMap().value("checked").toBool());
    model.accountAction(accountRow(model, third), "profile", homeID);
    EXPECT_TRUE(store->profileCenter().book().profiles[0].accountIDs.empty());

    // One step up swaps the account with its neighbour: one, two, three becomes one, three, two.
    // The order is read from the store, so the move is checked where it is kept and not just in
    // the rows.
    model.accountAction(accountRow(model, third), "up");
    std::vector<std::string> order;
    for (const auto& account : store->orderedAccounts()) order.push_back(account.email);
    EXPECT_EQ(order, (std::vector<std::string>{"one@example.test", "three@example.test", "two@example.test"}));
    // Detaches the model while the StoreObject it was given is still alive.
    model.setStore(nullptr);
}

// A menu or a question opened on an account's row acts on that account after rows above it come
// or go, found by the row's key: by its old place it would act on another row.
TEST_F(SidebarModelTest, AnAccountsRowIsFoundByItsKeyAfterTheRowsAboveItChange) {
    auto first = makeAccount("one@example.test");
    auto second = makeAccount("two@example.test");
    auto third = makeAccount("three@example.test");
    writeAccounts({first, second, third});
    start();
    StoreObject object(store);
    SidebarModel model;
    model.setStore(&object);

    const int opened = accountRow(model, third);
    ASSERT_GE(opened, 0);
    // The key is taken while the row is still at its old place, as a menu would take it on
    // opening. After the change it is the only link back to the account.
    const QString key = model.data(model.index(opened), SidebarModel::keyRole).toString();
    // Snoozed is a favourite listed above the accounts, so hiding it moves the account rows up and
    // makes the remembered row number stale.
    model.setFavoriteShown("snoozed", false);
    // Guards the test itself: if the account had not moved, its old row number would still work
    // and the key lookup would prove nothing.
    ASSERT_NE(accountRow(model, third), opened) << "a row above the accounts went";
    EXPECT_EQ(model.rowOfKey(key), accountRow(model, third));
    // An unknown key gives -1, the answer a caller must expect when the row has gone in the
    // meantime.
    EXPECT_EQ(model.rowOfKey("no such row"), -1);
    model.accountAction(model.rowOfKey(key), "up");
    std::vector<std::string> order;
    for (const auto& account : store->orderedAccounts()) order.push_back(account.email);
    EXPECT_EQ(order, (std::vector<std::string>{"one@example.test", "three@example.test", "two@example.test"}));
    model.setStore(nullptr);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Time comes from two sources here: the store's clock, moved by hand, decides what the label
// should say, while the wait runs on real time with the event loop turning.
TEST_F(SidebarModelTest, ARetrysCountdownMovesOnWhileNothingElseChanges) {
    const auto account = makeAccount("one@example.test");
    startSignedIn({account});
    StoreObject object(store);
    SidebarModel model;
    model.setStore(&object);
    const auto label = [&] {
        return model.data(model.index(accountRow(model, account)), SidebarModel::statusLabelRole).toString();
    };
    // Due a minute and a moment from now: the label reads a minute, and "shortly" once the moment
    // has passed, with nothing in the store telling the sidebar.
    store->syncState().accountStatuses[account.id] =
        AccountStatus::retrying(clock->now() + std::chrono::milliseconds(60'150), "Timed out.");
    // The status was written straight into the sync state, so the change has to be announced by
    // hand. It is the last signal the test sends; the second label must come without another.
    store->changed(StoreGroup::activity).emit();
    EXPECT_EQ(label(), "Retrying in 1 min");
    // The retry was due in 60.15 seconds; one second later 59.15 remain, which is under a minute,
    // so the label should turn to "shortly".
    clock->advance(std::chrono::seconds(1));
    QElapsedTimer waited;
    // Measures real time, which advancing the store's clock doesn't touch. The loop gives the
    // model up to five seconds to catch up and ends early once the label is right; the check after
    // it reports a label that didn't change.
    waited.start();
    while (label() != "Retrying shortly" && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(label(), "Retrying shortly");
}

TEST_F(SidebarModelTest, FoldersArePinnedToTheFavouritesAndUnpinned) {
    auto account = makeAccount("one@example.test");
    writeAccounts({account});
    givePassword(account);
    // Receipts is an ordinary folder, while Archive2 carries the IMAP attribute \Noselect, which
    // marks a name that can't be opened as a mailbox.
    writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Receipts", std::nullopt),
                                      folder("Archive2", std::nullopt, 0, 0, {"\\Noselect"})});
    start();
    StoreObject object(store);
    SidebarModel model;
    model.setStore(&object);
    // Searches from the bottom up. Once Receipts is pinned two rows have that title, and this
    // finds the account's own folder row, not the pin among the favourites above it.
    auto rowTitled = [&](const QString& title) {
        for (int row = model.rowCount() - 1; row >= 0; --row)
            if (model.data(model.index(row), SidebarModel::titleRole) == title) return row;
        return -1;
    };
    EXPECT_EQ(model.pinTitle(rowTitled("Archive2")), "");  // can't be opened: no item
    ASSERT_EQ(model.pinTitle(rowTitled("Receipts")), "Pin to Sidebar");
    const int before = model.rowCount();
    model.togglePin(rowTitled("Receipts"));
    EXPECT_EQ(model.rowCount(), before + 1);  // listed among the favourites too
    // The title follows the folder's state and not the kind of row: this is the folder's own row,
    // and it offers to unpin. Toggling from it then takes away the row among the favourites.
    EXPECT_EQ(model.pinTitle(rowTitled("Receipts")), "Unpin from Sidebar");
    model.togglePin(rowTitled("Receipts"));
    EXPECT_EQ(model.rowCount(), before);
    model.setStore(nullptr);
}

// Of two rows showing one mailbox, the one chosen is the selected row: the keyboard's walk lands
// on an account's header below the Inbox that shows the same mailbox, and on a folder's own row
// below its pin. Return or Space on the header folds and unfolds its folders.
TEST_F(SidebarModelTest, TheChosenOfTwoRowsOfOneMailboxIsTheSelectedRow) {
    auto account = makeAccount("one@example.test");
    writeAccounts({account});
    givePassword(account);
    writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Receipts", std::nullopt)});
    start();
    StoreObject object(store);
    SidebarModel model;
    model.setStore(&object);
    // Gives the rows from top to bottom, so front() is the highest one and, for a pinned folder,
    // the pin comes before the folder's own row.
    const auto rowsTitled = [&](const QString& title) {
        std::vector<int> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.data(model.index(row), SidebarModel::titleRole) == title) rows.push_back(row);
        return rows;
    };
    const auto selected = [&](int row) { return model.data(model.index(row), SidebarModel::selectedRole).toBool(); };
    int header = accountRow(model, account);
    const int inbox = rowsTitled("Inbox").front();
    // The test needs two rows for one mailbox in this order, the Inbox above and the account's
    // header below. Selecting the first row that matches the mailbox would then pick the wrong
    // one.
    ASSERT_LT(inbox, header);
    model.choose(header);
    EXPECT_EQ(model.selectedRow(), header);
    EXPECT_TRUE(selected(header));
    // Both rows stand for the same mailbox, so comparing mailboxes alone would mark both as
    // selected. The model has to remember which row was chosen.
    EXPECT_FALSE(selected(inbox));
    model.choose(inbox);
    EXPECT_EQ(model.selectedRow(), inbox);
    EXPECT_FALSE(selected(header));

    model.togglePin(rowsTitled("Receipts").front());
    const auto receipts = rowsTitled("Receipts");
    ASSERT_EQ(receipts.size(), 2u);  // the pin among the favourites, then the account's own row
    model.choose(receipts[1]);
    EXPECT_EQ(model.selectedRow(), receipts[1]);
    model.choose(receipts[0]);
    EXPECT_EQ(model.selectedRow(), receipts[0]);

    // Counted after the pin was added, so that the folded and unfolded counts compare the same set
    // of rows.
    const int rowsUnfolded = model.rowCount();
    // The pin pushed the header down one row, so the number found earlier now names another row.
    header = accountRow(model, account);  // below the new pin
    model.press(header);
    settle();
    EXPECT_FALSE(model.data(model.index(header), SidebarModel::expandedRole).toBool());
    EXPECT_LT(model.rowCount(), rowsUnfolded);
    const int folded = model.rowCount();
    model.press(inbox);  // a mailbox row: chosen already, nothing to fold
    settle();
    EXPECT_EQ(model.rowCount(), folded);
    model.press(header);
    settle();
    EXPECT_EQ(model.rowCount(), rowsUnfolded);
    model.setStore(nullptr);
}

// Rows that stay keep their place in the model (and so their delegates, a drag in progress
// included) while folders arrive and go, and when groups change places. The tiles change in
// place too, and only the tile whose count changed says so.
TEST_F(SidebarModelTest, RowsAndTilesThatStayAreKeptWhileFoldersArriveAndGo) {
    auto first = makeAccount("one@example.test");
    auto second = makeAccount("two@example.test");
    writeAccounts({first, second});
    givePassword(first);
    givePassword(second);
    // Only the second account has cached folders. The first starts with a placeholder, so its
    // folders arrive later, above rows that are already in place.
    writeCachedMailboxes(second.id, {folder("INBOX", SpecialUse::inbox), folder("Sent", SpecialUse::sent)});
    start();
    StoreObject object(store);
    SidebarModel model;
    model.setStore(&object);
    // A persistent index follows its row when rows are inserted or removed above it, and becomes
    // invalid when the row is removed or the model is reset. That makes it the witness that this
    // row was kept.
    const QPersistentModelIndex secondHeading = model.index(accountRow(model, second));
    ASSERT_TRUE(secondHeading.isValid());
    auto* tiles = qobject_cast<QAbstractItemModel*>(model.tiles());
    ASSERT_TRUE(tiles);
    ASSERT_EQ(tiles->rowCount(), 2);  // All, New Profile
    int resets = 0, tileResets = 0, tileChanges = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(tiles, &QAbstractItemModel::modelReset, [&] { ++tileResets; });
    // Counts tiles rather than signals: a change reported for rows 0 to 0 adds 1, one for rows 0
    // to 1 adds 2. Announcing both tiles when one changed would therefore show up.
    QObject::connect(tiles, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
        tileChanges += to.row() - from.row() + 1;
    });

    // The first account's folders arrive in place of its placeholder, above the second group.
    store->setMailboxes(first.id, {folder("INBOX", SpecialUse::inbox, 2), folder("Archive", SpecialUse::archive),
                                   folder("Projects", std::nullopt)});
    EXPECT_EQ(resets, 0);
    ASSERT_TRUE(secondHeading.isValid());
    EXPECT_EQ(secondHeading.row(), accountRow(model, second));
    // The row right below the header is Archive, not the Inbox: the header itself stands for the
    // account's Inbox, so it gets no folder row.
    EXPECT_EQ(model.data(model.index(accountRow(model, first) + 1), SidebarModel::titleRole), "Archive");
    // Two unread in the first Inbox: the All tile's count changed.
    EXPECT_EQ(tileChanges, 1);
    // The role number is looked up by its name, because the tiles are reached here only as a plain
    // QAbstractItemModel.
    EXPECT_EQ(tiles->data(tiles->index(0, 0), tiles->roleNames().key("count")), 2);
    // A folder going away leaves the rest.
    store->setMailboxes(first.id, {folder("INBOX", SpecialUse::inbox, 2), folder("Projects", std::nullopt)});
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(model.data(model.index(accountRow(model, first) + 1), SidebarModel::titleRole), "Projects");
    EXPECT_EQ(secondHeading.row(), accountRow(model, second));
    // Still 1 from the earlier change: the Inbox keeps its two unread messages, so losing a folder
    // gives no tile a reason to report.
    EXPECT_EQ(tileChanges, 1);
    EXPECT_EQ(tileResets, 0);

    // The groups swapped: one group's rows go and come again at their new place, the rest stay.
    const QPersistentModelIndex inboxes = model.index(0);
    // The second account's heading is dropped on the first's, which puts its whole group above.
    // The persistent index on that heading isn't read again, since a group that is taken out and
    // put back may lose it.
    model.dropAccount(accountRow(model, second), accountRow(model, first));
    EXPECT_EQ(resets, 0);
    EXPECT_LT(accountRow(model, second), accountRow(model, first));
    EXPECT_EQ(model.data(model.index(accountRow(model, first) + 1), SidebarModel::titleRole), "Projects");
    EXPECT_EQ(model.data(model.index(accountRow(model, second) + 1), SidebarModel::titleRole), "Sent");
    // Row 0 belongs to neither group, so it has to come through the swap untouched.
    EXPECT_TRUE(inboxes.isValid());
    EXPECT_EQ(inboxes.row(), 0);
    model.setStore(nullptr);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Starts each test with one signed-in account that has an Inbox, Drafts and an ordinary folder,
// and with the model already attached. Its helpers find rows by key, since titles can repeat
// between a pin and its folder.
class SidebarFavoritesTest : public SidebarModelTest {
protected:
    // The order matters: account, password and cached folders first, then start(), then the
    // StoreObject around the store, and the model last.
    void SetUp() override {
        account = makeAccount("one@example.test");
        writeAccounts({account});
        givePassword(account);
        writeCachedMailboxes(account.id,
                             {folder("INBOX", SpecialUse::inbox), folder("Drafts", SpecialUse::drafts),
                              folder("Receipts", std::nullopt)});
        start();
        object = std::make_unique<StoreObject>(store);
        model.setStore(object.get());
    }
    void TearDown() override { model.setStore(nullptr); }
    // Gives -1 for a key no row has; the tests use that as proof that a row was hidden, deleted or
    // unpinned.
    int rowKeyed(const QString& key) const {
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.data(model.index(row), SidebarModel::keyRole) == key) return row;
        return -1;
    }
    // A map by id drops the order of the switches, which is checked separately. Reading it with
    // at() throws for a switch that isn't offered, so a missing one can't pass for one that is
    // off.
    std::map<QString, bool> switches() const {
        std::map<QString, bool> out;
        for (const auto& entry : model.favoriteToggles())
            out[entry.toMap().value("id").toString()] = entry.toMap().value("checked").toBool();
        return out;
    }
    // Returns the filter as saved, so its id can be used to build the row key. Saving also changes
    // the selection, so a test that cares about the selection must set it afterwards.
    SmartMailbox saveFilter(const std::string& name) {
        SmartMailbox filter{
            Uuid::random(),
            name,
            "star",
            {},
            ConditionSet(ConditionSet::Match::all, {MailCondition(Uuid::random(), ConditionField::subject,
                                                                  ConditionOperator::contains, "x")})};
        store->saveSmartMailbox(filter);  // selects it
        return filter;
    }
    // Keys in the order shown. Rows with an empty favourite role, such as the section's header,
    // are left out.
    QStringList favoriteKeys() const {
        QStringList keys;
        for (int row = 0; row < model.rowCount(); ++row)
            if (!model.data(model.index(row), SidebarModel::favoriteRole).toString().isEmpty())
                keys << model.data(model.index(row), SidebarModel::keyRole).toString();
        return keys;
    }
    MailAccount account;
    // Declared before the model, so it is destroyed after it.
    std::unique_ptr<StoreObject> object;
    SidebarModel model;
};

// Hiding can be done through the switch or from the row's own menu, and both must end alike. The
// selection moves to the unified Inbox only when the hidden row was the selected one.
TEST_F(SidebarFavoritesTest, HidingWhatIsSelectedSelectsTheUnifiedInbox) {
    const MailboxRef inbox{account.id, "INBOX"};
    const MailboxRef flagged = MailStore::unifiedFolderRef(UnifiedFolder::flagged);
    struct Case {
        const char* name;
        MailboxRef selected;
        QString row;     // hidden from this row's menu; empty: through its switch
        QString toggle;  // the switch and the row's key
        QString key;
        MailboxRef after;
    };
    // In the third case, for example, Drafts is hidden while the account's Inbox is selected, so
    // the selection stays; in the first, Flagged is both hidden and selected, so it falls back to
    // all inboxes.
    const std::vector<Case> cases{
        {"flagged selected, switch", flagged, "", "flagged", "unified:Flagged", MailboxRef::allInboxes()},
        {"flagged selected, menu", flagged, "unified:Flagged", "flagged", "unified:Flagged",
         MailboxRef::allInboxes()},
        {"another selected", inbox, "", "drafts", "unified:Drafts", inbox},
        {"to reply selected, menu", MailStore::toReply(), "toReply", "toReply", "toReply",
         MailboxRef::allInboxes()},
        {"to reply, another selected", flagged, "", "toReply", "toReply", flagged},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        store->setSelectedMailbox(test.selected);
        // The cases share one model and store. Each ends by showing its row again, and this makes
        // sure the next one starts with its row present.
        ASSERT_NE(rowKeyed(test.key), -1);
        if (test.row.isEmpty()) {
            model.setFavoriteShown(test.toggle, false);
        } else {
            const auto menu = model.favoriteMenu(rowKeyed(test.row));
            ASSERT_EQ(menu.size(), 1);
            EXPECT_EQ(
                menu[0].toMap().value("title").toString(),
                "Hide " + model.data(model.index(rowKeyed(test.row)), SidebarModel::titleRole).toString());
            model.favoriteAction(rowKeyed(test.row), "hide");
        }
        EXPECT_EQ(rowKeyed(test.key), -1);
        EXPECT_FALSE(switches().at(test.toggle));
        EXPECT_EQ(store->selectedMailbox(), test.after);
        // Showing it again brings the row back and leaves the selection.
        model.setFavoriteShown(test.toggle, true);
        EXPECT_NE(rowKeyed(test.key), -1);
        EXPECT_TRUE(switches().at(test.toggle));
        EXPECT_EQ(store->selectedMailbox(), test.after);
    }
    // Only the kinds the account has are offered, in the favourites' order, then To Reply.
    QStringList offered;
    for (const auto& entry : model.favoriteToggles()) offered << entry.toMap().value("id").toString();
    // Drafts is here because the account has such a folder. Flagged and Snoozed are offered
    // although no folder for them was cached, and a kind like Sent, which this account lacks, is
    // absent.
    EXPECT_EQ(offered, (QStringList{"flagged", "snoozed", "drafts", "toReply"}));
}

TEST_F(SidebarFavoritesTest, FiltersAreMadeEditedAndDeletedFromTheSidebar) {
    model.newFilter();
    ASSERT_TRUE(store->organizer().editingFilter);
    // A copy, since the organizer's own value is cleared before the test goes on.
    const SmartMailbox blank = *store->organizer().editingFilter;
    EXPECT_EQ(blank.name, "");
    EXPECT_EQ(blank.symbol, "line.3.horizontal.decrease.circle");
    EXPECT_TRUE(blank.accountIDs.empty());
    EXPECT_EQ(blank.conditions.match, ConditionSet::Match::all);
    ASSERT_EQ(blank.conditions.conditions.size(), 1u);
    EXPECT_EQ(blank.conditions.conditions[0].field, ConditionField::senderDomain);
    EXPECT_EQ(blank.conditions.conditions[0].op, ConditionOperator::is);
    EXPECT_EQ(blank.conditions.conditions[0].value, "");
    // Emptied so that the later check on "edit" can't be met by a value left over from here.
    store->organizer().editingFilter.reset();

    const SmartMailbox kept = saveFilter("Kept");
    const SmartMailbox doomed = saveFilter("Doomed");
    const QString keptKey = QString::fromStdString("filter:" + kept.id.string());
    const QString doomedKey = QString::fromStdString("filter:" + doomed.id.string());
    QStringList titles;
    for (const auto& entry : model.favoriteMenu(rowKeyed(keptKey)))
        titles << entry.toMap().value("title").toString();
    EXPECT_EQ(titles, (QStringList{"Edit Filter\u2026", "Delete Filter"}));

    model.favoriteAction(rowKeyed(keptKey), "edit");
    // An empty optional doesn't equal a filter, so this checks both that editing began and that it
    // began with the whole saved filter.
    EXPECT_EQ(store->organizer().editingFilter, kept);
    store->organizer().editingFilter.reset();

    // Deleting another filter leaves the selection; deleting the selected one selects the unified inbox.
    store->setSelectedMailbox(MailStore::smartMailboxRef(doomed.id));
    model.favoriteAction(rowKeyed(keptKey), "delete");
    EXPECT_EQ(rowKeyed(keptKey), -1);
    EXPECT_EQ(store->selectedMailbox(), MailStore::smartMailboxRef(doomed.id));
    model.favoriteAction(rowKeyed(doomedKey), "delete");
    EXPECT_EQ(rowKeyed(doomedKey), -1);
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
    // The filters are gone from the stored layout too, not merely from the rows.
    EXPECT_TRUE(store->organizer().layout.smartMailboxes.empty());
}

TEST_F(SidebarFavoritesTest, UnpinningFromTheFavoritesKeepsTheSelection) {
    // Pinned from the folder's own row, whose key is made of the account and the folder name. The
    // pin's row has a key from the pin's own id, so the two can be told apart.
    model.togglePin(rowKeyed(QString::fromStdString("mailbox:" + account.id.string() + ":Receipts")));
    ASSERT_EQ(store->organizer().layout.pins.size(), 1u);
    const QString key = QString::fromStdString("pin:" + store->organizer().layout.pins[0].id.string());
    ASSERT_NE(rowKeyed(key), -1);
    store->setSelectedMailbox(MailboxRef{account.id, "Receipts"});
    const auto menu = model.favoriteMenu(rowKeyed(key));
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu[0].toMap().value("title").toString(), "Unpin from Sidebar");
    model.favoriteAction(rowKeyed(key), "unpin");
    EXPECT_EQ(rowKeyed(key), -1);
    EXPECT_TRUE(store->organizer().layout.pins.empty());
    // Unlike a deleted filter, the mailbox still exists once its pin is gone, so the selection
    // remains valid and isn't moved to the unified Inbox.
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{account.id, "Receipts"}));
}

// The favourites fall into two groups that don't mix: the unified folders, and To Reply together
// with the filters.
TEST_F(SidebarFavoritesTest, RowsMoveWithinTheirGroupAndHiddenFoldersKeepTheirPlace) {
    const QString a = QString::fromStdString("filter:" + saveFilter("A").id.string());
    const QString b = QString::fromStdString("filter:" + saveFilter("B").id.string());
    // Snoozed sits between Flagged and Drafts, so hiding it leaves a gap in the middle of the
    // stored order.
    model.setFavoriteShown("snoozed", false);
    ASSERT_EQ(favoriteKeys(), (QStringList{"unified:Flagged", "unified:Drafts", "toReply", a, b}));

    // Across the groups, or from a header, nothing moves.
    EXPECT_FALSE(model.canMoveFavorite(rowKeyed("unified:Drafts"), rowKeyed("toReply")));
    EXPECT_FALSE(model.canMoveFavorite(rowKeyed("favorites"), rowKeyed("unified:Flagged")));
    // The move itself must refuse as well, since it can be called without asking canMoveFavorite()
    // first.
    model.moveFavorite(rowKeyed("toReply"), rowKeyed("unified:Drafts"));
    EXPECT_EQ(favoriteKeys(), (QStringList{"unified:Flagged", "unified:Drafts", "toReply", a, b}));

    // A row moved up lands before its target, one moved down lands after it. To Reply, A, B
    // becomes B, To Reply, A when B is dropped on To Reply, then B, A, To Reply when To Reply is
    // dropped on A.
    model.moveFavorite(rowKeyed("unified:Drafts"), rowKeyed("unified:Flagged"));
    model.moveFavorite(rowKeyed(b), rowKeyed("toReply"));
    model.moveFavorite(rowKeyed("toReply"), rowKeyed(a));
    EXPECT_EQ(favoriteKeys(), (QStringList{"unified:Drafts", "unified:Flagged", b, a, "toReply"}));
    // Shown again, the hidden folder is back in the slot it had.
    model.setFavoriteShown("snoozed", true);
    // The stored order was Flagged, Snoozed, Drafts. Moving Drafts onto Flagged exchanged the two
    // visible ones around the hidden middle slot, which gives Drafts, Snoozed, Flagged.
    EXPECT_EQ(favoriteKeys(),
              (QStringList{"unified:Drafts", "unified:Snoozed", "unified:Flagged", b, a, "toReply"}));
}

}  // namespace
}  // namespace corvane
