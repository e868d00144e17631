// The organiser's slots as sheets: an editor for what the opener put in a slot, new or existing by
// the organiser's list, and an empty slot after every way of closing.
#include "Organizer/qt/OrganizerSheetsModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/tests/StoreHarness.h"
#include "Organizer/qt/CustomTabEditorModel.h"
#include "Organizer/qt/SmartMailboxEditorModel.h"

namespace corvane {
namespace {

using namespace testing;

class OrganizerSheetsModelTest : public StoreHarness {
protected:
    void SetUp() override { test::qtApp(); }

    // As the openers do: the announcement, then the slot.
    template <class Change>
    void open(MailStore& store, Change change) {
        store.changed(StoreGroup::books).emit();
        change(store.organizer());
        QCoreApplication::processEvents();
    }
    static CustomTabEditorModel* tabEditor(OrganizerSheetsModel& sheets) {
        return qobject_cast<CustomTabEditorModel*>(sheets.tabEditor());
    }
};

TEST_F(OrganizerSheetsModelTest, ASlotOpensItsEditorAsTheOpenerPassedItAndEveryCloseEmptiesIt) {
    auto& store = startSignedIn({makeAccount("work@example.test")});
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    OrganizerSheetsModel sheets;
    sheets.setStore(&object);
    EXPECT_FALSE(sheets.tabEditor());
    EXPECT_FALSE(sheets.filterEditor());
    EXPECT_FALSE(sheets.ruleShown());

    const CustomTab stored(Uuid::random(), "Receipts", "cart", {});
    store.organizer().layout.customTabs = {stored};
    auto passed = stored;
    passed.name = "Receipts and bills";  // the opener's record, not the stored one
    open(store, [&](MailOrganizer& organizer) { organizer.editingTab = passed; });
    ASSERT_TRUE(tabEditor(sheets));
    EXPECT_FALSE(tabEditor(sheets)->isNew());
    EXPECT_EQ(tabEditor(sheets)->name(), "Receipts and bills");

    // The same record again keeps the open editor and its edits.
    auto* editor = tabEditor(sheets);
    editor->setName("Edited");
    open(store, [](MailOrganizer&) {});
    EXPECT_EQ(tabEditor(sheets), editor);

    sheets.closeTab();  // Cancel: nothing is written
    EXPECT_FALSE(store.organizer().editingTab);
    EXPECT_FALSE(sheets.tabEditor());
    EXPECT_EQ(store.organizer().layout.customTabs, std::vector<CustomTab>{stored});

    // A fresh id opens as new; once saved, the same record opens as existing.
    const CustomTab fresh(
        Uuid::random(), "Travel", "airplane",
        ConditionSet(ConditionSet::Match::all, {MailCondition(Uuid::random(), ConditionField::subject,
                                                              ConditionOperator::contains, "flight")}));
    open(store, [&](MailOrganizer& organizer) { organizer.editingTab = fresh; });
    ASSERT_TRUE(tabEditor(sheets));
    EXPECT_TRUE(tabEditor(sheets)->isNew());
    ASSERT_TRUE(tabEditor(sheets)->save());
    sheets.closeTab();
    EXPECT_FALSE(store.organizer().editingTab);
    open(store, [&](MailOrganizer& organizer) { organizer.editingTab = fresh; });
    ASSERT_TRUE(tabEditor(sheets));
    EXPECT_FALSE(tabEditor(sheets)->isNew());

    // A slot set to none closes its sheet.
    open(store, [](MailOrganizer& organizer) { organizer.editingTab.reset(); });
    EXPECT_FALSE(sheets.tabEditor());

    SmartMailbox filter;
    filter.id = Uuid::random();
    filter.name = "GitHub";
    open(store, [&](MailOrganizer& organizer) { organizer.editingFilter = filter; });
    auto* filterEditor = qobject_cast<SmartMailboxEditorModel*>(sheets.filterEditor());
    ASSERT_TRUE(filterEditor);
    EXPECT_TRUE(filterEditor->isNew());
    sheets.closeFilter();
    EXPECT_FALSE(store.organizer().editingFilter);
    EXPECT_FALSE(sheets.filterEditor());

    open(store, [](MailOrganizer& organizer) { organizer.beginNewRule(); });
    EXPECT_TRUE(sheets.ruleShown());
    EXPECT_TRUE(sheets.ruleIsNew());
    EXPECT_EQ(sheets.ruleID().toStdString(), store.organizer().editingRule->id.string());
    sheets.closeRule();
    EXPECT_FALSE(store.organizer().editingRule);
    EXPECT_FALSE(sheets.ruleShown());
}

}  // namespace
}  // namespace corvane
