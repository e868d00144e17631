// The words of an empty To Reply list, smart filter and unified folder.
#include "MailStore/core/EmptyListText.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

class EmptyListTextTest : public StoreHarness {};

TEST_F(EmptyListTextTest, DerivedListsOfferTheEditButtonOnlyForAKnownFilter) {
    startSignedIn({makeAccount("one@example.test")});
    SmartMailbox filter;
    filter.id = Uuid::random();
    filter.name = "Receipts";
    // The filter goes straight into the organizer's layout, where the edit button's lookup by id
    // has to find it.
    store->organizer().layout.smartMailboxes = {filter};

    store->setSelectedMailbox(MailStore::toReply());
    EXPECT_EQ(EmptyListText::derivedList(*store),
              (EmptyListText{"arrowshape.turn.up.left", "Nothing Waiting on You",
                             "Questions and requests from people show up here until you reply.", std::nullopt}));
    // derivedList takes its words from the store's current selection, so the selection has to
    // change before each call.
    store->setSelectedMailbox(MailStore::smartMailboxRef(filter.id));
    auto text = EmptyListText::derivedList(*store);
    EXPECT_EQ(text.title, "No Matching Mail");
    EXPECT_EQ(text.editFilter, filter.id);
    // The selection still names a smart filter, but its id is not in the layout, so there is
    // nothing to edit and no id is offered.
    store->setSelectedMailbox(MailStore::smartMailboxRef(Uuid::random()));  // a deleted filter
    EXPECT_EQ(EmptyListText::derivedList(*store).editFilter, std::nullopt);
}

TEST(EmptyListTextUnified, EachKindHasItsWords) {
    struct Case {
        UnifiedFolder kind;
        std::string symbol, title;
    };
    // Sent and all mail share one title, so the symbol is what tells those two rows apart.
    const std::vector<Case> cases{
        {UnifiedFolder::flagged, "flag", "Nothing flagged."},   {UnifiedFolder::snoozed, "moon.zzz", "Nothing snoozed."},
        {UnifiedFolder::drafts, "doc", "No drafts."},           {UnifiedFolder::sent, "paperplane", "Nothing here yet."},
        {UnifiedFolder::allMail, "tray.full", "Nothing here yet."}, {UnifiedFolder::junk, "xmark.bin", "No junk."},
        {UnifiedFolder::trash, "trash", "Trash is empty."},
    };
    for (const auto& test : cases) {
        const auto text = EmptyListText::unifiedFolder(MailStore::unifiedFolderRef(test.kind));
        // The result is optional and is dereferenced below, so a kind without words has to stop
        // the test here.
        ASSERT_TRUE(text);
        EXPECT_EQ(text->symbol, test.symbol);
        EXPECT_EQ(text->title, test.title);
    }
    // All inboxes is a combined list too, yet it gets no words from this function; no selection at
    // all gives the same empty answer.
    EXPECT_EQ(EmptyListText::unifiedFolder(MailboxRef::allInboxes()), std::nullopt);
    EXPECT_EQ(EmptyListText::unifiedFolder(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace corvane::testing
