/*
 * Checks which buttons a row offers on hover and on swipe, read through a MessageListController
 * over a store. The buttons depend on the row's conversation, on the stored swipe setting and on
 * whether a screen reader runs. A changed setting or message list is followed by a flush before
 * the buttons are read.
 */
#include "List/qt/RowActionsController.h"

#include "List/qt/MessageListController.h"
#include "List/tests/ListControllerHarness.h"

namespace corvane {
namespace {

using namespace testing;

class RowActionsControllerTest : public ListControllerHarness {};

// The hover buttons: Archive, Snooze where the conversation can be snoozed, Star or Unstar. The
// swipe buttons take their action's colour, and a long swipe runs one only where the edge has a
// long action.
TEST_F(RowActionsControllerTest, HoverAndSwipeButtonsFollowTheConversationAndTheSwipeSettings) {
    auto& store = startWith({work});
    auto anonymous = mail(2, "INBOX", work, "No id");
    // Without a Message-ID the conversation can't be snoozed, so its hover buttons shrink from
    // three to two.
    anonymous.messageID.reset();
    store.setMessages({mail(1, "INBOX", work, "Starred", {"\\Seen", "\\Flagged"}), anonymous});
    MessageListController list;
    // The second argument is the screen reader state; with true, hover and swipe actions would be
    // off.
    list.setDesktop(false, false);
    list.setStore(&store);
    flush();
    const auto buttons = [&](int row) {
        std::vector<std::string> out;
        for (const auto& item : list.rowActions().hoverButtons(row)) {
            const auto map = item.toMap();
            out.push_back(map.value("title").toString().toStdString() + "/" +
                          map.value("symbol").toString().toStdString());
        }
        return out;
    };
    // Looks the row up by subject, so the test doesn't rely on the list's sort order. An unknown
    // subject gives the number of rows, one past the last.
    const auto rowOf = [&](const char* subject) {
        const auto subjects = column(list.model(), ListRowsModel::subjectRole);
        return static_cast<int>(std::ranges::find(subjects, std::string(subject)) - subjects.begin());
    };
    EXPECT_EQ(buttons(rowOf("Starred")),
              (std::vector<std::string>{"Archive/archivebox", "Snooze/moon.zzz", "Unstar/star.slash"}));
    EXPECT_EQ(buttons(rowOf("No id")), (std::vector<std::string>{"Archive/archivebox", "Star/star"}))
        << "no Message-ID: no snooze";

    const auto swipes = [&](const char* edge) {
        std::vector<std::string> out;
        for (const auto& item : list.rowActions().swipeActions(rowOf("Starred"), QString::fromLatin1(edge))) {
            const auto map = item.toMap();
            out.push_back(map.value("action").toString().toStdString() + "/" +
                          map.value("tint").toString().toStdString());
        }
        return out;
    };
    const auto useSwipes = [&](const char* stored) {
        (void)store.environment().defaults->set("listSwipeActions", std::string(stored));
        flush();
    };
    // The first two names belong to the leading edge, the next two to the trailing edge, each as
    // short action, then long action. The long one is listed first, so "setAside,star" reads back
    // as star, setAside; "none" adds no button.
    useSwipes("toggleRead,none,setAside,star,1");
    EXPECT_EQ(swipes("leading"), (std::vector<std::string>{"toggleRead/accent"}));
    EXPECT_FALSE(list.rowActions().allowsFullSwipe("leading")) << "no long action: a long swipe runs nothing";
    EXPECT_EQ(swipes("trailing"), (std::vector<std::string>{"star/flag", "setAside/setAside"}));
    EXPECT_TRUE(list.rowActions().allowsFullSwipe("trailing"));
    useSwipes("snooze,trash,pin,replyLater,1");
    EXPECT_EQ(swipes("leading"), (std::vector<std::string>{"trash/alert", "snooze/snoozed"}));
    EXPECT_EQ(swipes("trailing"), (std::vector<std::string>{"replyLater/replyLater", "pin/accent"}));
}

TEST_F(RowActionsControllerTest, AScreenReaderSuppressesSwipesAndHoverButtonsButNotTheStoredChoices) {
    auto& store = startWith({work});
    MessageListController list;
    list.setStore(&store);
    flush();
    // Nothing is stored yet, so both kinds of action are on by default.
    EXPECT_TRUE(list.rowActions().swipesActive());
    EXPECT_TRUE(list.rowActions().hoverActions());
    list.setDesktop(false, true);
    EXPECT_FALSE(list.rowActions().swipesActive());
    EXPECT_FALSE(list.rowActions().hoverActions());
    EXPECT_FALSE(store.environment().defaults->text("listSwipeActions"));  // nothing written for it
    // Turning the screen reader off is enough to bring both back, as the suppression never touched
    // the setting.
    list.setDesktop(false, false);
    EXPECT_TRUE(list.rowActions().swipesActive());
    EXPECT_TRUE(list.rowActions().hoverActions());
}

}  // namespace
}  // namespace corvane
