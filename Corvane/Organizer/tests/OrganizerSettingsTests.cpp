// The organiser's settings sections: the wording of condition sets and actions, the Rules pane
// over the rule book (switch, order, delete, activity, editing a copy), the tabs and filters
// sections over the layout, and a rule editor that outlives the tab its action moved to.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/tests/StoreHarness.h"
#include "Organizer/core/OrganizerSummaries.h"
#include "Organizer/core/RuleDraft.h"
#include "Organizer/qt/CustomTabEditorModel.h"
#include "Organizer/qt/OrganizerListsSettingsModel.h"
#include "Organizer/qt/RuleEditorModel.h"
#include "Organizer/qt/RulesSettingsModel.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

using namespace testing;

// Drives the organiser's settings code and reads back what it shows and what it stores. The first
// test feeds conditions and actions straight to the summary functions; the fixture tests start a
// signed-in store, seed its rule book or layout, hand it to a settings model through a
// StoreObject, then call the model as the pane would. Changes land in the store's organiser, which
// the tests watch through references to the live book or layout, while the model's rows are read
// as lists of keyed maps. Where rows are checked after a change, the event loop is turned first.
// The editors opened from a pane hold a working copy until it is saved.
MailCondition when(ConditionField field, ConditionOperator op, std::string value) {
    return MailCondition(Uuid::random(), field, op, std::move(value));
}

// Order matters in the table: the last check reuses its first entry, the set whose one condition
// is blank, to get a rule summary with neither conditions nor actions.
TEST(OrganizerSummaries, ConditionSetsAndActionsReadAsOneLine) {
    const auto accountID = Uuid::random().string();
    struct Case {
        ConditionSet set;
        std::string summary;
    };
    // The match mode picks the joining word, ", and " for all and ", or " for any. A text value is
    // quoted exactly as typed, so " news " keeps its spaces, yet a value of spaces alone counts as
    // blank. Attachment conditions carry no value and still count; account conditions show fixed
    // words instead of the id.
    const std::vector<Case> cases{
        {ConditionSet(ConditionSet::Match::all,
                      {when(ConditionField::from, ConditionOperator::contains, "  ")}),
         "No conditions"},
        {ConditionSet(ConditionSet::Match::any,
                      {when(ConditionField::subject, ConditionOperator::contains, "invoice"),
                       when(ConditionField::hasAttachment, ConditionOperator::is, "")}),
         "Subject contains \u201Cinvoice\u201D, or has attachments"},
        {ConditionSet(ConditionSet::Match::all,
                      {when(ConditionField::from, ConditionOperator::is, "alex"),
                       when(ConditionField::senderDomain, ConditionOperator::endsWith, "shop")}),
         "From is \u201C"
         "alex\u201D, and Sender Domain ends with \u201Cshop\u201D"},
        // A blank one among usable ones is left out; so is an account that isn't an id.
        {ConditionSet(ConditionSet::Match::all,
                      {when(ConditionField::to, ConditionOperator::doesNotContain, "me"),
                       when(ConditionField::cc, ConditionOperator::is, ""),
                       when(ConditionField::account, ConditionOperator::is, "not-an-id"),
                       when(ConditionField::account, ConditionOperator::isNot, accountID)}),
         "To doesn\u2019t contain \u201Cme\u201D, and not in an account"},
        {ConditionSet(ConditionSet::Match::any,
                      {when(ConditionField::listID, ConditionOperator::beginsWith, " news "),
                       when(ConditionField::account, ConditionOperator::is, accountID),
                       when(ConditionField::hasAttachment, ConditionOperator::isNot, "")}),
         "Mailing List begins with \u201C news \u201D, or in an account, or no attachments"},
    };
    for (const auto& test : cases) EXPECT_EQ(OrganizerSummaries::conditionsSummary(test.set), test.summary);

    // Notify carries a flag, and false has its own wording, so the two forms can't be mistaken for
    // each other in a list.
    const std::vector<RuleAction> actions{RuleAction::archive(), RuleAction::markRead(),
                                          RuleAction::notify(false)};
    EXPECT_EQ(OrganizerSummaries::actionNames(actions), "Archive, Mark as Read, Don\u2019t Notify");
    const std::vector<RuleAction> more{
        RuleAction::moveTo("Receipts"), RuleAction::trash(), RuleAction::flag(),
        RuleAction::moveToTab(TabTarget::custom(Uuid::random())), RuleAction::notify(true)};
    EXPECT_EQ(OrganizerSummaries::actionNames(more),
              "Move to Folder Receipts, Move to Trash, Star, Move to Tab, Notify");
    // A folder is named as the caller names it; a Move to Folder without one names none.
    const auto named = [](const std::string& path) { return "<" + path + ">"; };
    // The caller's naming function receives the stored path and its result is used as it comes,
    // here in angle brackets. It is not needed when the path is empty, as the next check shows.
    EXPECT_EQ(OrganizerSummaries::actionName(RuleAction::moveTo("INBOX.Projects"), named), "Move to Folder <INBOX.Projects>");
    EXPECT_EQ(OrganizerSummaries::actionName(RuleAction::moveTo("")), "Move to Folder");
    EXPECT_EQ(OrganizerSummaries::actionName(RuleAction::moveTo("Entw&APw-rfe")), "Move to Folder Entw\u00FCrfe");
    // The arrow and its trailing space stay even when there are no actions to follow them.
    EXPECT_EQ(OrganizerSummaries::ruleSummary(cases[0].set, {}), "No conditions \u2192 ");
}

// Rows are looked up by key in the helpers below, so the tests are tied to the key names the
// models publish.
class OrganizerSettingsTest : public StoreHarness {
protected:
    // Turning the event loop needs an application object, so it is set up before a test body
    // creates models or calls processEvents.
    void SetUp() override { test::qtApp(); }

    static MailRule rule(std::string name, std::vector<RuleAction> actions, bool enabled = true) {
        MailRule made = MailOrganizer::newRule(std::move(name));
        made.conditions.conditions = {when(ConditionField::subject, ConditionOperator::contains, "invoice")};
        made.actions = std::move(actions);
        made.isEnabled = enabled;
        return made;
    }
    // Keeps the book's order, which lets one comparison check a move, a deletion and the number of
    // rules together.
    static std::vector<std::string> names(const RuleBook& book) {
        std::vector<std::string> list;
        for (const auto& entry : book.rules) list.push_back(entry.name);
        return list;
    }
    // A key the row lacks yields an empty string, not an error, so the key must be spelled as the
    // model spells it. The index must lie within the list.
    static QString field(const QVariantList& rows, int index, const char* key) {
        return rows.at(index).toMap().value(QString::fromLatin1(key)).toString();
    }
    // A missing key reads as false, the same as a stored false.
    static bool flag(const QVariantList& rows, int index, const char* key) {
        return rows.at(index).toMap().value(QString::fromLatin1(key)).toBool();
    }
};

TEST_F(OrganizerSettingsTest, TheRulesPaneNamesTheFolderARuleMovesTo) {
    const auto account = makeAccount("work@example.test");
    auto& store = startSignedIn({account});
    // The separator is ".", so the path "INBOX.Projects" has two levels and is shown with an arrow
    // between them. "Gone" is deliberately not listed here.
    store.setMailboxes(account.id, {Mailbox("INBOX", std::string("."), {}, SpecialUse::inbox, 0, 0),
                                    Mailbox("INBOX.Projects", std::string("."), {}, std::nullopt, 0, 0)});
    // This shared pointer aliases an empty one: it points at the store but owns nothing, so
    // destroying it never deletes the store. The store must therefore outlive the StoreObject and
    // the models that use it.
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    store.organizer().rules.rules = {rule("Plans", {RuleAction::moveTo("INBOX.Projects"), RuleAction::markRead()}),
                                     rule("Old", {RuleAction::moveTo("Gone")})};
    RulesSettingsModel pane;
    // The rows are read right after this call with no turn of the event loop, so setting the store
    // has to fill them at once from the rules already in the book.
    pane.setStore(&object);
    ASSERT_EQ(pane.rules().size(), 2);
    // As the rule editor's folder menu names it; a folder no longer listed by its path.
    EXPECT_EQ(field(pane.rules(), 0, "summary"),
              "Subject contains \u201Cinvoice\u201D \u2192 Move to Folder INBOX \u25B8 Projects, Mark as Read");
    EXPECT_EQ(field(pane.rules(), 1, "summary"), "Subject contains \u201Cinvoice\u201D \u2192 Move to Folder Gone");
}

TEST_F(OrganizerSettingsTest, TheRulesPaneSwitchesMovesAndDeletesRulesInTheBookAndShowsTheirState) {
    auto& store = startSignedIn({makeAccount("work@example.test")});
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    // A reference to the live book, not a copy, so later checks see what the pane wrote without
    // fetching it again.
    auto& book = store.organizer().rules;
    // Three rules give a first, a middle and a last row for the move flags. The middle one starts
    // switched off, to be switched on below.
    book.rules = {rule("Bills", {RuleAction::archive(), RuleAction::markRead()}), rule("News", {}, false),
                  rule("Shop", {RuleAction::flag()})};
    RulesSettingsModel pane;
    pane.setStore(&object);
    ASSERT_EQ(pane.rules().size(), 3);
    EXPECT_EQ(field(pane.rules(), 0, "summary"),
              "Subject contains \u201Cinvoice\u201D \u2192 Archive, Mark as Read");
    EXPECT_EQ(field(pane.rules(), 0, "conditions"), "Subject contains \u201Cinvoice\u201D");
    // The help text names what a click will do, not the present state: a rule that is on offers
    // "Turn Off".
    EXPECT_EQ(field(pane.rules(), 0, "toggleHelp"), "Turn Off");
    EXPECT_EQ(field(pane.rules(), 1, "toggleHelp"), "Turn On");
    EXPECT_EQ(field(pane.rules(), 1, "accessibleName"), "News, off");
    EXPECT_FALSE(flag(pane.rules(), 0, "canMoveUp"));
    EXPECT_TRUE(flag(pane.rules(), 0, "canMoveDown"));
    EXPECT_FALSE(flag(pane.rules(), 2, "canMoveDown"));

    // Switching and deleting address a rule by its id, while the moves below take a row index.
    pane.setEnabled(field(pane.rules(), 1, "id"), true);
    // Lets updates queued by the change be delivered before the rows are read again.
    QCoreApplication::processEvents();
    EXPECT_TRUE(book.rules[1].isEnabled);
    EXPECT_EQ(field(pane.rules(), 1, "accessibleName"), "News, on");

    pane.moveDown(0);  // 1, 0, 2
    QCoreApplication::processEvents();
    EXPECT_EQ(names(book), (std::vector<std::string>{"News", "Bills", "Shop"}));
    // From News, Bills, Shop, moving row 2 up swaps the last two and gives News, Shop, Bills. The
    // two calls after it must leave that order alone.
    pane.moveUp(2);
    pane.moveUp(0);  // refused: nothing above
    // Row 7 lies beyond the three rules, so an index out of range has to be ignored.
    pane.moveDown(7);
    QCoreApplication::processEvents();
    EXPECT_EQ(names(book), (std::vector<std::string>{"News", "Shop", "Bills"}));
    EXPECT_EQ(field(pane.rules(), 1, "name"), "Shop");

    // Removes News, which makes Shop the first row; its move flag has to be worked out again for
    // the new position.
    pane.deleteRule(field(pane.rules(), 0, "id"));
    QCoreApplication::processEvents();
    EXPECT_EQ(names(book), (std::vector<std::string>{"Shop", "Bills"}));
    ASSERT_EQ(pane.rules().size(), 2);
    EXPECT_FALSE(flag(pane.rules(), 0, "canMoveUp"));

    // The log: 30 newest shown; clearing empties the book's.
    for (int index = 0; index < 40; ++index)
        book.appendActivity(
            RuleActivity{Uuid::random(), Date{},
                         index % 2 ? std::vector<std::string>{} : std::vector<std::string>{"Shop", "Bills"},
                         "ann@example.test", index % 3 ? "Hello" : "", "Archived"});
    // The entries were appended directly to the book, not through the pane, so the pane is told to
    // read them again.
    pane.sync();
    ASSERT_EQ(pane.activity().size(), RulesSettingsModel::activityShown);
    // Row 0 is the entry appended last, index 39. It is odd, so it has no rule names and falls
    // back to "Rules"; it divides by 3, so its subject is empty and the detail is the sender
    // alone. Row 1 is index 38, which has both names and the subject "Hello".
    EXPECT_EQ(field(pane.activity(), 0, "names"), "Rules");
    EXPECT_EQ(field(pane.activity(), 1, "names"), "Shop, Bills");
    EXPECT_EQ(field(pane.activity(), 0, "detail"), "ann@example.test");
    EXPECT_EQ(field(pane.activity(), 1, "detail"), "ann@example.test \u2014 Hello");
    pane.clearActivity();
    QCoreApplication::processEvents();
    EXPECT_TRUE(book.activity.empty());
    EXPECT_TRUE(pane.activity().isEmpty());
}

TEST_F(OrganizerSettingsTest, TheActivityLogWritesItsDatesInThePersonsLocale) {
    auto& store = startSignedIn({makeAccount("work@example.test")});
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    // This many seconds after the start of 1970 is 21:30 UTC on 29 December 2026. A day above 12
    // and an evening hour make day-first order and the 24-hour clock show in the result.
    store.organizer().rules.appendActivity(RuleActivity{Uuid::random(), Date{std::chrono::seconds(1798579800)},
                                                        {"Shop"}, "ann@example.test", "Hello", "Archived"});
    // A person in the United States who has Germany's dates and times, in UTC: only the time
    // category says German, and neither ICU's default nor the language does. On a thread of its
    // own, so that the time's formatter is made for that locale.
    const testing::ScopedEnv all("LC_ALL", std::nullopt);
    // For dates LC_TIME outranks LANG, but LC_ALL would outrank both, which is why it is unset
    // first.
    const testing::ScopedEnv language("LANG", "en_US.UTF-8");
    const testing::ScopedEnv times("LC_TIME", "de_DE.UTF-8");
    // ICU's default locale and time zone belong to the whole process, so both are kept here and
    // put back below; otherwise later tests would run with these.
    const icu::Locale defaultLocale = icu::Locale::getDefault();
    // ICU calls do nothing when handed a status that already holds a failure. Should the first
    // setDefault fail, the restoring one is skipped too, and there is then no change to undo.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    std::unique_ptr<icu::TimeZone> defaultZone(icu::TimeZone::createDefault());
    // ICU takes ownership of the zone passed in. The previous default was copied beforehand
    // because this call replaces it.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    QString shown;
    // The pane is created, used and destroyed inside the thread. Joining at once keeps the
    // captured references valid and makes the text written there visible to the check below.
    std::thread([&] {
        RulesSettingsModel pane;
        pane.setStore(&object);
        pane.sync();
        shown = field(pane.activity(), 0, "date");
    }).join();
    // Ownership of the saved zone passes to ICU, so the unique pointer has to release it; get()
    // would lead to a second delete.
    icu::TimeZone::adoptDefault(defaultZone.release());
    icu::Locale::setDefault(defaultLocale, status);
    // Dots, day before month and a 24-hour time come from the German locale; United States English
    // would put the month first and use PM.
    EXPECT_EQ(shown.toStdString(), "29.12.2026, 21:30");
}

TEST_F(OrganizerSettingsTest, EditingARuleFromThePaneChangesTheBookOnlyOnSave) {
    auto& store = startSignedIn({makeAccount("work@example.test")});
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    auto& book = store.organizer().rules;
    book.rules = {rule("Bills", {RuleAction::archive()})};
    RulesSettingsModel pane;
    pane.setStore(&object);

    // The pane opens an editor of its own and leaves the organiser's editingRule slot empty, since
    // a filled slot would open a second editor elsewhere.
    pane.editRule(field(pane.rules(), 0, "id"));
    auto* editor = qobject_cast<RuleEditorModel*>(pane.editor());
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->isNew());
    EXPECT_FALSE(store.organizer().editingRule);  // the main window's sheet stays shut
    editor->setName("Paid bills");
    // The new name lives in the editor's copy, so the book still has the old one until save.
    EXPECT_EQ(book.rules[0].name, "Bills");
    ASSERT_TRUE(editor->save());
    pane.closeEditor();
    QCoreApplication::processEvents();
    EXPECT_EQ(names(book), std::vector<std::string>{"Paid bills"});
    EXPECT_EQ(field(pane.rules(), 0, "name"), "Paid bills");
    EXPECT_FALSE(pane.editor());

    pane.addRule();
    // Closing dropped the first editor, so the pointer has to be fetched again before use.
    editor = qobject_cast<RuleEditorModel*>(pane.editor());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isNew());
    EXPECT_EQ(editor->name(), "");
    EXPECT_FALSE(editor->canSave());
    pane.closeEditor();  // cancelled: nothing added
    EXPECT_EQ(book.rules.size(), 1u);
}

// The editor copies its rule when it opens, so its copy can still name a tab that has since been
// deleted. Saving must not put that move back into the book.
TEST_F(OrganizerSettingsTest, ARuleEditorLeftOpenAcrossItsTabsDeletionSavesWithoutTheMoveToIt) {
    auto& store = startSignedIn({makeAccount("work@example.test")});
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    const CustomTab receipts(
        Uuid::random(), "Receipts", "cart",
        ConditionSet(ConditionSet::Match::all,
                     {when(ConditionField::subject, ConditionOperator::contains, "receipt")}));
    const CustomTab travel(
        Uuid::random(), "Travel", "airplane",
        ConditionSet(ConditionSet::Match::all,
                     {when(ConditionField::subject, ConditionOperator::contains, "flight")}));
    // Travel is the control: it stays in the layout, so the move to it has to survive both the
    // deletion and the save.
    store.organizer().layout.customTabs = {receipts, travel};
    const MailRule stored =
        rule("Receipts to their tab",
             {RuleAction::moveToTab(TabTarget::custom(receipts.id)),
              RuleAction::moveToTab(TabTarget::custom(travel.id)), RuleAction::markRead()});
    store.organizer().rules.rules = {stored};

    // Opened before the deletion, with all three actions in its copy. The order of these steps is
    // the point of the test.
    RuleEditorModel editor(store, stored, false);
    OrganizerListsSettingsModel lists;
    lists.setStore(&object);
    lists.deleteTab(QString::fromStdString(receipts.id.string()));
    QCoreApplication::processEvents();
    // Three actions less the move to Receipts leaves two in the book, while the open editor has
    // not been told to reload.
    ASSERT_EQ(store.organizer().rules.rules[0].actions.size(), 2u);  // the deletion took it from the book

    ASSERT_TRUE(editor.save());
    const auto& saved = store.organizer().rules.rules;
    ASSERT_EQ(saved.size(), 1u);
    // Just the move to the deleted tab is dropped; the remaining actions keep their order.
    EXPECT_EQ(saved[0].actions, (std::vector<RuleAction>{RuleAction::moveToTab(TabTarget::custom(travel.id)),
                                                         RuleAction::markRead()}));
}

TEST_F(OrganizerSettingsTest, TheTabsAndFiltersSectionsMoveDeleteAndSwitchThroughTheOrganiser) {
    auto& store = startSignedIn({makeAccount("work@example.test")});
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    auto& layout = store.organizer().layout;
    const auto tab = [](std::string name) {
        return CustomTab(Uuid::random(), std::move(name), "tag",
                         ConditionSet(ConditionSet::Match::all,
                                      {when(ConditionField::from, ConditionOperator::contains, "shop")}));
    };
    layout.customTabs = {tab("One"), tab("Two"), tab("Three")};
    // A new filter already comes with a condition, so only its value is filled in below; its field
    // and operator are what the detail text shows as "Sender Domain is".
    SmartMailbox filter = MailOrganizer::newSmartMailbox();
    filter.name = "Team";
    filter.accountIDs = {store.accounts().front().id};
    filter.conditions.conditions[0].value = "example.test";
    layout.smartMailboxes = {filter};
    OrganizerListsSettingsModel lists;
    lists.setStore(&object);
    ASSERT_EQ(lists.tabs().size(), 3);
    EXPECT_EQ(field(lists.tabs(), 0, "detail"), "From contains \u201Cshop\u201D");
    // First and last tabs are the edges: the first can't go left, the last can't go right, and the
    // middle one shows that the left flag does turn true.
    EXPECT_FALSE(flag(lists.tabs(), 0, "canMoveLeft"));
    EXPECT_TRUE(flag(lists.tabs(), 1, "canMoveLeft"));
    EXPECT_FALSE(flag(lists.tabs(), 2, "canMoveRight"));
    ASSERT_EQ(lists.filters().size(), 1);
    EXPECT_EQ(field(lists.filters(), 0, "detail"),
              "Sender Domain is \u201C"
              "example.test\u201D");  // no accounts named

    // One moves from position 0 to 1, so Two becomes first in the layout and the rows follow.
    lists.moveTab(field(lists.tabs(), 0, "id"), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(layout.customTabs[0].name, "Two");
    EXPECT_EQ(field(lists.tabs(), 1, "name"), "One");

    // Deleting the selected tab leaves none selected.
    store.organizer().selectedCustomTab = layout.customTabs[0].id;
    // Two is both first and selected at this point. Left alone, the selection would hold the id of
    // a tab that no longer exists.
    lists.deleteTab(field(lists.tabs(), 0, "id"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(store.organizer().selectedCustomTab);
    EXPECT_EQ(lists.tabs().size(), 2);

    // The open filter goes to the unified inbox when deleted.
    store.setSelectedMailbox(MailStore::smartMailboxRef(filter.id));
    // The filter is the open mailbox when it goes, so the store needs another one to show.
    lists.deleteFilter(field(lists.filters(), 0, "id"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(layout.smartMailboxes.empty());
    EXPECT_TRUE(lists.filters().isEmpty());
    EXPECT_EQ(store.selectedMailbox(), std::optional<MailboxRef>(MailboxRef::allInboxes()));

    // The switch is checked in the layout and in the model, since the pane must both write it and
    // show it back.
    lists.setShowToReply(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(layout.showToReply);
    EXPECT_FALSE(lists.showToReply());

    lists.addTab();
    auto* editor = qobject_cast<CustomTabEditorModel*>(lists.tabEditor());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isNew());
    // Closing without saving drops the editor, and the next one opened is for a stored tab, so it
    // must not count as new.
    lists.closeTab();
    EXPECT_FALSE(lists.tabEditor());
    lists.editTab(field(lists.tabs(), 0, "id"));
    ASSERT_TRUE(lists.tabEditor());
    EXPECT_FALSE(qobject_cast<CustomTabEditorModel*>(lists.tabEditor())->isNew());
}

}  // namespace
}  // namespace corvane
