// The tab and filter editors' working copies: when an entry can be saved, what saving stores and
// where, what a delete takes away, and the filter's Accounts picker.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "Kit/tests/QtTestApp.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/tests/StoreHarness.h"
#include "Organizer/core/OrganizerEntry.h"
#include "Organizer/qt/ConditionSetModel.h"
#include "Organizer/qt/CustomTabEditorModel.h"
#include "Organizer/qt/SmartMailboxEditorModel.h"

namespace corvane {
namespace {

using namespace testing;

// Each call draws a new id, so two conditions with the same content are still separate ones.
MailCondition entryCondition(ConditionField field, std::string value,
                             ConditionOperator op = ConditionOperator::contains) {
    return MailCondition(Uuid::random(), field, op, std::move(value));
}

ConditionSet entryConditions(std::vector<MailCondition> conditions) {
    return ConditionSet(ConditionSet::Match::all, std::move(conditions));
}

// Tests the saving rule on its own, without a store or an editor: the name and the conditions must
// each pass.
TEST(OrganizerEntry, ANameTrimmedOfSpacesAndTabsAndOneUsableConditionAreNeeded) {
    const auto blankSubject = entryCondition(ConditionField::subject, " \t ");
    const auto shop = entryCondition(ConditionField::from, "shop.example");
    const auto attachment = entryCondition(ConditionField::hasAttachment, "");
    // "work" isn't an account id, so this condition has a value and still isn't usable.
    const auto notAnAccount = entryCondition(ConditionField::account, "work");
    struct Case {
        std::string name;
        ConditionSet conditions;
        bool canSave;
    };
    // The first three rows fail on the name alone, the next two on the conditions alone. The sixth
    // pairs a blank condition with a usable one to show that a single usable one is enough.
    const Case cases[] = {
        {"", entryConditions({shop}), false},
        {"   ", entryConditions({shop}), false},
        {" \t", entryConditions({shop}), false},
        {"Receipts", entryConditions({}), false},
        {"Receipts", entryConditions({blankSubject, notAnAccount}), false},
        {"Receipts", entryConditions({blankSubject, attachment}),
         true},  // an attachment condition needs no value
        {" Receipts ", entryConditions({shop}), true},
        {"\n", entryConditions({shop}), true},  // line breaks are the person's, not trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrganizerEntry::canSave(c.name, c.conditions), c.canSave) << '"' << c.name << '"';

    // Only the ends are trimmed; the spaces inside the name stay.
    EXPECT_EQ(OrganizerEntry::trimmedName(" \tBills and Receipts\t "), "Bills and Receipts");
    EXPECT_EQ(OrganizerEntry::trimmedName("\nBills\n"), "\nBills\n");
    EXPECT_EQ(OrganizerEntry::trimmedName(" \t "), "");
}

// Gives each test its own accounts and ready-made entries. An account belongs to the store only
// once a test passes it to startSignedIn(), so the number passed there decides whether the picker
// is shown.
class OrganizerEditorsTest : public StoreHarness {
protected:
    MailAccount work = makeAccount("work@example.test");
    MailAccount home = makeAccount("home@example.test");
    void SetUp() override { test::qtApp(); }

    // The default condition is usable, so a test that gives only a name is testing the name.
    static CustomTab tab(std::string name, ConditionSet conditions =
                                               entryConditions({entryCondition(ConditionField::from, "x")})) {
        return CustomTab(Uuid::random(), std::move(name), "tag", std::move(conditions));
    }
    // No accounts given means the filter covers all of them.
    static SmartMailbox filter(std::string name, std::vector<Uuid> accounts = {}) {
        SmartMailbox mailbox;
        mailbox.id = Uuid::random();
        mailbox.name = std::move(name);
        mailbox.symbol = "tray";
        mailbox.accountIDs = std::move(accounts);
        mailbox.conditions = entryConditions({entryCondition(ConditionField::senderDomain, "github.com")});
        return mailbox;
    }
    // Reaches the conditions through the Qt property, as QML does. The result is used unchecked,
    // so the object passed must have a `conditions` property holding a ConditionSetModel.
    static ConditionSetModel& conditionsOf(QObject* editor) {
        return *qobject_cast<ConditionSetModel*>(editor->property("conditions").value<QObject*>());
    }
};

TEST_F(OrganizerEditorsTest, ATabSavesTrimmedInItsPlaceOrAtTheEndAndBecomesTheSelectedTab) {
    auto& store = startSignedIn({work});
    auto& organizer = store.organizer();
    const auto receipts = tab("Receipts"), travel = tab("Travel");
    // Sets the layout directly so that the order is known: Receipts at 0 and Travel at 1.
    organizer.layout.customTabs = {receipts, travel};

    CustomTabEditorModel existing(store, receipts, false);
    EXPECT_EQ(existing.title(), "Edit Tab");
    EXPECT_EQ(existing.saveTitle(), "Save");
    existing.setName("  Bills\t");
    // The question uses the name as typed so far, trimmed, though nothing has been saved yet.
    EXPECT_EQ(existing.deleteTitle(), "Delete the \u201CBills\u201D tab?");
    // A blank condition beside a usable one is kept as it is.
    conditionsOf(&existing).addCondition();
    // Taken after the blank condition is added, so the comparison after saving covers both
    // conditions.
    const auto edited = existing.tab().conditions;
    ASSERT_EQ(edited.conditions.size(), 2u);
    ASSERT_TRUE(existing.save());
    ASSERT_EQ(organizer.layout.customTabs.size(), 2u);
    // Same id at the same position: saving replaced the entry and didn't add a second one.
    EXPECT_EQ(organizer.layout.customTabs[0].id, receipts.id);
    EXPECT_EQ(organizer.layout.customTabs[0].name, "Bills");
    EXPECT_EQ(organizer.layout.customTabs[0].conditions, edited);
    EXPECT_EQ(organizer.selectedCustomTab, receipts.id);

    // Its condition is usable, so the empty name is all that holds back saving.
    const auto shopping = tab("");
    CustomTabEditorModel fresh(store, shopping, true);
    EXPECT_EQ(fresh.title(), "New Tab");
    EXPECT_EQ(fresh.saveTitle(), "Add Tab");
    EXPECT_FALSE(fresh.canSave());
    EXPECT_FALSE(fresh.save());  // Return on a nameless tab stores nothing
    EXPECT_EQ(organizer.layout.customTabs.size(), 2u);
    fresh.setName("Shopping");
    EXPECT_TRUE(fresh.canSave());
    ASSERT_TRUE(fresh.save());
    ASSERT_EQ(organizer.layout.customTabs.size(), 3u);
    // A new id goes to the end, at position 2, and Travel keeps position 1.
    EXPECT_EQ(organizer.layout.customTabs[2].id, shopping.id);
    EXPECT_EQ(organizer.layout.customTabs[1].id, travel.id);
    EXPECT_EQ(organizer.selectedCustomTab, shopping.id);
}

TEST_F(OrganizerEditorsTest, DeletingATabDropsItsEditsItsSelectionAndTheRuleActionsThatMoveMailToIt) {
    auto& store = startSignedIn({work});
    auto& organizer = store.organizer();
    const auto receipts = tab("Receipts"), travel = tab("Travel");
    organizer.layout.customTabs = {receipts, travel};
    organizer.selectedCustomTab = receipts.id;
    // One rule does nothing but move mail to the doomed tab; the other also has actions that must
    // survive.
    MailRule onlyToTab, mixed;
    onlyToTab.id = Uuid::random();
    onlyToTab.actions = {RuleAction::moveToTab(TabTarget::custom(receipts.id))};
    mixed.id = Uuid::random();
    mixed.actions = {RuleAction::markRead(), RuleAction::moveToTab(TabTarget::custom(receipts.id)),
                     RuleAction::moveToTab(TabTarget::custom(travel.id))};
    organizer.rules.rules = {onlyToTab, mixed};

    CustomTabEditorModel editor(store, receipts, false);
    // This name must not reach the layout, as remove() deletes and saves nothing.
    editor.setName("Unsaved name");
    editor.remove();
    ASSERT_EQ(organizer.layout.customTabs.size(), 1u);
    EXPECT_EQ(organizer.layout.customTabs[0].id, travel.id);
    // The selection is emptied and doesn't pass to the neighbouring tab.
    EXPECT_FALSE(organizer.selectedCustomTab);
    ASSERT_EQ(organizer.rules.rules.size(), 2u);  // the rules stay, even one left without actions
    EXPECT_TRUE(organizer.rules.rules[0].actions.empty());
    // Only the action aimed at the deleted tab is gone; the move to Travel stays, and so does the
    // order.
    EXPECT_EQ(organizer.rules.rules[1].actions,
              (std::vector<RuleAction>{RuleAction::markRead(),
                                       RuleAction::moveToTab(TabTarget::custom(travel.id))}));
}

TEST_F(OrganizerEditorsTest, TheAccountsPickerReadsOneAccountOrAllAndStoresOnlyWhatIsPicked) {
    auto& store = startSignedIn({work, home});
    // An id that no account of the store has.
    const auto stranger = Uuid::random();
    struct Case {
        std::vector<Uuid> stored;
        int shown;
    };
    // Entry 0 stands for an empty list and also for one naming both accounts, as the picker shows
    // either one account or all. The unknown id gives -1.
    const Case cases[] = {{{}, 0}, {{work.id}, 1}, {{home.id}, 2}, {{work.id, home.id}, 0}, {{stranger}, -1}};
    for (const auto& c : cases) {
        SmartMailboxEditorModel editor(store, filter("GitHub", c.stored), true);
        EXPECT_EQ(editor.accountIndex(), c.shown) << c.stored.size();
        // This matters most for the two-account list: it shows as entry 0, yet its ids must not be
        // lost just by opening the editor.
        EXPECT_EQ(editor.filter().accountIDs, c.stored);  // reading changes nothing
    }
    SmartMailboxEditorModel editor(store, filter("GitHub", {work.id, home.id}), true);
    EXPECT_TRUE(editor.showsAccounts());
    EXPECT_EQ(editor.accountChoices(),
              (QStringList{"All Accounts", "work@example.test", "home@example.test"}));
    // Entry 2 is the second account, and picking it replaces both stored ids with that one.
    editor.setAccountIndex(2);
    EXPECT_EQ(editor.filter().accountIDs, std::vector<Uuid>{home.id});
    editor.setAccountIndex(0);
    // Picking "All Accounts" stores an empty list, not the ids of the present accounts.
    EXPECT_TRUE(editor.filter().accountIDs.empty());
}

// Follows one layout through two saves and two deletes. The selection left by each save is what
// the later deletes are checked against.
TEST_F(OrganizerEditorsTest,
       AFilterSavesInItsPlaceOrAtTheEndAndIsShownAndDeletingTheShownOneGoesToAllInboxes) {
    auto& store = startSignedIn({work});
    auto& organizer = store.organizer();
    const auto github = filter("GitHub", {work.id}), travel = filter("Travel");
    organizer.layout.smartMailboxes = {github, travel};

    // One account: no picker, and the stored accounts go back as they came.
    SmartMailboxEditorModel existing(store, github, false);
    EXPECT_FALSE(existing.showsAccounts());
    EXPECT_EQ(existing.title(), "Edit Filter");
    // The source text says "this Mac"; the caption comes out with the computer wording.
    EXPECT_EQ(existing.caption(), "Gathers Inbox mail on this computer; nothing moves on the server.");
    existing.setName(" Code\t");
    EXPECT_EQ(existing.deleteTitle(),
              "Delete the \u201C"
              "Code\u201D filter?");
    ASSERT_TRUE(existing.save());
    ASSERT_EQ(organizer.layout.smartMailboxes.size(), 2u);
    EXPECT_EQ(organizer.layout.smartMailboxes[0].name, "Code");
    EXPECT_EQ(organizer.layout.smartMailboxes[0].accountIDs, std::vector<Uuid>{work.id});
    // Saving also selects the filter, which until then was only in the layout.
    EXPECT_EQ(store.selectedMailbox(), MailStore::smartMailboxRef(github.id));

    auto blank = filter("Newsletters");
    // The name is fine and the value is only spaces, so the refused save below comes from the
    // conditions.
    blank.conditions = entryConditions({entryCondition(ConditionField::listID, "  ")});
    SmartMailboxEditorModel fresh(store, blank, true);
    EXPECT_EQ(fresh.saveTitle(), "Add Filter");
    EXPECT_FALSE(fresh.save());
    // Edits the editor's own condition model, and the next save() takes the new value without any
    // further call.
    conditionsOf(&fresh).setValue(0, "news.example");
    ASSERT_TRUE(fresh.save());
    ASSERT_EQ(organizer.layout.smartMailboxes.size(), 3u);
    EXPECT_EQ(organizer.layout.smartMailboxes[2].id, blank.id);
    EXPECT_EQ(store.selectedMailbox(), MailStore::smartMailboxRef(blank.id));

    SmartMailboxEditorModel other(store, travel, false);
    other.remove();  // not the one on screen: the selection stays
    EXPECT_EQ(store.selectedMailbox(), MailStore::smartMailboxRef(blank.id));
    // Built from the local `blank`, whose condition still holds only spaces. Deleting goes by id,
    // so it works for an entry that couldn't be saved.
    SmartMailboxEditorModel shown(store, blank, false);
    shown.setName("Unsaved");
    shown.remove();
    // The deleted filter was on screen, so the selection needs a mailbox that still exists.
    EXPECT_EQ(store.selectedMailbox(), MailboxRef::allInboxes());
    ASSERT_EQ(organizer.layout.smartMailboxes.size(), 1u);
    // Of the three filters, Travel and Newsletters were deleted, which leaves the first.
    EXPECT_EQ(organizer.layout.smartMailboxes[0].id, github.id);
}

}  // namespace
}  // namespace corvane
