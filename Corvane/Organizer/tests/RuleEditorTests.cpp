// The rule editor's working copy: its action rows to and from stored actions, the rule that Save
// and Apply store, when they may, and what they do to the rule book.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/tests/StoreHarness.h"
#include "Organizer/core/RuleDraft.h"
#include "Organizer/qt/ActionListModel.h"
#include "Organizer/qt/ConditionSetModel.h"
#include "Organizer/qt/RuleEditorModel.h"

namespace corvane {
namespace {

using Kind = RuleAction::Kind;

// Checks the rule editor from its smallest part upwards. ActionDraft turns a stored action into an
// editable row and back, RuleDraft gathers rows and conditions into a rule and decides whether it
// may be saved, and RuleEditorModel puts that draft in front of a store. The draft tests need
// neither Qt nor a store; the model tests start a signed-in account with three folders. An edit
// stays in the draft until save or applyToInbox writes it to the rule book.
MailCondition condition(ConditionField field, std::string value,
                        ConditionOperator op = ConditionOperator::contains) {
    return MailCondition(Uuid::random(), field, op, std::move(value));
}

// Draws a new id on every call, so two rules built here are separate entries in the book, while a
// copy of one still stands for the same entry.
MailRule ruleWith(std::string name, std::vector<MailCondition> conditions, std::vector<RuleAction> actions) {
    MailRule rule;
    rule.id = Uuid::random();
    rule.name = std::move(name);
    rule.conditions = ConditionSet(ConditionSet::Match::all, std::move(conditions));
    rule.actions = std::move(actions);
    return rule;
}

// Notify splits into two row kinds by its flag, and both must come back as the same stored action.
TEST(ActionDraft, StoredActionsOpenAsTheirRowAndSaveBackUnchanged) {
    // This id belongs to no existing tab. The row keeps it as it is, so opening and saving a draft
    // doesn't alter the target.
    const auto goneTab = TabTarget::custom(Uuid::random());
    struct Case {
        RuleAction stored;
        Kind kind;
    };
    const Case cases[] = {
        {RuleAction::moveTo("Lists/News"), Kind::moveTo},
        {RuleAction::archive(), Kind::archive},
        {RuleAction::trash(), Kind::trash},
        {RuleAction::markRead(), Kind::markRead},
        {RuleAction::flag(), Kind::flag},
        {RuleAction::moveToTab(goneTab), Kind::moveToTab},
        {RuleAction::notify(true), Kind::notify},
        {RuleAction::notify(false), Kind::dontNotify},
    };
    for (const auto& c : cases) {
        const ActionDraft draft(c.stored);
        EXPECT_EQ(draft.kind, c.kind) << c.kind.rawValue();
        EXPECT_EQ(draft.ruleAction(), c.stored) << c.kind.rawValue();
    }
    // An action without a folder or tab still gives the row starting values for both, ready for a
    // change of kind. A move without a folder yields no action at all.
    const ActionDraft fresh(RuleAction::archive());
    EXPECT_EQ(fresh.folder, "");
    EXPECT_EQ(fresh.tab, TabTarget::builtIn(InboxTab::updates));
    EXPECT_EQ(ActionDraft(RuleAction::moveTo("")).ruleAction(), std::nullopt);
}

// The row holds folder and tab side by side. Changing the kind picks which one is read and erases
// neither, so going from Move to Folder to Archive and back still gives "Receipts".
TEST(ActionDraft, SwitchingKindKeepsTheOtherPayloadAndOnlyTheKindDecides) {
    ActionDraft draft(RuleAction::moveTo("Receipts"));
    draft.tab = TabTarget::builtIn(InboxTab::promotions);
    draft.kind = Kind::archive;
    EXPECT_EQ(draft.ruleAction(), RuleAction::archive());
    draft.kind = Kind::moveToTab;
    EXPECT_EQ(draft.ruleAction(), RuleAction::moveToTab(TabTarget::builtIn(InboxTab::promotions)));
    draft.kind = Kind::moveTo;
    EXPECT_EQ(draft.ruleAction(), RuleAction::moveTo("Receipts"));
}

TEST(ActionDraft, AFolderTheAccountsNoLongerOfferStaysInTheMenuUnderItsDecodedName) {
    using Entry = ActionDraft::FolderEntry;
    // Each entry pairs the raw path, which is stored, with the label, which is shown.
    const std::vector<Entry> offered{{"Archive", "Archive"}, {"Lists/News", "Lists \u25B8 News"}};
    EXPECT_EQ(
        ActionDraft::folderEntries("Caf&AOk-", offered),
        (std::vector<Entry>{{"", "Choose a Folder"}, {"Caf&AOk-", "Caf\u00E9"}, offered[0], offered[1]}));
    // Three entries are the placeholder and the two offered folders. A path already offered isn't
    // repeated, and an empty path is covered by the placeholder.
    EXPECT_EQ(ActionDraft::folderEntries("Archive", offered).size(), 3u);
    EXPECT_EQ(ActionDraft::folderEntries("", offered).size(), 3u);
}

TEST(RuleDraft, TheBuiltRuleTrimsTheNameOrNamesItAfterTheFirstUsableCondition) {
    const auto blank = condition(ConditionField::subject, "   ");
    const auto acme = condition(ConditionField::from, "acme");
    const auto spaced = condition(ConditionField::subject, " invoice ", ConditionOperator::doesNotContain);
    const auto account =
        condition(ConditionField::account, "6F9619FF-8B86-D011-B42D-00C04FC964FF", ConditionOperator::isNot);
    const auto attachment = condition(ConditionField::hasAttachment, "", ConditionOperator::is);
    struct Case {
        std::string name;
        std::vector<MailCondition> conditions;
        std::string built;
    };
    // Trimming removes spaces and tabs but not a line break, so "Bills\n" stays as it is. An empty
    // result falls back to the first usable condition: with blank then acme, the blank one is
    // passed over. Account and attachment conditions give a single word, and with no usable
    // condition the name is "New Rule".
    const Case cases[] = {
        {"  ", {blank}, "New Rule"},
        {"", {}, "New Rule"},
        {" \tBills\t ", {acme}, "Bills"},
        {"Bills\n", {acme}, "Bills\n"},
        {"", {blank, acme}, "From contains \u201Cacme\u201D"},
        {" ", {spaced}, "Subject doesn\u2019t contain \u201C invoice \u201D"},
        {"", {account, acme}, "Account"},
        {"", {attachment}, "Attachment"},
    };
    for (const auto& c : cases) {
        const RuleDraft draft(ruleWith(c.name, c.conditions, {RuleAction::archive()}));
        EXPECT_EQ(draft.builtRule().name, c.built) << '"' << c.name << '"';
    }
}

TEST(RuleDraft, SavingNeedsAUsableConditionAndARowThatYieldsAnAction) {
    const auto acme = condition(ConditionField::from, "acme");
    const auto blank = condition(ConditionField::from, " ");
    const auto notAnAccount = condition(ConditionField::account, "work", ConditionOperator::is);
    const auto account =
        condition(ConditionField::account, "6F9619FF-8B86-D011-B42D-00C04FC964FF", ConditionOperator::is);
    const auto attachment = condition(ConditionField::hasAttachment, "", ConditionOperator::is);
    struct Case {
        std::vector<MailCondition> conditions;
        std::vector<RuleAction> actions;
        bool canSave;
    };
    // One usable condition and one row with an action are enough. A blank condition or a
    // folderless move beside them does no harm, but an account value that isn't an id doesn't
    // count as usable.
    const Case cases[] = {
        {{acme}, {}, false},  // opens on Move to Folder with no folder
        {{acme}, {RuleAction::moveTo("")}, false},
        {{acme}, {RuleAction::moveTo(""), RuleAction::flag()}, true},
        {{blank, notAnAccount}, {RuleAction::archive()}, false},
        {{blank, attachment}, {RuleAction::archive()}, true},
        {{account}, {RuleAction::markRead()}, true},
    };
    for (const auto& c : cases) {
        const RuleDraft draft(ruleWith("R", c.conditions, c.actions));
        EXPECT_EQ(draft.canSave(), c.canSave)
            << c.conditions.size() << " conditions, " << c.actions.size() << " actions";
    }

    // A rule without actions still opens with one row, a Move to Folder with no folder chosen.
    RuleDraft draft(ruleWith("R", {acme}, {}));
    ASSERT_EQ(draft.actions.size(), 1u);
    EXPECT_EQ(draft.actions[0].kind, Kind::moveTo);
    // Two more rows make three. The first still has no folder, so the built rule gets just the two
    // Archive actions.
    draft.addAction();
    draft.addAction();
    draft.actions[1].kind = Kind::archive;
    draft.actions[2].kind = Kind::archive;
    // Rows without an action drop out; repeated kinds all reach the rule, in row order.
    EXPECT_EQ(draft.builtRule().actions,
              (std::vector<RuleAction>{RuleAction::archive(), RuleAction::archive()}));
    // Rows are removed by id because kinds can repeat: both remaining Archive rows look alike, and
    // only one may go.
    draft.removeAction(draft.actions[1].id);
    EXPECT_EQ(draft.actions.size(), 2u);
}

// Zero becomes a statement instead of a question, one takes the singular, and larger counts are
// written without a thousands separator.
TEST(RuleDraft, TheApplyQuestionCountsTheMatchingMessages) {
    EXPECT_EQ(RuleDraft::applyConfirmationTitle(0), "Nothing in your Inboxes matches yet");
    EXPECT_EQ(RuleDraft::applyConfirmationTitle(1), "Apply to 1 message in your Inboxes?");
    EXPECT_EQ(RuleDraft::applyConfirmationTitle(12), "Apply to 12 messages in your Inboxes?");
    EXPECT_EQ(RuleDraft::applyConfirmationTitle(1234), "Apply to 1234 messages in your Inboxes?");
}

// Custom tabs follow the four built-in ones. Each title travels with its target, so the last
// choice leads to the tab's id and not to its name.
TEST(RuleDraft, TabChoicesAreTheBuiltInTabsThenTheCustomOnes) {
    const CustomTab receipts(Uuid::random(), "Receipts", "tag", {});
    const auto choices = RuleDraft::tabChoices(std::vector<CustomTab>{receipts});
    std::vector<std::string> titles;
    for (const auto& [target, title] : choices) titles.push_back(title);
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Primary", "Updates", "Promotions", "Paper Trail", "Receipts"}));
    EXPECT_EQ(choices.back().first, TabTarget::custom(receipts.id));
}

class RuleEditorModelTest : public testing::StoreHarness {
protected:
    // The account has to exist and the store be started before folders can be set for it. INBOX is
    // listed here but isn't offered as a place to move to.
    void SetUp() override {
        test::qtApp();
        account = testing::makeAccount("one@example.test");
        startSignedIn({account});
        store->setMailboxes(account.id, {testing::folder("INBOX", SpecialUse::inbox),
                                         testing::folder("Archive", SpecialUse::archive),
                                         testing::folder("Receipts", std::nullopt)});
    }
    // Returns the live list, so each call shows the book as it is after the latest save.
    const std::vector<MailRule>& rules() { return store->organizer().rules.rules; }
    // The editor hands out its row model under a general type; the cast gives the tests its own
    // methods.
    static ActionListModel& actionsOf(RuleEditorModel& editor) {
        return *qobject_cast<ActionListModel*>(editor.actions());
    }
    static ConditionSetModel& conditionsOf(RuleEditorModel& editor) {
        return *qobject_cast<ConditionSetModel*>(editor.conditions());
    }
    MailAccount account;
};

TEST_F(RuleEditorModelTest, SaveReplacesTheRuleInItsPlaceOrAppendsANewOne) {
    const auto first = ruleWith("First", {condition(ConditionField::subject, "a")}, {RuleAction::archive()});
    auto second = ruleWith("Second", {condition(ConditionField::subject, "b")}, {RuleAction::flag()});
    // Switched off so that the save below can show that editing leaves this state as it was.
    second.isEnabled = false;
    store->saveRule(first);
    store->saveRule(second);

    RuleEditorModel edit(*store, second, false);
    EXPECT_EQ(edit.title(), "Edit Rule");
    EXPECT_EQ(edit.saveTitle(), "Save");
    edit.setName("  Second, renamed ");
    // Row 0 takes the second entry of the kind menu, which is Archive, and so replaces the stored
    // Star action.
    actionsOf(edit).chooseKind(0, 1);
    EXPECT_TRUE(edit.save());
    // The edited rule has the id of a stored one, so it replaces that rule in second place and the
    // count stays at two.
    ASSERT_EQ(rules().size(), 2u);
    EXPECT_EQ(rules()[1].name, "Second, renamed");
    EXPECT_FALSE(rules()[1].isEnabled);  // editing keeps a rule off
    EXPECT_EQ(rules()[1].actions, std::vector<RuleAction>{RuleAction::archive()});

    // A new rule starts on Move to Folder and can be saved once a folder is chosen.
    RuleEditorModel create(*store, ruleWith("", {condition(ConditionField::from, "shop")}, {}), true);
    EXPECT_EQ(create.saveTitle(), "Add Rule");
    // The placeholder is the name the rule would get if saved with the name field empty.
    EXPECT_EQ(create.namePlaceholder(), "From contains \u201Cshop\u201D");
    auto& rows = actionsOf(create);
    EXPECT_EQ(rows.data(rows.index(0), ActionListModel::folderChoicesRole).toStringList(),
              QStringList({"Choose a Folder", "Archive", "Receipts"}));
    EXPECT_FALSE(create.canSave());
    // A refused save returns false and leaves the book untouched.
    EXPECT_FALSE(create.save());
    EXPECT_EQ(rules().size(), 2u);
    // The index counts the placeholder: 0 is "Choose a Folder", 1 is Archive, 2 is Receipts.
    rows.chooseFolder(0, 2);
    conditionsOf(create).setValue(0, "shop.example");
    EXPECT_EQ(create.namePlaceholder(), "From contains \u201Cshop.example\u201D");
    EXPECT_TRUE(create.save());
    ASSERT_EQ(rules().size(), 3u);
    // The name is worked out from the conditions at the time of saving, so it follows the value
    // typed just before.
    EXPECT_EQ(rules()[2].name, "From contains \u201Cshop.example\u201D");
    EXPECT_EQ(rules()[2].actions, std::vector<RuleAction>{RuleAction::moveTo("Receipts")});
}

TEST_F(RuleEditorModelTest, ApplyAsksWithTheInboxCountThenSavesAndRunsTheRuleOnce) {
    // The third message is flagged as deleted and isn't counted, so "invoice" finds two of the
    // three. The match also ignores case, as the subjects begin with a capital.
    store->setInboxLists(account.id,
                         {testing::message(1, "INBOX", std::nullopt, {}, "Invoice 1"),
                          testing::message(2, "INBOX", std::nullopt, {}, "Invoice 2"),
                          testing::message(3, "INBOX", std::nullopt, {"\\Deleted"}, "Invoice 3")});
    auto rule = ruleWith("Bills", {condition(ConditionField::subject, "invoice")}, {RuleAction::archive()});
    // Applying runs the rule once even though it is switched off.
    rule.isEnabled = false;
    RuleEditorModel editor(*store, rule, true);
    EXPECT_EQ(editor.applyConfirmationTitle(), "Apply to 2 messages in your Inboxes?");
    // The count follows the draft, not a stored rule: narrowing the value to "Invoice 2" leaves
    // one message before anything is saved.
    conditionsOf(editor).setValue(0, "Invoice 2");
    EXPECT_EQ(editor.applyConfirmationTitle(), "Apply to 1 message in your Inboxes?");
    // The rule was not in the book before, so this one call both adds it with the edited condition
    // and runs it.
    EXPECT_TRUE(editor.applyToInbox());
    ASSERT_EQ(rules().size(), 1u);
    EXPECT_EQ(rules()[0].conditions.conditions[0].value, "Invoice 2");
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "\u201CBills\u201D applied to 1 message");

    conditionsOf(editor).setValue(0, "nothing like it");
    EXPECT_EQ(editor.applyConfirmationTitle(), "Nothing in your Inboxes matches yet");
}

TEST_F(RuleEditorModelTest, MadeWithTheStoreItEditsTheRuleInTheOrganizersSlot) {
    StoreObject object(store);
    const auto stored =
        ruleWith("Stored", {condition(ConditionField::subject, "a")}, {RuleAction::notify(false)});
    store->saveRule(stored);
    // The slot has to be filled before setStore, which is when the editor takes its rule from it.
    store->organizer().editingRule = stored;
    RuleEditorModel editor;
    editor.setStore(&object);
    // The rule in the slot is already in the book, so it opens as an existing one.
    EXPECT_FALSE(editor.isNew());
    EXPECT_EQ(editor.name(), "Stored");
    auto& rows = actionsOf(editor);
    EXPECT_EQ(rows.data(rows.index(0), ActionListModel::kindRole).toString(), "dontNotify");
    // No custom tabs exist here, so the four choices are the built-in tabs.
    EXPECT_EQ(rows.data(rows.index(0), ActionListModel::tabChoicesRole).toStringList().size(), 4);

    // Beginning a rule from nothing fills the slot with a rule the book doesn't have, which opens
    // as new with one condition row ready to fill in.
    store->beginRule(std::nullopt);
    RuleEditorModel blank;
    blank.setStore(&object);
    EXPECT_TRUE(blank.isNew());
    EXPECT_EQ(blank.title(), "New Rule");
    EXPECT_EQ(conditionsOf(blank).rowCount(), 1);
}

}  // namespace
}  // namespace corvane
