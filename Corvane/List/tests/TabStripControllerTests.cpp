/*
 * Drives the tab strip through a MessageListController attached to a harness store, then checks
 * the organiser's layout, rules and editing slot directly. One test deletes a custom tab that a
 * rule refers to and expects the rule to lose that action; the other opens the editor for an
 * existing and for a new tab. Both fill the organiser before setStore, and call flush after
 * setStore and before reading state that a selection or deletion has changed.
 */
#include "List/qt/TabStripController.h"

#include "List/qt/MessageListController.h"
#include "List/qt/EmptyStateController.h"
#include "List/tests/ListControllerHarness.h"
#include "MailStore/core/MailOrganizer.h"

namespace corvane {
namespace {

using namespace testing;

class TabStripControllerTest : public ListControllerHarness {};

TEST_F(TabStripControllerTest, ATabThatRulesUseIsDeletedOnlyAfterTheQuestionAndTakesTheirActions) {
    auto& store = startWith({work});
    auto& organizer = store.organizer();
    const CustomTab receipts(Uuid::random(), "Receipts", "doc", {});
    // Travel is used by no rule, so it gives the empty-question case, and as the second custom tab
    // it takes the "last" mark.
    const CustomTab travel(Uuid::random(), "Travel", "paperplane", {});
    organizer.layout.customTabs = {receipts, travel};
    MailRule rule;
    rule.name = "Shop mail";
    // Two actions on one rule, so the test can tell removing a single action from removing the
    // whole rule.
    rule.actions = {RuleAction::moveToTab(TabTarget::custom(receipts.id)), RuleAction::markRead()};
    organizer.rules.rules = {rule};
    MessageListController list;
    list.setStore(&store);
    flush();

    // Custom pills show names only, know their ends for Move Left and Right, and are spoken
    // with their unread count.
    std::vector<std::string> strip;
    // Tabs without the custom flag are skipped, so the expected list holds for the custom pills
    // whatever else the strip shows.
    for (const auto& tab : list.tabStrip().tabs()) {
        const auto map = tab.toMap();
        if (!map.value("custom").toBool()) continue;
        // Each entry is the spoken name, then " first" or " last", then the symbol. The tabs were
        // given "doc" and "paperplane", yet the expected texts end after the mark, which proves
        // that custom pills pass on an empty symbol.
        strip.push_back(map.value("accessibleName").toString().toStdString() + (map.value("first").toBool() ? " first" : "") +
                        (map.value("last").toBool() ? " last" : "") + map.value("symbol").toString().toStdString());
    }
    EXPECT_EQ(strip, (std::vector<std::string>{"Receipts tab, 0 unread first", "Travel tab, 0 unread last"}));

    // An empty question means that no rule moves mail to the tab, so there is nothing to warn
    // about.
    EXPECT_EQ(list.tabStrip().deleteTabQuestion(QString::fromStdString(travel.id.string())), "");
    EXPECT_EQ(list.tabStrip().deleteTabQuestion(QString::fromStdString(receipts.id.string())),
              "“Receipts” is used by 1 rule. Deleting the tab also removes those “Move to Tab” actions.");
    // Asking and deleting are separate calls: deleteTab takes no answer, so a caller that wants
    // the question must put it first.
    list.tabStrip().deleteTab(QString::fromStdString(receipts.id.string()));
    flush();
    // ASSERT rather than EXPECT, because the next line indexes element 0 and must not run on an
    // empty list.
    ASSERT_EQ(organizer.layout.customTabs.size(), 1u);
    EXPECT_EQ(organizer.layout.customTabs[0].name, "Travel");
    ASSERT_EQ(organizer.rules.rules.size(), 1u);
    // The rule itself survives with its other action; just the move to the deleted tab is gone.
    EXPECT_EQ(organizer.rules.rules[0].actions, std::vector<RuleAction>{RuleAction::markRead()});
}

// "Edit Tab…" (on a pill or an empty tab's list) and "New Tab…" only fill the organiser's tab
// slot, announced first so the sheet over the window hears of it; nothing joins the strip until
// the editor saves.
TEST_F(TabStripControllerTest, EditAndNewTabFillTheEditorSlotAndLeaveTheStripAlone) {
    auto& store = startWith({work});
    auto& organizer = store.organizer();
    const CustomTab receipts(
        Uuid::random(), "Receipts", "cart",
        ConditionSet(ConditionSet::Match::any, {MailCondition(Uuid::random(), ConditionField::from,
                                                              ConditionOperator::contains, "shop")}));
    organizer.layout.customTabs = {receipts};
    MessageListController list;
    list.setStore(&store);
    flush();
    std::vector<bool> slotFilledWhenAnnounced;
    // Records, at the moment of each settings announcement, whether the slot already held a tab.
    // That makes the order of announcing and filling visible, which the final state alone would
    // not show.
    const auto token = store.changed(StoreGroup::settings).connect([&] {
        slotFilledWhenAnnounced.push_back(organizer.editingTab.has_value());
    });

    // The selected tab, empty, offers its editor from the empty list too.
    EXPECT_EQ(list.emptyState().editTabID(), "");
    list.tabStrip().selectTab(QString::fromStdString(receipts.id.string()));
    flush();
    EXPECT_EQ(list.emptyState().title(), "Nothing in Receipts.");
    EXPECT_EQ(list.emptyState().editTabID().toStdString(), receipts.id.string());
    // Drops whatever selecting the tab announced, so the list checked at the end covers the editor
    // calls alone.
    slotFilledWhenAnnounced.clear();

    list.tabStrip().editTab(list.emptyState().editTabID());
    // Compares the whole tab, conditions included: the editor starts from the stored tab and not
    // from a blank one.
    EXPECT_EQ(organizer.editingTab, receipts);
    organizer.editingTab.reset();
    // An id that matches no tab leaves the slot empty. It announces nothing either, or the list
    // checked at the end would have a fourth entry.
    list.tabStrip().editTab(QString::fromStdString(Uuid::random().string()));  // gone meanwhile
    EXPECT_FALSE(organizer.editingTab);

    list.tabStrip().newTab();
    ASSERT_TRUE(organizer.editingTab);
    // A copy, because the second newTab below replaces what the slot holds.
    const auto fresh = *organizer.editingTab;
    EXPECT_NE(fresh.id, receipts.id);
    EXPECT_EQ(fresh.name, "");
    EXPECT_EQ(fresh.symbol, "tag");
    EXPECT_EQ(fresh.conditions.match, ConditionSet::Match::all);
    ASSERT_EQ(fresh.conditions.conditions.size(), 1u);
    EXPECT_EQ(fresh.conditions.conditions[0].field, ConditionField::subject);
    EXPECT_EQ(fresh.conditions.conditions[0].op, ConditionOperator::contains);
    EXPECT_EQ(fresh.conditions.conditions[0].value, "");
    list.tabStrip().newTab();
    EXPECT_NE(organizer.editingTab->id, fresh.id);  // every new tab is a tab of its own
    EXPECT_NE(organizer.editingTab->conditions.conditions[0].id, fresh.conditions.conditions[0].id);

    // One entry per successful call. editTab and the first newTab each announced while the slot
    // was empty (it was reset in between), giving false and false; the second newTab announced
    // while the first new tab still sat there, giving true.
    EXPECT_EQ(slotFilledWhenAnnounced, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(organizer.layout.customTabs, std::vector<CustomTab>{receipts});
    // The handler holds references to locals of this test, so it must be gone before they are.
    store.changed(StoreGroup::settings).disconnect(token);
}

}  // namespace
}  // namespace corvane
