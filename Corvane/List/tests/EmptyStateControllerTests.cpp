/*
 * Checks what the list says when it has nothing to show: the title, symbol and description, and
 * the id of a filter that can be edited. Each check picks a tab or source in the store, flushes,
 * and reads list.emptyState(). The last steps follow the edit offer through to the organizer's
 * editingFilter.
 */
#include "List/qt/EmptyStateController.h"

#include "List/qt/MessageListController.h"
#include "List/tests/ListControllerHarness.h"
#include "MailStore/core/MailOrganizer.h"

namespace corvane {
namespace {

using namespace testing;

class EmptyStateControllerTest : public ListControllerHarness {};

TEST_F(EmptyStateControllerTest, AnEmptyInboxTabNamesItselfAndSaysHowToCorrectTheSorting) {
    auto& store = startWith({work});
    // The inbox itself holds a message, so the empty state comes from the chosen tab and not from
    // an empty folder. The three tabs below rely on this message being sorted into none of them.
    store.setMessages({mail(1, "INBOX", work, "From a person")});
    MessageListController list;
    list.setStore(&store);
    flush();
    for (const auto& [tab, title] : {std::pair{InboxTab::updates, "Nothing in Updates."},
                                     std::pair{InboxTab::promotions, "Nothing in Promotions."},
                                     std::pair{InboxTab::paperTrail, "Nothing in Paper Trail."}}) {
        store.selectInboxTab(tab);
        flush();
        EXPECT_EQ(list.emptyState().title(), title);
        EXPECT_EQ(list.emptyState().symbol(), "tray");
        EXPECT_EQ(list.emptyState().description(),
                  "Corvane sorts mail into tabs on this computer from its headers. Right-click a message ▸ Move to Tab to correct it.");
    }
}

// The unified folders, To Reply and the smart filters say what would show there; a filter that
// still exists offers its editor.
TEST_F(EmptyStateControllerTest, EmptyUnifiedFoldersAndDerivedListsSayWhatWouldShowThere) {
    auto& store = startWith({work});
    // The filter's name differs from the expected title, so "No Matching Mail" also shows that the
    // name is not used there.
    const SmartMailbox filter{Uuid::random(), "Boss", "line.3.horizontal.decrease.circle", {},
                              ConditionSet(ConditionSet::Match::all, {})};
    store.organizer().layout.smartMailboxes.push_back(filter);
    MessageListController list;
    list.setStore(&store);
    struct Case {
        MailboxRef source;
        QString title, symbol, description, editFilter;
    };
    const QString everyAccount = "Mail from every account in this profile shows up here.";
    // The two smart filter rows differ only in their id: the one in the layout is expected back as
    // editFilter, the random one gives an empty string.
    const std::vector<Case> cases = {
        {MailStore::unifiedFolderRef(UnifiedFolder::flagged), "Nothing flagged.", "flag",
         "Flag a message to keep it here, across every account.", ""},
        {MailStore::unifiedFolderRef(UnifiedFolder::trash), "Trash is empty.", "trash", everyAccount, ""},
        {MailStore::unifiedFolderRef(UnifiedFolder::sent), "Nothing here yet.", "paperplane", everyAccount, ""},
        {MailStore::toReply(), "Nothing Waiting on You", "arrowshape.turn.up.left",
         "Questions and requests from people show up here until you reply.", ""},
        {MailStore::smartMailboxRef(filter.id), "No Matching Mail", "line.3.horizontal.decrease.circle",
         "Nothing in your Inboxes matches this filter right now.", QString::fromStdString(filter.id.string())},
        // A filter deleted meanwhile offers nothing to edit.
        {MailStore::smartMailboxRef(Uuid::random()), "No Matching Mail", "line.3.horizontal.decrease.circle",
         "Nothing in your Inboxes matches this filter right now.", ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.title.toStdString());
        // The source is selected and settled before the messages are emptied, so the empty set
        // belongs to the new source and not to the one before it.
        store.setSelectedMailbox(entry.source);
        flush();
        store.setMessages({});
        flush();
        EXPECT_EQ(list.emptyState().title(), entry.title);
        EXPECT_EQ(list.emptyState().symbol(), entry.symbol);
        EXPECT_EQ(list.emptyState().description(), entry.description);
        EXPECT_EQ(list.emptyState().editFilterID(), entry.editFilter);
    }
    // The loop ended on the unknown filter, so the known one has to be selected again before its
    // editor can be asked for.
    store.setSelectedMailbox(MailStore::smartMailboxRef(filter.id));
    flush();
    list.emptyState().editFilter(list.emptyState().editFilterID());
    // Stops the test here if no filter was put up for editing, since the next line dereferences
    // it.
    ASSERT_TRUE(store.organizer().editingFilter);
    EXPECT_EQ(store.organizer().editingFilter->id, filter.id);
}

}  // namespace
}  // namespace corvane
